/*
 * Builds small table files in memory and checks what ReadTableLayout makes of their heads and what
 * WriteHeader gives back. Current-form files come from WriteTableHead, older ones are put together
 * byte by byte, and the damage tests patch or cut a fresh copy of either before reading it. A read
 * takes a span over the bytes plus the file size as an argument of its own, and its result is
 * tested for success before the layout or the error is used. The expected numbers follow from one
 * sum: a 126-byte header and three 18-byte descriptors end at 180, and a record takes 55 bytes.
 */
#include "foundation/ByteStream.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The span points into b without copying, so b must stay alive and unchanged while the span is in
// use.
std::span<const std::byte> asSpan(const QByteArray& b)
{
    return { reinterpret_cast<const std::byte*>(b.constData()), std::size_t(b.size()) };
}

// The fields Date, Word and Meaning of a small dictionary table.
std::vector<TODFField> dictionaryFields()
{
    // Positions start at 1, so Date with its 4 bytes puts Word at 5, Word's 40 bytes put Meaning
    // at 45, and Meaning's 10-byte memo reference ends the record at 55.
    TODFStructure s;
    s.Add(ftDate, u"Date", 0, 0);
    s.Add(ftString, u"Word", 40, 0);
    s.Add(ftMemo, u"Meaning", 0, 0);
    // Comes after the last Add, because the fields copied out below carry their positions with
    // them.
    s.UpdatePosition();
    std::vector<TODFField> fields;
    for (int i = 0; i < s.Count(); ++i)
        fields.push_back(s.GetItem(i)->FieldInfo().fiField);
    return fields;
}

// A current-form table file with recNum zeroed records, written by our own writer.
QByteArray currentTable(std::uint32_t recNum)
{
    const auto fields = dictionaryFields();
    TODFHeader h;
    h.hdfRecNum = recNum;
    // The descriptors follow the header directly, so the offset also tells a reader the number of
    // fields: (180 - 126) / 18 = 3.
    h.hdfOffset = std::uint16_t(ODFHeaderSize + ODFFieldSize * fields.size());
    // One leading byte plus the widths 4, 40 and 10. The reader compares this sum with the fields.
    h.hdfRecSize = 55;
    h.hdfHasMemo = ODFHasMemoFlag;
    QByteArray file = WriteTableHead(h, fields);
    file.append(QByteArray(qsizetype(recNum) * 55, '\0'));
    return file;
}

// An older table built byte by byte from its layout: one word field "ID" and one memo field.
QByteArray olderTable(const char* signature, int signatureBytes)
{
    QByteArray b(28, '\0');
    // signatureBytes includes the terminating zero: 12 + 1 = 13 for one signature, 16 + 1 = 17 for
    // the other.
    std::memcpy(b.data(), signature, std::size_t(signatureBytes));
    // A 17-byte signature covers bytes 13 to 16, where the shorter form keeps its deleted count,
    // so the count is written only after a 13-byte one.
    if (signatureBytes <= 13) {
        StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + 13, 3); // deleted
        StoreU16(reinterpret_cast<std::uint8_t*>(b.data()) + 17, 0); // reserved
    }
    auto* p = reinterpret_cast<std::uint8_t*>(b.data());
    StoreU32(p + 19, 2);            // records
    StoreU16(p + 23, 28 + 2 * 18);  // offset
    StoreU16(p + 25, 1 + 2 + 10);   // record size
    p[27] = 0;                      // memo flag wrong on purpose: it comes from the fields
    TByteWriter w;
    w.bytes(b);
    WriteField(w, { { 'I', 'D' }, ftWord, 1, 2, 0 });
    WriteField(w, { { 'T', 'e', 'x', 't' }, ftMemo, 3, 10, 0 });
    // Two records of 13 zero bytes make the file 64 + 26 = 90 bytes long, which agrees with the
    // record count above.
    w.zeros(2 * 13);
    return w.take();
}

