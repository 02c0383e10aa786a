// Stored forms of rows and elements (the layouts stand in EquationIO_p.h), the buffer form of a
// whole equation and the equation file:
//
//   offset size field
//        0   12 signature "ZRQEquation" and a zero byte
//       12    4 u32 format version $00020000 (not checked on reading)
//       16    2 u16 elements of the top row, low 16 bits (not checked on reading)
//       18    4 u32 length of the whole file
//       22    4 u32 reserved, 0
//       26  136 TFontID of the equation's font
//      162    - the top row in the stream form
#include "equations/Equation.h"
#include "equations/EquationIO_p.h"
#include "equations/EquationKinds.h"

#include "foundation/VietTables.h"
#include "platform/SaveFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr char kSignature[] = "ZRQEquation";
constexpr std::size_t kFileHeaderSize = 26;
// Equation files are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileSize = qint64(64) << 20;

// The value of decimal text with an optional sign; 0 for anything else.
std::int32_t DecimalValue(QStringView s)
{
    // The text is parsed as 64 bits so that a number outside 32 bits is seen and gives 0 instead
    // of a wrapped value: "4294967295" parses but exceeds the upper limit.
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return 0;
    // toLongLong accepts blanks around the digits; the stored form has none.
    for (QChar c : s)
        if (!(c.isDigit() || c == u'-' || c == u'+'))
            return 0;
    return std::int32_t(v);
}

// The text form's string: characters above 255 as character references ("&#" code "#"), and an
// "&" that stands before "#" as one too, so that text which looks like a reference reads back as
// itself.
QString CharRefText(const QString& AText)
{
    QString out;
    out.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        // An "&" is left as it is unless "#" follows. "a&#b" becomes "a&#38##b", while "a&b" stays
        // unchanged; U+1EA1 is written as "&#7841#".
        const bool ampersand = c == u'&' && i + 1 < AText.size() && AText[i + 1] == u'#';
        if (c.unicode() > 255 || ampersand)
            out += QStringLiteral("&#%1#").arg(c.unicode());
        else
            out += c;
    }
    return out;
}

QString CutCharRefText(QString text)
{
    // A token states its length in three digits, so 999 characters is the most it can carry.
    if (text.size() <= 999)
        return text;
    text.truncate(999);
    // A character reference cut in two would read back as another character.
    const qsizetype amp = text.lastIndexOf(QStringLiteral("&#"));
    // The last "&#" needs a closing "#" behind its digits. If the cut left "...&#78" of "&#7841#",
    // none is found and the text ends before that "&".
    if (amp >= 0 && text.indexOf(u'#', amp + 2) < 0)
        text.truncate(amp);
    return text;
}

} // namespace

QString SubstituteExpression(const QString& AText)
{
    // Both replacements exchange one character for one, so the length of the text stays the same.
    QString s = AText;
    s.replace(u'\'', QChar(0x2019));
    s.replace(u'-', QChar(0x2013));
    return s;
}

// Reader.

void TEqReader::Fail(TReadError ACode, const QString& AText)
{
    // The first failure is kept. Later ones are mostly consequences of it, and its offset is the
    // one that tells where the data broke.
    if (!Failed())
        FError = TError { ACode, Offset(), AText };
}

std::int64_t TEqReader::Offset() const
{
    // Characters of the text in the text form, bytes in the other two.
    return FForm == TEqForm::Text ? *FIndex : std::int64_t(FBytes->position());
}

std::int64_t TEqReader::Room() const
{
    // Upper limit for a stored count: a row or an element starts with a number, which takes 4
    // bytes, or at least 4 characters as written text ("0010" for 0). With 40 bytes left a count
    // above 10 is refused before anything is created for it. An index past the end gives 0, not a
    // negative room.
    if (FForm == TEqForm::Text)
        return std::max<std::int64_t>(0, (FText->size() - *FIndex) / 4);
    return std::int64_t(FBytes->remaining() / 4);
}

