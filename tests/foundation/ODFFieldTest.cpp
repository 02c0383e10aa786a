/*
 * Exercises a record description made of typed fields, and the accessors that read and write those
 * fields in a raw byte buffer. A structure gets its fields through Add or AddItem, UpdatePosition
 * lays them out one after another from byte 1, and SetBuffer points them into a record that the
 * test owns and must keep alive. From there the typed accessors, the display text and Value work
 * on the same bytes and stay within the field's width. Items built with CreateFrom do not pass
 * through Add's checks, which is how odd widths and unknown types are reached.
 */
#include "foundation/ByteStream.h"
#include "foundation/ODFField.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A structure with one field of the given kind, pointed into a record buffer of exactly the
// record's size, so that any access past the record is caught by the address sanitizer.
struct OneField {
    OneField(std::uint8_t type, int length, std::uint8_t decimals = 0)
    {
        item = s.Add(type, u"F", length, decimals);
        s.UpdatePosition();
        // The record gets its size before SetBuffer takes its address; resizing it afterwards
        // could leave the item pointing at freed memory.
        record.assign(s.RecordSize(), 0);
        s.SetBuffer(record.data());
    }
    // The field starts at byte 1, as the first byte of a record belongs to no field.
    std::uint8_t* bytes() { return record.data() + 1; }
    TODFStructure s;
    TStructItem* item { nullptr };
    std::vector<std::uint8_t> record;
};

} // namespace

TEST(ODFStructure, AddGivesEachTypeItsWidth)
{
    // Add works out the width from the type. The length counts for the two text types, doubled for
    // UTF-16, so 20 characters take 40 bytes; the other types have a fixed width whatever length
    // is passed. Decimals stay with real and double and become 0 for the rest listed here.
    struct Case {
        const char* name;
        std::uint8_t type;
        int length;
        std::uint8_t decimals;
        int width;
        int keptDecimals;
    } cases[] = {
        { "8-bit text of 40, decimals dropped", ftString, 40, 2, 40, 0 },
        { "real ignores the length", ftReal, 0, 2, 6, 2 },
        { "double keeps decimals", ftDouble, 99, 3, 8, 3 },
        { "UTF-16 of 20 characters", ftUnicode, 20, 0, 40, 0 },
        { "UTF-16 of 127 characters", ftUnicode, 127, 0, 254, 0 },
        { "8-bit text of 255", ftString, 255, 0, 255, 0 },
        { "char", ftChar, 7, 0, 1, 0 }, { "byte", ftByte, 0, 0, 1, 0 },
        { "word", ftWord, 0, 0, 2, 0 }, { "integer", ftInteger, 0, 0, 2, 0 },
        { "longint", ftLongInt, 0, 0, 4, 0 }, { "logical", ftLogical, 0, 0, 1, 0 },
        { "date", ftDate, 0, 0, 4, 0 }, { "memo", ftMemo, 0, 5, 10, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TODFStructure s;
        const TStructItem* item = s.Add(c.type, u"Word", c.length, c.decimals);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->FieldLength(), c.width);
        EXPECT_EQ(item->FieldInfo().fiField.ofDecimal, c.keptDecimals);
        EXPECT_EQ(item->FieldInfo().fiField.ofPosition, 0u);
        EXPECT_EQ(item->FieldInfo().fiBuffer, nullptr);
        EXPECT_TRUE(item->UsedField());
    }
}

