#pragma once
// The seam through which tests stop the file layer's writers between their steps: a hook heard
// before each write, rename and truncate. A hook that ends the process stands for a kill there;
// one that answers an errno value makes the step fail with it (ENOSPC for a full disk).

#include <QString>

#include <functional>

enum class EFileStep { Write, Rename, Truncate };

// 0 lets the step go on; any other value is the errno the step then fails with.
using TFileStepHook = std::function<int(EFileStep step, const QString& path)>;

// Replaces the hook of the whole process; an empty hook removes it.
void SetFileStepHook(TFileStepHook hook);
// Called by a writer right before the step; the errno to fail with, or 0.
int BeforeFileStep(EFileStep step, const QString& path);

// Writes data into a new file beside path, flushes it to the disk and renames it over path, so
// that path holds either its old content or the new one, whatever happens. False, with the
// reason in error and the old file untouched, when any step fails.
bool ReplaceFileContent(const QString& path, const QByteArray& data, QString& error);
