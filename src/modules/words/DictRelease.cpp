/*
 * Gives callers one plain number per dictionary file: each item index becomes a key, the key's
 * value is parsed, and whatever can't be used ends as 0, so no error needs handling.
 */
#include "modules/words/DictRelease.h"

#include "foundation/GeneralTypes.h"
#include "shell/ConfigFile.h"

#include <QFile>

QString DictReleaseKey(int AItem)
{
    if (AItem == IllustrationsReleaseItem)
        return QStringLiteral("Illustrations");
    return QStringLiteral("EDS") + IntToStrZeroPad(AItem + 1, 2);
}

TDictReleaseSizes ReadDictReleaseSizes(const QString& AFileName)
{
    TDictReleaseSizes sizes {};
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxConfigFileSize)
        return sizes;
    const TNameValueText text = TNameValueText::Decode(file.read(MaxConfigFileSize));
    for (int i = 0; i < DictReleaseItems; ++i) {
        bool ok = false;
        const qint64 size = text.Value(DictReleaseKey(i)).trimmed().toLongLong(&ok);
        // A value such as 12x or -5 leaves 0 here.
        sizes[std::size_t(i)] = ok && size > 0 ? size : 0;
    }
    return sizes;
}
