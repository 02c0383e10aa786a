// Embedded objects in the editor: inserting one through its dialog, changing it, moving it between
// the text and a floating place, the floating-object commands and the objects' requests.

#include "richtext/editor/FormatEditor.h"

#include "controls/MouseDragObject.h"
#include "equations/Equation.h"
#include "richtext/editor/CaptionFrm.h"
#include "richtext/editor/DrawingFrm.h"
#include "richtext/editor/EquationEditor.h"
#include "richtext/editor/PicturesFrm.h"
#include "richtext/editor/SoundFrm.h"
#include "richtext/editor/TextboxFrm.h"
#include "richtext/engine/CaptionObject.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/EquationObj.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/SoundObject.h"
#include "richtext/engine/TextObject.h"

#include <QPointer>

#include <algorithm>

namespace {

// The insert command codes.
constexpr int kInsertPicture = 2;
constexpr int kInsertSound = 4;
constexpr int kInsertCaption = 7;
constexpr int kInsertDrawing = 8;
constexpr int kInsertTextbox = 10;
constexpr int kInsertEquation = 12;

// An object's mark at At, through the editor's one entry point (its plain-text road turns marks
// into blanks); the characters inserted.
std::uint32_t InsertObjectMark(TFormatEditor& Editor, std::uint32_t At, std::uint8_t ID)
{
    // The object's ID goes into the slot where a letter has its format number; that is how a mark
    // in the text leads back to its object.
    return Editor.ReplaceRangeWith(At, At, [ID](TEditorBuffer& Buffer, std::uint32_t Index) -> std::uint32_t {
        const char16_t mark = chObject;
        return Buffer.InsertChar(QStringView(&mark, 1), ID, Index) ? 1 : 0;
    }, TEditorEditPath::Code);
}

// A floating object's drawing order changed by Move; an inline object has none.
void ReorderFloatedObject(TFormatEditor& Editor, TObjectItem* Obj, void (TEditorObjects::*Move)(TObjectItem*))
{
    if (!Obj || !Obj->Floated())
        return;
    (Editor.EditorInfo()->Objects().*Move)(Obj);
    Editor.RefreshContent();
    // The drawing order is stored with the document.
    Editor.DoChanged();
}

// A dialog's result handler: the dialogs may outlive the control, their results then go nowhere.
TNotifyEvent DialogDone(TFormatEditor* Editor, void (TFormatEditor::*Done)(QObject*))
{
    return [self = QPointer<TFormatEditor>(Editor), Done](QObject* Sender) {
        if (self)
            (self.data()->*Done)(Sender);
    };
}

} // namespace

// Opens the dialog for a new object and inserts nothing itself: the null object marks it as new,
// and the matching result handler does the work once the dialog reports. An unknown code does
// nothing.
void TFormatEditor::InsertObjectOf(int Kind)
{
    QPointer<TFormatEditor> self(this);
    switch (Kind) {
    case kInsertPicture:
        ShowPictureDialog(nullptr, [self](TImageObj* Sender, TObjectInfo* Info, const QImage& Image) {
            if (self)
                self->PictureInserted(Sender, Info, Image);
        }, FInfo->eiExpert());
        break;
    case kInsertSound:
        ShowSoundDialog(nullptr, DialogDone(this, &TFormatEditor::SoundDone), FInfo->eiExpert());
        break;
    case kInsertCaption:
        ShowCaptionDialog(nullptr, DialogDone(this, &TFormatEditor::CaptionDone));
        break;
    case kInsertDrawing:
        ShowDrawingDialog(nullptr, DialogDone(this, &TFormatEditor::DrawingDone));
        break;
    case kInsertTextbox:
        ShowTextboxDialog(nullptr, FInfo.get(), DialogDone(this, &TFormatEditor::TextboxDone));
        break;
    case kInsertEquation:
        ShowEquationEditor(nullptr, [self](TEquationEditor* Sender) {
            if (self)
                self->EquationDone(Sender);
        }, GetSelFormat(), FInfo->eiUseDibFont());
        break;
    default:
        break;
    }
}

