/*
 * Carries a character format to and from its stored bytes, converts its face name, and decides
 * when two formats count as one. Read and Write walk the fields in the same order and widths, so a
 * change to one needs the same change in the other.
 */
#include "richtext/engine/CharFormat.h"

#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"

TCharFormat TCharFormat::Read(TByteReader& r)
{
    TCharFormat f;
    r.bytes(f.ftFaceName.data(), f.ftFaceName.size());
    f.ftHeight = r.i16();
    f.ftAttr = r.u8();
    f.ftColor = r.u32();
    f.ftShadow = r.i16();
    f.ftShadColor = r.u32();
    f.ftScale = r.i16();
    f.ftScript = r.i16();
    f.ftUnderline = r.u16();
    f.ftUnderlineColor = r.u32();
    f.ftStrikethrough = r.u16();
    f.ftStrikeColor = r.u32();
    f.ftReserved = r.i32();
    return f;
}

void TCharFormat::Write(TByteWriter& w) const
{
    w.bytes(ftFaceName.data(), ftFaceName.size());
    w.i16(ftHeight);
    w.u8(ftAttr);
    w.u32(ftColor);
    w.i16(ftShadow);
    w.u32(ftShadColor);
    w.i16(ftScale);
    w.i16(ftScript);
    w.u16(ftUnderline);
    w.u32(ftUnderlineColor);
    w.u16(ftStrikethrough);
    w.u32(ftStrikeColor);
    w.i32(ftReserved);
}

QString TCharFormat::FaceName() const
{
    return AnsiArrayToString(std::span<const std::uint8_t>(ftFaceName));
}

void TCharFormat::SetFaceName(QStringView name)
{
    // Cleared first so that a shorter name leaves no tail of a longer one, which operator== would
    // see as a difference. The limit of 50 keeps the last of the 51 bytes as the zero terminator.
    ftFaceName.fill(0);
    StringToAnsiArray(name, ftFaceName, MaxFaceName);
}

bool SameFaceName(const std::array<std::uint8_t, TCharFormat::FaceNameSize>& a,
                  const std::array<std::uint8_t, TCharFormat::FaceNameSize>& b)
{
    return AnsiStrLICompare(a.data(), b.data(), TCharFormat::FaceNameSize) == 0;
}

bool SameCharFormat(const TCharFormat& a, const TCharFormat& b)
{
    if (!SameFaceName(a.ftFaceName, b.ftFaceName))
        return false;
    // A scale of 0 reads as 100, which a built font holds.
    const auto scale = [](const TCharFormat& f) { return f.ftScale == 0 ? 100 : f.ftScale; };
    // Scales of 0 and 100 match here, while 0 and 90 do not.
    if (a.ftHeight != b.ftHeight || a.ftAttr != b.ftAttr || a.ftColor != b.ftColor || scale(a) != scale(b)
        || a.ftScript != b.ftScript)
        return false;
    // With no underline on either side, a red and a blue ftUnderlineColor still match;
    // strikethrough and shadow below follow the same rule.
    if (a.ftUnderline != b.ftUnderline || (a.ftUnderline != 0 && a.ftUnderlineColor != b.ftUnderlineColor))
        return false;
    if (a.ftStrikethrough != b.ftStrikethrough || (a.ftStrikethrough != 0 && a.ftStrikeColor != b.ftStrikeColor))
        return false;
    return a.ftShadow == b.ftShadow && (a.ftShadow == 0 || a.ftShadColor == b.ftShadColor);
}
