#include "AssetSink.h"

void makeGallowsPictures(AssetSink &)
{
}
