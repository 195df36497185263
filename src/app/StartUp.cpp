#include "app/StartUp.h"

#include "app/PrefsFile.h"
#include "game/Window1.h"

void loadPrefsAtStart(Window1 &window, Platform &platform)
{
    window.inittheprefs();
    if (!gettheprefs(window, platform) && !prefsFileIsKept(platform)) {
        if (!savetheprefs(window, platform))
            platform.alert.beep();
    }
}

void applicationOpen(Window1 &window, Platform &platform)
{
    loadPrefsAtStart(window, platform);
    window.postprefs();
}
