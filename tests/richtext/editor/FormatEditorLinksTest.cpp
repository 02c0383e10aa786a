// The editor's hyperlinks, comments and clipboard, on a shown form: links set through the popup
// and clicked, a copy from one editor pasted into another, plain text pasted as paragraphs, and
// cutting and pasting in a document that may not change.
#include "richtext/editor/FormatEditor.h"
#include "richtext/editor/HyperlinkFrm.h"

#include "EditorTestSupport.h"

#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/PopupManager.h"
#include "richtext/engine/DocumentStream.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/engine/SoundObject.h"
#include "EngineTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace editor_test;

// Puts two editors side by side on one shown form, so that a copy can travel between separate
// documents. The tests drive the editors directly and read results from their engines; the clock,
// the popup manager and the clipboard are shared beyond one test, so they are put into a known
// state around each.
class EditorLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here time moves only by TClock::Advance. TearDown has to switch back, as the clock
        // is not part of the fixture.
        TClock::UseManualTime();
        Form.resize(900, 500);
        Ed = new TFormatEditor(&Form);
        Ed->setGeometry(0, 0, 420, 400);
        Other = new TFormatEditor(&Form);
        Other->setGeometry(440, 0, 420, 400);
        // The popup's text box needs real focus for typed keys, which takes an active window;
        // without one the tests stop here.
        ASSERT_TRUE(ShowAndActivate(&Form));
        PopupManager()->SetParent(nullptr);
        // The clipboard outlives a test, so text left by an earlier one could otherwise be pasted.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Pending deletions are carried out while the form and its editors still exist.
        FlushDeletes();
        TClock::UseRealTime();
    }
    static QString Text(const TFormatEditor& e) { return e.EditorInfo()->EditorBuffer().Text().toString(); }
    static void Select(TFormatEditor& e, std::uint32_t from, std::uint32_t to) { e.EditorInfo()->SetSelText(from, to); }

    // Held by value, and the Qt parent of both editors: it deletes them with itself, so the two
    // pointers below own nothing.
    QWidget Form;
    TFormatEditor* Ed { nullptr };
    TFormatEditor* Other { nullptr };
};

TEST_F(EditorLinks, AHyperlinkIsSetThroughThePopupAndClicked)
{
    Ed->SetFormatText(QStringLiteral("see the cat here"));
    // Characters 8 to 11 are "cat", with 11 just past its last letter. The finished link must
    // carry the same two numbers.
    Select(*Ed, 8, 11);
    Ed->SetHyperLink(0);
    // A guarded pointer, because the popup goes away after OK or REMOVE and a plain one would
    // dangle. The cast gives null if no popup or another kind is current, which the next check
    // catches.
    QPointer<THyperlinkFrm> popup = dynamic_cast<THyperlinkFrm*>(PopupManager()->Current());
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(popup->edText()->Text(), QString()) << "no note yet: an empty target";
    TClock::Advance(1000);
    popup->edText()->setFocus();
    QTest::keyClicks(popup->edText(), QStringLiteral("meo"));
    TapCentre(popup->cmdOK());
    FlushDeletes();
    // Looked up by a character inside the range, since 9 is neither end of the link.
    TLinkItem* link = Ed->EditorInfo()->Links().HyperLinkAt(9);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Info.ikStart, 8);
    EXPECT_EQ(link->Info.ikEnd, 11);
    EXPECT_EQ(link->Info.Text(), QStringLiteral("meo"));
    EXPECT_FALSE(link->IsComment());
    EXPECT_TRUE(Ed->IsModified());

    // With the caret in the link, a press left of its end fires it; one beyond its end does not.
    QString target;
    Ed->OnHyperLink = [&](QObject*, THyperTextInfo* info) { target = info->Text(); };
    // Setting the link worked on a selection. It is cleared so that the clicks below depend on the
    // caret alone.
    Ed->EditorInfo()->Selection().ClearSelection();
    Ed->SetCaretIndex(9);
    const TEditorLines& lines = Ed->EditorInfo()->Lines();
    const int y = lines.Items(0)->Height() / 2;
    const int endX = int(Ed->GetCaretOffset(0, 11).x());
    ASSERT_GT(endX, 0);
    EXPECT_TRUE(Ed->LinkClickAt(2, y)) << "anywhere left of the note's end on its line";
    EXPECT_EQ(target, QStringLiteral("meo"));
    // Emptied so that a call from the next press would show.
    target.clear();
    EXPECT_FALSE(Ed->LinkClickAt(endX + 5, y));
    EXPECT_TRUE(target.isEmpty());
    Ed->SetCaretIndex(2);
    EXPECT_FALSE(Ed->LinkClickAt(2, y)) << "the caret lies in no note";

    // Opened again on the link, the popup shows it; REMOVE takes it away.
    Ed->SetCaretIndex(10);
    Ed->SetHyperLink(0);
    // Fetched again, as the first popup has been closed and this is a new opening.
    popup = dynamic_cast<THyperlinkFrm*>(PopupManager()->Current());
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(popup->edText()->Text(), QStringLiteral("meo"));
    EXPECT_EQ(Ed->EditorInfo()->SelectionLow(), 8u) << "the note's range is selected";
    EXPECT_EQ(Ed->EditorInfo()->SelectionHigh(), 11u);
    TClock::Advance(1000);
    TapCentre(popup->cmdRemove());
    FlushDeletes();
    EXPECT_EQ(Ed->EditorInfo()->Links().Count(), 0);
}

