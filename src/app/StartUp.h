#pragma once
// The last steps of the start-up, once the main window has opened: the preference defaults,
// the load and check of the preferences file, writing the defaults back after a failed load
// (with one more alert when that fails too), and applying the record, which starts the first
// game and gives the window its stored frame.

class Window1;
struct Platform;

void applicationOpen(Window1 &window, Platform &platform);

// The first part of it: the defaults, the load and check, and the write-back after a failed
// load. A file that had to be refused and could not be kept aside is not written back (the
// load has sounded its one alert). Afterwards the record in memory is the one to save.
void loadPrefsAtStart(Window1 &window, Platform &platform);
