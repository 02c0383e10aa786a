/*
 * Finds the books folder and decides whether a file in it is a plain book, an audio book or no
 * book. CheckBookFile turns a name into a table path and a memo path, and CheckBookTable judges
 * them by the fields the table declares, not by reading a record. The two text helpers fold ASCII
 * letters alone, so their results don't depend on the locale.
 */
#include "modules/reading/BookFiles.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/PathAlias.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QFileInfo>

QString BooksFolder(const TScreenContext& AContext)
{
    const TKyDataObj* data = AContext.Data;
    return data && data->BookAlias ? data->BookAlias->GetFullPath(QString()) : QString();
}

bool HasExtensionAscii(const QString& name, QStringView extension)
{
    return name.size() >= extension.size() && SameTextAscii(QStringView(name).right(extension.size()), extension);
}

int CompareTextAscii(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = int(FoldAscii(a[i].unicode())) - int(FoldAscii(b[i].unicode()));
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int CheckBookTable(const QString& tablePath, const QString& memoPath)
{
    // An empty memoPath means a packed table, for which no second file is looked for.
    if (!QFileInfo::exists(tablePath) || (!memoPath.isEmpty() && !QFileInfo::exists(memoPath)))
        return NoBook;
    const std::unique_ptr<TODFFile> table = TODFFile::Create(tablePath, odfReadOnly);
    if (table->State() != 0)
        return NoBook;
    const bool valid = IsFieldOfType(table.get(), QStringLiteral("Code"), ftByte)
        && (IsFieldOfType(table.get(), QStringLiteral("Title"), ftUnicode)
            || IsFieldOfType(table.get(), QStringLiteral("Title"), ftString))
        && IsFieldOfType(table.get(), QStringLiteral("Contents"), ftMemo)
        && IsFieldOfType(table.get(), QStringLiteral("Words"), ftMemo);
    if (!valid)
        return NoBook;
    // Both fields are needed: a table with "Sound" but no "Sents" still counts as NormalBook.
    const bool audio = IsFieldOfType(table.get(), QStringLiteral("Sound"), ftMemo)
        && IsFieldOfType(table.get(), QStringLiteral("Sents"), ftMemo);
    return audio ? AudioBook : NormalBook;
}

int CheckBookFile(const TScreenContext& AContext, const QString& AFileName)
{
    const QString folder = BooksFolder(AContext);
    const QString name = FileNamePart(AFileName);
    if (folder.isEmpty() || name.isEmpty())
        return NoBook;
    const QString path = folder + name;
    if (HasExtensionAscii(name, u".oda"))
        return CheckBookTable(path, QString());
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // Only the last suffix is replaced: "tales.v2.odf" loses four characters and becomes
    // "tales.v2.odm", while "tales" simply gains ".odm".
    const QString memo = (suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1)) + QStringLiteral(".odm");
    return CheckBookTable(path, memo);
}
