#pragma once
// One field of a table in memory (its descriptor and typed access to its bytes in the record
// buffer), and the ordered, owning list of a table's fields.

#include "foundation/ODFDate.h"
#include "foundation/ODFFormat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TByteReader;
class TByteWriter;

struct TFieldInfo {
    TODFField fiField;
    std::uint8_t* fiBuffer { nullptr }; // the field's first byte in the record buffer; not owned
    bool fiUsedField { false };         // a table copy keeps only used fields
};

// A field of the current record. Every accessor reads or writes its own width but never a byte
// outside the field's ofLength bytes: missing bytes read as 0, and an item that points nowhere
// reads 0 and ignores writes.
class TStructItem {
public:
    TStructItem() = default;
    explicit TStructItem(const TFieldInfo& info) : FInfo(info) { }

    // Reads an 18-byte descriptor and points the item at buffer + ofPosition; fails when the
    // descriptor is cut short. The caller has checked that the position lies in the buffer.
    [[nodiscard]] static Result<std::unique_ptr<TStructItem>> Read(TByteReader& reader, std::uint8_t* buffer);
    [[nodiscard]] static Result<std::unique_ptr<TStructItem>> Read(QIODevice& stream, std::uint8_t* buffer);
    // A copy of info, marked used.
    static std::unique_ptr<TStructItem> CreateFrom(const TFieldInfo& info);

    void SetBuffer(std::uint8_t* buffer);
    // The field's first byte at at, for an item that reads a copy of a record's field elsewhere.
    void PointAt(std::uint8_t* at) { FInfo.fiBuffer = at; }
    void Write(TByteWriter& writer) const;
    bool Write(QIODevice& stream) const;

    // Display text of the value by field type.
    QString GetDataStr() const;
    // The value as a number; 0 for text, date, memo and unknown types.
    double GetDataValue() const;
    // Sets an 8-bit text, character or UTF-16 field from a text; other types are left alone.
    void SetDataString(const QString& text);

    QString Fieldname() const;
    std::uint8_t FieldType() const { return FInfo.fiField.ofType; }
    const TFieldInfo& FieldInfo() const { return FInfo; }
    void setFieldInfo(const TFieldInfo& info) { FInfo = info; }
    std::uint16_t FieldSize() const { return FInfo.fiField.ofLength; }
    std::uint8_t FieldLength() const { return FInfo.fiField.ofLength; }
    void setFieldLength(std::uint8_t length) { FInfo.fiField.ofLength = length; }
    bool UsedField() const { return FInfo.fiUsedField; }
    void setUsedField(bool used) { FInfo.fiUsedField = used; }

    std::uint8_t fc() const;
    void setFc(std::uint8_t v);
    std::uint8_t fb() const;
    void setFb(std::uint8_t v);
    std::uint16_t fw() const;
    void setFw(std::uint16_t v);
    std::int16_t fi() const;
    void setFi(std::int16_t v);
    std::int32_t fl() const;
    void setFl(std::int32_t v);
    double fr() const;
    // False, and the field unchanged, when the value does not fit the 6-byte real.
    bool setFr(double v);
    double fe() const;
    void setFe(double v);
    bool flog() const;
    void setFlog(bool v);
    TODFDate fd() const;
    void setFd(const TODFDate& v);
    TMemoField fm() const;
    void setFm(const TMemoField& v);
    // The bytes up to the first zero byte or the field's width.
    QByteArray fs() const;
    // Copies text up to and including its zero (its end counts as one), at most ofLength
    // bytes; the bytes after a shorter text's zero stay as they were.
    void setFs(QByteArrayView text);
    // The code units up to the terminator or the field's width.
    QString fu() const;
    // Copies text up to its first zero unit, at most ofLength / 2 - 1 units, then a zero unit.
    void setFu(QStringView text);

    // Text and memo fields give the address of their bytes as a qint64 (valid while the record
    // buffer is); numbers by type; a date gives 0.
    QVariant Value() const;
    // The reverse: text and memo fields take a qint64 address as Value gives it and copy from
    // there as setFs, setFu or the memo reference do. False when the field takes nothing from
    // the value (date, unknown type, no address, a real that overflows).
    bool setValue(const QVariant& value);

private:
    std::uint8_t* at() const { return FInfo.fiBuffer; }
    std::size_t width() const { return FInfo.fiBuffer ? FInfo.fiField.ofLength : 0; }
    std::uint64_t loadLE(std::size_t n) const;
    void storeLE(std::uint64_t v, std::size_t n);
    void copyText8(const std::uint8_t* src, std::size_t srcLimit);
    void copyText16(const std::uint8_t* src, std::size_t srcUnits);

    TFieldInfo FInfo;
};

// The fields of a table in record order; owns its items.
class TODFStructure {
public:
    TODFStructure() = default;
    TODFStructure(const TODFStructure&) = delete;
    TODFStructure& operator=(const TODFStructure&) = delete;

    // Appends a new field; its position is 0 until UpdatePosition. Nothing is added, and the
    // result is null, for a type code above 11, an 8-bit text length outside 1..255, a UTF-16
    // length outside 1..127, or when the record or the descriptors would outgrow a u16.
    TStructItem* Add(std::uint8_t type, QStringView name, int length, std::uint8_t decimals);
    // Takes the item over; null (and the item freed) when the limits above would be passed.
    TStructItem* AddItem(std::unique_ptr<TStructItem> item);
    // The first field at 1, each next one right after the previous one.
    void UpdatePosition();

    const TStructItem* GetItem(int index) const;
    TStructItem* GetItem(int index);
    const TStructItem* Fields(int index) const { return GetItem(index); }
    TStructItem* Fields(int index) { return GetItem(index); }
    // Matched without regard to the case of A to Z; the first match wins.
    const TStructItem* GetStructOfName(QStringView name) const;
    TStructItem* GetStructOfName(QStringView name);
    int IndexOf(const TStructItem* item) const;

    void Write(TByteWriter& writer) const;
    bool Write(QIODevice& stream) const;
    void SetBuffer(std::uint8_t* buffer);

    int Count() const { return int(List.size()); }
    // Bytes of the descriptors in the file.
    int Size() const { return int(ODFFieldSize) * Count(); }
    std::uint16_t RecordSize() const;
    bool HasMemo() const;

private:
    bool fits(std::uint8_t width) const;

    // A field name as the look-up by name compares it: A to Z folded, zero after its end. The
    // screens look fields up by name on every record, so each field's is made once, when added.
    using TNameKey = std::array<std::uint64_t, 3>;
    static TNameKey nameKey(const std::array<std::uint8_t, 11>& stored);

    std::vector<std::unique_ptr<TStructItem>> List;
    std::vector<TNameKey> Names; // of List's fields, in the same order
};
