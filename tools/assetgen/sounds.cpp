#include "AssetSink.h"

void makeSounds(AssetSink &, const QString &)
{
}
