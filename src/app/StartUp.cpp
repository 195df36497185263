#include "app/StartUp.h"

#include "app/PrefsFile.h"
#include "game/Window1.h"

void applicationOpen(Window1 &window, Platform &platform)
{
    window.inittheprefs();
    if (!gettheprefs(window, platform)) {
        if (!savetheprefs(window, platform))
            platform.alert.beep();
    }
    window.postprefs();
}
