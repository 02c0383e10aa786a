#pragma once
// What an update archive may hold. Its entry names come from outside and land in the program's
// folder, so every one is checked before anything is written: the whole archive is refused for
// an absolute name, a ".." or other unplain segment, a drive, a backslash, a link, an encrypted
// entry, two entries on one path, or more entries or bytes than an update can have.

#include "foundation/Result.h"
#include "platform/Zip.h"
#include "shell/transfer/ZipUnpack.h"

#include <QString>

#include <vector>

// The learning program, as an entry of an archive and as a file of the program's folder.
extern const QString LearningProgramName;

// Far beyond any update of the program, and small enough to be a clear refusal.
inline constexpr TUnpackLimits UpdateLimits { 20000, qint64(2) << 30, qint64(1) << 30 };

// Where each entry goes, below the program's folder, in the order the install takes them: the
// archive's order, but the learning program last, so that a cut install leaves the old program,
// which finds the update again. An archive without a file entry is refused.
[[nodiscard]] Result<std::vector<TUnpackStep>> PlanUpdate(const std::vector<TZipEntry>& entries,
    EUnpackFolders folders = EUnpackFolders::Keep, const TUnpackLimits& limits = UpdateLimits);
