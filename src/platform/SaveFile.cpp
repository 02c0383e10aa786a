#include "platform/SaveFile.h"

#include <QSaveFile>

std::function<void(TSaveStep step)> SaveStepHook;

namespace {

void Step(TSaveStep step)
{
    if (SaveStepHook)
        SaveStepHook(step);
}

bool Fail(QSaveFile& file, QString* error, const QString& fallback = QString())
{
    if (error)
        *error = file.error() != QFileDevice::NoError || fallback.isEmpty() ? file.errorString() : fallback;
    file.cancelWriting();
    return false;
}

} // namespace

bool SaveWholeFile(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    Step(TSaveStep::Open);
    // Unbuffered, so that a short write (a full disk) shows in the count: a buffered QSaveFile
    // that fails to flush still commits the part it wrote.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(file, error);
    Step(TSaveStep::Write);
    if (file.write(data) != data.size() || !file.flush())
        return Fail(file, error, QStringLiteral("Not all of the file could be written (the disk may be full)"));
    Step(TSaveStep::Commit);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
