// Objects in the editor control: each kind inserted through its dialog's result, moved between the
// text and a floating place, floating objects dragged and a drawing drawn with a rubber band, and
// the object commands.
#include "ObjectDialogsSupport.h"
#include "ObjectTestSupport.h"

#include "controls/MouseDragObject.h"
#include "foundation/ByteStream.h"
#include "richtext/editor/CaptionFrm.h"
#include "richtext/editor/DrawingFrm.h"
#include "richtext/editor/EquationEditor.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/editor/ObjectLayoutBlock.h"
#include "richtext/editor/PicturesFrm.h"
#include "richtext/editor/SoundFrm.h"
#include "richtext/editor/TextboxFrm.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorProcessor.h"

#include <functional>

using namespace objects_test;

namespace {

// Fixture for the object tests: a shown window with a live editor holding five short lines. The
// tests drive the editor through its dialog callbacks, its commands or real mouse events, then
// read the result back from the object list, the text buffer and the line table. A mark in the
// text belongs to an inline object; a floating object has none and is held by an anchor instead.
class EditorObjects : public DialogTest {
protected:
    // The window is shown here because the mouse tests send events to Form.windowHandle(), which
    // is null until the widget has a native window. A failed ASSERT in SetUp makes the framework
    // skip the test body, so the tests can use Ed without checking it.
    void SetUp() override
    {
        DialogTest::SetUp();
        InstallGlyphTable();
        Form.resize(500, 420);
        Ed = new TFormatEditor(&Form);
        Ed->setGeometry(0, 0, 420, 400);
        ASSERT_TRUE(ShowAndActivate(&Form));
        // A paragraph tag becomes CR LF in the buffer. "first line" takes offsets 0 to 9 and the
        // break 10 and 11, so the second line starts at 12; the offsets in the tests rest on this.
        Ed->SetFormatText(QStringLiteral("first line<p0:0>second line<p0:0>third line<p0:0>fourth line<p0:0>fifth"));
    }
    // Ed is a child of Form, which would otherwise delete it when the fixture itself is destroyed,
    // after the base TearDown. Deleting it here ends it earlier, and a deleted child detaches
    // itself from its parent, so Form does not delete it again.
    void TearDown() override
    {
        delete Ed;
        DialogTest::TearDown();
    }
    QString Text() const { return Ed->EditorInfo()->EditorBuffer().Text().toString(); }
    // Gives the text offset of the object's mark, or -1 when it has none, which is how the tests
    // tell an inline object from a floating one. The result is signed so that it can hold the -1.
    std::int64_t MarkOf(const TObjectItem* obj) const { return Ed->EditorInfo()->Objects().IndexOf(obj->ID()); }
    // Relies on new objects being appended, so the highest index is the newest one. Returns null
    // for an empty list, so callers that have not checked the count must check the pointer.
    TObjectItem* LastObject() const
    {
        TEditorObjects& list = Ed->EditorInfo()->Objects();
        return list.Count() ? list.GetObject(list.Count() - 1) : nullptr;
    }

    QWidget Form;
    TFormatEditor* Ed { nullptr };
};

// Takes the record by value and returns the changed copy. For captions and text boxes it asks for
// something the insertion must override, which shows that they float whatever the record says.
TObjectInfo Inline(TObjectInfo info)
{
    info.oiFloated = false;
    return info;
}

TEST_F(EditorObjects, EachKindIsInsertedThroughItsResultAndSwitchesBetweenInlineAndFloating)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    TObjectInfo plain = Inline(ZeroObjectInfo());
    TObjectInfo linkedSound = plain;
    linkedSound.oiLink = true;
    linkedSound.SetIDText(QStringLiteral("bell.wav"));

