/*
 * Turns typed record fields into C++ values and back, and builds the ordered list of fields that
 * lays out a record. A TStructItem pairs one field descriptor with an address inside a caller's
 * record buffer; its typed accessors move bytes through loadLE, storeLE and the two text copiers,
 * which keep within the field's width. The text, number and QVariant methods pick an accessor by
 * field type. TODFStructure owns the items and keeps a parallel list of packed names for lookup.
 * After fields are added, UpdatePosition has to run before SetBuffer, because field addresses are
 * worked out from the positions.
 */
#include "foundation/ODFField.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"
#include "foundation/Real48.h"

#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The integer a variant carries; a real is rounded to the nearest, halves to even.
std::int64_t toInteger(const QVariant& v)
{
    const int type = v.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = v.toDouble();
        // Not a number, infinity and magnitudes near the 64-bit limit become 0, since converting
        // them to an integer would be undefined.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return 0;
        double whole = std::floor(d);
        // After floor the rest is never negative, so one test serves both signs: 2.5 has whole 2,
        // which is even, and stays 2; 3.5 goes to 4; -2.5 has whole -3, which is odd, and goes to
        // -2.
        const double rest = d - whole;
        if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
            whole += 1.0;
        return std::int64_t(whole);
    }
    return v.toLongLong();
}

// The address that Value gives for a text or memo field.
const std::uint8_t* addressOf(const QVariant& v)
{
    // Only a 64-bit integer variant counts as an address, so the int that Value gives for a number
    // field is never taken for a pointer.
    if (v.typeId() != QMetaType::LongLong)
        return nullptr;
    return reinterpret_cast<const std::uint8_t*>(std::intptr_t(v.toLongLong()));
}

} // namespace

Result<std::unique_ptr<TStructItem>> TStructItem::Read(TByteReader& reader, std::uint8_t* buffer)
{
    const std::size_t start = reader.position();
    const TODFField field = ReadField(reader);
    if (reader.failed())
        return Result<std::unique_ptr<TStructItem>>::Fail(TReadError::Truncated, std::int64_t(start),
            QStringLiteral("a field descriptor is cut short"));
    auto item = std::make_unique<TStructItem>(TFieldInfo { field, nullptr, true });
    // The buffer is set after construction because SetBuffer needs the position from the
    // descriptor just read.
    item->SetBuffer(buffer);
    return item;
}

Result<std::unique_ptr<TStructItem>> TStructItem::Read(QIODevice& stream, std::uint8_t* buffer)
{
    // Taken before the read, so that the error names where the descriptor starts and not where the
    // data ran out.
    const qint64 start = stream.pos();
    const QByteArray bytes = stream.read(qint64(ODFFieldSize));
    if (bytes.size() != qsizetype(ODFFieldSize))
        return Result<std::unique_ptr<TStructItem>>::Fail(TReadError::Truncated, start,
            QStringLiteral("a field descriptor is cut short: %1 of %2 bytes").arg(std::max<qsizetype>(bytes.size(), 0)).arg(ODFFieldSize));
    TByteReader reader(bytes);
    return Read(reader, buffer);
}

std::unique_ptr<TStructItem> TStructItem::CreateFrom(const TFieldInfo& info)
{
    auto item = std::make_unique<TStructItem>(info);
    // The new item is marked used whatever the copied info said.
    item->FInfo.fiUsedField = true;
    return item;
}

void TStructItem::SetBuffer(std::uint8_t* buffer)
{
    // The buffer is the start of the record, not of the field. The address comes from ofPosition
    // as it stands at this call, so positions have to be settled first. Null detaches the field.
    FInfo.fiBuffer = buffer ? buffer + FInfo.fiField.ofPosition : nullptr;
}

void TStructItem::Write(TByteWriter& writer) const
{
    WriteField(writer, FInfo.fiField);
}

bool TStructItem::Write(QIODevice& stream) const
{
    TByteWriter writer;
    Write(writer);
    // The descriptor is built in memory and sent in one write, and a short write counts as
    // failure.
    return stream.write(writer.data()) == qint64(ODFFieldSize);
}

QString TStructItem::Fieldname() const
{
    // Reads no more than 10 of the 11 name bytes, the same limit that nameKey uses for lookup.
    return WidenBytes(FInfo.fiField.ofName.data(), 10);
}

