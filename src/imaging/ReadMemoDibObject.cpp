/*
 * Fetches a memo's bytes from one table record, then decodes them into a picture object. The
 * reading half answers every refused case with an empty block, which the decoding half turns into
 * null.
 */
#include "imaging/ReadMemoDibObject.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"

#include <cstddef>
#include <span>

std::unique_ptr<TDibObject> ReadMemoDibObject(TODFObj* Table, int Num, const QString& AName)
{
    return DibObjectFromMemoBlock(ReadMemoDibBlock(Table, Num, AName));
}

QByteArray ReadMemoDibBlock(TODFObj* Table, int Num, const QString& AName)
{
    if (!Table || !Table->Active() || !Table->ODF())
        return {};
    TODFFile& table = *Table->ODF();
    // Records count from 1. Num < 1 is tested before the cast, which would turn -1 into
    // 4294967295.
    if (Num < 1 || std::uint32_t(Num) > table.Reccount())
        return {};
    table.Go(std::uint32_t(Num));
    std::uint32_t size = 0;
    return table.ReadFromMemo(AName, size);
}

std::unique_ptr<TDibObject> DibObjectFromMemoBlock(const QByteArray& block)
{
    if (block.isEmpty())
        return nullptr;
    auto dib = std::make_unique<TDibObject>(false);
    // The object is the answer whatever the reader made of the block: an unreadable one is empty.
    std::span<const std::byte> rest = std::as_bytes(std::span(block.constData(), std::size_t(block.size())));
    (void)dib->LoadFromBuffer(rest);
    return dib;
}