int TEqReader::TokenLength()
{
    const int at = *FIndex;
    // The index comes from the caller of ImportFrom, which does not limit it, so a negative one or
    // one behind the end is caught here.
    if (at < 0 || qsizetype(at) + 3 > FText->size()) {
        Fail(TReadError::Truncated, QStringLiteral("the text ends before a token"));
        return -1;
    }
    *FIndex = at + 3;
    const QStringView digits = QStringView(*FText).sliced(at, 3);
    // toInt would also accept signs and blanks, so "-12" could become a negative length. The three
    // characters are already consumed when -1 is returned, and no failure is set; the caller
    // decides what a bad length means.
    for (QChar c : digits)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return -1;
    return digits.toInt();
}

std::int32_t TEqReader::Int()
{
    if (Failed())
        return 0;
    // After a failure the readers return 0 or an empty string without moving on, so callers may
    // read several fields and ask Failed once.
    if (FForm != TEqForm::Text) {
        const std::int32_t v = FBytes->i32();
        if (FBytes->failed())
            Fail(TReadError::Truncated, QStringLiteral("the data ends inside a number"));
        return v;
    }
    // A length that is not decimal counts as 0 and so does the value.
    const int length = std::max(TokenLength(), 0);
    // TokenLength returns -1 both for a bad length and at the end of the text; the failure flag
    // tells the two apart, and the end of the text is the one that stops the reading.
    if (Failed())
        return 0;
    if (*FIndex + length > FText->size()) {
        Fail(TReadError::Truncated, QStringLiteral("the text ends inside a number"));
        return 0;
    }
    // "003255" gives 255 and moves the index by 6 in all.
    const std::int32_t v = DecimalValue(QStringView(*FText).sliced(*FIndex, length));
    *FIndex += length;
    return v;
}

std::uint32_t TEqReader::U32()
{
    // Goes through the signed number, as the writer does: the text value -1 comes back as
    // 0xFFFFFFFF.
    return std::uint32_t(Int());
}

std::uint8_t TEqReader::Byte()
{
    if (Failed())
        return 0;
    // The text form may hold a larger number, of which the low 8 bits remain: 256 reads as 0.
    if (FForm == TEqForm::Text)
        return std::uint8_t(Int());
    const std::uint8_t v = FBytes->u8();
    if (FBytes->failed())
        Fail(TReadError::Truncated, QStringLiteral("the data ends inside a field"));
    return v;
}

bool TEqReader::Bool(TTextTruth ATruth)
{
    if (FForm != TEqForm::Text)
        return Byte() != 0;
    // The ways of judging differ for unusual numbers: 256 is true for Positive and NonZero but
    // false for LowByte, and -1 is false for Positive alone. The byte of the other forms needs no
    // such choice.
    const std::int32_t v = Int();
    switch (ATruth) {
    case TTextTruth::Positive:
        return v > 0;
    case TTextTruth::LowByte:
        return (v & 0xFF) != 0;
    case TTextTruth::NonZero:
        break;
    }
    return v != 0;
}

QString TEqReader::String()
{
    if (Failed())
        return {};
    if (FForm == TEqForm::Text) {
        const int length = TokenLength();
        if (Failed())
            return {};
        // Unlike in Int, a bad length is an error here, since it leaves unknown where the string
        // ends and the next token begins.
        if (length < 0) {
            Fail(TReadError::Inconsistent, QStringLiteral("a string length that is not decimal"));
            return {};
        }
        if (*FIndex + length > FText->size()) {
            Fail(TReadError::Truncated, QStringLiteral("the text ends inside a string"));
            return {};
        }
        const QString s = FText->mid(*FIndex, length);
        *FIndex += length;
        return s;
    }
    const std::int32_t count = FBytes->i32();
    if (FBytes->failed()) {
        Fail(TReadError::Truncated, QStringLiteral("the data ends inside a string length"));
        return {};
    }
    // A zero or negative count is an empty string, with no characters or terminator behind it.
    if (count < 1)
        return {};
    // The stream form counts bytes, the buffer form characters.
    const std::uint64_t bytes = FForm == TEqForm::Stream ? std::uint64_t(count) : std::uint64_t(count) * 2;
    // Checked before the string is allocated, so a damaged count cannot ask for more memory than
    // the data justifies. The doubling was done in 64 bits and cannot wrap.
    if (bytes > FBytes->remaining()) {
        Fail(TReadError::Truncated, QStringLiteral("a string longer than the data left"));
        return {};
    }
    const std::span<const std::byte> raw = FBytes->span(std::size_t(bytes));
    // An odd last byte is consumed but dropped, as two bytes make one character.
    QString s(qsizetype(raw.size() / 2), Qt::Uninitialized);
    std::memcpy(s.data(), raw.data(), std::size_t(s.size()) * 2);
    // This removes the terminator that the stream form counts in its length: "ab" is stored with
    // count 6, read as three characters and cut to two.
    if (const qsizetype zero = s.indexOf(QChar(0)); zero >= 0)
        s.truncate(zero);
    return s;
}

