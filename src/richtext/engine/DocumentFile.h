#pragma once
// Reading a document file (".etf") for the two rich-text controls: its header is checked before
// the whole file is read.

#include <QByteArray>
#include <QString>

enum class TDocumentFileRead { Done, CannotOpen, TooShort, NotADocument, OutOfMemory };

// The whole file in Block when it opens, is longer than the 23-byte header and that header
// holds a document stream's identifier.
TDocumentFileRead ReadDocumentFile(const QString& FileName, QByteArray& Block);
