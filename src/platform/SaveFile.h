#pragma once
// Writing a whole small file safely: the bytes go to a temporary file beside it, which is renamed
// over the target only once it is complete, so a failed or killed save leaves the old file whole.

#include <QByteArray>
#include <QString>

#include <functional>

// False when the file cannot be created, written or renamed (a full disk, a missing folder);
// error, when given, then says why.
bool SaveWholeFile(const QString& path, const QByteArray& data, QString* error = nullptr);

// The steps of SaveWholeFile, in order.
enum class TSaveStep {
    Open,   // the temporary file is created
    Write,  // the bytes are written into it
    Commit, // it is flushed and renamed over the target
};

// A test seam: when set, SaveWholeFile calls it before each step, so a test can end a forked
// child there and check what a killed save leaves behind.
extern std::function<void(TSaveStep step)> SaveStepHook;