bool TEqReader::TakeMarker()
{
    if (FForm != TEqForm::Buffer || Failed() || FBytes->remaining() < 4)
        return false;
    const std::size_t at = FBytes->position();
    if (FBytes->i32() == BufferVersionMarker)
        return true;
    // Without a marker these four bytes already belong to the next field of an older record, so
    // they are given back to be read again.
    FBytes->seek(at);
    return false;
}

// Writer.

void TEqWriter::Token(const QString& value)
{
    const QString token = QStringLiteral("%1").arg(value.size(), 3, 10, QLatin1Char('0')) + value;
    // Inserted at the index rather than appended: text behind it moves back, and the index ends up
    // behind the new token, ready for the next one.
    FText->insert(*FIndex, token);
    *FIndex += int(token.size());
}

void TEqWriter::Int(std::int32_t v)
{
    if (FForm == TEqForm::Text)
        Token(QString::number(v));
    else
        FBytes->i32(v);
}

void TEqWriter::U32(std::uint32_t v)
{
    // In the text form a value from 0x80000000 up is written as a negative number. Written
    // unsigned it would be outside the range DecimalValue accepts and read back as 0.
    Int(std::int32_t(v));
}

void TEqWriter::Byte(std::uint8_t v)
{
    if (FForm == TEqForm::Text)
        Token(QString::number(v));
    else
        FBytes->u8(v);
}

void TEqWriter::Bool(bool v)
{
    // 1 and 0 give the same answer under each TTextTruth, so the writer needs no such argument.
    Byte(v ? 1 : 0);
}

void TEqWriter::String(const QString& v)
{
    if (FForm == TEqForm::Text) {
        Token(v);
        return;
    }
    if (FForm == TEqForm::Buffer) {
        // The buffer form counts characters and has no terminator, where the stream form below
        // counts bytes including its two zero bytes.
        FBytes->i32(std::int32_t(v.size()));
        FBytes->bytes(v.utf16(), std::size_t(v.size()) * 2);
        return;
    }
    if (v.isEmpty()) {
        FBytes->i32(0);
        return;
    }
    FBytes->i32(std::int32_t(v.size() * 2 + 2));
    FBytes->bytes(v.utf16(), std::size_t(v.size()) * 2);
    FBytes->u16(0);
}

// Own fields.

TEqForm TEqFields::Form() const
{
    // Sizing and listing have neither reader nor writer and count as the buffer form.
    return FReader ? FReader->Form() : (FWriter ? FWriter->Form() : TEqForm::Buffer);
}

bool TEqFields::Skipped(TTextField AText) const
{
    // A field the text form does not carry is passed over by reader and writer alike, which keeps
    // them in step; when read, it keeps the value it had. Sizing and listing still include it.
    return (FReader || FWriter) && AText == TTextField::NotCarried && Form() == TEqForm::Text;
}

void TEqFields::Int(std::int32_t& v, TTextField AText)
{
    // One OwnFields of an element serves four jobs, chosen by which pointer is set: reading,
    // writing, adding up the size, and listing values as text. The variable is changed when
    // reading and merely looked at otherwise.
    if (Skipped(AText))
        return;
    if (FReader)
        v = FReader->Int();
    else if (FWriter)
        FWriter->Int(v);
    else if (FSize)
        *FSize += 4;
    else
        *FValues << QString::number(v);
}

void TEqFields::Byte(std::uint8_t& v)
{
    if (FReader)
        v = FReader->Byte();
    else if (FWriter)
        FWriter->Byte(v);
    else if (FSize)
        *FSize += 1;
    else
        *FValues << QString::number(v);
}