TEST(ODFStructure, AddRefusesWidthsThatDoNotFit)
{
    struct Case {
        const char* name;
        std::uint8_t type;
        int length;
    } cases[] = {
        // 2 x 128 kept to 8 bits was width 0: the terminator went into the next field.
        { "UTF-16 of 128 characters", ftUnicode, 128 },
        { "UTF-16 of 0 characters", ftUnicode, 0 },
        { "UTF-16 of negative length", ftUnicode, -1 },
        { "8-bit text of 256", ftString, 256 },
        { "8-bit text of 0", ftString, 0 },
        { "unknown type 12", 12, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TODFStructure s;
        s.Add(ftByte, u"Before", 0, 0);
        EXPECT_EQ(s.Add(c.type, u"Bad", c.length, 0), nullptr);
        // A refused field leaves the structure as it was: the one-byte field and the leading byte
        // make 2.
        EXPECT_EQ(s.Count(), 1);
        EXPECT_EQ(s.RecordSize(), 2);
    }

    // The record size is a u16: 257 fields of 255 bytes would pass it.
    TODFStructure big;
    // 256 fields of 255 bytes and the leading byte make 65281, which leaves 254 bytes up to 65535:
    // another 255 is refused while 254 fits exactly.
    int added = 0;
    while (big.Add(ftString, u"T", 255, 0))
        ++added;
    EXPECT_EQ(added, 256);
    EXPECT_EQ(big.RecordSize(), 1 + 256 * 255);
    EXPECT_NE(big.Add(ftString, u"T", 254, 0), nullptr);
}

TEST(ODFStructure, NamesArePaddedCutAndMatchedWithoutCase)
{
    TODFStructure s;
    const TStructItem* longName = s.Add(ftByte, u"Pronunciation", 0, 0);
    const TStructItem* word = s.Add(ftString, u"Word", 40, 0);
    const TStructItem* cut = s.Add(ftByte, QStringView(u"Ab\0cd", 5), 0, 0);
    const TStructItem* encoded = s.Add(ftByte, u"Caf\u00e9\u20ac\u1ebf", 0, 0);
    const TStructItem* again = s.Add(ftWord, u"WORD", 0, 0);

    EXPECT_EQ(longName->Fieldname(), u"Pronunciat");
    EXPECT_EQ(cut->Fieldname(), u"Ab");
    // The stored name is 11 bytes: up to ten characters in an 8-bit Western code page, then zeros.
    // The accented e becomes E9, the euro sign 80, and a letter with no place in that page a
    // question mark.
    const auto& name = encoded->FieldInfo().fiField.ofName;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(name.data()), 11), QByteArray("Caf\xe9\x80?\0\0\0\0\0", 11));
    EXPECT_EQ(word->FieldInfo().fiField.ofName[4], 0);

    EXPECT_EQ(s.GetStructOfName(u"word"), word); // the first match wins over "WORD"
    EXPECT_EQ(s.GetStructOfName(u"PRONUNCIAT"), longName);
    EXPECT_EQ(s.GetStructOfName(u"Wor"), nullptr);
    EXPECT_EQ(s.IndexOf(again), 4);
    EXPECT_EQ(s.IndexOf(nullptr), -1);
    EXPECT_EQ(s.GetItem(5), nullptr);
    EXPECT_EQ(s.Fields(-1), nullptr);
}

TEST(ODFStructure, PositionsSizesAndDescriptorRoundTrip)
{
    TODFStructure s;
    s.Add(ftDate, u"Date", 0, 0);
    s.Add(ftString, u"Word", 40, 0);
    EXPECT_FALSE(s.HasMemo());
    s.Add(ftMemo, u"Meaning", 0, 0);
    s.UpdatePosition();
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(s.Size(), 54);
    EXPECT_EQ(s.RecordSize(), 55);
    EXPECT_TRUE(s.HasMemo());
    EXPECT_EQ(s.GetItem(2)->FieldInfo().fiField.ofPosition, 45u);

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    ASSERT_TRUE(s.Write(stream));
    TByteWriter w;
    s.Write(w);
    EXPECT_EQ(stream.data(), w.data());
    // Three descriptors of 18 bytes; that the fields also add up to 54 is a coincidence. No count
    // is written, so the reader has to know how many to read.
    ASSERT_EQ(w.data().size(), 54);

    std::vector<std::uint8_t> record(55);
    stream.seek(0);
    TODFStructure read;
    for (int i = 0; i < 3; ++i) {
        // Read adds the stored position to the record pointer it is given, so item 1 lands at byte
        // 5, behind the leading byte and the 4-byte date. AddItem takes the item over by move.
        auto item = TStructItem::Read(stream, record.data());
        ASSERT_TRUE(item.ok());
        ASSERT_NE(read.AddItem(std::move(item).value()), nullptr);
    }
    const auto past = TStructItem::Read(stream, record.data()); // nothing left to read
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().Code, TReadError::Truncated);
    EXPECT_EQ(past.error().Offset, 54);
    EXPECT_EQ(read.GetItem(1)->FieldInfo().fiBuffer, record.data() + 5);
    EXPECT_EQ(read.GetItem(1)->FieldInfo().fiField, s.GetItem(1)->FieldInfo().fiField);

    // The error offset is where the descriptor starts, 40, and not where the data runs out at 54.
    TByteReader r(w.data());
    r.skip(40);
    const auto cut = TStructItem::Read(r, record.data()); // 14 bytes: cut short
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().Offset, 40);
}

