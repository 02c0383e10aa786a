#pragma once
// The server's book catalogue "Books/Books.list" and its cache in the books folder.
//
// The catalogue is UTF-8 or 8-bit text, one book a non-blank line, four fields apart by "\":
// title, kind ("A" for an audio book), file (the book's name on the server without extension)
// and a size text shown as it is. The cache holds the last catalogue:
//
//   offset  size      field
//   0       2 * n     the text, UTF-16LE code units, no byte-order mark
//   2 * n   2         one zero code unit

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One catalogue line. A line of fewer than four fields gives a book without title, kind, file or
// size; a file that is no plain name (IsPlainName) is dropped, so nothing of it is fetched.
struct TBookEntry {
    QString Title;
    bool AudioBook { false };
    QString FileName;
    QString SizeText;
};
TBookEntry ParseCatalogueLine(const QString& line);

// The reply's bytes up to the first zero byte: UTF-8 when they are valid UTF-8, else each byte
// the character of its code.
QString CatalogueTextOfBytes(const QByteArray& body);
// The text cut at CR LF, CR or LF.
QStringList CatalogueLines(const QString& text);

// Whether a reply is the catalogue: each line not blank has four fields, a title and a plain
// file name among them, and one line at least is there. Anything else (a server's error page)
// is refused, so the cache stays as it was.
[[nodiscard]] Result<void> CheckCatalogue(const QString& text);

// The cache file's name in the books folder.
inline const QString CatalogueCacheName = QStringLiteral("Books.list");
// The longest catalogue taken from the server, and so the longest cache read back.
inline constexpr qint64 MaxCatalogueBytes = 1024 * 1024;

// The cache's text from its bytes; refused for an odd length or without the zero that ends it.
Result<QString> DecodeCatalogueCache(const QByteArray& bytes);
QByteArray EncodeCatalogueCache(const QString& text);
// The cache of the books folder; an error when there is none or it is damaged.
Result<QString> ReadCatalogueCache(const QString& folder);
// Replaces the cache in one step, making the folder when it is missing; an empty text writes
// nothing.
Result<void> WriteCatalogueCache(const QString& folder, const QString& text);

// GET of the catalogue from the content server, on the calling thread, within 5 seconds.
Result<QString> FetchCatalogue();