// Overwrites at a byte offset without checking the length, so the array must still reach that far.
// The non-const data() detaches a shared QByteArray, and the array it was copied from stays as it
// was.
void patchU16(QByteArray& b, int at, std::uint16_t v) { StoreU16(reinterpret_cast<std::uint8_t*>(b.data()) + at, v); }
void patchU32(QByteArray& b, int at, std::uint32_t v) { StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + at, v); }

} // namespace

TEST(ODFFormat, NewDictionaryTableHasTheDocumentedLayout)
{
    const QByteArray file = currentTable(2);
    // The version word 0x00030000, stored low byte first.
    EXPECT_EQ(file.left(4).toHex(), QByteArray("00000300"));
    EXPECT_EQ(file.size(), 180 + 2 * 55);

    const auto layout = ReadTableLayout(asSpan(file), std::uint64_t(file.size()));
    ASSERT_TRUE(layout.ok()) << layout.error().Text.toStdString();
    EXPECT_EQ(layout->Version, 3);
    EXPECT_FALSE(layout->Packed());
    EXPECT_EQ(layout->Header.hdStructSize, 126);
    EXPECT_EQ(layout->Header.hdfOffset, 180);
    EXPECT_EQ(layout->Header.hdfRecSize, 55);
    EXPECT_EQ(layout->Header.hdfRecNum, 2u);
    EXPECT_EQ(layout->Header.hdfHasMemo, 0xFF);
    ASSERT_EQ(layout->Fields.size(), 3u);
    EXPECT_EQ(layout->Fields[0].ofPosition, 1u);
    EXPECT_EQ(layout->Fields[1].ofPosition, 5u);
    EXPECT_EQ(layout->Fields[2].ofPosition, 45u);
    EXPECT_EQ(layout->Fields, dictionaryFields());
    // Writing the header back gives the bytes that were read.
    EXPECT_EQ(WriteHeader(*layout), file.left(126));
}

TEST(ODFFormat, OlderTablesAreConvertedAndWriteBackTheirOwnHeader)
{
    const QByteArray tellopor = olderTable("Tellopor DBF", 13);
    auto layout = ReadTableLayout(asSpan(tellopor), std::uint64_t(tellopor.size()));
    ASSERT_TRUE(layout.ok()) << layout.error().Text.toStdString();
    EXPECT_EQ(layout->Version, 2);
    // Version tells which form was read, while Header already holds the current version numbers.
    // hdStructSize still gives the 28 bytes the file really uses.
    EXPECT_EQ(layout->Header.hdVersion, ODFVersion3);
    EXPECT_EQ(layout->Header.hdDatabaseVersion, ODFDatabaseVersion);
    EXPECT_EQ(layout->Header.hdStructSize, 28);
    EXPECT_EQ(layout->Header.hdfDeleteds, 3u);
    EXPECT_EQ(layout->Header.hdfRecNum, 2u);
    EXPECT_EQ(layout->Header.hdfOffset, 64);
    // The file stores 0 here; the memo field among the descriptors turns it into 0xFF.
    EXPECT_EQ(layout->Header.hdfHasMemo, 0xFF);
    EXPECT_EQ(layout->Fields.size(), 2u);
    EXPECT_FALSE(layout->OldHeader.IsQV());

    // The copy still knows its older form, so WriteHeader returns 28 bytes for it and not 126.
    TODFTableLayout changed = *layout;
    changed.Header.hdfDeleteds = 1;
    changed.Header.hdfRecNum = 5;
    const QByteArray back = WriteHeader(changed);
    ASSERT_EQ(back.size(), 28);
    EXPECT_EQ(back.left(13), tellopor.left(13));
    // In this form the deleted count stands at byte 13 and the record count at byte 19.
    EXPECT_EQ(LoadU32(reinterpret_cast<const std::uint8_t*>(back.constData()) + 13), 1u);
    EXPECT_EQ(LoadU32(reinterpret_cast<const std::uint8_t*>(back.constData()) + 19), 5u);
}