TEST(StructItem, EightBitTextKeepsTheOldTailAndStopsAtTheWidth)
{
    // HELLO and its zero fill bytes 0 to 5, and wxyz the rest. AB then overwrites three bytes, so
    // LO, the old zero and wxyz stay behind the new terminator. Two fields with equal text can
    // therefore differ in their bytes.
    OneField f(ftString, 10);
    f.item->setFs("HELLO");
    std::memcpy(f.bytes() + 6, "wxyz", 4);
    f.item->setFs("AB");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.bytes()), 10), QByteArray("AB\0LO\0wxyz", 10));
    EXPECT_EQ(f.item->GetDataStr(), u"AB");
    EXPECT_EQ(f.item->fs(), QByteArray("AB"));

    f.item->setFs("0123456789ABC"); // longer than the field: no zero byte, nothing past it
    EXPECT_EQ(f.item->fs(), QByteArray("0123456789"));
    EXPECT_EQ(f.item->GetDataStr(), u"0123456789");
    f.item->setFs(QByteArrayView("xy\0z", 4)); // the text ends at its zero
    EXPECT_EQ(f.item->fs(), QByteArray("xy"));
    EXPECT_EQ(f.bytes()[3], '3');
}

TEST(StructItem, Utf16TextAlwaysKeepsItsTerminatorInsideTheField)
{
    OneField f(ftUnicode, 20);
    // 40 bytes hold 20 units, one of them reserved for the zero, so 19 of the 30 characters fit
    // and the zero lies at byte 38.
    const QString longText(30, u'\u1ea0');
    f.item->setFu(longText);
    EXPECT_EQ(f.item->fu(), longText.left(19));
    EXPECT_EQ(LoadU16(f.bytes() + 38), 0);
    EXPECT_EQ(f.item->GetDataStr(), longText.left(19));

    // A damaged field without a terminator reads to its width and no further.
    std::memset(f.bytes(), 0x41, 40);
    EXPECT_EQ(f.item->fu().size(), 20);

    // Odd widths: the text and its terminator stay inside; width 1 takes nothing.
    for (std::uint8_t width : { 5, 1, 0 }) {
        SCOPED_TRACE(int(width));
        // Add makes even UTF-16 widths, so these items are built from a descriptor. Width 5 has
        // two whole units, one letter and the zero, and its fifth byte stays untouched. Widths 1
        // and 0 have no room for a terminator, so nothing is written.
        TFieldInfo info;
        info.fiField.ofType = ftUnicode;
        info.fiField.ofLength = width;
        info.fiField.ofPosition = 1;
        std::vector<std::uint8_t> record(1 + width, 0xEE);
        auto item = TStructItem::CreateFrom(info);
        item->SetBuffer(record.data());
        item->setFu(u"abc");
        item->SetDataString(QStringLiteral("abc"));
        if (width == 5)
            EXPECT_EQ(record, (std::vector<std::uint8_t> { 0xEE, 'a', 0, 0, 0, 0xEE }));
        else
            EXPECT_EQ(record, std::vector<std::uint8_t>(1 + width, 0xEE));
        EXPECT_EQ(item->fu(), width == 5 ? u"a" : u"");
    }
}

