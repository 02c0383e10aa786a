#include "SingleInstance.h"

#include "foundation/GeneralTypes.h"
#include "platform/UserLock.h"

#include <QFile>

#include <filesystem>

namespace {

// The file name of this process's executable, as the process list names it.
QString OwnExecutableName()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    QString name = QFile::decodeName(exe.filename().c_str());
    const QLatin1StringView deleted(" (deleted)");
    if (name.endsWith(deleted))
        name.chop(deleted.size());
    return name;
}

} // namespace

bool ClaimSingleInstance(const QString& name)
{
    if (!SameTextAscii(OwnExecutableName(), name))
        return true;
    // When the runtime folder cannot be used, the program starts.
    return TakeUserLock(name.toUpper()) != EUserLock::Taken;
}
