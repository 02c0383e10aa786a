/*
 * Tests the size, then the two-byte identifier, and only then allocates room for the whole file
 * and reads it from the start, so that a wrong file is refused cheaply.
 */
#include "richtext/engine/DocumentFile.h"

#include "richtext/engine/DocumentStream.h"
#include "richtext/engine/EditorBuffer.h"

#include <QFile>

#include <new>

Result<QByteArray> ReadDocumentFile(const QString& FileName)
{
    using R = Result<QByteArray>;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return R::Fail(TReadError::Io, 0, file.errorString());
    const qint64 size = file.size();
    if (size <= qint64(TDocumentHeader::Size))
        return R::Fail(TReadError::Truncated, size, QStringLiteral("A document file is longer than 23 bytes"));
    const QByteArray head = file.read(qint64(TDocumentHeader::Size));
    if (head.size() < 2)
        return R::Fail(TReadError::Io, 0, file.errorString());
    // Low byte first: the bytes 0x34 0x12 give 0x1234.
    const auto id = std::uint16_t(std::uint8_t(head[0]) | (std::uint8_t(head[1]) << 8));
    if (!TEditorBuffer::ValidVersion(id))
        return R::Fail(TReadError::BadMagic, 0, QStringLiteral("Identifier 0x%1 is no document stream").arg(id, 4, 16, QLatin1Char('0')));
    QByteArray block;
    try {
        // The size comes from the file and may exceed the memory at hand; the exception becomes a
        // NoMemory result instead of reaching the caller.
        block.resize(size);
    } catch (const std::bad_alloc&) {
        return R::Fail(TReadError::NoMemory, 0, QStringLiteral("No memory for a file of %1 bytes").arg(size));
    }
    // The header read moved the position, hence the seek. A short read also fails.
    if (!file.seek(0) || file.read(block.data(), size) != size)
        return R::Fail(TReadError::Io, 0, file.errorString());
    return block;
}
