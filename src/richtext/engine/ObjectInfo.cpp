/*
 * Converts the object head between its in-memory record, its fixed binary layout and a line-based
 * text form. Read and Write go through the fields in the same order, which is the stream format
 * itself, so a change to one must be matched in the other. ToText and FromText likewise share a
 * line order, but carry just part of the record.
 */
#include "richtext/engine/ObjectInfo.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"

#include <QList>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// A line's decimal value; 0 when it is not a number.
std::int64_t Number(QStringView line)
{
    // Surrounding spaces are tolerated, and a malformed line gives 0 instead of rejecting the
    // whole record.
    bool ok = false;
    const qlonglong v = line.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace

TObjectInfo TObjectInfo::Read(TByteReader& r)
{
    TObjectInfo i;
    i.oiStyle = r.u16();
    i.oiID = r.u8();
    r.bytes(i.oiIDText.data(), i.oiIDText.size());
    i.oiWidth = r.u16();
    i.oiHeight = r.u16();
    i.oiSize = r.u32();
    // Any non-zero byte reads as true, while Write stores 1.
    i.oiLink = r.u8() != 0;
    i.oiAction = r.i16();
    i.oiBelowHeight = r.u16();
    i.oiFloated = r.u8() != 0;
    i.oiPosition = r.i32();
    i.oiLayout = r.u8();
    i.oiData = r.i32();
    // The margins begin at offset 155, which is not aligned for a double, so the record cannot
    // simply be overlaid on the bytes.
    i.oiMargins.omLeft = r.f64();
    i.oiMargins.omTop = r.f64();
    i.oiMargins.omRight = r.f64();
    i.oiMargins.omBottom = r.f64();
    i.oiWrapText = r.u8() != 0;
    i.oiAnchorAt = r.u32();
    i.oiScale = r.u8();
    i.oiAutoDark = r.u8() != 0;
    i.oiReservedWord = r.u16();
    i.oiReserved2 = r.i32();
    return i;
}

void TObjectInfo::Write(TByteWriter& w) const
{
    w.u16(oiStyle);
    w.u8(oiID);
    w.bytes(oiIDText.data(), oiIDText.size());
    w.u16(oiWidth);
    w.u16(oiHeight);
    w.u32(oiSize);
    w.u8(oiLink ? 1 : 0);
    w.i16(oiAction);
    w.u16(oiBelowHeight);
    w.u8(oiFloated ? 1 : 0);
    w.i32(oiPosition);
    w.u8(oiLayout);
    w.i32(oiData);
    w.f64(oiMargins.omLeft);
    w.f64(oiMargins.omTop);
    w.f64(oiMargins.omRight);
    w.f64(oiMargins.omBottom);
    w.u8(oiWrapText ? 1 : 0);
    w.u32(oiAnchorAt);
    w.u8(oiScale);
    w.u8(oiAutoDark ? 1 : 0);
    w.u16(oiReservedWord);
    w.i32(oiReserved2);
}

QString TObjectInfo::IDText() const
{
    // The field's last byte is left out, which keeps it free for the terminating zero.
    return AnsiArrayToString(std::span<const std::uint8_t>(oiIDText.data(), MaxIDText));
}

void TObjectInfo::SetIDText(QStringView text)
{
    // Without clearing first, a shorter name would keep the tail of the previous one.
    oiIDText.fill(0);
    StringToAnsiArray(text, oiIDText, MaxIDText);
}

QString TObjectInfo::ToText() const
{
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringList { QString::number(oiStyle), QString::number(oiID), IDText(), flag(oiFloated),
        QString::number(oiLayout), QString::number(oiData), flag(oiWrapText), QString::number(oiAnchorAt),
        QString::number(oiScale), flag(oiAutoDark), QString::number(oiReservedWord),
        QString::number(oiReserved2) }
        .join(kLineBreak);
}

TObjectInfo ZeroObjectInfo()
{
    TObjectInfo i;
    // A new record starts with margins of 2 points, so they have to be zeroed explicitly.
    i.oiMargins = TObjectMargins { 0, 0, 0, 0 };
    return i;
}

TObjectInfo TObjectInfo::FromText(QStringView text)
{
    TObjectInfo i = ZeroObjectInfo();
    const QList<QStringView> lines = text.split(kLineBreak);
    if (lines.size() < 10)
        return i;
    i.oiStyle = std::uint16_t(Number(lines[0]));
    i.oiID = std::uint8_t(Number(lines[1]));
    i.SetIDText(lines[2]);
    i.oiFloated = Number(lines[3]) > 0;
    i.oiLayout = std::uint8_t(Number(lines[4]));
    i.oiData = std::int32_t(Number(lines[5]));
    i.oiWrapText = Number(lines[6]) > 0;
    i.oiAnchorAt = std::uint32_t(Number(lines[7]));
    i.oiScale = std::uint8_t(Number(lines[8]));
    i.oiAutoDark = Number(lines[9]) != 0;
    // The two reserved lines are optional: ten or eleven lines are accepted, and missing values
    // stay 0.
    if (lines.size() > 10)
        i.oiReservedWord = std::uint16_t(Number(lines[10]));
    if (lines.size() > 11)
        i.oiReserved2 = std::int32_t(Number(lines[11]));
    i.oiLink = true;
    return i;
}
