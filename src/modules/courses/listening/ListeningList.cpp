#include "modules/courses/listening/ListeningList.h"

#include "exercises/ExerciseKinds.h"

#include <QFileInfo>

#include <cstring>

TListeningListItem ParseListeningLine(const QString& ALine)
{
    TListeningListItem item;
    const qsizetype slash = ALine.indexOf(u'\\');
    item.Name = (slash < 0 ? ALine : ALine.left(slash)).trimmed();
    item.ZipUrl = slash < 0 ? QString() : ALine.mid(slash + 1).trimmed();
    if (!item.ZipUrl.isEmpty()) {
        const qsizetype seg = item.ZipUrl.lastIndexOf(u'/');
        const qsizetype dot = item.ZipUrl.lastIndexOf(u'.');
        item.IconUrl = (dot > seg ? item.ZipUrl.left(dot) : item.ZipUrl) + QStringLiteral(".jpg");
        item.IconFile = item.IconUrl.mid(seg + 1);
        item.FolderName = QFileInfo(item.IconFile).completeBaseName();
    }
    return item;
}

QStringList ListeningListLines(const QString& AText)
{
    // Split by hand: a regular expression matches nothing in text that is not valid UTF-16 (a
    // lone surrogate from a damaged cache), and the whole list would become one line.
    return exercises::SplitLines(AText);
}

Result<void> CheckListeningList(const QString& AText)
{
    int entries = 0;
    const QStringList lines = ListeningListLines(AText);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const TListeningListItem item = ParseListeningLine(lines[i]);
        if (!lines[i].contains(u'\\') || item.Name.isEmpty() || item.ZipUrl.isEmpty())
            return Result<void>::Fail(TReadError::Refused, i, QStringLiteral("line %1 is no course line").arg(i + 1));
        ++entries;
    }
    if (entries == 0)
        return Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("the list names no course"));
    return {};
}

QByteArray EncodeListeningCache(const QString& AText)
{
    return QByteArray(reinterpret_cast<const char*>(AText.utf16()), (AText.size() + 1) * 2);
}

QString DecodeListeningCache(const QByteArray& ABytes)
{
    // Copied, not cast: the bytes need not lie on a two-byte boundary.
    QString text(ABytes.size() / 2, Qt::Uninitialized);
    std::memcpy(text.data(), ABytes.constData(), std::size_t(text.size()) * 2);
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}
