#include "modules/courses/speaking/DialogList.h"

#include "exercises/ExerciseKinds.h"
#include "foundation/PathAlias.h"

int DialogStylePicture(QStringView ACode)
{
    const bool a = ACode.contains(u'A');
    const bool e = ACode.contains(u'E');
    if (a && e)
        return 2;
    if (a)
        return 3;
    return e ? 0 : 1;
}

TDialogListEntry ParseDialogListLine(const QString& ALine)
{
    TDialogListEntry entry;
    QStringList parts = ALine.split(u'\\');
    // A string list made from text drops the empty line after a closing break.
    if (parts.size() > 1 && parts.back().isEmpty())
        parts.removeLast();
    if (parts.size() != 3)
        return entry;
    // The name becomes a path in the dialogues folder: only a plain one is taken.
    if (!IsPlainName(parts[2]))
        return entry;
    entry.Parsed = true;
    entry.Style = DialogStylePicture(parts[0]);
    entry.Title = parts[1];
    entry.Filename = parts[2];
    return entry;
}

QStringList SplitDialogList(const QString& AText)
{
    // By hand, as a string list reads a text: a regular expression finds no break in text that
    // is not valid UTF-16, and the whole list would become one line.
    return exercises::SplitLines(AText);
}

Result<void> CheckDialogList(const QString& AText)
{
    const QStringList lines = SplitDialogList(AText);
    int entries = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A blank line keeps its number free, as the server's list may have one.
        if (lines[i].trimmed().isEmpty())
            continue;
        if (!ParseDialogListLine(lines[i]).Parsed)
            return Result<void>::Fail(TReadError::Refused, i, QStringLiteral("line %1 is no dialogue line").arg(i + 1));
        ++entries;
    }
    if (entries == 0)
        return Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("the list names no dialogue"));
    return {};
}

QStringList DialogJumpNumbers(int ALineCount)
{
    QStringList numbers { QStringLiteral("1") };
    for (int n = 10; n <= 10 * (ALineCount / 10); n += 10)
        numbers << QString::number(n);
    return numbers;
}

QString DialogThumbnailName(const QString& AFilename)
{
    const qsizetype dot = AFilename.lastIndexOf(u'.');
    return (dot > 0 ? AFilename.left(dot) : AFilename) + QStringLiteral(".jpg");
}

QByteArray DialogListCacheBytes(const QString& AText)
{
    return QByteArray(reinterpret_cast<const char*>(AText.utf16()), (AText.size() + 1) * 2);
}

QString DialogListCacheText(const QByteArray& ABytes)
{
    QString text;
    text.resize(ABytes.size() / 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = char16_t(std::uint8_t(ABytes[2 * i]) | (std::uint8_t(ABytes[2 * i + 1]) << 8));
        if (unit == 0) {
            text.truncate(i);
            break;
        }
        text[i] = QChar(unit);
    }
    return text;
}
