// Table head reader: header, field descriptors and the display text of every field of the
// first record. A head that reads must write back to the same layout.
#include "foundation/ODFField.h"
#include "foundation/ODFFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

static void checkFields(const TODFTableLayout& layout, const std::uint8_t* data, std::size_t size)
{
    const TODFHeader& h = layout.Header;
    // Exactly the record's size, so the sanitizer sees any access past a field.
    std::vector<std::uint8_t> record(h.hdfRecSize);
    if (!layout.Packed() && h.hdfRecNum > 0 && h.hdfOffset + std::size_t(h.hdfRecSize) <= size)
        std::memcpy(record.data(), data + h.hdfOffset, record.size());

    TODFStructure structure;
    for (const TODFField& f : layout.Fields)
        if (!structure.AddItem(TStructItem::CreateFrom({ f, nullptr, true })))
            __builtin_trap(); // a layout that reads always fits the limits of a structure
    structure.SetBuffer(record.data());
    for (int i = 0; i < structure.Count(); ++i) {
        TStructItem* item = structure.GetItem(i);
        (void)item->GetDataStr();
        (void)item->GetDataValue();
        (void)item->Value();
        if (!structure.GetStructOfName(item->Fieldname()))
            __builtin_trap();
    }
    for (int i = 0; i < structure.Count(); ++i) {
        TStructItem* item = structure.GetItem(i);
        item->SetDataString(QStringLiteral("a text longer than most fields of any table, to test the cut"));
        item->setValue(item->Value());
        (void)item->GetDataStr();
    }
}

static void checkWriteBack(const TODFTableLayout& layout, const std::uint8_t* data, std::size_t size)
{
    QByteArray file = WriteHeader(layout);
    const std::size_t structSize = layout.Version == 3 ? ODFHeaderSize : ODFHeaderV2Size;
    file.append(reinterpret_cast<const char*>(data) + structSize, qsizetype(size - structSize));
    const auto again = ReadTableLayout(
        std::span(reinterpret_cast<const std::byte*>(file.constData()), std::size_t(file.size())),
        std::uint64_t(file.size()));
    if (!again || !(again->Header == layout.Header) || again->Fields != layout.Fields)
        __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    for (TODFLayoutRead mode : { TODFLayoutRead::ByStyle, TODFLayoutRead::Ordinary }) {
        const auto layout = ReadTableLayout(bytes, size, mode);
        if (!layout)
            continue;
        checkFields(*layout, data, size);
        if (mode == TODFLayoutRead::ByStyle)
            checkWriteBack(*layout, data, size);
    }
    return 0;
}