// Assembles up to n bytes, lowest first, whatever the byte order of the machine. Bytes that a
// narrower field lacks count as zero: FF FF in a two-byte field read with n = 4 gives 65535, not
// -1.
std::uint64_t TStructItem::loadLE(std::size_t n) const
{
    const std::size_t k = std::min(n, width());
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < k; ++i)
        v |= std::uint64_t(at()[i]) << (8 * i);
    return v;
}

// Writes the low n bytes, or fewer in a narrower field, where the high part is dropped: 0x1234
// stored in a one-byte field leaves 0x34. Field bytes past n keep their old content.
void TStructItem::storeLE(std::uint64_t v, std::size_t n)
{
    const std::size_t k = std::min(n, width());
    for (std::size_t i = 0; i < k; ++i)
        at()[i] = std::uint8_t(v >> (8 * i));
}

// These accessors do not look at the field type. The caller picks the one that fits; the width
// only limits how many bytes are touched.
std::uint8_t TStructItem::fc() const { return std::uint8_t(loadLE(1)); }
void TStructItem::setFc(std::uint8_t v) { storeLE(v, 1); }
std::uint8_t TStructItem::fb() const { return std::uint8_t(loadLE(1)); }
void TStructItem::setFb(std::uint8_t v) { storeLE(v, 1); }
std::uint16_t TStructItem::fw() const { return std::uint16_t(loadLE(2)); }
void TStructItem::setFw(std::uint16_t v) { storeLE(v, 2); }
std::int16_t TStructItem::fi() const { return std::int16_t(loadLE(2)); }
void TStructItem::setFi(std::int16_t v) { storeLE(std::uint16_t(v), 2); }
std::int32_t TStructItem::fl() const { return std::int32_t(loadLE(4)); }
void TStructItem::setFl(std::int32_t v) { storeLE(std::uint32_t(v), 4); }
// The eight bytes are the bit pattern of the double itself, so no rounding takes place in either
// direction.
double TStructItem::fe() const { return std::bit_cast<double>(loadLE(8)); }
void TStructItem::setFe(double v) { storeLE(std::bit_cast<std::uint64_t>(v), 8); }
bool TStructItem::flog() const { return loadLE(1) != 0; }
void TStructItem::setFlog(bool v) { storeLE(v ? 1 : 0, 1); }
TODFDate TStructItem::fd() const { return TODFDate::FromPacked(std::uint32_t(loadLE(4))); }
void TStructItem::setFd(const TODFDate& v) { storeLE(v.Packed(), 4); }

double TStructItem::fr() const
{
    TReal48 r {};
    const std::uint64_t v = loadLE(6);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = std::uint8_t(v >> (8 * i));
    return Real48ToDouble(r);
}

bool TStructItem::setFr(double v)
{
    // The conversion comes before any store, so a value with no Real48 form leaves the field as it
    // was.
    const auto r = DoubleToReal48(v);
    if (!r)
        return false;
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < r->size(); ++i)
        word |= std::uint64_t((*r)[i]) << (8 * i);
    storeLE(word, 6);
    return true;
}

TMemoField TStructItem::fm() const
{
    // Zeroed first, so that a field narrower than a memo descriptor loads with zeros in the
    // missing part.
    std::uint8_t bytes[MemoFieldSize] {};
    if (width())
        std::memcpy(bytes, at(), std::min(MemoFieldSize, width()));
    return TMemoField::Load(bytes);
}

void TStructItem::setFm(const TMemoField& v)
{
    std::uint8_t bytes[MemoFieldSize];
    v.Store(bytes);
    if (width())
        std::memcpy(at(), bytes, std::min(MemoFieldSize, width()));
}

// Copies the text out, so the result outlives later changes to the buffer. Text that fills the
// whole width has no terminator: five letters in a field of width 5 come back as all five.
QByteArray TStructItem::fs() const
{
    const std::size_t w = width();
    if (w == 0)
        return QByteArray();
    const auto* p = reinterpret_cast<const char*>(at());
    const void* zero = std::memchr(p, 0, w);
    return QByteArray(p, zero ? static_cast<const char*>(zero) - p : qsizetype(w));
}

void TStructItem::copyText8(const std::uint8_t* src, std::size_t srcLimit)
{
    const std::size_t w = width();
    std::size_t n = 0;
    // Both limits are tested before the source byte is read, so a null source with a limit of 0 is
    // never touched.
    while (n < w && n < srcLimit && src[n] != 0)
        ++n;
    // The source may be this very field (a Value copied onto itself).
    if (n)
        std::memmove(at(), src, n);
    // The terminator is written only when there is room. "ab" in a field of width 5 writes three
    // bytes, and the last two keep their old content.
    if (n < w)
        at()[n] = 0;
}

