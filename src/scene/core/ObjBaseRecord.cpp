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

#include <QHash>

namespace {

// The event scripts in the order the record holds them.
constexpr int kWriteOrder[21] = { evOnProc, evOnClick, evOnMove, evOnEnd, evOnMouseDown, evOnMouseUp, evOnCollide,
    evOnAction, evOnDrop, evOnSoundEnd, evOnUser, evOnShow, evOnHide, evOnDraw, evOnBeforeDraw, evOnMouseOver,
    evOnMouseLeave, evOnMouseWheel, evOnDblClk, evOnSwipe, evOnTransform };

} // namespace

// Each key written here has an entry in keys(), so SetAttribute can take the text back. A new
// property needs a line here, a TKey value, a table entry and a case in SetAttribute; with one of
// the last three missing, its line would be lost on loading or the code would not build.
QString TDGObjBase::GetAttributesText() const
{
    QString t;
    AppendAttrLine(t, u"Name", FName);
    AppendAttrLine(t, u"Text", FTextID);
    AppendAttrLine(t, u"Parent", FParentName);
    AppendAttrLine(t, u"X", FloatToAttr(Fx));
    AppendAttrLine(t, u"Y", FloatToAttr(Fy));
    AppendAttrLine(t, u"OX", QString::number(FOriginX));
    AppendAttrLine(t, u"OY", QString::number(FOriginY));
    AppendAttrLine(t, u"Width", QString::number(FWidth));
    AppendAttrLine(t, u"Height", QString::number(FHeight));
    AppendAttrLine(t, u"FlipX", QString::number(FFlipX));
    AppendAttrLine(t, u"FlipY", QString::number(FFlipY));
    AppendAttrLine(t, u"Opacity", QString::number(FTrans));
    AppendAttrLine(t, u"Visible", BoolToAttr(FEnabled));
    AppendAttrLine(t, u"Level", QString::number(FLevel));
    AppendAttrLine(t, u"Collided", BoolToAttr(FCollide));
    AppendAttrLine(t, u"NegCollide", BoolToAttr(FNegCollide));
    AppendAttrLine(t, u"CollideObj", FWillCollideObjName);
    AppendAttrLine(t, u"Active", BoolToAttr(FActive));
    AppendAttrLine(t, u"Floated", BoolToAttr(FFloatWhenClick));
    AppendAttrLine(t, u"Sensitive", BoolToAttr(FSensitive));
    AppendAttrLine(t, u"Locked", BoolToAttr(FLocked));
    AppendAttrLine(t, u"Container", BoolToAttr(FContainer));
    AppendAttrLine(t, u"Tag", QString::number(FTag));
    AppendAttrLine(t, u"TagFloat", FloatToAttr(FTagFloat));
    AppendAttrLine(t, u"HotCursor", QString::number(FHotCursor));
    AppendAttrLine(t, u"IgnoreClick", BoolToAttr(FIgnoreClick));
    AppendAttrLine(t, u"HotColor", ColorToAttr(FHottrackColor));
    AppendAttrLine(t, u"ShowHottrack", BoolToAttr(FShowHotrack));
    AppendAttrLine(t, u"DragRgn", RectFToAttr(FDragRegion));
    AppendAttrLine(t, u"AutoFront", BoolToAttr(FAutoToFront));
    AppendAttrLine(t, u"OwnTransform", BoolToAttr(FOwnTransform));
    AppendAttrLine(t, u"AutoDragDrop", BoolToAttr(FAutoDragDrop));
    AppendAttrLine(t, u"FloatID", QString::number(FFloatID));
    // The animations come last and bring their own lines; on loading, lines with the key Animation
    // go to AddAnimationFromText.
    t += GetAnimationsText();
    return t;
}

