#pragma once
// The last steps of the start-up, once the main window has opened: the preference defaults,
// the load and check of the preferences file, writing the defaults back after a failed load
// (with one more alert when that fails too), and applying the record, which starts the first
// game and gives the window its stored frame.

class Window1;
struct Platform;

void applicationOpen(Window1 &window, Platform &platform);
