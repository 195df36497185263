#include "AssetSink.h"

void makeBoardPictures(AssetSink &)
{
}