namespace {

// These values exist only while a line is being looked up. The record holds the key names as text,
// so the order here can change without touching saved scenes.
enum class TKey {
    Name, Text, Parent, X, Y, OX, OY, Width, Height, FlipX, FlipY, Opacity, Visible, Level, Collided, NegCollide,
    CollideObj, Active, Floated, Sensitive, Locked, Container, Tag, TagFloat, HotCursor, IgnoreClick, HotColor,
    ShowHottrack, DragRgn, AutoFront, OwnTransform, AutoDragDrop, FloatID, Animation,
};

// Every loaded object reads each of its lines through this: one look-up instead of a row of
// comparisons.
const QHash<QStringView, TKey>& keys()
{
    // The views in the table do not own their characters. That holds because they point at string
    // literals, which last as long as the program; a key built from a temporary string would
    // dangle. The match is exact, so "name" or "Name " with a trailing blank finds nothing.
    static const QHash<QStringView, TKey> table = {
        { u"Name", TKey::Name }, { u"Text", TKey::Text }, { u"Parent", TKey::Parent }, { u"X", TKey::X },
        { u"Y", TKey::Y }, { u"OX", TKey::OX }, { u"OY", TKey::OY }, { u"Width", TKey::Width },
        { u"Height", TKey::Height }, { u"FlipX", TKey::FlipX }, { u"FlipY", TKey::FlipY },
        { u"Opacity", TKey::Opacity }, { u"Visible", TKey::Visible }, { u"Level", TKey::Level },
        { u"Collided", TKey::Collided }, { u"NegCollide", TKey::NegCollide }, { u"CollideObj", TKey::CollideObj },
        { u"Active", TKey::Active }, { u"Floated", TKey::Floated }, { u"Sensitive", TKey::Sensitive },
        { u"Locked", TKey::Locked }, { u"Container", TKey::Container }, { u"Tag", TKey::Tag },
        { u"TagFloat", TKey::TagFloat }, { u"HotCursor", TKey::HotCursor }, { u"IgnoreClick", TKey::IgnoreClick },
        { u"HotColor", TKey::HotColor }, { u"ShowHottrack", TKey::ShowHottrack }, { u"DragRgn", TKey::DragRgn },
        { u"AutoFront", TKey::AutoFront }, { u"OwnTransform", TKey::OwnTransform },
        { u"AutoDragDrop", TKey::AutoDragDrop }, { u"FloatID", TKey::FloatID }, { u"Animation", TKey::Animation },
    };
    return table;
}

} // namespace

// A key that is not in the table is skipped without an error. A key missing from the text leaves
// its field as it was, so the values set before loading act as the defaults.
void TDGObjBase::SetAttribute(QStringView Name, const QString& Value)
{
    // Reading a key only stores the value: no notification, clamping or child update.
    const auto it = keys().constFind(Name);
    if (it == keys().cend())
        return;
    switch (*it) {
    // Only the name loses its outer blanks. Text, Parent and CollideObj are stored as they stand,
    // so a blank after a parent's name stays part of it.
    case TKey::Name: FName = Value.trimmed(); break;
    case TKey::Text: FTextID = Value; break;
    case TKey::Parent: FParentName = Value; break;
    case TKey::X: Fx = AttrToSingleDef(Value, 0); break;
    case TKey::Y: Fy = AttrToSingleDef(Value, 0); break;
    case TKey::OX: FOriginX = AttrToIntDef(Value, 0); break;
    case TKey::OY: FOriginY = AttrToIntDef(Value, 0); break;
    case TKey::Width: FWidth = AttrToIntDef(Value, 0); break;
    case TKey::Height: FHeight = AttrToIntDef(Value, 0); break;
    case TKey::FlipX: FFlipX = std::int16_t(AttrToIntDef(Value, 1)); break;
    case TKey::FlipY: FFlipY = std::int16_t(AttrToIntDef(Value, 1)); break;
    case TKey::Opacity: FTrans = std::int16_t(AttrToIntDef(Value, 100)); break;
    case TKey::Visible: FEnabled = AttrToBool(Value); break;
    case TKey::Level: FLevel = std::int16_t(AttrToIntDef(Value, 0)); break;
    case TKey::Collided: FCollide = AttrToBool(Value); break;
    case TKey::NegCollide: FNegCollide = AttrToBool(Value); break;
    case TKey::CollideObj: FWillCollideObjName = Value; break;
    case TKey::Active: FActive = AttrToBool(Value); break;
    case TKey::Floated: FFloatWhenClick = AttrToBool(Value); break;
    case TKey::Sensitive: FSensitive = AttrToBool(Value); break;
    case TKey::Locked: FLocked = AttrToBool(Value); break;
    case TKey::Container: FContainer = AttrToBool(Value); break;
    case TKey::Tag: FTag = AttrToIntDef(Value, 0); break;
    case TKey::TagFloat: FTagFloat = AttrToFloatDef(Value, 0); break;
    case TKey::HotCursor: FHotCursor = std::int16_t(AttrToIntDef(Value, 0)); break;
    case TKey::IgnoreClick: FIgnoreClick = AttrToBool(Value); break;
    case TKey::HotColor: FHottrackColor = AttrToColor(Value); break;
    case TKey::ShowHottrack: FShowHotrack = AttrToBool(Value); break;
    case TKey::DragRgn: FDragRegion = AttrToRectF(Value); break;
    case TKey::AutoFront: FAutoToFront = AttrToBool(Value); break;
    case TKey::OwnTransform: FOwnTransform = AttrToBool(Value); break;
    case TKey::AutoDragDrop: FAutoDragDrop = AttrToBool(Value); break;
    case TKey::FloatID: FFloatID = AttrToIntDef(Value, 0); break;
    // A repeated key overwrites its field in the other cases; here the line is passed on, so
    // several Animation lines lead to several calls.
    case TKey::Animation: AddAnimationFromText(Value); break;
    }
}