TEST(ODFFormat, QVTableKeepsItsSignatureWhenTheHeaderIsWrittenBack)
{
    QByteArray qv = olderTable("QV Database File", 17);
    patchU16(qv, 17, 7); // not a style in such a file
    auto layout = ReadTableLayout(asSpan(qv), std::uint64_t(qv.size()));
    ASSERT_TRUE(layout.ok()) << layout.error().Text.toStdString();
    EXPECT_TRUE(layout->OldHeader.IsQV());
    EXPECT_EQ(layout->Header.hdfDeleteds, 0u);
    EXPECT_EQ(layout->Header.hdfStyle, 0);

    TODFTableLayout changed = *layout;
    changed.Header.hdfDeleteds = 4; // kept in memory only: the file has no room for it
    changed.Header.hdfRecNum = 1;
    QByteArray back = WriteHeader(changed);
    ASSERT_EQ(back.size(), 28);
    // A deleted count stored at byte 13 would overwrite the last three letters of the signature
    // and its zero, and the file would no longer be recognised.
    EXPECT_EQ(back.left(17), qv.left(17));
    EXPECT_EQ(back.at(16), 0);
    EXPECT_EQ(LoadU32(reinterpret_cast<const std::uint8_t*>(back.constData()) + 19), 1u);

    // The written-back table still opens.
    back.append(qv.mid(28));
    const auto again = ReadTableLayout(asSpan(back), std::uint64_t(back.size()));
    ASSERT_TRUE(again.ok()) << again.error().Text.toStdString();
    EXPECT_EQ(again->Header.hdfRecNum, 1u);
}

TEST(ODFFormat, DamagedHeadsAreRefusedCleanly)
{
    // damage edits a fresh two-record file of 290 bytes. For Truncated the expected offset is the
    // length of the damaged file, for the other codes the position of the value that was refused.
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        TReadError code;
        // Damage can surface away from the changed bytes. An offset of 162 leaves two fields whose
        // widths give 45 against a record size of 55, which is reported at 22. Word widened to 41
        // would put the next field at 46 instead of 45, which is reported at the third
        // descriptor's position.
        std::int64_t offset;
    } cases[] = {
        { "empty file", [](QByteArray& b) { b.clear(); }, TReadError::Truncated, 0 },
        { "three bytes", [](QByteArray& b) { b.truncate(3); }, TReadError::Truncated, 3 },
        { "header cut short", [](QByteArray& b) { b.truncate(100); }, TReadError::Truncated, 100 },
        { "unknown version", [](QByteArray& b) { patchU32(b, 0, 0x00040000); }, TReadError::BadMagic, 0 },
        { "header size 127", [](QByteArray& b) { patchU16(b, 8, 127); }, TReadError::BadHeader, 8 },
        { "offset between descriptors", [](QByteArray& b) { patchU16(b, 20, 181); }, TReadError::BadHeader, 20 },
        { "offset before the descriptors", [](QByteArray& b) { patchU16(b, 20, 108); }, TReadError::BadHeader, 20 },
        { "offset counting one field less", [](QByteArray& b) { patchU16(b, 20, 162); }, TReadError::Inconsistent, 22 },
        { "offset beyond the head", [](QByteArray& b) { patchU16(b, 20, 180 + 18 * 100); }, TReadError::Truncated, 180 + 2 * 55 },
        { "descriptors cut short", [](QByteArray& b) { b.truncate(170); }, TReadError::Truncated, 170 },
        { "record size too large", [](QByteArray& b) { patchU16(b, 22, 56); }, TReadError::Inconsistent, 22 },
        { "record size 0", [](QByteArray& b) { patchU16(b, 22, 0); }, TReadError::BadHeader, 22 },
        { "gap before the second field", [](QByteArray& b) { patchU32(b, 126 + 18 + 12, 6); }, TReadError::Inconsistent, 126 + 18 + 12 },
        { "first field at 0", [](QByteArray& b) { patchU32(b, 126 + 12, 0); }, TReadError::Inconsistent, 126 + 12 },
        { "width not matching the record", [](QByteArray& b) { b[126 + 18 + 16] = char(41); }, TReadError::Inconsistent, 126 + 36 + 12 },
        { "field name without zero", [](QByteArray& b) { std::memset(b.data() + 126 + 18, 'W', 11); }, TReadError::BadHeader, 126 + 18 },
        { "records past the end", [](QByteArray& b) { patchU32(b, 16, 3); }, TReadError::Truncated, 180 + 2 * 55 },
        { "record count that would overflow", [](QByteArray& b) { patchU32(b, 16, 0xFFFFFFFF); }, TReadError::Truncated, 180 + 2 * 55 },
        { "last record cut", [](QByteArray& b) { b.chop(1); }, TReadError::Truncated, 180 + 2 * 55 - 1 },
    };
    // The largest record count is there for its arithmetic: 0xFFFFFFFF * 55 + 180 wraps to 125 in
    // 32 bits, which would seem to fit into 290 bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = currentTable(2);
        c.damage(file);
        // Copy into a heap block of exactly the file's size so any read past it is caught.
        std::vector<std::byte> exact(std::size_t(file.size()));
        // An empty vector may return a null data(), which memcpy must not be given even for 0
        // bytes.
        if (!exact.empty())
            std::memcpy(exact.data(), file.constData(), exact.size());
        const auto layout = ReadTableLayout(exact, exact.size());
        ASSERT_FALSE(layout.ok());
        EXPECT_EQ(layout.error().Code, c.code);
        EXPECT_EQ(layout.error().Offset, c.offset);
    }
}

