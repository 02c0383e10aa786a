// The picture and sound dialogs driven as a user drives them: the sources of a picture, the OK
// rules, the layout block, the magnifier, drops, and a sound's bytes read on OK.
#include "ObjectDialogsSupport.h"

#include "EngineTestSupport.h"

#include "controls/AdvSpinBox.h"
#include "controls/DFLabel.h"
#include "controls/DibEdit.h"
#include "controls/DibEditMagnifier.h"
#include "controls/ImageView.h"
#include "richtext/editor/ObjectLayoutBlock.h"
#include "richtext/editor/PicturesFrm.h"
#include "richtext/editor/SoundFrm.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/SoundObject.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using namespace objects_test;

namespace {

// What the dialog's callback handed over last. Calls adds up over a whole test, so a test that
// cancels one dialog and confirms another expects a total of 1.
struct TPictureResult {
    int Calls { 0 };
    TImageObj* Sender { nullptr };
    TObjectInfo Info;
    QImage Image;
};

// The callback holds a reference to r, so r has to outlive the dialog. A fixture member does:
// TearDown closes the dialogs that are still open while the fixture exists.
TFEPictureObjectDialogEvent Into(TPictureResult& r)
{
    return [&r](TImageObj* Sender, PObjectInfo Info, const QImage& Image) {
        ++r.Calls;
        r.Sender = Sender;
        // The record itself is copied, so the checks after the call do not lean on the caller's
        // pointer.
        r.Info = *Info;
        r.Image = Image;
    };
}

// The caller owns the returned data; both users put it into a unique_ptr.
QMimeData* FilesDrag(const QString& file)
{
    auto* data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(file) });
    return data;
}

// Sends a drag entering the preview and, when it was accepted, the drop; true when accepted.
bool DropOn(TPicturePreview* preview, const QString& file)
{
    // A drag or drop event only points to its data, so the data has to live until both events have
    // been sent.
    std::unique_ptr<QMimeData> data(FilesDrag(file));
    const QPointF at(preview->width() / 2.0, preview->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(preview, &enter);
    // As in a real drag, a target that refused the enter event gets no drop.
    if (!enter.isAccepted())
        return false;
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << "the copy cursor";
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(preview, &drop);
    return drop.isAccepted();
}

class PictureDialog : public DialogTest {
protected:
    // A null picture asks for a new one. Keep registers the dialog for TearDown and lets pending
    // events run before the test touches it.
    TPicturesFrm* OpenNew(bool linkPermitted = true) { return Keep(ShowPictureDialog(nullptr, Into(Result), linkPermitted)); }
    TPictureResult Result;
};

} // namespace