    // One row per kind. The insert function stands in for the user finishing the dialog: the
    // dialog is filled through its setters, never shown, and handed to the editor's callback. It
    // is a local of the function, so the new object must not depend on it afterwards.
    struct Case {
        const char* name;
        std::uint16_t style;
        bool floats; // captions and text boxes always float
        std::function<void(TFormatEditor&)> insert;
    };
    // The lambdas that use the picture and the records capture them by reference, which holds
    // because the table is run within this same function.
    const Case cases[] = {
        { "picture", osPicture, false, [&](TFormatEditor& ed) { ed.PictureInserted(nullptr, &plain, picture); } },
        { "sound", osSound, false, [&](TFormatEditor& ed) {
             TSoundFrm d;
             d.SetInfo(linkedSound);
             ed.SoundDone(&d);
         } },
        { "caption", osCaption, true, [](TFormatEditor& ed) {
             TCaptionFrm d;
             d.SetObjectInfo(Inline(DefaultCaptionObjectInfo()));
             d.SetAttributes(DefaultCaptionInfo());
             ed.CaptionDone(&d);
         } },
        { "text box", osTextBox, true, [](TFormatEditor& ed) {
             TTextboxFrm d;
             d.SetEditorInfo(ed.EditorInfo());
             d.SetObjectInfo(Inline(DefaultTextboxObjectInfo()));
             d.SetAttributes(DefaultTextInfo());
             d.SetText(QStringLiteral("hộp chữ"));
             ed.TextboxDone(&d);
         } },
        { "equation", osEquation, false, [](TFormatEditor& ed) {
             TEquationEditor d;
             // The dialog gets a plain pointer while eq keeps the ownership, so eq has to stay
             // alive until EquationDone has returned.
             auto eq = Pythagoras();
             d.SetEquation(eq.get());
             ed.EquationDone(&d);
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ed->SetFormatText(QStringLiteral("first line<p0:0>second line"));
        Ed->SetCaretIndex(17); // "second |line"
        // Counted after the text is replaced, so the comparison below measures the insertion
        // alone, whatever the replacement did to the objects of the previous row.
        const int before = Ed->EditorInfo()->Objects().Count();
        c.insert(*Ed);
        ASSERT_EQ(Ed->EditorInfo()->Objects().Count(), before + 1);
        TObjectItem* obj = LastObject();
        EXPECT_EQ(obj->Style(), c.style);
        EXPECT_TRUE(Ed->IsModified());
        const TEditorLines& lines = Ed->EditorInfo()->Lines();
        if (c.floats) {
            EXPECT_TRUE(obj->Floated());
            EXPECT_EQ(MarkOf(obj), -1);
            EXPECT_EQ(obj->Info.oiAnchorAt, lines.At(1)) << "anchored at the caret's line";
            EXPECT_EQ(obj->Info.oiPosition, lines.AbsPosition(1));
            continue;
        }
        ASSERT_EQ(MarkOf(obj), 17) << "its mark at the caret";
        // The mark takes one character, so the caret moves from 17 to 18, just behind it.
        EXPECT_EQ(Ed->EditorInfo()->eiIndex(), 18u);

        // Floating: the mark leaves the text and the object anchors at its line's start.
        TObjectInfo info = obj->Info;
        info.oiFloated = true;
        Ed->UpdateObject(obj, info);
        EXPECT_TRUE(obj->Floated());
        EXPECT_EQ(MarkOf(obj), -1);
        EXPECT_EQ(Text(), QStringLiteral("first line\r\nsecond line"));
        EXPECT_EQ(obj->Info.oiAnchorAt, lines.At(1));
        EXPECT_EQ(obj->Info.oiPosition, lines.AbsPosition(1));

        // Inline again: the mark comes back at the anchor.
        info = obj->Info;
        info.oiFloated = false;
        Ed->UpdateObject(obj, info);
        EXPECT_FALSE(obj->Floated());
        // The round trip does not restore the old offset. Floating reduced the position to the
        // line start, so a mark that began at 17 returns at 12.
        EXPECT_EQ(MarkOf(obj), std::int64_t(lines.At(1)));
    }
}

TEST_F(EditorObjects, ALinkedPictureHasNoDataAndIsNamedByItsTarget)
{
    QStringList asked;
    // Installed before the insertion so that a request made during it is caught. The handler notes
    // the name and leaves the data pointer and size untouched, so the host supplies nothing.
    Ed->OnQueryObjData = [&](QObject*, const QString& name, std::uint16_t, void*&, std::uint32_t&) { asked << name; };
    TObjectInfo info = Inline(ZeroObjectInfo());
    info.oiLink = true;
    info.SetIDText(QStringLiteral("pictures/cat.png"));
    Ed->PictureInserted(nullptr, &info, QImage());
    TObjectItem* obj = LastObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->Linked());
    EXPECT_EQ(obj->Info.IDText(), QStringLiteral("pictures/cat.png"));
    EXPECT_TRUE(asked.contains(QStringLiteral("pictures/cat.png"))) << "its data is asked of the host";
    // The data size equals that of the fixed record alone, so nothing of a picture is stored
    // behind it.
    EXPECT_EQ(obj->GetDataSize(), std::uint32_t(TObjectInfo::Size)) << "the record holds no picture";
}

TEST_F(EditorObjects, TheDialogOfACommandCodeInsertsAndItsLayoutSwitchMovesTheObject)
{
    // The animation, video, JPEG, transparent-picture and metafile codes open nothing.
    for (int code : { 3, 5, 6, 9, 11, 13 }) {
        Ed->InsertObjectOf(code);
        // Lets pending events run first, so a dialog opened through the event queue would be seen
        // too.
        QApplication::processEvents();
        EXPECT_EQ(editor_test::OpenWindow<QDialog>(), nullptr) << code;
    }

    Ed->SetCaretIndex(6); // "first |line"
    Ed->InsertObjectOf(7);
    auto* d = Keep(editor_test::OpenWindow<TCaptionFrm>());
    ASSERT_NE(d, nullptr);
    TObjectInfo info = d->ObjectInfo();
    // The dialog is told to insert inline, yet the caption must come out floating. The caret at 6
    // is on the first line, so its anchor is 0.
    info.oiFloated = false;
    d->SetObjectInfo(info);
    Tap(d->cmdOK());
    editor_test::FlushDeletes();
    TObjectItem* obj = LastObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Style(), osCaption);
    EXPECT_TRUE(obj->Floated()) << "a caption floats";
    EXPECT_EQ(obj->Info.oiAnchorAt, 0u);

