// The document file's reader: its header is checked before the whole file is read, and what it
// takes is a document stream that reads, writes back and reads again like any other.
#include "DocumentFuzz.h"

#include "richtext/engine/DocumentFile.h"
#include "richtext/engine/DocumentStream.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    doc_fuzz::Environment();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.etf"));
    {
        QFile f(path);
        doc_fuzz::Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        doc_fuzz::Check(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    const Result<QByteArray> read = ReadDocumentFile(path);
    if (size <= TDocumentHeader::Size)
        doc_fuzz::Check(!read && read.error().Code == TReadError::Truncated);
    if (!read)
        return 0;
    const QByteArray& block = *read;
    doc_fuzz::Check(block == QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    auto doc = doc_fuzz::NewDocument();
    if (doc->LoadData(doc_fuzz::Bytes(block)))
        doc_fuzz::CheckRoundTrip(*doc);
    return 0;
}