void TEqFields::Bool(bool& v, TTextTruth ATruth)
{
    if (FReader)
        v = FReader->Bool(ATruth);
    else if (FWriter)
        FWriter->Bool(v);
    else if (FSize)
        *FSize += 1;
    else
        *FValues << (v ? QStringLiteral("true") : QStringLiteral("false"));
}

void TEqFields::Expr(QString& v)
{
    // The size counts 6 bytes besides the characters, so a text of 3 characters counts 12. The
    // buffer form uses 4 + 6 = 10 of them, which leaves two spare bytes for each such field.
    if (FReader) {
        const QString s = FReader->String();
        v = FReader->Form() == TEqForm::Text ? DecodeCharRefs(s) : SubstituteExpression(s);
    } else if (FWriter) {
        // Cut after the encoding, because the limit applies to the encoded characters: one
        // character above 255 can take seven of them.
        FWriter->String(FWriter->Form() == TEqForm::Text ? CutCharRefText(CharRefText(v)) : v);
    } else if (FSize) {
        *FSize += 6 + 2 * std::uint32_t(v.size());
    } else {
        *FValues << u'"' + v + u'"';
    }
}

// Elements.

void TEquationItem::Write(TEqWriter& AWriter)
{
    AWriter.Int(std::int32_t(FColor));
    AWriter.Int(std::int32_t(FTextColor));
    if (AWriter.Form() == TEqForm::Stream) {
        AWriter.U32(FVersion);
    } else if (AWriter.Form() == TEqForm::Buffer) {
        // The marker stands where the stream form has its version, and its presence is how Read
        // tells a current record from an older one.
        AWriter.Int(BufferVersionMarker);
        FVersion = EquationVersion;
    }
    if (FHasList) {
        // The count is stored just for kinds with a child list. Nothing in the data says whether
        // it is there, so the element created for reading must have the same FHasList as the one
        // written.
        AWriter.Int(Count());
        for (const auto& row : FEQList)
            row->WriteRow(AWriter);
    }
    TEqFields fields(AWriter);
    OwnFields(fields);
}

bool TEquationItem::Read(TEqReader& AReader)
{
    FColor = std::uint32_t(AReader.Int());
    FTextColor = std::uint32_t(AReader.Int());
    if (AReader.Form() == TEqForm::Stream)
        FVersion = AReader.U32();
    else if (AReader.Form() == TEqForm::Buffer)
        FVersion = AReader.TakeMarker() ? EquationVersion : EquationOldVersion;
    if (AReader.Failed())
        return false;
    if (FHasList) {
        const std::int32_t n = std::max(AReader.Int(), 0);
        if (AReader.Failed())
            return false;
        if (n > AReader.Room()) {
            AReader.Fail(TReadError::Inconsistent, QStringLiteral("more rows than the data can hold"));
            return false;
        }
        // Rows the element already has are reused and the missing ones added, so with one row
        // present and n = 3 two are created.
        while (Count() < n)
            AddRow()->SetBasePoint(QPointF());
        for (int i = 0; i < n; ++i) {
            if (!FEQList[std::size_t(i)]->ReadRow(AReader))
                return false;
        }
    }
    TEqFields fields(AReader);
    OwnFields(fields);
    // FieldsRead must not see fields that were filled with zeros after a failure.
    if (AReader.Failed())
        return false;
    FieldsRead();
    return true;
}

QStringList TEquationItem::FieldValues() const
{
    QStringList values;
    TEqFields fields(values);
    // OwnFields is not const because it also reads; with a list or a size behind the fields it
    // changes nothing in them.
    const_cast<TEquationItem*>(this)->OwnFields(fields);
    return values;
}

std::uint32_t TEquationItem::GetObjectSize() const
{
    // Two colours and the version marker of the buffer form, 4 bytes each.
    std::uint32_t size = 12;
    if (FHasList) {
        size += 4;
        for (const auto& row : FEQList)
            size += row->GetObjectSize();
    }
    TEqFields fields(size);
    const_cast<TEquationItem*>(this)->OwnFields(fields);
    return size;
}

// Rows.

