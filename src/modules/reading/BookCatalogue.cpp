/*
 * Downloads the list of books, checks it, and converts it to and from the zero-ended UTF-16 form
 * kept on disk. A reply passes through CatalogueTextOfBytes and then CheckCatalogue before
 * FetchCatalogue hands it out, and storing it with WriteCatalogueCache is left to the caller.
 * Reading the cache checks its size and encoding but not its book lines. ParseCatalogueLine serves
 * the check and also turns a single line into an entry. The functions share no mutable state and
 * report failures through Result.
 */
#include "modules/reading/BookCatalogue.h"

#include "exercises/ExerciseKinds.h"
#include "foundation/PathAlias.h"
#include "platform/Http.h"
#include "platform/SaveFile.h"
#include "shell/Common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

constexpr int kCatalogueTimeoutMs = 5000;

} // namespace

// "Emma\A\emma01\12 MB" gives the title "Emma", an audio book, the file "emma01" and the size "12
// MB". Fields after the fourth are ignored, and the kind must be exactly "A".
TBookEntry ParseCatalogueLine(const QString& line)
{
    TBookEntry entry;
    const QStringList fields = line.trimmed().split(u'\\');
    if (fields.size() < 4)
        return entry;
    entry.Title = fields[0];
    entry.AudioBook = fields[1] == u"A";
    // The name is joined into local and server paths; one that could leave the books folder
    // (or name a hidden file) is not taken.
    if (IsPlainName(fields[2]))
        entry.FileName = fields[2];
    entry.SizeText = fields[3];
    return entry;
}

QString CatalogueTextOfBytes(const QByteArray& body)
{
    // The cache format also ends at its first zero, so a zero let through here would cut the text
    // when it is read back.
    const qsizetype end = body.indexOf('\0');
    const QByteArray text = end < 0 ? body : body.left(end);
    // Titles written as UTF-8 would show as mojibake byte by byte; 8-bit text that is not
    // valid UTF-8 keeps its one character a byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is turned into a QString, so this must come before
    // hasError is asked. The bytes 45 E9 20 are not valid UTF-8 and come out as "Eé ".
    const QString decoded = utf8.decode(text);
    return utf8.hasError() ? QString::fromLatin1(text) : decoded;
}

QStringList CatalogueLines(const QString& text)
{
    return exercises::SplitLines(text);
}

// One bad line refuses the whole text. The error carries the index from 0, its message the line
// number from 1.
Result<void> CheckCatalogue(const QString& text)
{
    int entries = 0;
    const QStringList lines = CatalogueLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const TBookEntry entry = ParseCatalogueLine(lines[i]);
        // The fields are counted again because a short line and a refused file name both come back
        // with an empty FileName.
        if (lines[i].trimmed().split(u'\\').size() < 4 || entry.Title.trimmed().isEmpty() || entry.FileName.isEmpty())
            return Result<void>::Fail(TReadError::Refused, i, QStringLiteral("line %1 is no book line").arg(i + 1));
        ++entries;
    }
    // An empty or blank reply has no bad line to fail on, so it is caught here.
    if (entries == 0)
        return Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("the catalogue names no book"));
    return {};
}

Result<QString> DecodeCatalogueCache(const QByteArray& bytes)
{
    if (bytes.size() % 2 != 0)
        return Result<QString>::Fail(TReadError::Truncated, bytes.size(), QStringLiteral("the cache ends inside a character"));
    const qsizetype count = bytes.size() / 2;
    for (qsizetype i = 0; i < count; ++i) {
        // Tested on whole code units: in 41 00 00 01 the two zeros belong to different characters
        // and end nothing. Bytes after the closing zero are ignored.
        if (bytes[2 * i] == 0 && bytes[2 * i + 1] == 0) {
            // Little-endian whatever the machine, read byte by byte.
            QString text(i, Qt::Uninitialized);
            for (qsizetype k = 0; k < i; ++k)
                text[k] = QChar(char16_t(std::uint8_t(bytes[2 * k]) | (std::uint8_t(bytes[2 * k + 1]) << 8)));
            return text;
        }
    }
    return Result<QString>::Fail(TReadError::Truncated, bytes.size(), QStringLiteral("the cache has no closing zero"));
}

// Writes the low byte first, whatever the machine: "A" becomes 41 00 00 00, the last two bytes
// being the closing zero.
QByteArray EncodeCatalogueCache(const QString& text)
{
    QByteArray bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

Result<QString> ReadCatalogueCache(const QString& folder)
{
    QFile file(QDir(folder).filePath(CatalogueCacheName));
    if (!file.open(QIODevice::ReadOnly))
        return Result<QString>::Fail(TReadError::Io, 0, QStringLiteral("no cached catalogue"));
    // Two bytes a code unit plus the closing zero. Decoding never gives more code units than the
    // reply had bytes, so a catalogue within the download limit fits. The test precedes readAll,
    // so an oversized file is not loaded.
    if (file.size() > 2 * MaxCatalogueBytes + 2)
        return Result<QString>::Fail(TReadError::BadHeader, file.size(), QStringLiteral("the cached catalogue is too long"));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return Result<QString>::Fail(TReadError::Io, bytes.size(), file.errorString());
    return DecodeCatalogueCache(bytes);
}

Result<void> WriteCatalogueCache(const QString& folder, const QString& text)
{
    // Counts as success, and an older cache stays as it was.
    if (text.isEmpty())
        return {};
    if (!QDir().mkpath(folder))
        return Result<void>::Fail(TReadError::Io, 0, QStringLiteral("cannot create %1").arg(folder));
    return SaveWholeFile(QDir(folder).filePath(CatalogueCacheName), EncodeCatalogueCache(text));
}

Result<QString> FetchCatalogue()
{
    THttpOptions options;
    options.Family = ServerAddressFamily();
    options.TimeoutMs = kCatalogueTimeoutMs;
    options.MaxSize = MaxCatalogueBytes;
    const THttpReply reply = HttpGet(GetServerUrl(QStringLiteral("Books/Books.list")), options);
    if (!reply.Ok()) {
        // The transfer's own message is preferred; the status number stands in when there is none.
        const QString why = reply.Error.isEmpty() ? QStringLiteral("HTTP status %1").arg(reply.Status) : reply.Error;
        return Result<QString>::Fail(TReadError::Io, 0, why);
    }
    QString text = CatalogueTextOfBytes(reply.Body);
    KY_TRY(CheckCatalogue(text));
    return text;
}
