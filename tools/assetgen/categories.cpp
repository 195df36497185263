#include "AssetSink.h"

void makeCategoryPictures(AssetSink &)
{
}
