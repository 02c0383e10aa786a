#pragma once
// Reading a document file (".etf") for the two rich-text controls: its header is checked before
// the whole file is read.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

// The whole file when it opens, is longer than the 23-byte header and that header holds a
// document stream's identifier. Refused with Io (it does not open or read), Truncated (23 bytes
// or fewer), BadMagic (another identifier) or NoMemory.
Result<QByteArray> ReadDocumentFile(const QString& FileName);
