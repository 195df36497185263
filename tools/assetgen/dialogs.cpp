#include "AssetSink.h"

void makeDialogPictures(AssetSink &)
{
}
