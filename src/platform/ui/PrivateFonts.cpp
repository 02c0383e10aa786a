#include "platform/ui/PrivateFonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

namespace {

// The application font id of each added file, by its absolute path.
QHash<QString, int>& Added()
{
    static QHash<QString, int> added;
    return added;
}

QString Key(const QString& fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

} // namespace

bool AddPrivateFont(const QString& AFileName)
{
    const QString key = Key(AFileName);
    if (Added().contains(key))
        return true;
    const int id = QFontDatabase::addApplicationFont(key);
    if (id < 0)
        return false;
    Added().insert(key, id);
    return true;
}

void RemovePrivateFont(const QString& AFileName)
{
    const auto it = Added().constFind(Key(AFileName));
    if (it == Added().constEnd())
        return;
    QFontDatabase::removeApplicationFont(it.value());
    Added().erase(it);
}

int PrivateFontCount()
{
    return int(Added().size());
}