    // An inline picture's own dialog switches it to floating and back.
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
    TObjectInfo inlineInfo = Inline(ZeroObjectInfo());
    // The floating caption added no mark to the text, so the offsets are still those of the plain
    // lines and 14 lies two characters into the second line.
    Ed->SetCaretIndex(14); // "first line\r\nse|cond line"
    Ed->PictureInserted(nullptr, &inlineInfo, picture);
    TObjectItem* image = LastObject();
    ASSERT_EQ(MarkOf(image), 14);
    // Looked up while the mark is still in the text. The mark stands at 14, behind the line's
    // start at 12, so removing it does not shift this value.
    const std::uint32_t lineStart = Ed->EditorInfo()->Lines().At(Ed->EditorInfo()->Lines().GetLinePos(14));
    // The two passes depend on their order, since each starts from the state the other leaves. The
    // first takes the mark from 14 to -1 with the anchor at 12; the second brings it back at 12,
    // not at 14.
    for (bool floating : { true, false }) {
        SCOPED_TRACE(floating ? "to floating" : "back inline");
        Ed->ModifyObject(image);
        auto* p = Keep(editor_test::OpenWindow<TPicturesFrm>());
        ASSERT_NE(p, nullptr);
        // The dialog must refer to the existing object, so that OK changes it instead of inserting
        // another one.
        EXPECT_EQ(p->RefObject(), image);
        ASSERT_EQ(p->LayoutBlock()->ckFloating()->Checked(), !floating);
        Tap(p->LayoutBlock()->ckFloating());
        Tap(p->cmdOK());
        editor_test::FlushDeletes();
        EXPECT_EQ(image->Floated(), floating);
        EXPECT_EQ(image->Info.oiAnchorAt, lineStart) << "anchored at the start of the line where it stood";
        EXPECT_EQ(MarkOf(image), floating ? -1 : std::int64_t(lineStart));
        EXPECT_EQ(image->DataWidth(), 40) << "the picture stays";
    }
}