TEST_F(PictureDialog, OKFollowsThePictureOrTheLinkTarget)
{
    TPicturesFrm* d = OpenNew();
    EXPECT_FALSE(d->cmdOK()->isEnabled()) << "OK starts disabled";
    EXPECT_EQ(d->lbSize()->Text(), QStringLiteral("(Empty)"));
    EXPECT_TRUE(d->cmdTakePhoto()->isHidden()) << "desktop Linux has no take-photo action";

    // A file that does not decode leaves the preview empty.
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("broken.png"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first four bytes are those of a PNG signature, the rest is not: a promising extension
    // and start must not pass for a picture.
    f.write("\x89PNG not really");
    f.close();
    EXPECT_FALSE(d->LoadPictureFile(bad));
    EXPECT_FALSE(d->Preview()->HasPicture());
    EXPECT_FALSE(d->cmdOK()->isEnabled());

    ASSERT_TRUE(d->LoadPictureFile(Demo(QStringLiteral("Pictures/apple.png"))));
    EXPECT_EQ(d->lbSize()->Text(), QStringLiteral("240 x 180 pixels"));
    EXPECT_TRUE(d->cmdOK()->isEnabled());
    // Smaller than the preview both ways: centred at its own size.
    const QRectF own = d->Preview()->PictureRect();
    // The size label and the picture's rectangle come out the same, 240 x 180, because a picture
    // that fits is not enlarged to fill the preview.
    EXPECT_EQ(own.size(), QSizeF(240, 180));
    EXPECT_DOUBLE_EQ(own.center().x(), d->Preview()->Width() / 2.0);

    // With "Link" on, the description is the link target and decides.
    Tap(d->switchLink());
    ASSERT_TRUE(d->switchLink()->Checked());
    // The apple is still loaded here. While the link switch is on, the picture no longer counts
    // and the empty description alone disables OK.
    EXPECT_FALSE(d->cmdOK()->isEnabled()) << "linked without a description";
    Type(d->edDesc(), QStringLiteral("pictures/apple.png"));
    EXPECT_TRUE(d->cmdOK()->isEnabled());
    // The name is stored as 8-bit text: letters the code page lacks are not taken.
    Type(d->edDesc(), QStringLiteral(" quả đỏ é"));
    // Of the typed text ả, đ and ỏ are refused while é has an 8-bit code. The blanks on both sides
    // of "đỏ" are taken, which is why two of them stand before é.
    EXPECT_EQ(d->edDesc()->Text(), QStringLiteral("pictures/apple.png qu  é"));
    Tap(d->switchLink());
    EXPECT_TRUE(d->cmdOK()->isEnabled()) << "not linked, with a picture";

    // A large photo is fitted into the preview.
    ASSERT_TRUE(d->LoadPictureFile(Demo(QStringLiteral("Pictures/island.jpg"))));
    EXPECT_EQ(d->lbSize()->Text(), QStringLiteral("640 x 480 pixels"));
    const QRectF fitted = d->Preview()->PictureRect();
    // 640 x 480 is bounded by the preview's width, so the width is filled and the height only has
    // to stay inside. The 0.01 leaves room for floating-point rounding.
    EXPECT_NEAR(fitted.width(), d->Preview()->Width(), 0.01);
    EXPECT_LE(fitted.height(), d->Preview()->Height() + 0.01);
}

// The option row follows the floating switch alone, the margins need floating and wrap together.
// The fourth case is the one that tells the two rules apart from a margin block that looks at wrap
// only.
TEST_F(PictureDialog, FloatingAndWrapShowTheirOptionsAndMargins)
{
    TPicturesFrm* d = OpenNew();
    TObjectLayoutBlock* b = d->LayoutBlock();
    struct Case {
        const char* name;
        bool floating;
        bool wrap;
        bool options;
        bool margins;
    };
    // The cases share one dialog and each starts from the state the one before left, so their
    // order matters. From "floating without wrap" to "inline", for example, only the floating
    // switch is tapped.
    const Case cases[] = {
        { "floating and wrapping", true, true, true, true },
        { "floating without wrap", true, false, true, false },
        { "inline", false, false, false, false },
        { "inline, wrap still on", false, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Floating is set first because the visibility of the wrap switch is asked afterwards and
        // may depend on it. A tap toggles, so it is sent only when the state differs.
        if (b->ckFloating()->Checked() != c.floating)
            Tap(b->ckFloating());
        if (b->ckWrap()->Checked() != c.wrap) {
            // The wrap switch is tapped only where a user can see it.
            if (b->ckWrap()->isVisible())
                Tap(b->ckWrap());
            else
                b->ckWrap()->SetChecked(c.wrap);
        }
        EXPECT_EQ(b->ltFloatOptions()->isVisible(), c.options);
        EXPECT_EQ(b->MarginBlock()->isVisible(), c.margins);
    }
}

TEST_F(PictureDialog, OKWritesTheRecordAndHandsOverThePicture)
{
    // The same choices, cancelled once and then confirmed.
    const auto choose = [](TPicturesFrm* d) {
        // An ASSERT leaves only the function it stands in. If the picture fails to load, the rest
        // of this lambda is skipped but the test itself goes on.
        ASSERT_TRUE(d->LoadPictureFile(Demo(QStringLiteral("Pictures/cat.bmp"))));
        Type(d->edDesc(), QStringLiteral("con mèo"));
        Tap(d->LayoutBlock()->ckFloating());
        Tap(d->LayoutBlock()->cmdRight());
        d->LayoutBlock()->Margin(0)->SetValue(6);
        d->edScale()->SetValue(2);
        Tap(d->ckDarkMode());
    };
    TPicturesFrm* d = OpenNew();
    // Closing may delete the dialog, so after the tap on CANCEL it is looked at through this
    // guarded pointer and not through d.
    QPointer<TPicturesFrm> alive(d);
    choose(d);
    Tap(d->cmdCancel());
    EXPECT_EQ(Result.Calls, 0) << "CANCEL hands nothing back";
    EXPECT_TRUE(alive.isNull() || !alive->isVisible()) << "closed";

    // A fresh dialog needs the same choices made again; nothing is expected to carry over from the
    // cancelled one.
    d = OpenNew();
    choose(d);
    Tap(d->cmdOK());
    ASSERT_EQ(Result.Calls, 1);
    EXPECT_EQ(Result.Sender, nullptr) << "a new picture";
    EXPECT_EQ(Result.Info.IDText(), QStringLiteral("con mèo"));
    EXPECT_TRUE(Result.Info.oiFloated);
    // The test does not touch the wrap switch: it starts on and takes effect together with
    // floating.
    EXPECT_TRUE(Result.Info.oiWrapText);
    // The right-hand button is stored as layout 1; the tests that open an existing object check
    // the same pair in the other direction.
    EXPECT_EQ(Result.Info.oiLayout, 1);
    // Margin(0) is the left one. The sound test reads the bottom one through Margin(3).
    EXPECT_EQ(Result.Info.oiMargins.omLeft, 6);
    EXPECT_EQ(Result.Info.oiScale, 2);
    EXPECT_TRUE(Result.Info.oiAutoDark);
    EXPECT_FALSE(Result.Info.oiLink);
    EXPECT_EQ(Result.Info.oiData, 0);
    EXPECT_EQ(Result.Image.size(), QSize(240, 180));
}

TEST_F(PictureDialog, AnExistingPictureOpensWithItsRecord)
{
    auto doc = NewDocument();
    TObjectInfo rec = ZeroObjectInfo();
    rec.oiStyle = osPicture;
    // A zeroed record has scale 0, which the dialog has to show as a usable factor.
    rec.oiScale = 0;
    rec.oiLayout = 1;
    rec.oiFloated = true;
    rec.oiWrapText = false;
    rec.SetIDText(u"apple");
    QImage apple(Demo(QStringLiteral("Pictures/apple.png")));
    auto picture = TImageObj::CreateFromBitmap(doc.get(), 1, rec, apple);

    TPicturesFrm* d = Keep(ShowPictureDialog(picture.get(), Into(Result), true));
    EXPECT_TRUE(d->ModifyMode());
    EXPECT_EQ(d->edScale()->Value(), 1) << "a stored scale of 0 shows as 1";
    EXPECT_TRUE(d->LayoutBlock()->cmdRight()->IsPressed());
    EXPECT_FALSE(d->LayoutBlock()->MarginBlock()->isVisible()) << "floating without wrap";
    EXPECT_TRUE(d->Preview()->HasPicture());
    // The switch is disabled here, not hidden as it is when linking is not permitted.
    EXPECT_FALSE(d->switchLink()->isEnabled()) << "a picture cannot change to a link";
    EXPECT_TRUE(d->cmdOK()->isEnabled());
    Tap(d->cmdOK());
    ASSERT_EQ(Result.Calls, 1);
    // The sender tells the host what to do with the result: an object means that one was edited,
    // null means a new picture.
    EXPECT_EQ(Result.Sender, picture.get());

    // A linked picture keeps the preview empty; OK depends on the description.
    TObjectInfo linked = ZeroObjectInfo();
    linked.oiStyle = osPicture;
    linked.oiLink = true;
    linked.SetIDText(u"http://example.invalid/a.png");
    // The linked object is given no bytes, only its target in the ID text, so there is nothing to
    // decode for the preview.
    auto link = std::make_unique<TImageObj>(doc.get(), 2, linked, std::span<const std::byte>());
    d = Keep(ShowPictureDialog(link.get(), Into(Result), true));
    EXPECT_FALSE(d->Preview()->HasPicture());
    EXPECT_TRUE(d->cmdOK()->isEnabled());
    // Text set by code has to run the same OK rule as typed text.
    d->edDesc()->SetText(QString());
    EXPECT_FALSE(d->cmdOK()->isEnabled());
}

TEST_F(PictureDialog, LinkingNotPermittedHidesTheLinkSwitch)
{
    TPicturesFrm* d = OpenNew(false);
    EXPECT_FALSE(d->switchLink()->isVisible());
}

TEST_F(PictureDialog, ADroppedPictureFileShowsInThePreview)
{
    TPicturesFrm* d = OpenNew();
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    // DropOn stops after the refused enter event, so false here means that no drop was sent at
    // all.
    EXPECT_FALSE(DropOn(d->Preview(), text)) << "no codec reads it: refused at drag time";
    EXPECT_FALSE(d->Preview()->HasPicture());

    ASSERT_TRUE(DropOn(d->Preview(), Demo(QStringLiteral("Pictures/apple.png"))));
    EXPECT_TRUE(d->Preview()->HasPicture());
    EXPECT_EQ(d->lbSize()->Text(), QStringLiteral("240 x 180 pixels"));
    EXPECT_TRUE(d->cmdOK()->isEnabled());

    // A drag from inside the program is no file to insert.
    std::unique_ptr<QMimeData> data(FilesDrag(Demo(QStringLiteral("Pictures/apple.png"))));
    // Qt gives a drag a source object only when it began in the same program. The two calls below
    // use the same data and differ in nothing but the source, so the source alone decides.
    QObject inside;
    EXPECT_TRUE(DroppablePictureFile(data.get(), &inside).isEmpty());
    EXPECT_FALSE(DroppablePictureFile(data.get(), nullptr).isEmpty());
}

TEST_F(PictureDialog, TheMagnifierFollowsAHeldPointerInsideThePreview)
{
    TPicturesFrm* d = OpenNew();
    ASSERT_TRUE(d->LoadPictureFile(Demo(QStringLiteral("Pictures/apple.png"))));
    TPicturePreview* p = d->Preview();
    QWindow* window = d->windowHandle();
    // The mouse events go to the dialog's window, so each point is converted from preview to
    // dialog coordinates. The magnifier's geometry is compared in the same coordinates.
    const QPoint at = p->mapTo(d, QPoint(150, 120));
    // The fixture runs on manual time, so the clock moves on only because of this call.
    TClock::Advance(1000);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    ASSERT_TRUE(d->Magnifier()->isVisible());
    const QRect glass = d->Magnifier()->geometry();
    // QRect::center() gives whole pixels: a rectangle 100 wide starting at 0 answers 49 although
    // its middle is 50. Hence the added half pixel and the tolerance of 1.
    EXPECT_NEAR(glass.center().x() + 0.5, at.x(), 1.0) << "centred across on the pointer";
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so 1 is added to get
    // the edge.
    EXPECT_EQ(glass.bottom() + 1, at.y() + 10) << "its bottom 10 below the pointer";
    EXPECT_EQ(d->Magnifier()->LoupeScale(), 2.0f);

    QTest::mouseMove(window, p->mapTo(d, QPoint(200, 60)));
    EXPECT_TRUE(d->Magnifier()->isVisible());
    EXPECT_EQ(d->Magnifier()->geometry().bottom() + 1, p->mapTo(d, QPoint(200, 60)).y() + 10);
    // The button stays down during these moves. Leaving the preview only hides the magnifier, and
    // coming back shows it again without a new press; the release is what ends it.
    QTest::mouseMove(window, p->mapTo(d, QPoint(-20, 60)));
    EXPECT_FALSE(d->Magnifier()->isVisible()) << "outside the preview";
    QTest::mouseMove(window, p->mapTo(d, QPoint(40, 60)));
    EXPECT_TRUE(d->Magnifier()->isVisible());
    QTest::mouseRelease(window, Qt::LeftButton, {}, p->mapTo(d, QPoint(40, 60)));
    EXPECT_FALSE(d->Magnifier()->isVisible()) << "released";
}

// The sound dialog ---------------------------------------------------------------------------

namespace {

// The sound dialog reports differently from the picture dialog: its callback gets the dialog as
// sender and reads the results from it. They are copied into the fixture during the call, because
// the dialog may be gone afterwards.
class SoundDialog : public DialogTest {
protected:
    TSoundFrm* OpenNew(TObjectItem* object = nullptr)
    {
        return Keep(ShowSoundDialog(
            object,
            [this](QObject* Sender) {
                ++Calls;
                auto* d = dynamic_cast<TSoundFrm*>(Sender);
                // On a wrong sender this leaves the callback after Calls was raised, with the
                // results of an earlier call still in place.
                ASSERT_NE(d, nullptr);
                Info = d->Info();
                Data = d->SoundData();
                // Building the sound here, as a host would, shows that the dialog's state at that
                // moment is enough for a playable object.
                Sound = NewSoundFromDialog(Doc.get(), 1, *d);
            },
            true));
    }
    // Declared before Sound, so it is destroyed after it: the sound was created with a pointer to
    // this document.
    std::unique_ptr<TEditorInfo> Doc { NewDocument() };
    int Calls { 0 };
    TObjectInfo Info;
    QByteArray Data;
    std::unique_ptr<TSoundObject> Sound;
};

} // namespace

TEST_F(SoundDialog, ATypedFileNameEnablesOK)
{
    TSoundFrm* d = OpenNew();
    EXPECT_FALSE(d->cmdOK()->isEnabled());
    // No file "x" is needed. A non-empty name is enough for OK, and the file is tried only when OK
    // is tapped.
    Type(d->edDesc(), QStringLiteral("x"));
    EXPECT_TRUE(d->cmdOK()->isEnabled());
    d->edDesc()->SetText(QString());
    EXPECT_FALSE(d->cmdOK()->isEnabled());
}

TEST_F(SoundDialog, AnUnlinkedSoundCarriesTheFileBytes)
{
    const QString music = Demo(QStringLiteral("music.mp3"));
    QFile f(music);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_FALSE(bytes.isEmpty());

    TSoundFrm* d = OpenNew();
    Type(d->edDesc(), music);
    Tap(d->LayoutBlock()->ckFloating());
    Tap(d->cmdOK());
    ASSERT_EQ(Calls, 1);
    EXPECT_EQ(Info.IDText(), music);
    EXPECT_FALSE(Info.oiLink);
    EXPECT_TRUE(Info.oiFloated);
    // The dialog must deliver the file unchanged, and the sound made from it holds the same bytes
    // and their count as its size.
    EXPECT_EQ(Data, bytes);
    ASSERT_NE(Sound, nullptr);
    EXPECT_EQ(Sound->Handle, bytes) << "the new sound has something to play";
    EXPECT_EQ(Sound->Info.oiSize, std::uint32_t(bytes.size()));
}

TEST_F(SoundDialog, AFileThatCannotBeReadInsertsNothing)
{
    TSoundFrm* d = OpenNew();
    QPointer<TSoundFrm> alive(d);
    Type(d->edDesc(), QStringLiteral("/nonexistent/song.mp3"));
    Tap(d->cmdOK());
    EXPECT_EQ(Calls, 0);
    // The checks below go on using d, which is valid only if the failed OK did not close and
    // delete the dialog.
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
    EXPECT_EQ(d->lbError()->Text(), QStringLiteral("The sound file cannot be read."));
    Type(d->edDesc(), QStringLiteral("x"));
    EXPECT_TRUE(d->lbError()->Text().isEmpty()) << "the message goes with the next edit";

    // Linked, the host supplies the bytes: nothing is read.
    d->edDesc()->SetText(QStringLiteral("/nonexistent/song.mp3"));
    Tap(d->switchLink());
    Tap(d->cmdOK());
    // One call in total, so the failed OK before did not count. The same unreadable path is
    // accepted now because a linked sound stores just the name.
    ASSERT_EQ(Calls, 1);
    EXPECT_TRUE(Info.oiLink);
    EXPECT_TRUE(Data.isEmpty());
    ASSERT_NE(Sound, nullptr);
}

TEST_F(SoundDialog, AnExistingSoundFillsTheControls)
{
    TObjectInfo rec = ZeroObjectInfo();
    rec.oiStyle = osSound;
    rec.SetIDText(u"lesson1.wav");
    rec.oiFloated = true;
    rec.oiWrapText = true;
    rec.oiLayout = 1;
    rec.oiMargins.omBottom = 9;
    const QByteArray bytes("RIFF....WAVE");
    // Twelve bytes that no player could use are enough, as the dialog has to keep them and not
    // understand them.
    TSoundObject sound(Doc.get(), 3, rec, BytesOf(bytes));
    TSoundFrm* d = OpenNew(&sound);
    EXPECT_EQ(d->RefObject(), &sound);
    EXPECT_EQ(d->edDesc()->Text(), QStringLiteral("lesson1.wav"));
    EXPECT_TRUE(d->cmdOK()->isEnabled());
    EXPECT_TRUE(d->LayoutBlock()->cmdRight()->IsPressed());
    EXPECT_EQ(d->LayoutBlock()->Margin(3)->Value(), 9);
    EXPECT_TRUE(d->LayoutBlock()->MarginBlock()->isVisible());
    Tap(d->cmdOK());
    // "lesson1.wav" names no file this test provides. Reading it again would fail and keep the
    // dialog open, so the unchanged name has to skip the reading.
    ASSERT_EQ(Calls, 1) << "a changed sound keeps its bytes; its file is not read again";
    EXPECT_EQ(Info.oiMargins.omBottom, 9);
    // Empty data is how the dialog says that no new bytes were read.
    EXPECT_TRUE(Data.isEmpty());

    // Naming another file reads that one.
    d = OpenNew(&sound);
    // The name now differs from the stored one, which is what makes OK read a file for an existing
    // sound.
    d->edDesc()->SetText(Demo(QStringLiteral("music.mp3")));
    Tap(d->cmdOK());
    ASSERT_EQ(Calls, 2);
    EXPECT_FALSE(Data.isEmpty());
}
