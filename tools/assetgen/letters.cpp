#include "AssetSink.h"

void makeLetterPictures(AssetSink &)
{
}
