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
#include "scene/core/ObjBase.h"

#include "foundation/ByteStream.h"
#include "foundation/Cp1252.h"
#include "foundation/VietTables.h"
#include "scene/core/AniModel.h"
#include "scene/core/AttrText.h"

namespace {

// The event scripts in the order the record holds them.
constexpr int kWriteOrder[21] = { evOnProc, evOnClick, evOnMove, evOnEnd, evOnMouseDown, evOnMouseUp, evOnCollide,
    evOnAction, evOnDrop, evOnSoundEnd, evOnUser, evOnShow, evOnHide, evOnDraw, evOnBeforeDraw, evOnMouseOver,
    evOnMouseLeave, evOnMouseWheel, evOnDblClk, evOnSwipe, evOnTransform };

void addLine(QString& text, const char16_t* key, const QString& value)
{
    text += QStringView(key);
    text += u':';
    text += value;
    text += u'\r';
}

} // namespace

QString TDGObjBase::GetAttributesText() const
{
    QString t;
    addLine(t, u"Name", FName);
    addLine(t, u"Text", FTextID);
    addLine(t, u"Parent", FParentName);
    addLine(t, u"X", FloatToAttr(Fx));
    addLine(t, u"Y", FloatToAttr(Fy));
    addLine(t, u"OX", QString::number(FOriginX));
    addLine(t, u"OY", QString::number(FOriginY));
    addLine(t, u"Width", QString::number(FWidth));
    addLine(t, u"Height", QString::number(FHeight));
    addLine(t, u"FlipX", QString::number(FFlipX));
    addLine(t, u"FlipY", QString::number(FFlipY));
    addLine(t, u"Opacity", QString::number(FTrans));
    addLine(t, u"Visible", BoolToAttr(FEnabled));
    addLine(t, u"Level", QString::number(FLevel));
    addLine(t, u"Collided", BoolToAttr(FCollide));
    addLine(t, u"NegCollide", BoolToAttr(FNegCollide));
    addLine(t, u"CollideObj", FWillCollideObjName);
    addLine(t, u"Active", BoolToAttr(FActive));
    addLine(t, u"Floated", BoolToAttr(FFloatWhenClick));
    addLine(t, u"Sensitive", BoolToAttr(FSensitive));
    addLine(t, u"Locked", BoolToAttr(FLocked));
    addLine(t, u"Container", BoolToAttr(FContainer));
    addLine(t, u"Tag", QString::number(FTag));
    addLine(t, u"TagFloat", FloatToAttr(FTagFloat));
    addLine(t, u"HotCursor", QString::number(FHotCursor));
    addLine(t, u"IgnoreClick", BoolToAttr(FIgnoreClick));
    addLine(t, u"HotColor", ColorToAttr(FHottrackColor));
    addLine(t, u"ShowHottrack", BoolToAttr(FShowHotrack));
    addLine(t, u"DragRgn", RectFToAttr(FDragRegion));
    addLine(t, u"AutoFront", BoolToAttr(FAutoToFront));
    addLine(t, u"OwnTransform", BoolToAttr(FOwnTransform));
    addLine(t, u"AutoDragDrop", BoolToAttr(FAutoDragDrop));
    addLine(t, u"FloatID", QString::number(FFloatID));
    t += GetAnimationsText();
    return t;
}

void TDGObjBase::SetAttribute(const QString& Name, const QString& Value)
{
    // Reading a key only stores the value: no notification, clamping or child update.
    const auto is = [&Name](const char16_t* key) { return Name == QStringView(key); };
    if (is(u"Name"))
        FName = Value.trimmed();
    else if (is(u"Text"))
        FTextID = Value;
    else if (is(u"Parent"))
        FParentName = Value;
    else if (is(u"X"))
        Fx = float(AttrToFloatDef(Value, 0));
    else if (is(u"Y"))
        Fy = float(AttrToFloatDef(Value, 0));
    else if (is(u"OX"))
        FOriginX = AttrToIntDef(Value, 0);
    else if (is(u"OY"))
        FOriginY = AttrToIntDef(Value, 0);
    else if (is(u"Width"))
        FWidth = AttrToIntDef(Value, 0);
    else if (is(u"Height"))
        FHeight = AttrToIntDef(Value, 0);
    else if (is(u"FlipX"))
        FFlipX = std::int16_t(AttrToIntDef(Value, 1));
    else if (is(u"FlipY"))
        FFlipY = std::int16_t(AttrToIntDef(Value, 1));
    else if (is(u"Opacity"))
        FTrans = std::int16_t(AttrToIntDef(Value, 100));
    else if (is(u"Visible"))
        FEnabled = AttrToBool(Value);
    else if (is(u"Level"))
        FLevel = std::int16_t(AttrToIntDef(Value, 0));
    else if (is(u"Collided"))
        FCollide = AttrToBool(Value);
    else if (is(u"NegCollide"))
        FNegCollide = AttrToBool(Value);
    else if (is(u"CollideObj"))
        FWillCollideObjName = Value;
    else if (is(u"Active"))
        FActive = AttrToBool(Value);
    else if (is(u"Floated"))
        FFloatWhenClick = AttrToBool(Value);
    else if (is(u"Sensitive"))
        FSensitive = AttrToBool(Value);
    else if (is(u"Locked"))
        FLocked = AttrToBool(Value);
    else if (is(u"Container"))
        FContainer = AttrToBool(Value);
    else if (is(u"Tag"))
        FTag = AttrToIntDef(Value, 0);
    else if (is(u"TagFloat"))
        FTagFloat = AttrToFloatDef(Value, 0);
    else if (is(u"HotCursor"))
        FHotCursor = std::int16_t(AttrToIntDef(Value, 0));
    else if (is(u"IgnoreClick"))
        FIgnoreClick = AttrToBool(Value);
    else if (is(u"HotColor"))
        FHottrackColor = AttrToColor(Value);
    else if (is(u"ShowHottrack"))
        FShowHotrack = AttrToBool(Value);
    else if (is(u"DragRgn"))
        FDragRegion = AttrToRectF(Value);
    else if (is(u"AutoFront"))
        FAutoToFront = AttrToBool(Value);
    else if (is(u"OwnTransform"))
        FOwnTransform = AttrToBool(Value);
    else if (is(u"AutoDragDrop"))
        FAutoDragDrop = AttrToBool(Value);
    else if (is(u"FloatID"))
        FFloatID = AttrToIntDef(Value, 0);
    else if (is(u"Animation"))
        AddAnimationFromText(Value);
}

void TDGObjBase::SetAttributesText(const QString& Text)
{
    for (const QString& line : SplitLines(Text)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        SetAttribute(line.left(colon), line.mid(colon + 1));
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
            Result<std::unique_ptr<TMacroList>> script = ReadMacroList(f);
            if (!script)
                return script.error();
            SetMacro(kind, std::move(script.value()));
        } else {
            Result<bool> read = ReadCustomMacro(f, kind);
            if (!read)
                return read;
        }
    }
    if (f.failed())
        return TError { TReadError::Truncated, std::int64_t(start), QStringLiteral("object scripts past the data") };
    return true;
}

Result<bool> TDGObjBase::ReadCustomMacro(TByteReader& f, int Kind)
{
    Result<std::unique_ptr<TMacroList>> script = ReadMacroList(f);
    if (!script)
        return script.error();
    // A script that no class slot takes is read and dropped.
    std::unique_ptr<TMacroList> taken = std::move(script.value());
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
        SetAttributesText(DecodeCharRefs(WidenBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), length)));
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