void TStructItem::setFs(QByteArrayView text)
{
    copyText8(reinterpret_cast<const std::uint8_t*>(text.data()), std::size_t(text.size()));
}

QString TStructItem::fu() const
{
    // An odd last byte is left out. As in fs, the text may fill the field without a terminator.
    const std::size_t units = width() / 2;
    std::size_t n = 0;
    while (n < units && LoadU16(at() + 2 * n) != 0)
        ++n;
    QString s(qsizetype(n), Qt::Uninitialized);
    for (std::size_t i = 0; i < n; ++i)
        s[qsizetype(i)] = QChar(LoadU16(at() + 2 * i));
    return s;
}

void TStructItem::copyText16(const std::uint8_t* src, std::size_t srcUnits)
{
    // Room for the terminator inside the field, also for an odd width.
    const std::size_t units = width() / 2;
    // Without this return, units - 1 below would wrap round to a huge count and the copy would run
    // out of the field.
    if (units == 0)
        return;
    std::size_t n = 0;
    while (n < units - 1 && n < srcUnits && LoadU16(src + 2 * n) != 0)
        ++n;
    // Source and field may overlap here as well, as in copyText8.
    if (n)
        std::memmove(at(), src, 2 * n);
    StoreU16(at() + 2 * n, 0);
}

void TStructItem::setFu(QStringView text)
{
    const std::size_t units = width() / 2;
    if (units == 0)
        return;
    std::size_t n = 0;
    // One unit is held back for the zero: a field of width 6 has three units and takes at most two
    // characters.
    while (n < units - 1 && n < std::size_t(text.size()) && text[qsizetype(n)].unicode() != 0) {
        StoreU16(at() + 2 * n, text[qsizetype(n)].unicode());
        ++n;
    }
    StoreU16(at() + 2 * n, 0);
}

QString TStructItem::GetDataStr() const
{
    switch (FieldType()) {
    case ftString:
        return WidenBytes(at(), width());
    case ftChar:
        return QString(QChar(char16_t(fc())));
    case ftByte:
        return QString::number(fb());
    case ftWord:
        return QString::number(fw());
    case ftInteger:
        return QString::number(fi());
    case ftLongInt:
        return QString::number(fl());
    case ftReal:
        return QString::number(fr(), 'f', FInfo.fiField.ofDecimal);
    case ftDouble:
        return QString::number(fe(), 'f', FInfo.fiField.ofDecimal);
    case ftLogical:
        return flog() ? QStringLiteral("True") : QStringLiteral("False");
    case ftDate:
        return ODFDateToText(fd().Packed());
    case ftMemo: {
        // A memo shows the name of its style, not its text. With a size of 0 the stored style is
        // ignored and the name for msNone is given.
        const TMemoField m = fm();
        return m.mfSize != 0 ? MemoStyleName(m.mfStyle) : MemoStyleName(msNone);
    }
    case ftUnicode:
        return fu();
    default:
        return QString();
    }
}

// Character fields give their code, 0 to 255. Text, memo and date fields have no number here and
// give 0.
double TStructItem::GetDataValue() const
{
    switch (FieldType()) {
    case ftChar:
    case ftByte: return fb();
    case ftWord: return fw();
    case ftInteger: return fi();
    case ftLongInt: return fl();
    case ftReal: return fr();
    case ftDouble: return fe();
    case ftLogical: return flog() ? 1.0 : 0.0;
    default: return 0.0;
    }
}

void TStructItem::SetDataString(const QString& text)
{
    switch (FieldType()) {
    case ftString: {
        QStringView v(text);
        const qsizetype zero = v.indexOf(QChar(0));
        if (zero >= 0)
            v = v.left(zero);
        // Cut to 255 characters because a field's length is one byte; setFs then cuts to the
        // actual width.
        setFs(EncodeCp1252(v.left(255)));
        break;
    }
    case ftChar:
        // Only the low 8 bits of the first unit are kept, without the Cp1252 step of the string
        // case. GetDataStr widens the byte back, so codes up to 255 survive the round trip.
        setFc(text.isEmpty() ? 0 : std::uint8_t(text[0].unicode()));
        break;
    case ftUnicode:
        setFu(text);
        break;
    default:
        break;
    }
}

