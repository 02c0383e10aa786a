#pragma once
// The updater's program entry.

// One updater at a time: a second ends at once, without a window. Then a swap that a kill cut
// off is finished or rolled back, and the window runs until the update is done or given up.
int UpdaterEntry(int argc, char** argv);
