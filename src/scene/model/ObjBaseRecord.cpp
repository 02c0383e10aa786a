// The object record of the scene file and the property text inside it.
//
// Object record (little-endian, no padding):
//   offset  size  field
//   0       2     int16 image ID (read by the scene before it picks the class)
//   2       1     uint8 kind (style byte)
//   3       2     uint16 script count
//   5       ...   per script: uint8 event kind, uint16 n, n bytes of 8-bit text ending in 0
//   ...     2     uint16 n = characters of the property text + 1
//   ...     n     the property text, one byte per character, then 0
//   ...     ...   the kind's own data
// Characters above 255 in scripts and text are written as "&#" decimal code "#".
#include "scene/model/ObjBase.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "foundation/VietTables.h"
#include "scene/model/AniModel.h"
#include "scene/model/AttrText.h"
#include "scene/model/PropertyTable.h"


namespace {

// The event scripts in the order the record holds them.
constexpr int kWriteOrder[21] = { evOnProc, evOnClick, evOnMove, evOnEnd, evOnMouseDown, evOnMouseUp, evOnCollide,
    evOnAction, evOnDrop, evOnSoundEnd, evOnUser, evOnShow, evOnHide, evOnDraw, evOnBeforeDraw, evOnMouseOver,
    evOnMouseLeave, evOnMouseWheel, evOnDblClk, evOnSwipe, evOnTransform };

} // namespace

QString TDGObjBase::GetAttributesText() const
{
    QString t;
    Properties().WriteText(*this, t);
    return t;
}

void TDGObjBase::SetAttribute(QStringView Name, const QString& Value)
{
    // Reading a key only stores the value: no notification, clamping or child update.
    Properties().ReadLine(*this, Name, Value);
}

void TDGObjBase::SetAttributesText(const QString& Text)
{
    const QStringView text(Text);
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.mid(start, end - start);
        start = end + 1;
        const qsizetype colon = line.indexOf(u':');
        if (colon >= 0)
            SetAttribute(line.left(colon), line.mid(colon + 1).toString());
    }
    UpdateLocalRect();
}

// ---- Record -------------------------------------------------------------------------------------

void TDGObjBase::WriteMacros(TByteWriter& f) const
{
    f.u16(std::uint16_t(GetAssignedMacroCount()));
    for (const int kind : kWriteOrder)
        if (TMacroList* script = Macro(kind))
            script->Write(f, std::uint8_t(kind));
    for (int i = 1; i <= GetCustomMacroCount(); ++i)
        if (TMacroList* script = GetCustomMacroIndex(i))
            script->Write(f, std::uint8_t(100 + i));
}

Result<bool> TDGObjBase::ReadMacros(TByteReader& f)
{
    const std::size_t start = f.position();
    const std::uint16_t count = f.u16();
    for (int i = 0; i < count && f.ok(); ++i) {
        const int kind = f.u8();
        if (f.failed())
            break;
        if (MacroSlotOfKind(kind) >= 0) {
            SetMacro(kind, KY_TRY(ReadMacroList(f)));
        } else {
            KY_TRY(ReadCustomMacro(f, kind));
        }
    }
    if (f.failed())
        return TError { TReadError::Truncated, std::int64_t(start), QStringLiteral("object scripts past the data") };
    return true;
}

Result<bool> TDGObjBase::ReadCustomMacro(TByteReader& f, int Kind)
{
    // A script that no class slot takes is read and dropped.
    std::unique_ptr<TMacroList> taken = KY_TRY(ReadMacroList(f));
    if (taken)
        SetCustomMacro(Kind - 100, taken);
    return true;
}

Result<bool> TDGObjBase::ReadFromStream(TByteReader& f, std::int32_t)
{
    Result<bool> macros = ReadMacros(f);
    if (!macros)
        return macros;
    const std::size_t start = f.position();
    const std::uint16_t n = f.u16();
    if (f.failed())
        return TError { TReadError::Truncated, std::int64_t(start), QStringLiteral("property text length past the data") };
    if (n > 0) {
        const auto bytes = f.span(n);
        if (f.failed())
            return TError { TReadError::Truncated, std::int64_t(start), QStringLiteral("property text past the data") };
        std::size_t length = 0;
        while (length < bytes.size() && bytes[length] != std::byte { 0 })
            ++length;
        SetAttributesText(DecodeEightBitText(bytes.first(length)));
    } else {
        UpdateLocalRect();
    }
    return true;
}

void TDGObjBase::Write(TByteWriter& f) const
{
    f.i16(FID);
    f.u8(FStyle);
    WriteMacros(f);
    WriteCountedText(f, GetAttributesText());
}
