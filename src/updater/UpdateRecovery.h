#pragma once
// Bringing the program's folder out of an install that a kill cut off, new or old, never a mix.
// Both programs run it before anything else reads the folder, from this one library.

#include <QString>

// The staging folder inside the program's folder; a hidden name, which no entry can have.
extern const QString UpdateStageName;

enum class ERecovery {
    Nothing,    // no staging folder
    Cleared,    // a staging folder from before the swap, or after it, removed
    Finished,   // a cut swap completed
    RolledBack, // a cut swap, or a cut roll-back, undone
    Failed,     // the swap could be neither finished nor undone; the journal stays for next time
};

// Finishes or undoes a cut install in programFolder. While an install runs there (another
// process's), waits for it to end first.
ERecovery RecoverUpdate(const QString& programFolder);