// Dates have no case here or in setValue: this gives 0 and setValue refuses. They go through fd
// and setFd.
QVariant TStructItem::Value() const
{
    switch (FieldType()) {
    case ftString:
    case ftMemo:
    case ftUnicode:
        // This is the address inside the record buffer, not a copy. It shows whatever the buffer
        // holds later and must not be used once the buffer is gone.
        return QVariant::fromValue(qint64(reinterpret_cast<std::intptr_t>(at())));
    case ftChar:
    case ftByte: return int(fb());
    case ftWord: return int(fw());
    case ftInteger: return int(fi());
    case ftLongInt: return int(fl());
    case ftReal: return fr();
    case ftDouble: return fe();
    case ftLogical: return flog();
    default: return 0;
    }
}

bool TStructItem::setValue(const QVariant& value)
{
    switch (FieldType()) {
    case ftString:
    case ftUnicode:
    case ftMemo: {
        const std::uint8_t* src = addressOf(value);
        if (!src)
            return false;
        if (FieldType() == ftString) {
            // An address carries no length, so the source must either end in a zero or be at least
            // as long as the field.
            copyText8(src, SIZE_MAX);
        } else if (FieldType() == ftUnicode) {
            copyText16(src, SIZE_MAX);
        } else if (width()) {
            std::memmove(at(), src, std::min(MemoFieldSize, width()));
        }
        return true;
    }
    case ftChar:
    case ftByte:
        // Values out of range are not refused but keep their low byte: 300 stores 44 and -1 stores
        // 255.
        storeLE(std::uint64_t(toInteger(value)), 1);
        return true;
    case ftWord:
    case ftInteger:
        // One store serves signed and unsigned alike: -1 is stored as FF FF, which fi reads as -1
        // and fw as 65535.
        storeLE(std::uint64_t(toInteger(value)), 2);
        return true;
    case ftLongInt:
        storeLE(std::uint64_t(toInteger(value)), 4);
        return true;
    case ftReal:
        return setFr(value.toDouble());
    case ftDouble:
        setFe(value.toDouble());
        return true;
    case ftLogical:
        setFlog(value.toBool());
        return true;
    default:
        return false;
    }
}

// Appends a field and returns a pointer that the structure owns, or null when the field is
// refused. The pointer stays good while the list grows, because items are held through unique_ptr.
// Positions are not set here, and a name already in use is accepted.
TStructItem* TODFStructure::Add(std::uint8_t type, QStringView name, int length, std::uint8_t decimals)
{
    if (type > ftLastType)
        return nullptr;
    std::uint8_t width = FieldTypeWidth(type);
    if (type == ftString) {
        if (length < 1 || length > 255)
            return nullptr;
        width = std::uint8_t(length);
    } else if (type == ftUnicode) {
        // The width is one byte, and the terminator needs a unit of its own.
        if (length < 1 || length > 127)
            return nullptr;
        // At length 127 the width is 254; 128 would give 256, which wraps to 0 in a byte. A length
        // of 10 takes 20 bytes, of which setFu fills at most nine characters and the zero.
        width = std::uint8_t(2 * length);
    }
    if (!fits(width))
        return nullptr;

    TFieldInfo info;
    const qsizetype zero = name.indexOf(QChar(0));
    if (zero >= 0)
        name = name.left(zero);
    // The first cut counts characters and the second counts encoded bytes, so the copy below
    // cannot run past the name array.
    const QByteArray encoded = EncodeCp1252(name.left(10)).left(10);
    std::memcpy(info.fiField.ofName.data(), encoded.constData(), std::size_t(encoded.size()));
    info.fiField.ofType = type;
    info.fiField.ofLength = width;
    info.fiField.ofDecimal = (type == ftReal || type == ftDouble) ? decimals : 0;
    info.fiUsedField = true;
    List.push_back(std::make_unique<TStructItem>(info));
    // Names and List share their indexes, so every addition must push to both.
    Names.push_back(nameKey(info.fiField.ofName));
    return List.back().get();
}

TStructItem* TODFStructure::AddItem(std::unique_ptr<TStructItem> item)
{
    // The item was passed by value, so a refused one is destroyed on return.
    if (!item || !fits(item->FieldLength()))
        return nullptr;
    // The key has to be taken before the move below, which leaves item null.
    Names.push_back(nameKey(item->FieldInfo().fiField.ofName));
    List.push_back(std::move(item));
    return List.back().get();
}