TEST(StructItem, AccessorsStayInsideTheField)
{
    // A longint accessor on a one-byte field at the end of the record used to run past it.
    TFieldInfo info;
    info.fiField.ofType = ftByte;
    info.fiField.ofLength = 1;
    info.fiField.ofPosition = 1;
    std::vector<std::uint8_t> record(2);
    auto item = TStructItem::CreateFrom(info);
    item->SetBuffer(record.data());
    item->setFl(0x12345678);
    item->setFe(1.5);
    item->setFr(2.0);
    item->setFm({ 1, 0, 2, 3 });
    item->setFu(u"x");
    // An integer wider than the field keeps its low byte, here 7F of 0x0102037F. This store comes
    // after the others so that the byte compared below is known.
    item->setFl(0x0102037F);
    EXPECT_EQ(record[1], 0x7F);
    EXPECT_EQ(item->fl(), 0x7F);
    EXPECT_EQ(item->fw(), 0x7F);

    // Items made by Add point nowhere until SetBuffer.
    TODFStructure s;
    TStructItem* loose = s.Add(ftLongInt, u"N", 0, 0);
    // With no buffer the write is dropped, and reads give zero instead of following a null
    // pointer.
    loose->setFl(5);
    EXPECT_EQ(loose->fl(), 0);
    EXPECT_EQ(loose->GetDataStr(), u"0");
    EXPECT_EQ(loose->Value(), QVariant(0));
}

TEST(StructItem, DisplayTextAndNumberByType)
{
    // The hex is the field as it lies in the record, low byte first, so fbff is FFFB or -5. Where
    // it is empty, setFr stores the number instead. Decimals shape the text but not the stored
    // value: 3.14159 shows as 3.14 and still reads back within 1e-9.
    struct Case {
        const char* name;
        std::uint8_t type;
        int length;
        std::uint8_t decimals;
        const char* hex;
        const char* text;
        double number;
    } cases[] = {
        { "real of 2 decimals", ftReal, 0, 2, "", "3.14", 3.14159 },
        { "real of 0 decimals", ftReal, 0, 0, "", "3", 3.14159 },
        { "real 1.0 bytes", ftReal, 0, 1, "810000000000", "1.0", 1.0 },
        { "double", ftDouble, 0, 1, "00000000000004c0", "-2.5", -2.5 },
        { "char", ftChar, 0, 0, "41", "A", 65 },
        { "byte", ftByte, 0, 0, "c8", "200", 200 },
        { "word", ftWord, 0, 0, "ffff", "65535", 65535 },
        { "integer", ftInteger, 0, 0, "fbff", "-5", -5 },
        { "longint", ftLongInt, 0, 0, "6079feff", "-100000", -100000 },
        { "true", ftLogical, 0, 0, "02", "True", 1 },
        { "false", ftLogical, 0, 0, "00", "False", 0 },
        { "date never set", ftDate, 0, 0, "00000000", "00-00-0000", 0 },
        { "5 March 2024", ftDate, 0, 0, "e8070305", "03-05-2024", 0 },
        { "memo without data whatever its style", ftMemo, 0, 0, "05000a00000000000000", "(None)", 0 },
        { "memo of style 14", ftMemo, 0, 0, "0e000a0000000c000000", "(Unknown)", 0 },
        { "memo of JPEG", ftMemo, 0, 0, "05000a0000000c000000", "(JPEG)", 0 },
        { "8-bit text", ftString, 8, 0, "e96c6576650000ff", "\xc3\xa9leve", 0 },
        { "UTF-16 text", ftUnicode, 3, 0, "41001e010000", "A\xc4\x9e", 0 },
    };
    // The logical byte 02 reads as true with the number 1, not 2. A memo whose last four bytes are
    // zero shows (None) before its style matters. 8-bit text ends at its first zero, so the ff at
    // the end of that case is not shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneField f(c.type, c.length, c.decimals);
        const QByteArray raw = QByteArray::fromHex(c.hex);
        if (raw.isEmpty())
            ASSERT_TRUE(f.item->setFr(c.number));
        else
            std::memcpy(f.bytes(), raw.constData(), std::size_t(raw.size()));
        EXPECT_EQ(f.item->GetDataStr(), QString::fromUtf8(c.text));
        if (c.type == ftReal)
            EXPECT_NEAR(f.item->GetDataValue(), c.number, 1e-9);
        else
            EXPECT_EQ(f.item->GetDataValue(), c.number);
    }

    OneField date(ftDate, 0);
    date.item->setFd({ 2024, 3, 5 });
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(date.bytes()), 4).toHex(), QByteArray("e8070305"));
    EXPECT_EQ(date.item->fd().Packed(), 2024u + 3 * 0x10000 + 5 * 0x1000000);

    // Add refuses type 12, but a descriptor can carry it; such a field gives empty text and zero
    // instead of failing.
    TFieldInfo unknown;
    unknown.fiField.ofType = 12;
    unknown.fiField.ofLength = 3;
    std::uint8_t record[4] { 0, 1, 2, 3 };
    auto odd = TStructItem::CreateFrom(unknown);
    odd->SetBuffer(record);
    EXPECT_EQ(odd->GetDataStr(), QString());
    EXPECT_EQ(odd->GetDataValue(), 0.0);
}

