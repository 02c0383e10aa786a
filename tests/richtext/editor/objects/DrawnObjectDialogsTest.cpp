// The caption, text-box and drawing dialogs driven as a user drives them: one character, the
// border rows, the size page of a new drawing, what OK writes and what the samples draw.
#include "ObjectDialogsSupport.h"

#include "EngineTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/DibEdit.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "imaging/DibCanvas.h"
#include "richtext/editor/CaptionFrm.h"
#include "richtext/editor/DrawingFrm.h"
#include "richtext/editor/FontDialog.h"
#include "richtext/editor/ObjectLayoutBlock.h"
#include "richtext/editor/TextboxFrm.h"
#include "richtext/engine/EditorInfo.h"

using namespace objects_test;

namespace {

// What a callback saw; the dialog is gone once OK has closed it.
struct TDialogResult {
    // Tests expect exactly 1 after OK, which catches both a callback that never came and one that
    // came twice.
    int Calls { 0 };
    // Kept for comparing addresses; after OK it may point to a deleted dialog and must not be
    // followed.
    QObject* Sender { nullptr };
    TObjectInfo Info;
    TCaptionInfo Caption;
    TTextInfo TextBox;
    TDrawingInfo Drawing;
    QString Text;
    // The handler captures this, so the result must stay alive and in place for as long as a
    // dialog may still call it.
    TNotifyEvent Event()
    {
        return [this](QObject* s) {
            // Everything a test wants to see is copied out during the call, while the dialog still
            // exists. The casts pick the dialog's kind; a sender of another kind is counted and
            // recorded but leaves the other fields at their defaults.
            ++Calls;
            Sender = s;
            if (auto* c = dynamic_cast<TCaptionFrm*>(s)) {
                Info = c->ObjectInfo();
                Caption = c->Attributes();
            } else if (auto* t = dynamic_cast<TTextboxFrm*>(s)) {
                Info = t->ObjectInfo();
                TextBox = t->Attributes();
                Text = t->Text();
            } else if (auto* d = dynamic_cast<TDrawingFrm*>(s)) {
                Info = d->Info();
                Drawing = d->Attributes();
            }
        };
    }
};

// The panel as it shows, in its own pixels.
QImage Grab(QWidget* w) { return w->grab().toImage(); }

// Sums the differences of the three channels and counts a pixel when the sum is below the
// tolerance. At 30, a pixel off by 10, 5 and 5 counts (20), one off by 10 in each channel does not
// (30). Alpha is ignored, and the count is in the image's own pixels, so it grows with the screen
// scale.
int PixelsNear(const QImage& image, QColor c, int tolerance = 30)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < tolerance)
                ++n;
        }
    return n;
}

} // namespace

// The caption dialog ---------------------------------------------------------------------------

using CaptionDialog = DialogTest;

// The field and the ciText attribute are read after each change, because the attribute must follow
// the field and not wait for OK.
TEST_F(CaptionDialog, TheTextKeepsOneCharacter)
{
    TDialogResult log;
    // A null object asks for a new caption, which starts with the letter A.
    TCaptionFrm* d = Keep(ShowCaptionDialog(nullptr, log.Event()));
    EXPECT_EQ(d->edDesc()->Text(), QStringLiteral("A"));
    EXPECT_EQ(d->Attributes().ciText, u'A');
    Type(d->edDesc(), QStringLiteral("B"));
    EXPECT_EQ(d->edDesc()->Text(), QStringLiteral("B")) << "typing replaces the character";
    EXPECT_EQ(d->Attributes().ciText, u'B');
    Type(d->edDesc(), QStringLiteral("Ư"));
    EXPECT_EQ(d->Attributes().ciText, u'Ư');
    // Setting the text directly stands in for a paste: two characters arrive at once, and the
    // field has to cut them itself.
    d->edDesc()->SetText(QStringLiteral("XY"));
    EXPECT_EQ(d->edDesc()->Text(), QStringLiteral("X")) << "a pasted run keeps its first character";
    EXPECT_EQ(d->Attributes().ciText, u'X');
}