bool TODFStructure::fits(std::uint8_t width) const
{
    // hdfOffset and hdfRecSize are u16.
    const std::size_t record = std::size_t(RecordSize()) + width;
    // Counts the header and all descriptors, with the one about to be added. At a record size of
    // 65500 a width of 35 still fits and 36 does not.
    const std::size_t head = ODFHeaderSize + ODFFieldSize * (List.size() + 1);
    return record <= 0xFFFF && head <= 0xFFFF;
}

void TODFStructure::UpdatePosition()
{
    // Byte 0 of the record belongs to no field, and RecordSize counts it too. Widths 20, 4 and 8
    // get positions 1, 21 and 25, and the record takes 33 bytes.
    std::uint32_t position = 1;
    for (auto& item : List) {
        TFieldInfo info = item->FieldInfo();
        info.fiField.ofPosition = position;
        item->setFieldInfo(info);
        position += info.fiField.ofLength;
    }
}

const TStructItem* TODFStructure::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return List[std::size_t(index)].get();
}

TStructItem* TODFStructure::GetItem(int index)
{
    // Casting const away is allowed because this object is not const and the items are stored as
    // non-const.
    return const_cast<TStructItem*>(std::as_const(*this).GetItem(index));
}

namespace {

// Units of a name, A to Z folded, packed four to a word: the words of two names are equal when
// the names match.
struct TNamePacker {
    // Three words hold 12 units, enough for 10 characters. Units not put stay zero, so a name
    // never equals a longer one that starts with it.
    std::array<std::uint64_t, 3> Words {};
    // The OR needs the target bits to be zero still, so each index may be put only once. Index 5
    // lands in word 1 at bit 16.
    void Put(std::size_t i, char16_t c) { Words[i / 4] |= std::uint64_t(FoldAscii(c)) << (16 * (i % 4)); }
};

} // namespace

// The stored name as a reader sees it: its bytes up to the first zero, at most 10, each the
// character of the same code.
TODFStructure::TNameKey TODFStructure::nameKey(const std::array<std::uint8_t, 11>& stored)
{
    TNamePacker packer;
    for (std::size_t i = 0; i < 10 && stored[i] != 0; ++i)
        packer.Put(i, char16_t(stored[i]));
    return packer.Words;
}

const TStructItem* TODFStructure::GetStructOfName(QStringView name) const
{
    // No stored name is longer than 10 characters or holds a zero.
    const std::size_t n = std::size_t(name.size());
    if (n > 10)
        return nullptr;
    TNamePacker packer;
    const char16_t* units = name.utf16();
    for (std::size_t i = 0; i < n; ++i) {
        if (units[i] == 0)
            return nullptr;
        packer.Put(i, units[i]);
    }
    const TNameKey& key = packer.Words;
    for (std::size_t i = 0; i < Names.size(); ++i) {
        const TNameKey& k = Names[i];
        // The result is zero only when all three words agree. The first match wins, so a later
        // field of the same name is reached only by index.
        if (((k[0] ^ key[0]) | (k[1] ^ key[1]) | (k[2] ^ key[2])) == 0)
            return List[i].get();
    }
    return nullptr;
}

TStructItem* TODFStructure::GetStructOfName(QStringView name)
{
    return const_cast<TStructItem*>(std::as_const(*this).GetStructOfName(name));
}

// Compares addresses, not names; a null pointer or an item of another structure gives -1.
int TODFStructure::IndexOf(const TStructItem* item) const
{
    for (std::size_t i = 0; i < List.size(); ++i)
        if (List[i].get() == item)
            return int(i);
    return -1;
}

void TODFStructure::Write(TByteWriter& writer) const
{
    for (const auto& item : List)
        item->Write(writer);
}

bool TODFStructure::Write(QIODevice& stream) const
{
    // Stops at the first failure, with the descriptors before it already in the stream.
    for (const auto& item : List)
        if (!item->Write(stream))
            return false;
    return true;
}

void TODFStructure::SetBuffer(std::uint8_t* buffer)
{
    for (auto& item : List)
        item->SetBuffer(buffer);
}

std::uint16_t TODFStructure::RecordSize() const
{
    std::uint32_t size = 1;
    for (const auto& item : List)
        size += item->FieldLength();
    // The narrowing loses nothing for items that came through Add or AddItem, since fits keeps the
    // sum within 16 bits.
    return std::uint16_t(size);
}

bool TODFStructure::HasMemo() const
{
    return std::any_of(List.begin(), List.end(), [](const auto& item) { return item->FieldType() == ftMemo; });
}
