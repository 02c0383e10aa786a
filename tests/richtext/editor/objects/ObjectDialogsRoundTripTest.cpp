// Objects made through the dialogs, as the editor's callbacks make them, survive the document
// stream's save and reload; and how each dialog looks, with the demo content.
#include "ObjectDialogsSupport.h"

#include "EditorLook.h"

#include "EngineTestSupport.h"

#include "controls/AdvSpinBox.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/ImageView.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OrvListControl.h"
#include "richtext/editor/CaptionFrm.h"
#include "richtext/editor/DrawingFrm.h"
#include "richtext/editor/ObjectLayoutBlock.h"
#include "richtext/editor/PicturesFrm.h"
#include "richtext/editor/SoundFrm.h"
#include "richtext/editor/TextboxFrm.h"
#include "richtext/engine/CaptionObject.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/SoundObject.h"

#include <QFile>

using namespace objects_test;

using ObjectDialogsDocument = DialogTest;

// Makes one object of each kind through its dialog, ties the three to marks in the text, saves the
// document to a byte array and loads that into a second one. The checks then read the second
// document alone, so what they find came through the stream.
TEST_F(ObjectDialogsDocument, APictureASoundAndACaptionSurviveSaveAndReload)
{
    auto doc = NewDocument();
    // The marks stand at offsets 0, 6 and 12, with the five characters of " and " between them.
    // The space after each \x01 also ends the hex escape, which would otherwise take in any hex
    // digits that followed.
    SetText(*doc, u"\x01 and \x01 and \x01");

    // The picture, as the editor's PictureInserted makes it: from the record and the bitmap.
    TPicturesFrm* picture = Keep(ShowPictureDialog(
        nullptr,
        [&](TImageObj*, PObjectInfo Info, const QImage& Image) {
            doc->Objects().Add(TImageObj::CreateFromBitmap(doc.get(), 1, *Info, Image));
        },
        true));
    ASSERT_TRUE(picture->LoadPictureFile(Demo(QStringLiteral("Pictures/apple.png"))));
    // The name is 8-bit text in the stored record.
    Type(picture->edDesc(), QStringLiteral("táo"));
    Tap(picture->cmdOK());

    // The sound, with the bytes of its file.
    const QString music = Demo(QStringLiteral("music.mp3"));
    TSoundFrm* sound = Keep(ShowSoundDialog(
        nullptr,
        [&](QObject* Sender) {
            auto made = NewSoundFromDialog(doc.get(), 2, *dynamic_cast<TSoundFrm*>(Sender));
            // An ASSERT inside a lambda leaves the lambda, not the test, so the test would go on
            // without a sound. The lookup of id 2 further down is what stops it then.
            ASSERT_NE(made, nullptr);
            doc->Objects().Add(std::move(made));
        },
        true));
    // The description field carries the file's path here, and the object made from it must hold
    // the bytes of that file.
    Type(sound->edDesc(), music);
    Tap(sound->cmdOK());

    // The caption, as CaptionDone makes a new one.
    TCaptionFrm* caption = Keep(ShowCaptionDialog(nullptr, [&](QObject* Sender) {
        auto* d = dynamic_cast<TCaptionFrm*>(Sender);
        // The record and attributes are read from the dialog while the callback runs, so the
        // caption needs nothing from it later.
        doc->Objects().Add(std::make_unique<TCaptionObject>(doc.get(), 3, d->ObjectInfo(), d->Attributes()));
    }));
    // This letter lies outside Latin-1, so it comes back intact only if the caption's character is
    // stored wider than 8 bits.
    Type(caption->edDesc(), QStringLiteral("Đ"));
    Tap(caption->ckItalic());
    Tap(caption->cmdOK());

    // Confirms that the three callbacks ran and stored their objects before the ids are written
    // into the text's format entries.
    ASSERT_NE(doc->Objects().FindObjectByID(1), nullptr);
    ASSERT_NE(doc->Objects().FindObjectByID(2), nullptr);
    ASSERT_NE(doc->Objects().FindObjectByID(3), nullptr);
    // Links each mark to its object by putting the object's id in the format entry at the mark's
    // offset. The text was set before the objects existed, so this has to be done by hand, and
    // before saving.
    BufferOf(*doc).FormatBuffer()[0] = 1;
    BufferOf(*doc).FormatBuffer()[6] = 2;
    BufferOf(*doc).FormatBuffer()[12] = 3;

    const QByteArray stream = doc->EditorBuffer().GetData();
    auto back = NewDocument();
    ASSERT_TRUE(back->LoadData(BytesOf(stream)));

    auto* image = dynamic_cast<TImageObj*>(back->Objects().FindObjectByID(1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Info.IDText(), QStringLiteral("táo"));
    // Both pictures are brought to the same pixel format, without alpha, so that their colours can
    // be compared directly.
    const QImage apple = QImage(Demo(QStringLiteral("Pictures/apple.png"))).convertToFormat(QImage::Format_RGB32);
    const QImage reloaded = image->Image().Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reloaded.size(), apple.size());
    // Written back as a DEX picture: the same picture within the codec's loss.
    const QColor a = apple.pixelColor(92, 100);
    const QColor b = reloaded.pixelColor(92, 100);
    // Adds up the differences of the three channels at one point. Differences of 9, 9 and 9 make
    // 27 and pass; 10, 10 and 10 make 30 and fail.
    EXPECT_LT(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 30);

    auto* played = dynamic_cast<TSoundObject*>(back->Objects().FindObjectByID(2));
    ASSERT_NE(played, nullptr);
    QFile f(music);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(played->Handle, f.readAll()) << "the sound's bytes travel with the document";
    EXPECT_FALSE(played->Info.oiLink);

    auto* letter = dynamic_cast<TCaptionObject*>(back->Objects().FindObjectByID(3));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->Attributes().ciText, u'Đ');
    // Masks out the other attribute bits, so the check depends on italic alone.
    EXPECT_EQ(letter->Attributes().ciFormat.ftAttr & caItalic, caItalic);
    EXPECT_TRUE(letter->Info.oiFloated);
}