TEST(ODFFormat, DamagedOlderHeadsAreRefusedCleanly)
{
    // The undamaged file has 90 bytes. Nine records, for example, would need 64 + 9 * 13 = 181.
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        // A changed letter or a missing zero makes the signature unknown and gives BadMagic, while
        // a file that ends inside a correct signature is Truncated.
        TReadError code;
    } cases[] = {
        { "signature in other case", [](QByteArray& b) { b[11] = 'f'; }, TReadError::BadMagic },
        { "signature without its zero", [](QByteArray& b) { b[12] = ' '; }, TReadError::BadMagic },
        { "signature only", [](QByteArray& b) { b.truncate(13); }, TReadError::Truncated },
        { "part of the signature", [](QByteArray& b) { b.truncate(6); }, TReadError::Truncated },
        { "header cut short", [](QByteArray& b) { b.truncate(27); }, TReadError::Truncated },
        { "offset inside the header", [](QByteArray& b) { patchU16(b, 23, 10); }, TReadError::BadHeader },
        { "offset between descriptors", [](QByteArray& b) { patchU16(b, 23, 65); }, TReadError::BadHeader },
        { "record size not the widths", [](QByteArray& b) { patchU16(b, 25, 12); }, TReadError::Inconsistent },
        { "records past the end", [](QByteArray& b) { patchU32(b, 19, 9); }, TReadError::Truncated },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = olderTable("Tellopor DBF", 13);
        c.damage(file);
        std::vector<std::byte> exact(std::size_t(file.size()));
        // Needs no check for an empty file, as the shortest one here keeps 6 bytes.
        std::memcpy(exact.data(), file.constData(), exact.size());
        const auto layout = ReadTableLayout(exact, exact.size());
        ASSERT_FALSE(layout.ok());
        EXPECT_EQ(layout.error().Code, c.code);
    }
}