TEST_F(EditorLinks, ACommentIsSelectedButOpensNothingAndItsClickFiresTheCommentEvent)
{
    Ed->SetFormatText(QStringLiteral("a comment on this<p0:0>next line"));
    // Range 2 to 9 is the word "comment". The last two arguments, the number 5 and the note text,
    // must come back unchanged in the click event.
    Ed->AddHyperlink(2, 9, QString(), 5, QStringLiteral("ghi chú"));
    Ed->SetCaretIndex(4);
    Ed->SetHyperLink(1);
    EXPECT_EQ(PopupManager()->Current(), nullptr) << "a comment opens no popup";
    EXPECT_EQ(Ed->EditorInfo()->SelectionLow(), 2u);
    EXPECT_EQ(Ed->EditorInfo()->SelectionHigh(), 9u);
    // Four pixels below the top of the second line, where the paragraph markup has put "next
    // line".
    const int secondLine = Ed->EditorInfo()->Lines().Items(0)->Height() + 4;

    TCommentInfo got;
    int calls = 0;
    Ed->OnCommentClick = [&](QObject*, int, int, const TCommentInfo& info) {
        got = info;
        ++calls;
    };
    bool hyperlink = false;
    Ed->OnHyperLink = [&](QObject*, THyperTextInfo*) { hyperlink = true; };
    // The caret has to be inside the note for a press to count, and no selection may be left over
    // from SetHyperLink.
    Ed->EditorInfo()->Selection().ClearSelection();
    Ed->SetCaretIndex(5);
    EXPECT_TRUE(Ed->LinkClickAt(1, 4));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(hyperlink);
    EXPECT_EQ(got.ciStart, 2);
    EXPECT_EQ(got.ciEnd, 9);
    EXPECT_EQ(got.ciData, 5);
    EXPECT_EQ(got.ciComment, QStringLiteral("ghi chú"));
    // The caret is still inside the note, so the line of the press alone decides here.
    EXPECT_FALSE(Ed->LinkClickAt(1, secondLine)) << "a press on a line without the note places the caret";
    EXPECT_EQ(calls, 1);

    Ed->ClearHyperlinks();
    EXPECT_FALSE(Ed->LinkClickAt(1, 4));
}

