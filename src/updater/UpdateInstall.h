#pragma once
// Installing a checked update archive over the program's folder, so that a failure or a kill at
// any moment leaves a program that starts. The entries are first written whole into a staging
// folder beside the program; then a journal is written, and the files are swapped in one by
// one, each old file kept in the staging folder. A failure puts the old files back. A kill
// during the swap is finished, or rolled back, by RecoverUpdate at the next start of either
// program.

#include "foundation/Result.h"
#include "shell/transfer/ZipUnpack.h"
#include "updater/UpdateRecovery.h"
#include "updater/UpdateSignature.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

// Installs the archive at archivePath below programFolder, once every entry has passed
// PlanUpdate. The entries' sizes must fit the free room of the folder's volume, and nothing of the
// folder may be in their way (a folder where a file goes). Each write, rename and removal is a
// step of the file layer's test seam. On failure the folder is as it was, or, when even putting
// it back failed, the journal is left for RecoverUpdate. For a worker thread; the entries are
// inflated on a few threads of its own.
[[nodiscard]] Result<void> InstallUpdate(const QString& archivePath, const QString& programFolder,
    EUnpackFolders folders = EUnpackFolders::Keep);

// The whole way from a downloaded archive to an installed update: the signature file is held
// against the request and the archive's size and SHA-256 against it before the archive is
// opened, then it is installed.
[[nodiscard]] Result<void> VerifyAndInstallUpdate(const QString& archivePath, QByteArrayView signatureFile,
    const TUpdateKey& key, const TUpdateRequest& asked, const QString& programFolder,
    EUnpackFolders folders = EUnpackFolders::Keep);
