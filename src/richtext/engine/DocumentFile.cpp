#include "richtext/engine/DocumentFile.h"

#include "richtext/engine/DocumentStream.h"
#include "richtext/engine/EditorBuffer.h"

#include <QFile>

#include <new>

TDocumentFileRead ReadDocumentFile(const QString& FileName, QByteArray& Block)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return TDocumentFileRead::CannotOpen;
    const qint64 size = file.size();
    if (size <= qint64(TDocumentHeader::Size))
        return TDocumentFileRead::TooShort;
    const QByteArray head = file.read(qint64(TDocumentHeader::Size));
    if (head.size() < 2)
        return TDocumentFileRead::CannotOpen;
    const auto id = std::uint16_t(std::uint8_t(head[0]) | (std::uint8_t(head[1]) << 8));
    if (!TEditorBuffer::ValidVersion(id))
        return TDocumentFileRead::NotADocument;
    try {
        Block.resize(size);
    } catch (const std::bad_alloc&) {
        return TDocumentFileRead::OutOfMemory;
    }
    if (!file.seek(0) || file.read(Block.data(), size) != size) {
        Block.clear();
        return TDocumentFileRead::CannotOpen;
    }
    return TDocumentFileRead::Done;
}
