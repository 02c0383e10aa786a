#include "platform/SaveFile.h"

#include <QSaveFile>

std::function<void(TSaveStep step)> SaveStepHook;

namespace {

void Step(TSaveStep step)
{
    if (SaveStepHook)
        SaveStepHook(step);
}

bool Fail(QSaveFile& file, QString* error)
{
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace

bool SaveWholeFile(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    Step(TSaveStep::Open);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(file, error);
    Step(TSaveStep::Write);
    if (file.write(data) != data.size())
        return Fail(file, error);
    Step(TSaveStep::Commit);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