// Opens the same dialogs as InsertObjectOf, but with the object to change. For most kinds one
// handler serves both uses and tells them apart by the dialog's RefObject; pictures have a
// separate handler for each.
void TFormatEditor::ModifyObject(TObjectItem* Obj)
{
    if (!Obj)
        return;
    QPointer<TFormatEditor> self(this);
    const std::uint16_t style = Obj->Style();
    if (IsPictureStyle(style)) {
        if (auto* picture = dynamic_cast<TImageObj*>(Obj))
            ShowPictureDialog(picture, [self](TImageObj* Sender, TObjectInfo* Info, const QImage& Image) {
                if (self)
                    self->PictureModified(Sender, Info, Image);
            }, FInfo->eiExpert());
    } else if (style == osSound) {
        ShowSoundDialog(Obj, DialogDone(this, &TFormatEditor::SoundDone), FInfo->eiExpert());
    } else if (style == osCaption) {
        ShowCaptionDialog(Obj, DialogDone(this, &TFormatEditor::CaptionDone));
    } else if (style == osDrawing) {
        ShowDrawingDialog(Obj, DialogDone(this, &TFormatEditor::DrawingDone));
    } else if (style == osTextBox) {
        ShowTextboxDialog(Obj, FInfo.get(), DialogDone(this, &TFormatEditor::TextboxDone));
    } else if (style == osEquation) {
        if (auto* equation = dynamic_cast<TFEEquationObj*>(Obj))
            ShowEquationEditor(equation, [self](TEquationEditor* Sender) {
                if (self)
                    self->EquationDone(Sender);
            }, GetSelFormat(), FInfo->eiUseDibFont());
    }
    DoChanged();
}

void TFormatEditor::ModifySelectedObject()
{
    if (TObjectItem* obj = GetSelectedObject())
        ModifyObject(obj);
}

// Places an object that has just been added. It must already be in the object list, because an
// inline object is placed by its ID. Fitting comes first, so that the object is placed at its
// fitted size. An inline object gets a mark at the caret, a floating one is tied to the caret's
// line. An inline object that finds no room is deleted on the way, so callers must not use their
// pointer afterwards.
void TFormatEditor::ObjectInserted(TObjectItem* Obj)
{
    if (FEnableFitObjs)
        FInfo->Objects().FitObjects();
    if (!Obj)
        return;
    if (Obj->Floated())
        InsertFloatedObject(Obj);
    else
        InsertObjectChar(Obj->ID());
}

void TFormatEditor::InsertObjectChar(std::uint8_t ID)
{
    if (InsertObjectMark(*this, FInfo->eiIndex(), ID) == 0) {
        // No room in the text: an object without its mark would never be shown or saved.
        FInfo->Objects().DeleteObject(ID);
        return;
    }
    setFocus();
}

// A floating object has no mark in the text. It hangs on the current line twice over: by the
// line's position in the document and by the index of its first character.
void TFormatEditor::InsertFloatedObject(TObjectItem* Obj)
{
    if (!Obj)
        return;
    TEditorLines& lines = FInfo->Lines();
    // A negative current line counts as the first one.
    const int line = std::max(0, FInfo->CurrentLine());
    Obj->Info.oiPosition = std::int32_t(lines.AbsPosition(line));
    Obj->Info.oiAnchorAt = lines.At(line);
    RelayoutFromLine(line);
    UpdateCaret();
    DoChanged();
    setFocus();
}