TEST_F(EditorLinks, ACopyPastedIntoAnotherEditorKeepsFormatsAndObjects)
{
    Ed->SetFormatText(QStringLiteral("ab<f1>red<f0> z"));
    TCharFormat red = Ed->EditorInfo()->Fonts().GetFormatItem(0)->Format();
    red.ftColor = 0x0000FF;
    // The run after <f1> already carries format number 1. The red format must get exactly that
    // number, or "red" would be shown in some other format.
    ASSERT_EQ(Ed->EditorInfo()->Fonts().SearchFont(red), 1);
    TObjectInfo sound = ZeroObjectInfo();
    sound.oiLink = true;
    sound.SetIDText(QStringLiteral("bell"));
    auto bell = std::make_unique<TSoundObject>(Ed->EditorInfo(), 0, sound, std::span<const std::byte> {});
    // Taken before the move, since the object list owns the object afterwards and the unique
    // pointer is empty.
    TObjectItem* obj = bell.get();
    ASSERT_TRUE(Ed->EditorInfo()->Objects().AddNewObject(std::move(bell)));
    // Index 6 is just before "z" in "abred z", so the object lands there and the selection 2 to 7
    // below takes "red", a blank and the object.
    Ed->SetCaretIndex(6);
    Ed->ObjectInserted(obj);
    ASSERT_EQ(Text(*Ed), QString::fromUtf16(u"abred \u0001z"));
    Select(*Ed, 2, 7);
    Ed->EditCopy();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(EditorClipboardMimeType)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("red  ")) << "the object as a blank";

    Other->SetFormatText(QStringLiteral("[]"));
    Other->SetCaretIndex(1);
    int changes = 0;
    Other->OnChanged = [&](QObject*) { ++changes; };
    Other->EditPaste();
    EXPECT_EQ(Text(*Other), QString::fromUtf16(u"[red \u0001]"));
    // Five characters go in at index 1, the object counting as one: 1 + 5 = 6.
    EXPECT_EQ(Other->EditorInfo()->eiIndex(), 6u) << "the caret after the pasted text";
    EXPECT_EQ(changes, 1);
    const std::uint8_t* f = BufferOf(*Other->EditorInfo()).FormatBuffer();
    // Compared by colour and not by number, since each document has its own format table and a
    // pasted format may be numbered differently there.
    EXPECT_EQ(Other->EditorInfo()->Fonts().GetFormatItem(f[1])->Format().ftColor, 0x0000FFu) << "red stays red";
    EXPECT_EQ(Other->EditorInfo()->Fonts().GetFormatItem(f[4])->Format().ftColor, 0u);
    TObjectItem* pasted = Other->GetObjectOfID(f[5]);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Info.IDText(), QStringLiteral("bell"));
    // The pasted object must belong to the receiving document; one still tied to the source would
    // refer to the wrong editor.
    EXPECT_EQ(pasted->EditorInfo, Other->EditorInfo());
}

TEST_F(EditorLinks, PlainTextIsPastedAsWholeParagraphs)
{
    Ed->SetFormatText(QStringLiteral("xy"));
    Ed->SetCaretIndex(1);
    // Mixes both kinds of break on purpose. Each must become a full "\r\n" in the document, and
    // "c" joins the "y" that stood after the caret.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\r\nc"));
    Ed->EditPaste();
    EXPECT_EQ(Text(*Ed), QStringLiteral("xa\r\nb\r\ncy"));
    EXPECT_EQ(Ed->EditorInfo()->Lines().Count(), 3) << "three paragraphs, three lines";

    // A selection is replaced.
    Select(*Ed, 0, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("Q"));
    Ed->EditPaste();
    EXPECT_EQ(Text(*Ed), QStringLiteral("Qa\r\nb\r\ncy"));

    // An empty clipboard changes nothing, the selection included.
    QGuiApplication::clipboard()->clear();
    Select(*Ed, 0, 2);
    // With nothing to paste, EditPaste must stop before it removes the selection, or "Qa" would be
    // lost with nothing in its place.
    EXPECT_FALSE(Ed->CanPaste());
    Ed->EditPaste();
    EXPECT_EQ(Text(*Ed), QStringLiteral("Qa\r\nb\r\ncy"));
    EXPECT_TRUE(Ed->EditorInfo()->eiSelecting());
}

TEST_F(EditorLinks, AReadOnlyDocumentIsCopiedButNeitherCutNorPastedInto)
{
    Ed->SetFormatText(QStringLiteral("keep this"));
    Ed->SetCanModify(false);
    Select(*Ed, 0, 4);
    // Cutting is a copy and then a deletion; in a locked document only the copy takes place.
    Ed->EditCut();
    EXPECT_EQ(Text(*Ed), QStringLiteral("keep this"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep")) << "copying still works";
    // The clipboard now holds "keep", so it is the lock that stops this paste and not a lack of
    // data.
    Ed->EditPaste();
    EXPECT_EQ(Text(*Ed), QStringLiteral("keep this"));

    Ed->SetCanModify(true);
    // No new selection is made: the cut takes 0 to 4 again, which also shows that the refused
    // commands left the selection alone.
    Ed->EditCut();
    EXPECT_EQ(Text(*Ed), QStringLiteral(" this"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep"));
}

} // namespace