// Cuts the text into lines without copying it: the views point into Text, and only the value part
// becomes a string of its own.
void TDGObjBase::SetAttributesText(const QString& Text)
{
    const QStringView text(Text);
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        // Either character ends a line. A CR LF pair therefore yields an empty line between the
        // two, which has no colon and is dropped below.
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.mid(start, end - start);
        start = end + 1;
        // Only the first colon separates, so a value may contain more of them: "Text:a:b" gives
        // the key "Text" and the value "a:b".
        const qsizetype colon = line.indexOf(u':');
        if (colon >= 0)
            SetAttribute(line.left(colon), line.mid(colon + 1).toString());
    }
    // SetAttribute leaves the local rectangle alone while position, size and origin change one by
    // one, so it is brought up to date once, after the last line.
    UpdateLocalRect();
}

// ---- Record -------------------------------------------------------------------------------------

void TDGObjBase::WriteMacros(TByteWriter& f) const
{
    // The count goes out before the scripts, so it must equal the number the two loops below
    // write. ReadMacros takes exactly that many, and a difference would shift all that follows in
    // the record.
    f.u16(std::uint16_t(GetAssignedMacroCount()));
    for (const int kind : kWriteOrder)
        if (TMacroList* script = Macro(kind))
            script->Write(f, std::uint8_t(kind));
    // Custom scripts are numbered from 1 and stored with 100 added: the third one is written as
    // kind 103. The kind has one byte, so 155 is the highest number that fits.
    for (int i = 1; i <= GetCustomMacroCount(); ++i)
        if (TMacroList* script = GetCustomMacroIndex(i))
            script->Write(f, std::uint8_t(100 + i));
}

// Reads the scripts that WriteMacros wrote. The order they come in does not matter, since the kind
// byte in front of a script decides where it goes.
Result<bool> TDGObjBase::ReadMacros(TByteReader& f)
{
    // Kept for the error report, which names the place where the script section starts and not the
    // byte at which the data ran out.
    const std::size_t start = f.position();
    const std::uint16_t count = f.u16();
    for (int i = 0; i < count && f.ok(); ++i) {
        const int kind = f.u8();
        // After a failed read the kind means nothing, so it must not pick a slot. Leaving the loop
        // leads to the shared error below.
        if (f.failed())
            break;
        if (MacroSlotOfKind(kind) >= 0) {
            SetMacro(kind, KY_TRY(ReadMacroList(f)));
        } else {
            // Even a script that nobody keeps has to be read in full, or the next kind byte would
            // be taken from the middle of its text.
            KY_TRY(ReadCustomMacro(f, kind));
        }
    }
    // This also catches a count that could not be read, in which case the loop body did not run at
    // all.
    if (f.failed())
        return TError { TReadError::Truncated, std::int64_t(start), QStringLiteral("object scripts past the data") };
    return true;
}

Result<bool> TDGObjBase::ReadCustomMacro(TByteReader& f, int Kind)
{
    // A script that no class slot takes is read and dropped.
    std::unique_ptr<TMacroList> taken = KY_TRY(ReadMacroList(f));
    // Takes off the 100 that WriteMacros added, so kind 103 goes to custom script 3. If
    // SetCustomMacro does not take the script over, it is freed when this method returns.
    if (taken)
        SetCustomMacro(Kind - 100, taken);
    return true;
}

// Starts at the script count: the image ID and the kind byte that Write puts first must already
// have been consumed. On success the reader stands right behind the property text, where the
// kind's own data begins.
Result<bool> TDGObjBase::ReadFromStream(TByteReader& f, std::int32_t)
{
    Result<bool> macros = ReadMacros(f);
    if (!macros)
        return macros;
    const std::size_t start = f.position();
    const std::uint16_t n = f.u16();
    if (f.failed())
        return TError { TReadError::Truncated, std::int64_t(start), QStringLiteral("property text length past the data") };
    // The length includes the closing 0, so even an empty text is stored with n = 1. A length of 0
    // means there is no text and no closing byte either.
    if (n > 0) {
        // All n bytes are taken at once, so the reader ends up behind the text even when a 0
        // occurs earlier inside it.
        const auto bytes = f.span(n);
        if (f.failed())
            return TError { TReadError::Truncated, std::int64_t(start), QStringLiteral("property text past the data") };
        std::size_t length = 0;
        // The text ends at the first 0, or after n bytes if there is none. With n = 4 and the
        // bytes "X:5" and 0, length becomes 3.
        while (length < bytes.size() && bytes[length] != std::byte { 0 })
            ++length;
        SetAttributesText(DecodeEightBitText(bytes.first(length)));
    } else {
        // SetAttributesText does this itself; without a text the rectangle must still be made to
        // fit the values the object already has.
        UpdateLocalRect();
    }
    return true;
}

// The order must stay in step with the reading side: image ID, kind, scripts, property text. The
// kind's own data is not written here and has to follow.
void TDGObjBase::Write(TByteWriter& f) const
{
    f.i16(FID);
    f.u8(FStyle);
    WriteMacros(f);
    WriteCountedText(f, GetAttributesText());
}
