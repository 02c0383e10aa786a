#pragma once
// Writing a whole small file safely: the bytes go to a temporary file beside it, which is flushed
// and renamed over the target only once it is complete, so a failed or killed save leaves the old
// file whole. Each write and the rename are steps of the file layer's test seam (FileStepHook).

#include <QByteArray>
#include <QString>

// False when the file cannot be created, written or renamed (a full disk, a missing folder);
// error, when given, then says why, and the old file is untouched.
bool SaveWholeFile(const QString& path, const QByteArray& data, QString* error = nullptr);
