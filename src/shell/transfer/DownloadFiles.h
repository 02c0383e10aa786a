#pragma once
// What becomes of downloaded files: the check that a file is of the kind its name says before
// it replaces another (a server's error page sent as a success must not become a table), and
// the clearing of what killed downloads and saves left behind.

#include "foundation/Result.h"

#include <QString>

#include <functional>
#include <span>

enum class EUnknownKind {
    Refuse, // a single download: a file of a kind without a check is not taken
    Accept, // an entry of an archive, which its CRC already vouches for
};

// A module's check for the files of an extension of its own (".qaf"), which the module that
// asks for the check gives with it: this library knows no module.
using TDownloadKindCheck = std::function<Result<void>(const QString& path)>;
struct TDownloadKind {
    // The extension, with or without its dot, in any case.
    QString Extension;
    TDownloadKindCheck Check;
};

// Whether the file at path is of the kind that name, the name it will have, says: a table
// (".oda", ".odf") opens as one, a zip archive opens, a picture (".jpg", ".jpeg", ".png",
// ".bmp", ".gif") decodes, a DEX image (".dex") loads, a sound (".mp3", ".wav", ".ogg") decodes,
// and a file of one of the asker's own kinds passes that kind's check.
[[nodiscard]] Result<void> CheckDownloadedFile(const QString& path, const QString& name, EUnknownKind unknown,
    std::span<const TDownloadKind> own = {});

// The name a download is written under until it is whole: the extension becomes ".download".
QString DownloadName(const QString& name);

// Clears folder of what killed downloads and saves left: "*.download" files that no download
// holds open, temporary files of saves, and the stages of unpacks (finished when their note is
// whole, else removed). The count of leftovers handled.
int ClearDownloadLeftovers(const QString& folder);
