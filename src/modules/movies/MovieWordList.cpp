/*
 * Converts word entries between the plain lines of the file, the marked display form and a
 * separate word and meaning. FormatWordEntry adds the marks, and the other converters take them
 * out again. It works on strings and bytes alone; reading and writing the file is left to the
 * caller.
 */
#include "modules/movies/MovieWordList.h"

#include "modules/movies/SubtitleManager.h"

#include <QFileInfo>

QString FormatWordEntry(const QString& AEntry)
{
    // For example, "run(v):move" becomes "~Mrun~I(v)~i:~M move".
    QString out = QStringLiteral("~M");
    out.reserve(AEntry.size() + 8);
    for (QChar c : AEntry) {
        if (c == u':')
            out += QStringLiteral(":~M ");
        else if (c == u'(')
            out += QStringLiteral("~I(");
        else if (c == u')')
            out += QStringLiteral(")~i");
        else
            out += c;
    }
    return out;
}

void SplitWordEntry(const QString& AEntry, QString& AWord, QString& AMeaning)
{
    QString t = AEntry;
    for (const char* mark : { "~b", "~i", "~m" })
        t.remove(QLatin1StringView(mark), Qt::CaseInsensitive);
    // From "~Mrun~I(v)~i:~M move" the text is now "run(v): move", which splits into "run(v)" and
    // "move".
    const qsizetype colon = t.indexOf(u':');
    if (colon < 0) {
        AWord.clear();
        AMeaning.clear();
        return;
    }
    AWord = t.left(colon).trimmed();
    AMeaning = t.mid(colon + 1).trimmed();
}

QString PlainWordEntry(const QString& AEntry)
{
    QString t = AEntry;
    for (const char* mark : { "~M", "~B", "~I" })
        t.remove(QLatin1StringView(mark), Qt::CaseInsensitive);
    return t;
}

QStringList KwvEntriesOfBytes(const QByteArray& ABytes)
{
    // The cast is needed where char is signed: there the byte 0xFE reads as -2 and would never
    // match.
    const auto isMark = [](char c) { return std::uint8_t(c) == 0xFE || std::uint8_t(c) == 0xFF; };
    if (ABytes.size() < 2 || !isMark(ABytes[0]) || !isMark(ABytes[1]))
        return {};
    // An odd last byte is half a character and is dropped.
    const qsizetype n = (ABytes.size() - 2) / 2;
    QString text;
    text.reserve(n);
    const auto* p = reinterpret_cast<const std::uint8_t*>(ABytes.constData()) + 2;
    for (qsizetype i = 0; i < n; ++i, p += 2) {
        // The low byte comes first whichever mark was found: 41 00 gives 0x0041, "A".
        const char16_t c = char16_t(p[1] << 8 | p[0]);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return SplitTextLines(text);
}

QByteArray KwvBytesOfRows(const QStringList& ARows)
{
    QString text;
    QString word, meaning;
    for (const QString& row : ARows) {
        SplitWordEntry(row, word, meaning);
        text += word + u':' + meaning + QStringLiteral("\r\n");
    }
    return Utf16LEWithMark(text);
}

QString KwvFileOf(const QString& AVideo)
{
    const QFileInfo fi(AVideo);
    // Only the last extension is cut: "a.b.mp4" gives "a.b.kwv". Films that differ just in
    // extension share one word file.
    return fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".kwv");
}