void TEquation::WriteRow(TEqWriter& AWriter)
{
    AWriter.Int(Count());
    for (const auto& item : FList) {
        // The kind's code goes before the record, because ReadRow has to create the element before
        // it can read it.
        AWriter.Int(item->ItemStyle());
        item->Write(AWriter);
    }
}

bool TEquation::ReadRow(TEqReader& AReader)
{
    // The old elements are gone before the first number is read, so a failed reading does not
    // bring them back.
    Clear();
    FRegion = FBoundsRect = QRectF();
    FBasePoint = QPointF();
    FColor = FTextColor = 0;
    // Rows and elements read each other recursively, and the depth is kept in the reader they
    // share. The limit keeps damaged or extreme data from exhausting the call stack.
    if (++AReader.Depth > MaxEquationDepth) {
        AReader.Fail(TReadError::Inconsistent, QStringLiteral("rows nested too deeply"));
        return false;
    }
    const std::int32_t n = std::max(AReader.Int(), 0);
    if (!AReader.Failed() && n > AReader.Room())
        AReader.Fail(TReadError::Inconsistent, QStringLiteral("more elements than the data can hold"));
    for (std::int32_t i = 0; i < n && !AReader.Failed(); ++i) {
        const std::int32_t code = AReader.Int();
        if (AReader.Failed())
            break;
        std::unique_ptr<TEquationItem> item = CreateEquationItem(code);
        // Records carry no length, so nothing after an unknown kind can be found again.
        if (!item) {
            AReader.Fail(TReadError::Inconsistent, QStringLiteral("unknown element kind %1").arg(code));
            break;
        }
        // An element that fails is dropped whole, including child rows already read; the elements
        // before it stay in the row.
        if (!item->Read(AReader))
            break;
        // The rows below were linked as they were read; linking the whole subtree again for
        // every element would cost as much as the depth once more.
        item->FParentObj = this;
        FList.push_back(std::move(item));
    }
    --AReader.Depth;
    return !AReader.Failed();
}

Result<void> TEquation::Finish(TEqReader& AReader)
{
    // Stored after a good reading as well, so LastError does not go on reporting an earlier
    // failure.
    FLastError = AReader.Error();
    if (AReader.Failed())
        return FLastError;
    return {};
}

Result<void> TEquation::ReadBytes(TEqForm AForm, TByteReader& ABytes)
{
    TEqReader r(AForm, ABytes);
    // The result can be ignored here, as Finish asks the reader itself.
    ReadRow(r);
    return Finish(r);
}

std::uint32_t TEquation::GetObjectSize() const
{
    std::uint32_t size = 4;
    // 4 bytes for the kind's code before each record. An empty row takes 4 bytes, and one holding
    // a single element without child rows or own fields 4 + 4 + 12 = 20.
    for (const auto& item : FList)
        size += 4 + item->GetObjectSize();
    return size;
}

std::uint32_t TEquation::GetSize() const
{
    return std::uint32_t(FontIDSize) + GetObjectSize();
}

void TEquation::Write(TByteWriter& AStream)
{
    TEqWriter w(TEqForm::Stream, AStream);
    WriteRow(w);
}

Result<void> TEquation::Read(TByteReader& AStream)
{
    return ReadBytes(TEqForm::Stream, AStream);
}

void TEquation::SaveItems(TByteWriter& ABuffer)
{
    TEqWriter w(TEqForm::Buffer, ABuffer);
    WriteRow(w);
}

Result<void> TEquation::LoadItems(TByteReader& ABuffer)
{
    return ReadBytes(TEqForm::Buffer, ABuffer);
}

void TEquation::ExportTo(QString& St, int& Index)
{
    // QString::insert behind the end would fill the gap with blanks, so the index is first brought
    // into the text.
    Index = std::clamp(Index, 0, int(St.size()));
    TEqWriter w(St, Index);
    WriteRow(w);
}

Result<void> TEquation::ImportFrom(const QString& St, int& Index)
{
    TEqReader r(St, Index);
    ReadRow(r);
    return Finish(r);
}