// Writes a new record over the object's and, if that switches it between inline and floating, adds
// or removes its mark in the text. A mark that cannot be added or removed puts the floating flag
// back, so that flag and text go on agreeing. The caret is shifted to stay at the same text.
void TFormatEditor::UpdateObject(TObjectItem* Obj, const TObjectInfo& Info)
{
    if (!Obj)
        return;
    TEditorLines& lines = FInfo->Lines();
    // Remembered now, because SetObjectInfo overwrites the flag and the switch can be seen only by
    // comparing old and new.
    const bool wasFloated = Obj->Floated();
    std::int64_t c = 0;
    int line = 0;
    if (!wasFloated) {
        // For an inline object c is the index of its mark. Without a mark in the text there is
        // nothing to update.
        c = FInfo->Objects().IndexOf(Obj->ID());
        if (c < 0)
            return;
        line = lines.GetLinePos(std::uint32_t(c));
    } else {
        if (lines.Count() == 0)
            return;
        // Looked up before the record is replaced, since the new record may carry a different
        // position.
        line = lines.GetLineAtAbsPos(Obj->Info.oiPosition);
        if (line < 0)
            return;
        c = lines.At(line);
    }
    const std::uint8_t id = Obj->ID();
    TObjectInfo info = Info;
    // The record of a dialog may carry another id; the text names this one.
    info.oiID = id;
    Obj->SetObjectInfo(info);

    // Taken before the text changes. With the mark at 5, adding it moves a caret at 9 to 10 and
    // one at 5 to 6, while one at 3 stays; removing it moves a caret at 9 to 8 and leaves one at
    // 5.
    const std::uint32_t caret = FInfo->eiIndex();
    if (wasFloated && !Obj->Floated()) {
        // An anchor beyond the end of the text is pulled back to the end.
        const std::uint32_t at = std::min(Obj->Info.oiAnchorAt, FInfo->EditorBuffer().TextLength());
        if (InsertObjectMark(*this, at, id) == 0)
            Obj->Info.oiFloated = true; // no room for its mark: it stays where it was
        else
            FInfo->Caret().SetPosition(caret >= at ? caret + 1 : caret);
    } else if (!wasFloated && Obj->Floated()) {
        // Anchors are the first index of a line: the object stays with the line it stood in.
        Obj->Info.oiPosition = std::int32_t(lines.AbsPosition(line));
        Obj->Info.oiAnchorAt = lines.At(line);
        // The length tells afterwards whether the mark was really removed.
        const std::uint32_t before = FInfo->EditorBuffer().TextLength();
        // The entry point frees the objects of a deleted range; with its id cleared for the
        // moment, this one is not among them.
        Obj->Info.oiID = 0;
        ReplaceRange(std::uint32_t(c), std::uint32_t(c) + 1, {}, -1, TEditorEditPath::Code);
        // Restored straight after the edit, because the object list and the text know the object
        // by this ID.
        Obj->Info.oiID = id;
        // An unchanged length means the edit was refused: the mark is still in the text, so the
        // object has to count as inline again.
        if (FInfo->EditorBuffer().TextLength() == before)
            Obj->Info.oiFloated = false;
        else
            FInfo->Caret().SetPosition(caret > std::uint32_t(c) ? caret - 1 : caret);
    }
    Refresh();
}

// The dialogs' results.

void TFormatEditor::PictureInserted(TImageObj* /*Sender*/, TObjectInfo* Info, const QImage& Image)
{
    if (!Info)
        return;
    // A linked picture keeps only its name: its data is the host's.
    std::unique_ptr<TImageObj> made = Info->oiLink
        ? std::make_unique<TImageObj>(FInfo.get(), 0, *Info, std::span<const std::byte> {})
        : TImageObj::CreateFromBitmap(FInfo.get(), 0, *Info, Image);
    // Taken while made still owns the object; the object list owns it after the move.
    TObjectItem* obj = made.get();
    if (FInfo->Objects().AddNewObject(std::move(made)))
        ObjectInserted(obj);
    FIsModified = true;
}

void TFormatEditor::PictureModified(TImageObj* Sender, TObjectInfo* Info, const QImage& Image)
{
    if (!Sender || !Info)
        return;
    // A linked picture holds no image data to replace, and a null image means that no new one was
    // supplied. In both cases the object keeps what it has.
    if (!Sender->Linked() && !Image.isNull())
        Sender->ResetImageFromBitmap(Image);
    // UpdateObject writes the whole record over the object's, so the object's own size is copied
    // in first; otherwise the size in the dialog's record would replace it. This comes after the
    // image is reset, so that the size is the current one.
    Info->oiWidth = Sender->Info.oiWidth;
    Info->oiHeight = Sender->Info.oiHeight;
    UpdateObject(Sender, *Info);
    FIsModified = true;
}

// A dialog opened for an existing sound changes that object; one without a RefObject makes a new
// sound.
void TFormatEditor::SoundDone(QObject* Sender)
{
    if (auto* dialog = dynamic_cast<TSoundFrm*>(Sender)) {
        if (TObjectItem* obj = dialog->RefObject()) {
            // Another file chosen for the sound: it plays the new one.
            if (!dialog->Info().oiLink && !dialog->SoundData().isEmpty())
                obj->Handle = dialog->SoundData();
            UpdateObject(obj, dialog->Info());
        } else {
            std::unique_ptr<TSoundObject> made = NewSoundFromDialog(FInfo.get(), 0, *dialog);
            TObjectItem* raw = made.get();
            // The dialog may yield no sound at all, so made is tested before it is handed over.
            // The raw pointer is used only once the list has accepted the object.
            if (made && FInfo->Objects().AddNewObject(std::move(made)))
                ObjectInserted(raw);
        }
    }
    FIsModified = true;
}

