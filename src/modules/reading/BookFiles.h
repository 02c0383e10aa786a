#pragma once
// Books on the device: each is a table in the books folder, a packed ".oda" or a ".odf" with its
// ".odm" memo file. Record 1 holds the title, the cover ("Contents") and the introduction
// ("Words"); records 2 on hold a chapter each, with "Sound" and "Sents" in an audio book.

#include <QString>

class TScreenContext;

// What CheckBookFile finds.
inline constexpr int NoBook = -1;
inline constexpr int NormalBook = 0;
inline constexpr int AudioBook = 1;

// The file a book download is written to in the books folder until it is whole and a book.
inline const QString BookDownloadName = QStringLiteral("book.download");

// The books folder of the data module (BookAlias), with a trailing "/"; empty without a module.
QString BooksFolder(const TScreenContext& AContext);

// The file-name part of AFileName taken as a book in the books folder: NoBook when it or its
// memo file is missing, the table does not open or its fields are not a book's; AudioBook when
// "Sound" and "Sents" are memo fields too.
int CheckBookFile(const TScreenContext& AContext, const QString& AFileName);
// The same probe of the table at tablePath (a packed table when memoPath is empty).
int CheckBookTable(const QString& tablePath, const QString& memoPath);

// Whether a name ends with the extension (".oda"), folding only A to Z.
bool HasExtensionAscii(const QString& name, QStringView extension);
// Texts compared folding only A to Z, otherwise by code unit: negative, zero or positive.
int CompareTextAscii(QStringView a, QStringView b);