TEST(StructItem, SetDataStringByType)
{
    OneField text(ftString, 255);
    text.item->SetDataString(QString(300, u'x'));
    EXPECT_EQ(text.item->fs().size(), 255);
    text.item->SetDataString(QStringView(u"\u20acuro\0tail", 9).toString());
    EXPECT_EQ(text.item->fs(), QByteArray("\x80uro"));
    text.item->SetDataString(u"\u1ebf"_qs);
    EXPECT_EQ(text.item->fs(), QByteArray("?"));

    // A char field takes the first character, and an empty string stores zero. Unlike the text
    // field above, it has no question mark for a letter it cannot hold: 0141 just loses its high
    // byte.
    OneField ch(ftChar, 0);
    ch.item->SetDataString(u"\u00e9t\u00e9"_qs);
    EXPECT_EQ(ch.item->fc(), 0xE9);
    ch.item->SetDataString(u"\u0141"_qs); // cut to 8 bits, not encoded
    EXPECT_EQ(ch.item->fc(), 0x41);
    ch.item->SetDataString(QString());
    EXPECT_EQ(ch.item->fc(), 0);

    OneField wide(ftUnicode, 4);
    wide.item->SetDataString(u"Vi\u1ec7t Nam"_qs);
    EXPECT_EQ(wide.item->fu(), u"Vi\u1ec7");

    // Text is not parsed for a longint field: the call leaves the 7 in place.
    OneField number(ftLongInt, 0);
    number.item->setFl(7);
    number.item->SetDataString(u"12"_qs);
    EXPECT_EQ(number.item->fl(), 7);
}

