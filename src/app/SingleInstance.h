#pragma once
// The single-instance rule of the learning program: one instance for each user at a time.

#include <QString>

// Whether this process may go on as the user's one instance of the program named name. The
// first to ask holds a lock in the user's runtime folder until it ends, so two starts at the
// same moment leave exactly one running, and other users' instances are not seen. A copy of the
// program started under another name takes no part, as it was never counted. When the runtime
// folder cannot be used, the program starts.
bool ClaimSingleInstance(const QString& name);