TEST(ODFFormat, PackedTableKeepsFieldPositionsWithGaps)
{
    // The used fields Date and Meaning of the dictionary table, Word left out.
    auto fields = dictionaryFields();
    // Positions are not computed again, so Date stays at 1 and Meaning at 45, with a gap of 40
    // bytes between them.
    fields.erase(fields.begin() + 1);
    TODFHeader h;
    h.hdfStyle = ODFStylePacked;
    h.hdfRecNum = 1000; // variable-length records: not measured against the file here
    h.hdfOffset = std::uint16_t(ODFHeaderSize + 2 * ODFFieldSize);
    // Stays at the full size although the lead byte and both fields need only 15 bytes, because
    // Meaning still ends at 45 + 10 = 55.
    h.hdfRecSize = 55;
    const QByteArray file = WriteTableHead(h, fields);

    const auto packed = ReadTableLayout(asSpan(file), std::uint64_t(file.size()));
    ASSERT_TRUE(packed.ok()) << packed.error().Text.toStdString();
    EXPECT_TRUE(packed->Packed());
    EXPECT_EQ(packed->Fields[1].ofPosition, 45u);

    // Read as an ordinary table (inside a larger file) the gap is damage.
    const auto ordinary = ReadTableLayout(asSpan(file), std::uint64_t(file.size()), TODFLayoutRead::Ordinary);
    ASSERT_FALSE(ordinary.ok());
    EXPECT_EQ(ordinary.error().Code, TReadError::Inconsistent);

    // A field reaching past the record buffer is refused even in a packed table.
    QByteArray beyond = file;
    // Moves the second descriptor's position to 46, so its 10 bytes would end at 56 in a buffer of
    // 55.
    patchU32(beyond, 126 + 18 + 12, 46);
    const auto bad = ReadTableLayout(asSpan(beyond), std::uint64_t(beyond.size()));
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().Code, TReadError::Inconsistent);
}

TEST(ODFFormat, TableInsideALargerFileAndTableWithoutFields)
{
    QByteArray file = currentTable(1);
    file.append(QByteArray(500, 'x')); // what follows the table in its container
    // Bytes left over after the last record are no error: the head and one record use 235 of the
    // 735 bytes given.
    const auto inFile = ReadTableLayout(asSpan(file), std::uint64_t(file.size()), TODFLayoutRead::Ordinary);
    EXPECT_TRUE(inFile.ok());

    TODFHeader empty; // no fields: offset 126, record size 1
    const QByteArray bare = WriteTableHead(empty, {});
    const auto layout = ReadTableLayout(asSpan(bare), std::uint64_t(bare.size()));
    ASSERT_TRUE(layout.ok()) << layout.error().Text.toStdString();
    EXPECT_TRUE(layout->Fields.empty());
    EXPECT_EQ(layout->Header.hdfHasMemo, 0);
}

TEST(ODFFormat, MemoReferenceAndStyleNames)
{
    // Low byte first: 05 is the style, 10 27 00 00 is 0x2710 = 10000 and 2c 01 00 00 is 0x12C =
    // 300. fromHex skips the blanks.
    const QByteArray bytes = QByteArray::fromHex("0500 10270000 2c010000");
    const TMemoField m = TMemoField::Load(reinterpret_cast<const std::uint8_t*>(bytes.constData()));
    EXPECT_EQ(m.mfStyle, msJpeg);
    EXPECT_EQ(m.mfPosition, 10000u);
    EXPECT_EQ(m.mfSize, 300u);
    EXPECT_TRUE(m.HasData());
    std::uint8_t out[10] {};
    m.Store(out);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out), 10), bytes);
    // Only the last member is non-zero, and that alone is not enough for HasData.
    EXPECT_FALSE((TMemoField { msText, 0, 0, 12 }.HasData()));

    // Codes 14 and 15 lie in a gap between named styles and 255 lies beyond them, so a lookup must
    // not give them a neighbour's name.
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        { 0, "(None)" }, { 2, "(FMT Text)" }, { 6, "(User data)" }, { 10, "(CF Text)" },
        { 13, "(MP3)" }, { 14, "(Unknown)" }, { 15, "(Unknown)" }, { 16, "(Utf8)" },
        { 17, "(CUtf8)" }, { 255, "(Unknown)" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoStyleName(std::uint8_t(c.code)), QString::fromLatin1(c.name)) << c.code;
}