// Sends real pointer events for drags on both sides of the threshold. Exactly 10 pixels on either
// axis must change nothing, while 11 pixels across moves the box and 70 down also gives it a new
// anchor line.
TEST_F(EditorObjects, AFloatingObjectMovesOnlyWhenDraggedByMoreThanTenPixels)
{
    struct Case {
        const char* name;
        int dx, dy;
        bool movesX, movesLine;
    };
    const Case cases[] = {
        { "10 px right", 10, 0, false, false },
        { "10 px down", 0, 10, false, false },
        { "11 px right", 11, 0, true, false },
        { "three lines down", 0, 70, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor each time: no drag object is left from the case before.
        TFormatEditor ed(&Form);
        ed.setGeometry(0, 0, 420, 400);
        // A child added to a window that is already visible stays hidden until it is shown. This
        // editor covers the fixture's one, and being the later child it is stacked on top, so it
        // receives the presses.
        ed.show();
        ed.SetFormatText(QStringLiteral("first line<p0:0>second line<p0:0>third line<p0:0>fourth line<p0:0>fifth"));
        auto box = PlainBox(ed.EditorInfo(), 60, 40, true);
        // The plain pointer is taken before the move, because box is empty once the object list
        // owns the object.
        TObjectItem* obj = box.get();
        ASSERT_TRUE(ed.EditorInfo()->Objects().AddNewObject(std::move(box)));
        ed.ObjectInserted(obj);
        ed.RefreshContent();
        int changes = 0;
        // Connected after the set-up, so the inserting of the box is not counted as a change made
        // by the drag.
        ed.OnChanged = [&](QObject*) { ++changes; };
        // A copy, because the drag changes the object's own record in place.
        const TObjectInfo was = obj->Info;
        // Grabs the 60 by 40 box 20 pixels inside its corner. The offset is taken off again when
        // the drop position is worked out below.
        const int x = obj->TheX + 20;
        const int y = obj->TheY + 20;
        // The pointer through the window: press on the box, two moves, release.
        QWindow* window = Form.windowHandle();
        TClock::Advance(1000);
        QTest::mousePress(window, Qt::LeftButton, {}, ed.mapTo(&Form, QPoint(x, y)));
        ASSERT_NE(ed.DragObject(), nullptr) << "a press on a floating object starts a drag";
        EXPECT_EQ(ed.GetSelectedObject(), obj);
        // A halfway step, so the drag passes through a smaller distance first: 5 pixels for the
        // 11-pixel case, still under the threshold.
        QTest::mouseMove(window, ed.mapTo(&Form, QPoint(x + c.dx / 2, y + c.dy / 2)));
        QTest::mouseMove(window, ed.mapTo(&Form, QPoint(x + c.dx, y + c.dy)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, ed.mapTo(&Form, QPoint(x + c.dx, y + c.dy)));
        const bool moved = c.movesX || c.movesLine;
        // A move places the object at the pixel it was dropped at.
        EXPECT_DOUBLE_EQ(obj->Info.oiMargins.omLeft, moved ? (x - 20 + c.dx) * 72.0 / 96 : was.oiMargins.omLeft);
        EXPECT_EQ(obj->Info.oiPosition != was.oiPosition, c.movesLine);
        if (c.movesLine) {
            const TEditorLines& lines = ed.EditorInfo()->Lines();
            const int line = lines.GetLinePos(obj->Info.oiAnchorAt);
            // Line indexes start at 0, so 3 is the fourth line.
            EXPECT_EQ(line, 3);
            EXPECT_EQ(obj->Info.oiAnchorAt, lines.At(line)) << "anchored at the start of its new line";
            EXPECT_EQ(obj->Info.oiPosition, lines.AbsPosition(line));
        }
        EXPECT_EQ(changes > 0, moved);
        // Holds for the cases that did not move as well: the press alone selects the box, and the
        // release leaves the drag object alive in resize mode.
        EXPECT_EQ(ed.DragObject()->Mode(), TMouseDragObject::ModeResize) << "a box shows its grips after the release";
    }
}

TEST_F(EditorObjects, ADrawingIsDrawnWithARubberBandAfterItsDialog)
{
    TDrawingFrm d;
    d.SetAttributes(DefaultDrawingInfo());
    Ed->DrawingDone(&d);
    ASSERT_NE(Ed->DragObject(), nullptr);
    EXPECT_EQ(Ed->DragObject()->Mode(), TMouseDragObject::ModeRubberBand);
    EXPECT_EQ(Ed->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(Ed->GetSelectedObject(), nullptr) << "no drawing yet";
    // Counted after DrawingDone, which has only armed the rubber band, so the one extra object
    // below must come from the mouse drag.
    const int count = Ed->EditorInfo()->Objects().Count();

    QWindow* window = Form.windowHandle();
    TClock::Advance(1000);
    QTest::mousePress(window, Qt::LeftButton, {}, Ed->mapTo(&Form, QPoint(50, 60)));
    QTest::mouseMove(window, Ed->mapTo(&Form, QPoint(120, 100)));
    EXPECT_EQ(Ed->cursor().shape(), Qt::CrossCursor);
    QTest::mouseMove(window, Ed->mapTo(&Form, QPoint(150, 130)));
    // Taken with the button still down, while the band is on screen.
    SaveShot(Ed->grab().toImage(), QStringLiteral("editor-rubber-band"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, Ed->mapTo(&Form, QPoint(150, 130)));
    ASSERT_EQ(Ed->EditorInfo()->Objects().Count(), count + 1);
    TObjectItem* drawing = LastObject();
    EXPECT_EQ(drawing->Style(), osDrawing);
    EXPECT_TRUE(drawing->Floated());
    // The size is the distance between press and release: 150 - 50 = 100 across and 130 - 60 = 70
    // down. The point passed on the way, 120,100, must not count.
    EXPECT_EQ(drawing->DataWidth(), 100);
    EXPECT_EQ(drawing->DataHeight(), 70);
    EXPECT_EQ(Ed->GetSelectedObject(), drawing);
    EXPECT_EQ(Ed->DragObject()->Mode(), TMouseDragObject::ModeResize) << "resize grips";
    EXPECT_TRUE(Ed->IsModified());
    // On screen: the drawn line under black grip squares at the drawing's corners.
    const QImage shot = Ed->grab().toImage();
    SaveShot(shot, QStringLiteral("editor-drawing-grips"));
    // This reference must not be used after the deletion below, which leaves the editor without a
    // drag object.
    const TMouseDragObject& drag = *Ed->DragObject();
    for (int g : { 0, 2 }) {
        const TIntRect r = drag.ControlRect(g);
        EXPECT_EQ(LogicalPixel(shot, r.Left + 5, r.Top + 5), QColor(Qt::black)) << "grip " << g;
    }

    Ed->DeleteSelectedObject();
    EXPECT_EQ(Ed->EditorInfo()->Objects().Count(), count);
    EXPECT_EQ(Ed->DragObject(), nullptr);
}

TEST_F(EditorObjects, ObjectCommandsAndCopiesBetweenDocuments)
{
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    Ed->SetCaretIndex(5);
    Ed->AppendImageFromBitmap(picture);
    TObjectItem* image = LastObject();
    ASSERT_NE(image, nullptr);
    // The mark lands at the caret's offset 5 and the caret steps behind it to 6.
    EXPECT_EQ(MarkOf(image), 5);
    EXPECT_EQ(Ed->EditorInfo()->eiIndex(), 6u);
    EXPECT_TRUE(image->Info.oiWrapText);
    EXPECT_DOUBLE_EQ(image->Info.oiMargins.omTop, 0.1);
    EXPECT_TRUE(Ed->IsModified());

    // Floating-object commands leave an inline object alone.
    Ed->DeleteFloatedObject(image);
    EXPECT_EQ(Ed->GetObjectOfID(image->ID()), image);

    TFormatEditor other;
    // Returns 0 when there is nothing to copy, so 0 can't be a valid id and the real copy below is
    // checked against it.
    EXPECT_EQ(other.AddObjectFrom(*Ed, 99), 0) << "an id the other document lacks";
    const std::uint8_t id = other.AddObjectFrom(*Ed, image->ID());
    ASSERT_NE(id, 0);
    TObjectItem* copy = other.GetObjectOfID(id);
    ASSERT_NE(copy, nullptr);
    // The copy must point to the document that now owns it, not to the one it came from.
    EXPECT_EQ(copy->EditorInfo, other.EditorInfo());
    EXPECT_EQ(copy->DataWidth(), image->DataWidth());
    // GetObject goes by list index, not by id. It gives the address of the record inside the
    // object, not a copy, and null past the end.
    EXPECT_EQ(other.GetObject(0), &copy->Info);
    EXPECT_EQ(other.GetObject(1), nullptr);

    int clicks = 0;
    TObjectInfo* clicked = nullptr;
    Ed->OnObjClick = [&](QObject*, void*, TObjectInfo* info) {
        ++clicks;
        clicked = info;
    };
    Ed->ObjectClicked(image, 0, 0);
    EXPECT_EQ(clicks, 1);
    // Compares addresses: the handler gets the object's own record, so it can be matched to the
    // object.
    EXPECT_EQ(clicked, &image->Info);
}

// The stream record of an object with its id zeroed: what a copy must keep.
QByteArray RecordOf(TObjectItem& obj)
{
    TByteWriter w;
    obj.WriteTo(w);
    QByteArray bytes = w.take();
    if (bytes.size() > 2)
        bytes[2] = 0;
    return bytes;
}

TEST_F(EditorObjects, EveryInlineKindCopiedIntoAnotherEditorKeepsItsRecord)
{
    AddEveryKind(*Ed->EditorInfo());
    Ed->Refresh();
    Ed->SelectAll();
    Ed->EditCopy();

    TFormatEditor other(&Form);
    other.setGeometry(0, 0, 420, 400);
    other.show();
    other.EditPaste();
    const QString text = Ed->EditorInfo()->EditorBuffer().Text().toString();
    // Must hold before the loop, which uses the same offset i in both documents to pair an object
    // with its copy.
    ASSERT_EQ(other.EditorInfo()->EditorBuffer().Text().toString(), text);
    int marks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QChar(chObject))
            continue;
        ++marks;
        // At a mark, the format buffer's entry for that offset holds the object's id, which is how
        // a character in the text leads to its object.
        TObjectItem* from = Ed->GetObjectOfID(BufferOf(*Ed->EditorInfo()).FormatBuffer()[i]);
        TObjectItem* to = other.GetObjectOfID(BufferOf(*other.EditorInfo()).FormatBuffer()[i]);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        SCOPED_TRACE(from->Style());
        EXPECT_EQ(RecordOf(*to), RecordOf(*from));
    }
    // Without this count the loop would pass even if the text held no marks at all.
    EXPECT_EQ(marks, 3) << "the picture, the sound and the equation";
    EXPECT_EQ(other.EditorInfo()->Objects().Count(), 3) << "floating objects have no mark to copy";
}

} // namespace