bool TEquation::SaveToBuffer(std::span<std::byte> ABlock, const QFont& AFont)
{
    if (ABlock.size() < GetSize())
        return false;
    // GetSize counts two bytes more per expression than SaveItems writes, so the end of the block
    // may not be reached by the writer and must not keep old contents.
    std::fill(ABlock.begin(), ABlock.end(), std::byte(0));
    const auto font = FontToFontID(AFont).Bytes();
    std::copy(font.begin(), font.end(), ABlock.begin());
    TByteWriter out(ABlock.subspan(FontIDSize));
    SaveItems(out);
    return out.ok();
}

QByteArray TEquation::SaveToBuffer(const QFont& AFont)
{
    QByteArray block(qsizetype(GetSize()), '\0');
    SaveToBuffer(std::as_writable_bytes(std::span(block.data(), std::size_t(block.size()))), AFont);
    return block;
}

Result<void> TEquation::LoadFromBuffer(std::span<const std::byte> ABlock, QFont* AFont)
{
    // Refused before LoadItems runs, so the row keeps its elements in this case.
    if (ABlock.size() < FontIDSize) {
        FLastError = TError { TReadError::Truncated, 0, QStringLiteral("a block shorter than the font record") };
        return FLastError;
    }
    const TFontID font = TFontID::FromBytes(ABlock);
    TByteReader in(ABlock.subspan(FontIDSize));
    const Result<void> read = LoadItems(in);
    // The font is handed over even when the elements turn out damaged, matching the elements that
    // are kept from before the damage.
    if (AFont)
        SetFontIDToFont(font, *AFont);
    if (!read) {
        // Counted from the block's start, which holds the font record first.
        FLastError.Offset += std::int64_t(FontIDSize);
        return FLastError;
    }
    return {};
}

bool TEquation::SaveToFile(const QString& AFileName, const QFont& AFont)
{
    // The row is written first because the header states the length of the whole file: for an
    // empty row 26 + 136 + 4 = 166.
    TByteWriter body;
    Write(body);
    const std::uint32_t length = std::uint32_t(kFileHeaderSize + FontIDSize + std::size_t(body.data().size()));
    TByteWriter head;
    // sizeof includes the terminating zero, which makes up the 12 bytes of the signature field.
    head.bytes(kSignature, sizeof kSignature);
    head.u32(EquationVersion);
    head.u16(std::uint16_t(Count()));
    head.u32(length);
    head.u32(0);
    const auto font = FontToFontID(AFont).Bytes();
    head.bytes(font.data(), font.size());

    return SaveWholeFile(AFileName, head.data() + body.data()).ok();
}

Result<void> TEquation::LoadFromFile(const QString& AFileName, QFont* AFont)
{
    // Used for the checks before the row is read, so after such a refusal the old elements are
    // still there.
    const auto refuse = [&](TReadError code, const char* why) -> Result<void> {
        FLastError = TError { code, 0, QString::fromLatin1(why) };
        return FLastError;
    };
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(TReadError::Io, "the file does not open");
    const qint64 size = file.size();
    if (size <= qint64(kFileHeaderSize))
        return refuse(TReadError::Truncated, "a file no longer than its header");
    // Checked before readAll, which would otherwise load a file of any size into memory.
    if (size > kMaxFileSize)
        return refuse(TReadError::Refused, "a file far larger than an equation");
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size)
        return refuse(TReadError::Io, "the file does not read");
    TByteReader in(bytes);
    char signature[12] {};
    in.bytes(signature, sizeof signature);
    // The comparison covers the zero byte too, so a longer word that merely begins with the
    // signature is refused.
    if (std::strncmp(signature, kSignature, sizeof signature) != 0)
        return refuse(TReadError::BadMagic, "no equation file signature");
    in.u32();
    in.u16();
    // Catches files cut short as well as files with something appended.
    if (in.u32() != std::uint32_t(size))
        return refuse(TReadError::BadHeader, "a length field that differs from the file's length");
    in.u32();
    if (in.remaining() < FontIDSize)
        return refuse(TReadError::Truncated, "the file ends inside the font record");
    const TFontID font = TFontID::FromBytes(in.span(FontIDSize));
    // The same reader goes on from the header, so an error's offset already counts from the start
    // of the file and needs no correction as in LoadFromBuffer. On failure AFont stays untouched.
    KY_TRY(Read(in));
    if (AFont)
        SetFontIDToFont(font, *AFont);
    return {};
}
