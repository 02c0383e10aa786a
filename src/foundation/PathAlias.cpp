/*
 * Joins a base folder, a sub-path and a file name into one path with "/" delimiters, and tests
 * whether a name stays inside a folder. GetFullPath and ResolveOutsideName both build on
 * baseFolder(), but the second first demands that every part of the name is plain.
 */
#include "foundation/PathAlias.h"

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr QChar Delimiter = u'/';

// Names in the program's data and in stored settings were written with "\" delimiters.
QString WithDelimiters(QString text)
{
    text.replace(u'\\', Delimiter);
    return text;
}

// An empty folder stays empty, since a lone "/" would mean the root and hide the fallback to the
// current directory.
QString WithTrailingDelimiter(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(Delimiter))
        folder += Delimiter;
    return folder;
}

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

} // namespace

TPathAlias::TPathAlias(QObject* owner) : QObject(owner), FPath(GetDefaultPath())
{
}

QString TPathAlias::GetDefaultPath()
{
    // Asking without an application object only earns a warning and an empty text.
    if (!QCoreApplication::instance())
        return {};
    return WithTrailingDelimiter(QCoreApplication::applicationDirPath());
}

void TPathAlias::SetPath(const QString& value)
{
    if (value == FPath)
        return;
    // Delimiters are converted first, so "C:\data\" becomes "C:/data/" and gains no second one at
    // its end.
    FPath = WithTrailingDelimiter(WithDelimiters(value));
}

// Unlike baseFolder(), this drops the sub-path's leading delimiters and adds none at the end:
// "C:/data/" with "\sub" gives "C:/data/sub", not "C:/data//sub/".
QString TPathAlias::Folder() const
{
    if (FSubPath.isEmpty())
        return FPath;
    QString sub = WithDelimiters(FSubPath);
    if (FPath.isEmpty())
        return sub;
    while (sub.startsWith(Delimiter))
        sub.remove(0, 1);
    return FPath + sub;
}

QString TPathAlias::baseFolder() const
{
    // The sub-path is appended as text, so one that starts with a delimiter doubles it; the
    // folders written so far rely on nothing else.
    return WithTrailingDelimiter(WithDelimiters(FPath + FSubPath));
}

QString TPathAlias::GetFullPath(const QString& fileName) const
{
    const QString folder = baseFolder();
    if (!folder.isEmpty())
        return folder + WithDelimiters(fileName);
    if (fileName.isEmpty())
        return {};
    // Only this fallback, for an empty base folder, makes the path absolute and resolves "." and
    // ".." in it.
    return QDir::cleanPath(QDir::current().absoluteFilePath(WithDelimiters(fileName)));
}

Result<QString> TPathAlias::ResolveOutsideName(const QString& name) const
{
    if (!IsPlainSubPath(name))
        return Result<QString>::Fail(TReadError::Refused, 0, QStringLiteral("%1: not a plain name inside the folder").arg(name));
    QString folder = baseFolder();
    if (folder.isEmpty())
        folder = WithTrailingDelimiter(QDir::currentPath());
    return folder + WithDelimiters(name);
}

QString FileNamePart(const QString& name)
{
    // Scans back to the last delimiter or drive colon: "C:words.odf" gives "words.odf", and
    // "data/" gives an empty text.
    qsizetype i = name.size();
    while (i > 0 && name[i - 1] != u'/' && name[i - 1] != u'\\' && name[i - 1] != u':')
        --i;
    return name.mid(i);
}

bool IsPlainName(QStringView name)
{
    // The empty test must come first, as front() needs a character. Refusing a leading "." also
    // rules out "." and "..".
    if (name.isEmpty() || name.front() == u'.' || name.front() == u'-')
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || IsControl(c))
            return false;
    }
    return true;
}

bool IsPlainSubPath(QStringView name)
{
    qsizetype start = 0;
    // Runs one past the last character so that the end closes the final part. "a/b" is tested as
    // "a" and "b"; "/a", "a//b", "a/" and an empty name each yield an empty part and are refused.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != u'/' && name[i] != u'\\')
            continue;
        if (!IsPlainName(name.sliced(start, i - start)))
            return false;
        start = i + 1;
    }
    return true;
}