// The look -------------------------------------------------------------------------------------

using ObjectDialogsLook = DialogTest;

// Brings the dialogs into a typical state, saves a picture of each and checks their captions. The
// callbacks are null, as no document takes part.
TEST_F(ObjectDialogsLook, ThePictureAndSoundDialogs)
{
    TPicturesFrm* picture = Keep(ShowPictureDialog(nullptr, nullptr, true));
    ASSERT_TRUE(picture->LoadPictureFile(Demo(QStringLiteral("Pictures/apple.png"))));
    Type(picture->edDesc(), QStringLiteral("Red apple (táo)"));
    Tap(picture->LayoutBlock()->ckFloating());
    QApplication::processEvents();
    look::Shoot(*picture, QStringLiteral("object-picture-dialog"));
    look::ExpectCaptionsWhole(*picture);
    // The switch shows its state: on is blue.
    const QImage on = picture->LayoutBlock()->ckFloating()->grab().toImage();
    // Samples at a quarter of the width and half the height, as fractions of the grabbed image, so
    // the point stays the same at any screen scale. Grey has equal red and blue and fails; blue
    // must exceed red by more than 80.
    const QColor knobSide = on.pixelColor(int(on.width() * 0.25), on.height() / 2);
    EXPECT_GT(knobSide.blue(), knobSide.red() + 80) << qPrintable(knobSide.name());

    TSoundFrm* sound = Keep(ShowSoundDialog(nullptr, nullptr, true));
    Type(sound->edDesc(), QStringLiteral("/nonexistent/bài hát.mp3"));
    // OK is tapped with a path that has no file behind it, and the dialog is pictured in the state
    // this leaves.
    Tap(sound->cmdOK());
    QApplication::processEvents();
    look::Shoot(*sound, QStringLiteral("object-sound-dialog"));
    look::ExpectCaptionsWhole(*sound);
}

TEST_F(ObjectDialogsLook, TheCaptionTextBoxAndDrawingDialogs)
{
    TCaptionFrm* caption = Keep(ShowCaptionDialog(nullptr, nullptr));
    // Starts from the dialog's current attributes and changes a few, so the fields not named here
    // keep their values when the record is set back.
    TCaptionInfo a = caption->Attributes();
    a.ciText = u'Ơ';
    a.ciTransparent = false;
    a.ciBackground = 0xE0F0FF;
    a.ciFormat.ftColor = 0x202080;
    caption->SetAttributes(a);
    QApplication::processEvents();
    look::Shoot(*caption, QStringLiteral("object-caption-dialog"));
    look::ExpectCaptionsWhole(*caption);

    // The text box dialog is given this document by plain pointer, so the document has to outlive
    // its use below.
    auto doc = NewDocument();
    TTextboxFrm* box = Keep(ShowTextboxDialog(nullptr, doc.get(), nullptr));
    box->SetText(QStringLiteral("Học tiếng Anh mỗi ngày"));
    TTextInfo t = box->Attributes();
    t.tiFrame = 2;
    t.tiFrameColor = 0x804000;
    t.tiBackground = 0xF0FFF0;
    t.tiAlignment = 1;
    box->SetAttributes(t);
    QApplication::processEvents();
    look::Shoot(*box, QStringLiteral("object-textbox-dialog"));
    look::ExpectCaptionsWhole(*box);
    // Pictured a second time because this button changes what the dialog shows, and the captions
    // must fit in that state too.
    Tap(box->cmdSize());
    QApplication::processEvents();
    look::Shoot(*box, QStringLiteral("object-textbox-size"));
    look::ExpectCaptionsWhole(*box);

    TDrawingFrm* drawing = Keep(ShowDrawingDialog(nullptr, nullptr));
    // Starts from the default record, so the fields not set below still have defined values.
    TDrawingInfo d = DefaultDrawingInfo();
    d.diStyle = 2;
    d.diWidth = 3;
    d.diLineColor = 0x2040C0;
    d.diFillColor = 0xA0E0FF;
    drawing->SetAttributes(d);
    QApplication::processEvents();
    look::Shoot(*drawing, QStringLiteral("object-drawing-dialog"));
    look::ExpectCaptionsWhole(*drawing);
}