TEST_F(CaptionDialog, OKHandsOverTheAttributesAndKeepsTheLayout)
{
    TDialogResult log;
    TCaptionFrm* d = Keep(ShowCaptionDialog(nullptr, log.Event()));
    // Defaults of a new caption.
    EXPECT_EQ(d->Attributes().ciFormat.FaceName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(d->edSize()->Value(), 36);
    EXPECT_EQ(d->edSize()->Min(), 24);
    EXPECT_EQ(d->edSize()->Max(), 125);
    EXPECT_TRUE(d->ckTransparent()->Checked());

    // The three layout values are set away from what a new caption would be given and are checked
    // again after OK, so a dialog that wrote fresh defaults over them is caught.
    TObjectInfo info = d->ObjectInfo();
    info.oiFloated = false;
    info.oiWrapText = false;
    info.oiLayout = 1;
    d->SetObjectInfo(info);

    Tap(d->ckBold());
    // The box starts checked, so one tap turns transparency off and lets the background colour
    // count.
    Tap(d->ckTransparent());
    d->edSize()->SetValue(60);
    // The colour box takes 0xAARRGGBB while the record stores 0x00BBGGRR: red FF, green EE, blue
    // 00 go in, and 0x00EEFF comes out.
    d->cbBackground()->SetColor(0xFFFFEE00);
    // Margin 2 is the right one; the value returns as omRight.
    d->LayoutBlock()->Margin(2)->SetValue(7);
    // The search field picks the first family that begins with the text, ignoring case.
    ASSERT_GT(d->FontList()->Count(), 0);
    // The last family is used so that a search that merely stays on the first row is likely to
    // fail.
    const QString family = d->FontList()->GetItem(d->FontList()->Count() - 1);
    // Four lower-case letters can fit several families: "deja" finds DejaVu Sans as well as DejaVu
    // Serif. So only the beginning of the chosen row is compared, not the whole name.
    Type(d->SearchBox(), family.left(4).toLower());
    ASSERT_GE(d->FontList()->ItemIndex(), 0);
    EXPECT_TRUE(d->FontList()->GetItem(d->FontList()->ItemIndex()).startsWith(family.left(4), Qt::CaseInsensitive));
    // Read before OK is tapped, since the list goes away with the dialog.
    const QString chosen = d->FontList()->GetItem(d->FontList()->ItemIndex());

    Tap(d->cmdOK());
    ASSERT_EQ(log.Calls, 1);
    ASSERT_EQ(log.Sender, d);
    const TCaptionInfo& a = log.Caption;
    // Only the bold bit is tested; other attribute bits may be set without failing.
    EXPECT_EQ(a.ciFormat.ftAttr & caBold, caBold);
    EXPECT_EQ(a.ciFormat.ftHeight, 60);
    EXPECT_FALSE(a.ciTransparent);
    EXPECT_EQ(a.ciBackground, 0x00EEFFu) << "stored as 0x00BBGGRR";
    // The record holds at most MaxFaceName characters, so a longer family name is expected cut to
    // that length.
    EXPECT_EQ(a.ciFormat.FaceName(), chosen.left(TCharFormat::MaxFaceName));
    const TObjectInfo& out = log.Info;
    EXPECT_FALSE(out.oiFloated) << "floating, wrap and layout keep their values";
    EXPECT_FALSE(out.oiWrapText);
    EXPECT_EQ(out.oiLayout, 1);
    EXPECT_EQ(out.oiMargins.omRight, 7);
}

TEST_F(CaptionDialog, TheSampleShowsTheCharacterOnItsBackground)
{
    // No handler is passed, as this test never presses OK and looks only at the drawn sample.
    TCaptionFrm* d = Keep(ShowCaptionDialog(nullptr, nullptr));
    TCaptionInfo a = d->Attributes();
    a.ciFormat.ftColor = 0x0000CC; // red
    a.ciTransparent = false;
    a.ciBackground = 0xCCFFCC; // light green
    a.ciText = u'M';
    d->SetAttributes(a);
    const QImage sample = Grab(d->Sample());
    // More than half the sample must be background, which leaves room for the letter and an edge.
    EXPECT_GT(PixelsNear(sample, QColor(0xCC, 0xFF, 0xCC)), sample.width() * sample.height() / 2) << "the background";
    // The wider tolerance of 60 takes in edge pixels that are blended with the green.
    EXPECT_GT(PixelsNear(sample, QColor(0xCC, 0, 0), 60), 100) << "the red letter";
}

// The text-box dialog --------------------------------------------------------------------------

namespace {

// The document and the log are fixture members, so they outlive the test body and TearDown, and
// the dialog's pointers to them stay valid until then.
class TextboxDialog : public DialogTest {
protected:
    TTextboxFrm* OpenNew() { return Keep(ShowTextboxDialog(nullptr, Doc.get(), Log.Event())); }
    std::unique_ptr<TEditorInfo> Doc { NewDocument() };
    TDialogResult Log;
};

} // namespace

// The frame value 0 means no border, and any style is its row number plus one. The switch and the
// list are two views of that one value and must agree after each step.
TEST_F(TextboxDialog, BorderSwitchAndStyleRowsSetTheFrame)
{
    TTextboxFrm* d = OpenNew();
    EXPECT_EQ(d->Attributes().tiFrame, 0);
    EXPECT_FALSE(d->ckBorder()->Checked());
    EXPECT_EQ(d->BorderStyleList()->ItemIndex(), -1) << "no style row";
    EXPECT_EQ(d->BorderStyleList()->Count(), 10);

    editor_test::TapRow(d->BorderStyleList(), 4);
    // Row 4 gives frame 5, and choosing a style turns the switch on by itself.
    EXPECT_EQ(d->Attributes().tiFrame, 5);
    EXPECT_TRUE(d->ckBorder()->Checked());
    Tap(d->ckBorder());
    EXPECT_EQ(d->Attributes().tiFrame, 0);
    EXPECT_EQ(d->BorderStyleList()->ItemIndex(), -1);
    Tap(d->ckBorder());
    // Switching the border back on gives the first style, not the 5 that was chosen before it was
    // switched off.
    EXPECT_EQ(d->Attributes().tiFrame, 1);
    EXPECT_EQ(d->BorderStyleList()->ItemIndex(), 0);

    // A stored frame opens on its row.
    TTextInfo t = d->Attributes();
    // The same rule backwards: frame 8 selects row 7.
    t.tiFrame = 8;
    d->SetAttributes(t);
    EXPECT_EQ(d->BorderStyleList()->ItemIndex(), 7);
    EXPECT_TRUE(d->ckBorder()->Checked());
}

TEST_F(TextboxDialog, OKWritesTheBoxRecord)
{
    TTextboxFrm* d = OpenNew();
    Type(d->edText(), QStringLiteral("Học tiếng Anh"));
    Tap(d->AlignButton(1));
    // The size page takes the place of the text page, so the panels' visibility is checked in
    // pairs.
    Tap(d->cmdSize());
    EXPECT_TRUE(d->panSize()->isVisible());
    EXPECT_FALSE(d->panText()->isVisible());
    EXPECT_EQ(d->edWidth()->Value(), 120);
    EXPECT_EQ(d->edHeight()->Value(), 60);
    // The spin box accepts a fraction but the record holds whole units: 200.4 is written as 200.
    // The height is left alone and must come out as the 60 it opened with.
    d->edWidth()->SetValue(200.4);
    Tap(d->LayoutBlock()->cmdRight());
    // Wrapping is on for a new box, so this tap turns it off; the right-hand layout tapped just
    // before is stored as 1.
    Tap(d->LayoutBlock()->ckWrap());
    Tap(d->cmdOK());
    ASSERT_EQ(Log.Calls, 1);
    ASSERT_EQ(Log.Sender, d);
    const TObjectInfo& info = Log.Info;
    EXPECT_EQ(info.oiStyle, osTextBox);
    EXPECT_TRUE(info.IDText().isEmpty());
    EXPECT_TRUE(info.oiFloated);
    EXPECT_FALSE(info.oiLink);
    EXPECT_FALSE(info.oiWrapText);
    EXPECT_EQ(info.oiWidth, 200);
    EXPECT_EQ(info.oiHeight, 60);
    EXPECT_EQ(info.oiLayout, 1);
    EXPECT_EQ(Log.TextBox.tiAlignment, 1);
    EXPECT_EQ(Log.Text, QStringLiteral("Học tiếng Anh"));
}

TEST_F(TextboxDialog, TheSampleDrawsFillFrameAndText)
{
    TTextboxFrm* d = OpenNew();
    d->SetText(QStringLiteral("Hello"));
    TTextInfo t = d->Attributes();
    // Read as 0x00BBGGRR, 0xFFEECC is the QColor(0xCC, 0xEE, 0xFF) counted below, and 0x0000FF is
    // pure red. Fill, frame and text have clearly different colours so that each can be counted
    // alone.
    t.tiBackground = 0xFFEECC; // light blue
    t.tiFrame = 1;
    t.tiFrameColor = 0x0000FF; // red
    t.tiFormat.ftColor = 0x008000; // green text
    t.tiFormat.ftHeight = 24;
    d->SetAttributes(t);
    // The canvas bitmap is read directly, without grabbing the widget.
    const QImage sample = *d->PreviewCanvas().Bitmap();
    EXPECT_GT(PixelsNear(sample, QColor(0xCC, 0xEE, 0xFF)), sample.width() * sample.height() / 2);
    EXPECT_GT(PixelsNear(sample, QColor(0xFF, 0, 0), 40), 100) << "the frame";
    EXPECT_GT(PixelsNear(sample, QColor(0, 0x80, 0), 90), 30) << "the text";

    // With fill and frame both off, their colours must be gone entirely; this shows that the
    // counts above came from them and that the canvas is cleared between two drawings.
    t.tiFill = false;
    t.tiFrame = 0;
    d->SetAttributes(t);
    const QImage plain = *d->PreviewCanvas().Bitmap();
    EXPECT_EQ(PixelsNear(plain, QColor(0xCC, 0xEE, 0xFF)), 0);
    EXPECT_EQ(PixelsNear(plain, QColor(0xFF, 0, 0), 40), 0);
}

TEST_F(TextboxDialog, TheFormatButtonTakesTheCharacterFormat)
{
    TTextboxFrm* d = OpenNew();
    Tap(d->cmdFormat());
    // The button opens a separate window, which is looked up by its type; null means that no such
    // dialog is open.
    auto* font = editor_test::OpenWindow<TFontDialog>();
    ASSERT_NE(font, nullptr);
    // The dialog's present format is the base, so just the height and the attributes differ from
    // what the text box handed over. The attributes are assigned, not added, and italic is the one
    // left.
    TCharFormat f = font->Format();
    f.ftHeight = 30;
    f.ftAttr = caItalic;
    font->SetFormat(f);
    // This is the OK of the font dialog; the text-box dialog stays open and its attributes are
    // read straight afterwards.
    Tap(font->cmdOK());
    EXPECT_EQ(d->Attributes().tiFormat.ftHeight, 30);
    EXPECT_EQ(d->Attributes().tiFormat.ftAttr, caItalic);
    editor_test::FlushDeletes();
}

// The drawing dialog ---------------------------------------------------------------------------

using DrawingDialog = DialogTest;

TEST_F(DrawingDialog, ANewDrawingCannotOpenItsSizePageAndWritesTheDefaultSize)
{
    TDialogResult log;
    TDrawingFrm* d = Keep(ShowDrawingDialog(nullptr, log.Event()));
    EXPECT_FALSE(d->cmdSize()->isEnabled());
    // The tap falls on a disabled button and must change nothing, so the shape page is still the
    // one showing.
    Tap(d->cmdSize());
    EXPECT_TRUE(d->panShape()->isVisible());
    Tap(d->ShapeButton(2));
    Tap(d->cmdOK());
    ASSERT_EQ(log.Calls, 1);
    // The size page was never reached, so the record must carry the default 120 by 60.
    EXPECT_EQ(log.Info.oiWidth, 120);
    EXPECT_EQ(log.Info.oiHeight, 60);
    EXPECT_TRUE(log.Info.oiFloated);
    EXPECT_EQ(log.Drawing.diStyle, 2);
}

TEST_F(DrawingDialog, AnExistingDrawingOpensWithItsShapeAndWrap)
{
    auto doc = NewDocument();
    TDrawingInfo attr = DefaultDrawingInfo();
    attr.diStyle = 1;
    attr.diWidth = 4;
    attr.diLineColor = 0x0000FF;
    attr.diFillColor = 0x00FFFF;
    // The record starts from zeroes and wrapping is set to false openly, because the margin check
    // below depends on it.
    TObjectInfo rec = ZeroObjectInfo();
    rec.oiWrapText = false;
    // The dialog is given the address of this local object, which itself points into doc; doc is
    // declared first and so is destroyed last.
    TDrawingObj drawing(doc.get(), 1, TIntRect { 0, 0, 80, 50 }, attr, rec);
    TDialogResult log;
    TDrawingFrm* d = Keep(ShowDrawingDialog(&drawing, log.Event()));
    EXPECT_TRUE(d->ShapeButton(1)->IsPressed());
    EXPECT_EQ(d->edWidth()->Value(), 4);
    EXPECT_TRUE(d->cmdSize()->isEnabled());
    Tap(d->cmdSize());
    EXPECT_FALSE(d->LayoutBlock()->MarginBlock()->isVisible()) << "no wrap, no margins";
    // Wrapping goes from off to on here, which brings the margins into view and is written to the
    // record by OK.
    Tap(d->LayoutBlock()->ckWrap());
    EXPECT_TRUE(d->LayoutBlock()->MarginBlock()->isVisible());
    Tap(d->cmdOK());
    ASSERT_EQ(log.Calls, 1);
    EXPECT_EQ(log.Drawing.diDirection, drawing.Attributes().diDirection) << "carried through";
    EXPECT_TRUE(log.Info.oiWrapText);
}

TEST_F(DrawingDialog, TheSampleDrawsTheShape)
{
    TDrawingFrm* d = Keep(ShowDrawingDialog(nullptr, nullptr));
    TDrawingInfo a = DefaultDrawingInfo();
    a.diStyle = 1;
    a.diWidth = 3;
    a.diLineColor = 0x0000FF; // red
    a.diFillColor = 0x00FFFF; // yellow
    d->SetAttributes(a);
    // The grab is in device pixels, so logical positions below are multiplied by s.
    QImage sample = Grab(d->Preview());
    const double s = sample.devicePixelRatio();
    EXPECT_EQ(sample.pixelColor(int(sample.width() / 2), int(sample.height() / 2)), QColor(0xFF, 0xFF, 0));
    // Three nested one-pixel outlines, 20 inside the panel.
    const int y = int(sample.height() / 2);
    // Adding s / 2 aims at the middle of a logical pixel. At a scale of 2 the three reads fall on
    // x = 41, 45 and 47: the first and third outlines are red, and 23 units in, the fill has
    // begun.
    EXPECT_EQ(sample.pixelColor(int(20 * s + s / 2), y), QColor(0xFF, 0, 0));
    EXPECT_EQ(sample.pixelColor(int(22 * s + s / 2), y), QColor(0xFF, 0, 0));
    EXPECT_NE(sample.pixelColor(int(23 * s + s / 2), y), QColor(0xFF, 0, 0));
    EXPECT_NE(sample.pixelColor(int(10 * s), y), QColor(0xFF, 0, 0)) << "outside the inset";

    // Style 0 is a line. The fill colour is still set in the attributes, so the count of zero
    // shows that the shape decides whether it is used.
    a.diStyle = 0;
    d->SetAttributes(a);
    sample = Grab(d->Preview());
    EXPECT_EQ(PixelsNear(sample, QColor(0xFF, 0xFF, 0)), 0) << "a line is not filled";
    EXPECT_GT(PixelsNear(sample, QColor(0xFF, 0, 0), 60), 100) << "but always stroked";
}