TEST(StructItem, ValueReadsAndWritesByType)
{
    TODFStructure s;
    TStructItem* text = s.Add(ftString, u"Text", 6, 0);
    TStructItem* wide = s.Add(ftUnicode, u"Wide", 4, 0);
    TStructItem* memo = s.Add(ftMemo, u"Memo", 0, 0);
    TStructItem* byte = s.Add(ftByte, u"Byte", 0, 0);
    TStructItem* word = s.Add(ftWord, u"Word", 0, 0);
    TStructItem* integer = s.Add(ftInteger, u"Int", 0, 0);
    TStructItem* longint = s.Add(ftLongInt, u"Long", 0, 0);
    TStructItem* real = s.Add(ftReal, u"Real", 0, 2);
    TStructItem* dbl = s.Add(ftDouble, u"Double", 0, 2);
    TStructItem* logical = s.Add(ftLogical, u"Log", 0, 0);
    TStructItem* date = s.Add(ftDate, u"Date", 0, 0);
    s.UpdatePosition();
    // Two records of one layout: a is the source and b the target, and a must stay alive while the
    // values taken from it are in use.
    std::vector<std::uint8_t> a(s.RecordSize()), b(s.RecordSize());
    s.SetBuffer(a.data());

    // For text, UTF-16 and memo fields Value gives the address of the bytes as an integer, not a
    // copy. Later changes to the record show through it, and it dangles once the record is gone.
    EXPECT_EQ(text->Value(), QVariant::fromValue(qint64(reinterpret_cast<std::intptr_t>(a.data() + 1))));
    text->setFs("abcdef");
    wide->setFu(u"xyz");
    memo->setFm({ msText, 0, 100, 40 });
    const QVariant textRef = text->Value(), wideRef = wide->Value(), memoRef = memo->Value();

    // Reference kinds copy from the address that Value gave, into the other record.
    s.SetBuffer(b.data());
    std::memcpy(b.data() + 1, "zzzzzz", 6);
    EXPECT_TRUE(text->setValue(textRef));
    EXPECT_TRUE(wide->setValue(wideRef));
    EXPECT_TRUE(memo->setValue(memoRef));
    EXPECT_EQ(text->fs(), QByteArray("abcdef"));
    EXPECT_EQ(wide->fu(), u"xyz");
    EXPECT_EQ(memo->fm(), (TMemoField { msText, 0, 100, 40 }));
    // Text that is not a number and the address zero are refused, so neither is followed as a
    // pointer.
    EXPECT_FALSE(text->setValue(QVariant(u"no address"_qs)));
    EXPECT_FALSE(text->setValue(QVariant::fromValue(qint64(0))));
    EXPECT_TRUE(text->setValue(text->Value())); // onto itself
    EXPECT_EQ(text->fs(), QByteArray("abcdef"));

    // Integers wrap to the field's width: 0x1FF keeps FF, 70000 loses 65536 and gives 4464, and
    // 0x100000005 keeps 5. Fractions are rounded, a half going to the even neighbour, so 2.5 gives
    // 2 and -3.5 gives -4.
    EXPECT_TRUE(byte->setValue(0x1FF));
    EXPECT_EQ(byte->Value(), QVariant(0xFF));
    EXPECT_TRUE(word->setValue(70000));
    EXPECT_EQ(word->Value(), QVariant(70000 - 65536));
    EXPECT_TRUE(integer->setValue(2.5)); // halves to even
    EXPECT_EQ(integer->Value(), QVariant(2));
    EXPECT_TRUE(integer->setValue(-3.5));
    EXPECT_EQ(integer->Value(), QVariant(-4));
    EXPECT_TRUE(longint->setValue(qint64(0x1'0000'0005)));
    EXPECT_EQ(longint->Value(), QVariant(5));
    EXPECT_TRUE(real->setValue(3.14159));
    EXPECT_EQ(real->GetDataStr(), u"3.14");
    EXPECT_FALSE(real->setValue(1e40)); // overflow leaves the field as it was
    EXPECT_NEAR(real->Value().toDouble(), 3.14159, 1e-9);
    EXPECT_TRUE(dbl->setValue(-0.25));
    EXPECT_EQ(dbl->Value(), QVariant(-0.25));
    EXPECT_TRUE(logical->setValue(u"true"_qs));
    EXPECT_EQ(logical->Value(), QVariant(true));
    EXPECT_TRUE(logical->setValue(0));
    EXPECT_EQ(logical->Value(), QVariant(false));

    // Value does not carry dates: it is 0 even for a date that is set, and setValue refuses a
    // number and leaves the field alone. Dates go through fd and setFd.
    date->setFd({ 2024, 3, 5 });
    EXPECT_EQ(date->Value(), QVariant(0));
    EXPECT_FALSE(date->setValue(12345));
    EXPECT_EQ(date->GetDataStr(), u"03-05-2024");
}