void TFormatEditor::CaptionDone(QObject* Sender)
{
    if (auto* dialog = dynamic_cast<TCaptionFrm*>(Sender)) {
        TObjectInfo info = dialog->ObjectInfo();
        // Three cases: a caption is updated, no object means a new caption, and an object of
        // another type is left alone.
        if (auto* obj = dynamic_cast<TCaptionObject*>(dialog->RefObject())) {
            // The attributes go in before the size is read back, so that the record handed to
            // UpdateObject carries the size the object has with them.
            obj->SetAttributes(dialog->Attributes());
            info.oiWidth = obj->Info.oiWidth;
            info.oiHeight = obj->Info.oiHeight;
            UpdateObject(obj, info);
        } else if (!dialog->RefObject()) {
            auto made = std::make_unique<TCaptionObject>(FInfo.get(), 0, info, dialog->Attributes());
            TObjectItem* raw = made.get();
            if (FInfo->Objects().AddNewObject(std::move(made)))
                ObjectInserted(raw);
        }
    }
    FIsModified = true;
}

// Works like CaptionDone, except that the size in the dialog's record is kept: a text box takes
// its width and height from there, not from the object.
void TFormatEditor::TextboxDone(QObject* Sender)
{
    if (auto* dialog = dynamic_cast<TTextboxFrm*>(Sender)) {
        const TObjectInfo info = dialog->ObjectInfo();
        if (auto* obj = dynamic_cast<TTextObject*>(dialog->RefObject())) {
            obj->SetAttributes(dialog->Attributes());
            obj->SetText(dialog->Text());
            UpdateObject(obj, info);
        } else if (!dialog->RefObject()) {
            auto made = std::make_unique<TTextObject>(FInfo.get(), 0, info, dialog->Attributes(), dialog->Text());
            TObjectItem* raw = made.get();
            if (FInfo->Objects().AddNewObject(std::move(made)))
                ObjectInserted(raw);
        }
    }
    FIsModified = true;
}

// An existing drawing is changed at once. For a new one this only arms the drag object: the user
// draws the frame next, and EndObjectDrag, finding the rubber-band mode, calls
// CreateDrawingFromDrag.
void TFormatEditor::DrawingDone(QObject* Sender)
{
    if (auto* dialog = dynamic_cast<TDrawingFrm*>(Sender)) {
        if (auto* obj = dynamic_cast<TDrawingObj*>(dialog->RefObject())) {
            obj->SetAttributes(dialog->Attributes());
            UpdateObject(obj, dialog->Info());
        } else if (!dialog->RefObject()) {
            // The drawing is made when the user has drawn its frame.
            FDrawingInfo = dialog->Attributes();
            if (!FDragObject)
                FDragObject = std::make_unique<TMouseDragObject>();
            FDragObject->ParentControl = this;
            // With no parent object GetSelectedObject returns null, so nothing counts as selected
            // while the frame is being drawn.
            FDragObject->ParentObject = nullptr;
            FDragObject->SetRegion(FInfo->eiBoundRect());
            // The plain this is enough here: the callback is stored in the drag object, which the
            // editor owns.
            FDragObject->OnPaint = [this](TMouseDragObject* drag, QPainter& canvas, const QRectF& rt) {
                PaintDrawingPreview(drag, canvas, rt);
            };
            FDragObject->SetMode(TMouseDragObject::ModeRubberBand);
            setCursor(Qt::CrossCursor);
        }
    }
    setFocus();
}

void TFormatEditor::EquationDone(TEquationEditor* Sender)
{
    if (!Sender)
        return;
    // The form has already written its equation into an object it was opened for.
    if (TFEEquationObj* obj = Sender->RefObject()) {
        // The object's own record is passed back, so its floating state cannot change here;
        // UpdateObject copies the record before writing it, and the call serves to refresh the
        // document.
        UpdateObject(obj, obj->Info);
        return;
    }
    auto made = std::make_unique<TFEEquationObj>(FInfo.get(), 0, Sender->GetEquation(), Sender->Font());
    TObjectItem* raw = made.get();
    if (FInfo->Objects().AddNewObject(std::move(made)))
        ObjectInserted(raw);
}

// Floating-object commands.

TObjectItem* TFormatEditor::GetSelectedObject() const
{
    // The selection is the drag object's ParentObject, which may point to an object already freed.
    // It is therefore only compared by address with the objects in the list and never followed.
    if (!FDragObject || !FDragObject->ParentObject)
        return nullptr;
    // Only an object the document still holds: loading or clearing frees them all.
    for (const auto& obj : FInfo->Objects().Items())
        if (obj.get() == FDragObject->ParentObject)
            return obj.get();
    return nullptr;
}

void TFormatEditor::DeleteFloatedObject(TObjectItem* Obj)
{
    // Inline objects are turned away: their mark stands in the text and would be left without an
    // object.
    if (!Obj || !Obj->Floated())
        return;
    // The line must be read while the object still exists; layout restarts from it once the object
    // is gone.
    const int line = FInfo->Lines().GetLineAtAbsPos(Obj->Info.oiPosition);
    if (FSelectedObj == Obj)
        FSelectedObj = nullptr;
    FInfo->Objects().DeleteObject(Obj->ID());
    // Its ParentObject may be the object just deleted. Dropping the whole drag object also ends
    // the selection.
    FDragObject.reset();
    RelayoutFromLine(std::max(0, line));
    UpdateCaret();
    DoChanged();
}

void TFormatEditor::DeleteSelectedObject()
{
    // With nothing selected this passes null, and with an inline object selected it passes that;
    // DeleteFloatedObject ignores both.
    DeleteFloatedObject(GetSelectedObject());
}

void TFormatEditor::MoveObjUp(TObjectItem* Obj)
{
    // The four ordering commands differ only in the list method they pass; the check for a
    // floating object, the repaint and the change notice are shared.
    ReorderFloatedObject(*this, Obj, &TEditorObjects::MoveUp);
}

void TFormatEditor::MoveObjDown(TObjectItem* Obj)
{
    ReorderFloatedObject(*this, Obj, &TEditorObjects::MoveDown);
}

void TFormatEditor::BringObjTofront(TObjectItem* Obj)
{
    ReorderFloatedObject(*this, Obj, &TEditorObjects::BringToFront);
}

void TFormatEditor::SendObjToBack(TObjectItem* Obj)
{
    ReorderFloatedObject(*this, Obj, &TEditorObjects::SendToBack);
}

// Other object operations.

std::uint8_t TFormatEditor::AddObjectFrom(const TFormatEditor& doc, std::uint8_t objID)
{
    // Copies an object from another document into this one. The ID returned is the one it has
    // here, which may differ from objID, so a mark for the copy must carry the new ID. Zero means
    // that doc has no such object.
    const TObjectItem* obj = doc.FInfo->Objects().FindObjectByID(objID);
    return obj ? FInfo->Objects().NewObjectFrom(obj) : 0;
}

TObjectItem* TFormatEditor::GetObjectOfID(std::uint8_t AID) const
{
    return FInfo->Objects().FindObjectByID(AID);
}

TObjectInfo* TFormatEditor::GetObject(int Index) const
{
    TObjectItem* obj = FInfo->Objects().GetObject(Index);
    // Points into the object itself, so it is valid only while the object lives, and a change made
    // through it brings no new layout or change notice.
    return obj ? &obj->Info : nullptr;
}

bool TFormatEditor::HasOldImageFormat() const
{
    return FInfo->Objects().HasOldImageFormat();
}

// Inserts the picture inline at the caret. It goes around ObjectInserted and so does not take the
// keyboard focus, which the dialog route does.
void TFormatEditor::AppendImageFromBitmap(const QImage& bm)
{
    TObjectInfo info = ZeroObjectInfo();
    info.oiMargins.omLeft = info.oiMargins.omTop = info.oiMargins.omRight = info.oiMargins.omBottom = 0.1;
    info.oiWrapText = true;
    std::unique_ptr<TImageObj> made = TImageObj::CreateFromBitmap(FInfo.get(), 0, info, bm);
    TObjectItem* obj = made.get();
    if (!FInfo->Objects().AddNewObject(std::move(made)))
        return;
    if (FEnableFitObjs)
        FInfo->Objects().FitObjects();
    // Without a mark nothing in the text would refer to the picture, so it is taken out of the
    // list again.
    if (InsertObjectMark(*this, FInfo->eiIndex(), obj->ID()) == 0)
        FInfo->Objects().DeleteObject(obj->ID());
}

// The objects' requests.

QByteArray TFormatEditor::QueryObjectData(const TObjectInfo& Info)
{
    return AskHostForData(OnQueryObjData, this, Info);
}

void TFormatEditor::ObjectClicked(TObjectItem* Obj, int X, int Y)
{
    (void)X, (void)Y;
    if (!Obj)
        return;
    // As the document view does, the host gets the object itself as the data handle.
    if (OnObjClick)
        OnObjClick(this, Obj, &Obj->Info);
    RefreshContent();
}
