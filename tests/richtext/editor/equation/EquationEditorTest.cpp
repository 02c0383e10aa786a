// The equation editor form on screen with the demo content, driven by synthetic clicks and keys:
// every palette button against what the model inserts, the tool panel's rows, the font bar and
// the zoom, Save and CLOSE with and without an object, and how the form looks.
#include "EngineTestSupport.h"
#include "ToolRunSupport.h"
#include "UiTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/CustomPopup.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "controls/TrackBar.h"
#include "richtext/editor/EquationDesigner.h"
#include "equations/EquationTree.h"
#include "equations/InstallEquations.h"
#include "richtext/editor/EquationEditor.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EquationObj.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// The Data folder contentgen writes, made once for the run; the equation code reads from it.
QString DemoData()
{
    // Static, so the folder lasts until the program ends and its destructor then removes it. Later
    // tests read from it too, so it must not go with the first one.
    static QTemporaryDir dir;
    // The lambda runs on the first call only. A failed run is remembered as an empty string, so
    // later tests stop at the assertion in SetUp instead of starting the tool again.
    static const QString data = [] {
        const QString path = dir.path() + QStringLiteral("/Data");
        const TRun run = RunTool(QStringLiteral(CONTENTGEN_PATH), { QStringLiteral(CONTENT_DIR), path }, 300000);
        if (run.Status != 0)
            std::fprintf(stderr, "contentgen: %s\n", run.Err.constData());
        return run.Status == 0 ? path : QString();
    }();
    return data;
}

// A character format with the face, the size in points and the attribute bits, such as caBold |
// caItalic. The points go into a 16-bit field.
TCharFormat Format(const char16_t* face, int points, std::uint8_t attr = 0)
{
    TCharFormat f;
    f.SetFaceName(face);
    f.ftHeight = std::int16_t(points);
    f.ftAttr = attr;
    return f;
}

// Installs the equation data, opens the editor form and keeps what its callback hands over. The
// form goes away when it closes, so the results are held in the fixture, where they can be checked
// afterwards.
class EditorOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoData().isEmpty());
        InstallEquations(DemoData());
    }
    void TearDown() override
    {
        // The pointer is null when the test has already closed the form, so only one still open is
        // closed here.
        if (Form)
            Form->done(0);
        // Lets the closing finish before the equation data is uninstalled, so that no form is left
        // using it.
        QApplication::processEvents();
        UninstallEquations();
    }

    // The form for AObject from the given format, shown.
    void Open(TFEEquationObj* AObject = nullptr, const TCharFormat& AFormat = Format(u"Times New Roman", 14))
    {
        Form = ShowEquationEditor(AObject, [this](TEquationEditor* sender) {
            // Counts the calls, so a test can tell a Save from a Close, which makes none.
            ++Results;
            Saved = sender->GetEquation();
            SavedFont = sender->Font();
            SavedObject = sender->RefObject();
        }, AFormat);
        // Click() needs a window handle, and the positions of the widgets count only once the
        // window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        QApplication::processEvents();
    }
    void Click(QWidget* w, QPointF at = QPointF(-1, -1))
    {
        // Any negative x stands for the centre of the widget, which is what the default argument
        // asks for.
        const QPoint p = at.x() < 0 ? w->rect().center() : at.toPoint();
        // The point is mapped to the widget's own top-level window, so the same helper works for a
        // widget in a popup, whether or not that popup is a separate window.
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), p));
        QApplication::processEvents();
    }
    TEquationDesigner& Designer() const { return *Form->Designer(); }
    TEquation& Root() const { return *Designer().Equation(); }

    // Becomes null when the form is deleted, which is how the tests see that closing also
    // destroyed it.
    QPointer<TEquationEditor> Form;
    int Results { 0 };
    std::unique_ptr<TEquation> Saved;
    QFont SavedFont;
    TFEEquationObj* SavedObject { nullptr };
};

// What each tool button inserts, as the palettes' tables give it: tag, then the kind code and its
// parameters; a tag not listed inserts nothing.
struct TInsert {
    int Tag;
    // Parameters left out are 0, so { 0, 2 } means that tag 0 inserts kind 2 with no parameters.
    int Kind, P1 { 0 }, P2 { 0 }, P3 { 0 };
};
struct TPaletteCase {
    const char* Name;
    // A pointer to a member, so the table can be built without a form and is applied to the open
    // one later.
    TDexButton* TEquationEditor::*Button;
    // Counts the buttons that insert nothing as well, so it can be larger than the number of
    // entries in Inserts.
    int Buttons;
    std::vector<TInsert> Inserts;
};

// Gives consecutive tags to a list of symbol codes, each inserted as kind 10. Symbols(26, { 70, 71
// }) gives { 26, 10, 70 } and { 27, 10, 71 }.
std::vector<TInsert> Symbols(int firstTag, std::initializer_list<int> codes)
{
    std::vector<TInsert> out;
    int tag = firstTag;
    for (int code : codes)
        out.push_back({ tag++, 10, code });
    return out;
}

// Takes the first list by value and extends that copy, so palettes that mix symbols with other
// kinds can be put together in one expression.
std::vector<TInsert> Join(std::vector<TInsert> a, const std::vector<TInsert>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<TPaletteCase> PaletteCases()
{
    // Tags 0 to 25 take the codes 97 to 122 in order. The other symbols of that palette go on from
    // tag 26.
    std::vector<TInsert> greek;
    for (int i = 0; i < 26; ++i)
        greek.push_back({ i, 10, 97 + i });
    // Gaps in the tags are deliberate and get tested: the texts palette has 24 buttons but no
    // entry for 5 to 7 and 10 to 12, and the polynomials palette lists none of its 12. A button
    // added to a palette needs its count changed here, and an entry if it inserts something.
    return {
        { "texts", &TEquationEditor::cmdTexts, 24,
            { { 0, 1 }, { 1, 39, 2 }, { 2, 39, 1 }, { 3, 39, 3 }, { 4, 43 }, { 8, 47, 0 }, { 9, 47, 1 }, { 13, 38, 1 },
                { 14, 38, 2 }, { 15, 38, 3 }, { 16, 38, 4 }, { 17, 8 }, { 18, 9 }, { 19, 38, 1, 1 }, { 20, 38, 2, 1 },
                { 21, 39, 1, 1 }, { 22, 44, 0 }, { 23, 44, 1 } } },
        { "symbols", &TEquationEditor::cmdSymbols, 44,
            Join(Join(greek, Symbols(26, { 70, 71, 81, 86, 84, 88, 89, 35, 39, 38, 165, 176 })),
                { { 38, 37, 3 }, { 39, 37, 4 }, { 40, 37, 5 }, { 41, 37, 6 }, { 42, 37, 7 }, { 43, 37, 8 } }) },
        { "signs", &TEquationEditor::cmdSigns, 23,
            Join(Symbols(0, { 43, 45, 180, 42, 47, 58, 60, 163, 61, 185, 187, 62, 179, 186, 64, 126, 37, 137 }),
                { { 18, 37, 0 }, { 19, 37, 1 }, { 20, 10, 177 }, { 21, 37, 2 }, { 22, 10, 184 } }) },
        { "fractions", &TEquationEditor::cmdFractions, 19,
            { { 0, 2 }, { 1, 17 }, { 2, 3, 0 }, { 3, 3, 1 }, { 4, 4, 0 }, { 5, 4, 1 }, { 6, 32, 2, 0, 0 },
                { 7, 32, 2, 1, 0 }, { 8, 32, 2, 0, 1 }, { 9, 32, 2, 1, 1 }, { 10, 32, 3, 0, 0 }, { 11, 32, 3, 1, 0 },
                { 12, 32, 3, 0, 1 }, { 13, 32, 3, 1, 1 } } },
        { "sums", &TEquationEditor::cmdSigma, 17,
            { { 0, 5, 0, 0 }, { 1, 5, 1, 1 }, { 2, 6, 0, 0 }, { 3, 6, 1, 1 }, { 4, 23, 0, 0 }, { 5, 23, 1, 1 },
                { 6, 7, 0, 0 }, { 7, 7, 1, 1 }, { 8, 35, 1, 0, 0 }, { 9, 35, 0, 1, 0 }, { 10, 35, 1, 1, 0 },
                { 11, 35, 1, 0, 1 }, { 12, 35, 0, 1, 1 }, { 13, 35, 1, 1, 1 }, { 14, 35, 1, 0, 2 }, { 15, 35, 0, 1, 2 },
                { 16, 35, 1, 1, 2 } } },
        { "brackets", &TEquationEditor::cmdBrackets, 28,
            { { 0, 11, 1, 0, 0 }, { 1, 11, 1, 1, 0 }, { 2, 11, 1, 0, 1 }, { 3, 11, 1, 1, 1 }, { 4, 11, 2, 0, 0 },
                { 5, 11, 2, 1, 0 }, { 6, 11, 2, 0, 1 }, { 7, 11, 2, 1, 1 }, { 8, 11, 3, 0, 0 }, { 9, 11, 3, 1, 0 },
                { 10, 11, 3, 0, 1 }, { 11, 11, 3, 1, 1 }, { 12, 12, 0, 0, 0 }, { 13, 12, 1, 0, 1 }, { 14, 12, 0, 1, 1 },
                { 15, 12, 1, 1, 1 }, { 16, 12, 0, 0, 2 }, { 17, 12, 1, 0, 2 }, { 18, 12, 0, 1, 2 }, { 19, 12, 1, 1, 2 },
                { 20, 27, 1, 1 }, { 21, 11, 6 }, { 22, 36, 0 }, { 23, 36, 1 }, { 24, 36, 2, 1 }, { 25, 36, 3, 1 },
                { 26, 11, 4 }, { 27, 11, 5 } } },
        { "polynomials", &TEquationEditor::cmdPoly, 12, {} },
        { "sets", &TEquationEditor::cmdSets, 14,
            Symbols(0, { 199, 200, 204, 203, 206, 207, 205, 202, 217, 218, 34, 36, 201, 198 }) },
        { "special characters", &TEquationEditor::cmdSpecialChar, 9,
            Join(Symbols(0, { 68, 209, 208, 94 }), { { 4, 25, 0 }, { 5, 25, 1 }, { 6, 25, 2 }, { 7, 25, 3 }, { 8, 25, 4 } }) },
        { "arrows", &TEquationEditor::cmdArrows, 10, Symbols(0, { 174, 172, 222, 220, 219, 171, 173, 175, 221, 223 }) },
        { "special arrows", &TEquationEditor::cmdSpecialArrows, 20,
            { { 0, 24, 0, 1 }, { 1, 24, 0, 2 }, { 2, 24, 0, 3 }, { 3, 24, 1, 1 }, { 4, 24, 2, 1 }, { 5, 24, 3, 1 },
                { 6, 24, 1, 2 }, { 7, 24, 2, 2 }, { 8, 24, 3, 2 }, { 9, 24, 1, 3 }, { 10, 24, 2, 3 }, { 11, 24, 3, 3 },
                { 12, 45, 0, 1 }, { 13, 45, 1, 1 }, { 14, 45, 2, 1 }, { 15, 45, 3, 1 }, { 16, 45, 0, 2 }, { 17, 45, 1, 2 },
                { 18, 45, 2, 2 }, { 19, 45, 3, 2 } } },
    };
}

} // namespace

TEST_F(EditorOnScreen, EveryToolButtonInsertsWhatItsPaletteTableSays)
{
    Open();
    EXPECT_FALSE(Form->cmdTexts->isEnabled()) << "the Texts palette is current at start";
    EXPECT_EQ(Form->dexColors->Count(), 2);
    for (const TPaletteCase& palette : PaletteCases()) {
        SCOPED_TRACE(palette.Name);
        TDexButton* button = Form.data()->*palette.Button;
        // The first palette is already current and its button disabled, so this click changes
        // nothing there. The checks below hold all the same.
        Click(button);
        ASSERT_FALSE(button->isEnabled());
        // Exactly one main button is disabled at a time, the one whose palette is showing.
        for (TDexButton* other : Form->MainButtons())
            EXPECT_TRUE(other == button || other->isEnabled());
        // Has to stop the test on failure, because the loop below uses the tags as indexes into
        // this list.
        ASSERT_EQ(int(Form->ToolButtons().size()), palette.Buttons);
        // The button's place among the main buttons is also the index of its palette's pictures.
        const auto index = std::size_t(std::find(Form->MainButtons().begin(), Form->MainButtons().end(), button)
            - Form->MainButtons().begin());
        EXPECT_EQ(Form->FPaletteImages[index]->Count(), palette.Buttons) << "one picture a button";
        for (int tag = 0; tag < palette.Buttons; ++tag) {
            SCOPED_TRACE(tag);
            const TEquation empty;
            // Emptied before each click, so the tree compared below holds this button's insertion
            // alone.
            Designer().SetEquation(&empty);
            Click(Form->ToolButtons()[std::size_t(tag)]);
            const auto listed = std::find_if(palette.Inserts.begin(), palette.Inserts.end(),
                [tag](const TInsert& i) { return i.Tag == tag; });
            // A tag without an entry must leave the equation empty. It is checked like the others
            // and not skipped.
            if (listed == palette.Inserts.end()) {
                EXPECT_EQ(Root().Count(), 0) << "inserts nothing";
                continue;
            }
            // A separate model receives the same codes directly, and the two equations are
            // compared as trees. This tests the link from button to insertion, and not whether the
            // model builds the element correctly.
            TEquationModel expected;
            expected.AddItem(std::uint8_t(listed->Kind), std::uint8_t(listed->P1), std::uint8_t(listed->P2),
                std::uint8_t(listed->P3));
            EXPECT_EQ(EquationTree(Root()), EquationTree(*expected.Equation()));
        }
    }
}

TEST_F(EditorOnScreen, AToolPanelOf640HoldsFourteenButtonsARow)
{
    Open();
    Click(Form->cmdSymbols);
    // The number of buttons in a row follows from this width, so the positions below mean nothing
    // if it differs.
    ASSERT_EQ(Form->panTools->Width(), 640);
    const std::vector<TDexButton*>& buttons = Form->ToolButtons();
    ASSERT_EQ(buttons.size(), 44u);
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        SCOPED_TRACE(k);
        // The division by 14 is a whole-number one, made before the conversion, and gives the row.
        // Button 15 is in column 1 of row 1, at (52, 44). Fourteen columns end at 8 + 14 * 44 =
        // 624, and a fifteenth would pass 640.
        EXPECT_EQ(buttons[k]->Position(), QPointF(8 + 44 * double(k % 14), 44 * double(k / 14)));
    }
    // The last button, 43, is in row 3, so the panel is 177 high. The designer then starts at 177
    // + 44 = 221 and takes the rest of the height.
    EXPECT_EQ(Form->panTools->Height(), 3 * 44 + 45) << "four rows";
    EXPECT_EQ(Form->AdvPanel1->Position().y(), Form->panTools->Height()) << "the font bar follows below";
    EXPECT_EQ(Designer().Position().y(), Form->panTools->Height() + 44);
    EXPECT_EQ(Designer().Position().y() + Designer().Height(), Form->panEditor->Height());
}

TEST_F(EditorOnScreen, AtZoom200ASizeOf14DrawsAt28PointsAndSaveStores14)
{
    Open();
    Designer().setFocus();
    QTest::keyClick(&Designer(), 'x');
    Form->tbZoom->SetValue(2);
    EXPECT_EQ(Form->lbZoom->text(), u"200%");
    // The size box shows the size without the zoom, while the designer's font carries the product,
    // 14 * 2 = 28.
    EXPECT_EQ(Form->edFontSize->Value(), 14);
    EXPECT_EQ(Designer().Font().pointSizeF(), 28);
    ASSERT_EQ(Root().Count(), 1);
    EXPECT_EQ(Root().Items(0)->FontSize(), 28) << "the equation is laid out at 28 points";
    const double zoomedHeight = Root().Items(0)->Rect().height();
    Form->tbZoom->SetValue(1);
    // Twice the height at 100% should be about the height at 200%. The 3 pixels allow for the
    // layout not scaling exactly.
    EXPECT_NEAR(Root().Items(0)->Rect().height() * 2, zoomedHeight, 3);
    // Back to 200%, because the test is about saving while zoomed. At 100% a stored 14 would prove
    // nothing.
    Form->tbZoom->SetValue(2);

    // Taken before the click, since the form and its equation are gone once Save has closed it.
    const QString edited = EquationTree(Root());
    Click(Form->cmdSave);
    EXPECT_EQ(Results, 1);
    EXPECT_EQ(SavedFont.pointSizeF(), 14) << "the size without the zoom";
    ASSERT_TRUE(Saved);
    EXPECT_EQ(EquationTree(*Saved), edited);
    // The form was opened without an object. The pointer also starts out null, so it is the count
    // of 1 above that shows the callback ran.
    EXPECT_EQ(SavedObject, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(Form.isNull()) << "the form went when it closed";
}

TEST_F(EditorOnScreen, TheFontBarStartsFromTheCaretsFormat)
{
    Open(nullptr, Format(u"DejaVu Serif", 18, caBold | caItalic));
    const QFont& font = Designer().Font();
    EXPECT_EQ(font.family(), u"DejaVu Serif");
    EXPECT_EQ(font.pointSizeF(), 18);
    EXPECT_TRUE(font.bold());
    // An italic attribute arrives in the font as the oblique style.
    EXPECT_EQ(font.style(), QFont::StyleOblique);
    EXPECT_EQ(Form->lbFont->text(), u"DejaVu Serif");
    EXPECT_EQ(Form->edFontSize->Value(), 18);
    EXPECT_TRUE(Form->cmdBold->IsPressed());
    // Guards the lookup in the next line against a family that is not in the list.
    ASSERT_GE(Form->ListFonts->ItemIndex(), 0);
    EXPECT_EQ(Form->ListFonts->GetItem(Form->ListFonts->ItemIndex()), u"DejaVu Serif");

    // The bold toggle lets up; the first font-control change drops the italic slant.
    Click(Form->cmdBold);
    EXPECT_FALSE(Form->cmdBold->IsPressed());
    EXPECT_FALSE(Designer().Font().bold());
    EXPECT_EQ(Designer().Font().style(), QFont::StyleNormal);

    // A family chosen from the list.
    Click(Form->panFontFamily);
    ASSERT_TRUE(Form->popupFonts->IsOpen());
    const int row = Form->ListFonts->IndexOf(QStringLiteral("DejaVu Sans"));
    ASSERT_GE(row, 0);
    Form->ListFonts->SetItemIndex(row);
    Click(Form->ListFonts, Form->ListFonts->GetItemRect(row).center());
    EXPECT_FALSE(Form->popupFonts->IsOpen());
    EXPECT_EQ(Designer().Font().family(), u"DejaVu Sans");
    EXPECT_EQ(Form->lbFont->text(), u"DejaVu Sans");
    // Choosing a family must leave the size alone.
    EXPECT_EQ(Designer().Font().pointSizeF(), 18);
}

TEST_F(EditorOnScreen, TheColourBoxesColourTheEquation)
{
    Open();
    Designer().setFocus();
    QTest::keyClick(&Designer(), '+');
    Form->colorSymbol->SetColor(0xFF2060C0);
    // The colour box takes 0xAARRGGBB, while the item keeps red in the lowest byte: red 20, green
    // 60 and blue C0 become C06020.
    EXPECT_EQ(Root().Items(0)->Color(), 0xC06020u) << "stored RGB";
    Form->colorTexts->SetColor(0xFF008000);
    // A pure green reads the same in both orders, so this line tests that the second box sets the
    // text colour, and the one above tests the byte order.
    EXPECT_EQ(Root().Items(0)->TextColor(), 0x008000u);
}

TEST_F(EditorOnScreen, CloseLeavesAnEditedObjectUnchangedAndSaveChangesIt)
{
    auto doc = NewDocument();
    // The character \x01 at index 4 stands for the object in the text. The entry at the same index
    // of the format buffer, set below, holds the object's ID, 1.
    SetText(*doc, u"x = \x01");
    auto first = std::make_unique<TEquation>();
    {
        TEquationModel model;
        model.AddItem(2);
        QString text;
        int index = 0;
        model.ExportTo(text, index);
        // The same variable serves as the position for writing and for reading, so it goes back to
        // the start before the import.
        index = 0;
        EXPECT_TRUE(first->ImportFrom(text, index));
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(20);
    auto owned = std::make_unique<TFEEquationObj>(doc.get(), 1, std::move(first), font);
    // The plain pointer is taken before ownership moves to the document's object list, and stays
    // usable as long as the document keeps the object.
    TFEEquationObj* obj = owned.get();
    doc->Objects().Add(std::move(owned));
    BufferOf(*doc).FormatBuffer()[4] = 1;
    const QString before = EquationTree(*obj->Equation());

    Open(obj);
    EXPECT_EQ(EquationTree(Root()), before) << "the form edits a copy of the object's equation";
    // Open() still passes its default format of 14 points, so 20 shows that the object's own font
    // wins.
    EXPECT_EQ(Form->edFontSize->Value(), 20) << "in the object's font";
    Designer().setFocus();
    QTest::keyClick(&Designer(), '+');
    // Makes sure there is an edit to throw away. Without one, the unchanged object after Close
    // would prove nothing.
    ASSERT_EQ(Root().Count(), 2);
    Click(Form->cmdClose);
    QApplication::processEvents();
    EXPECT_TRUE(Form.isNull());
    EXPECT_EQ(Results, 0) << "nothing is handed back";
    EXPECT_EQ(EquationTree(*obj->Equation()), before);

    // The same object is opened a second time, now to be saved, so the differences below come from
    // this round alone.
    Open(obj);
    Designer().setFocus();
    QTest::keyClick(&Designer(), '+');
    // Changed as well, to see that Save writes the font back along with the equation.
    Form->edFontSize->SetValue(24);
    Click(Form->cmdSave);
    EXPECT_EQ(Results, 1);
    EXPECT_EQ(SavedObject, obj);
    EXPECT_EQ(EquationTree(*obj->Equation()), EquationTree(*Saved)) << "written back into the object";
    EXPECT_EQ(obj->Equation()->Count(), 2);
    EXPECT_EQ(obj->FontID().ftSize, 24);

    // The changed equation survives saving and reloading the document.
    const QByteArray stream = doc->EditorBuffer().GetData();
    auto back = NewDocument();
    ASSERT_TRUE(back->LoadData(BytesOf(stream)));
    // Looked up by the ID that was given above, as the reloaded document has objects of its own
    // and obj still belongs to the first one.
    auto* reloaded = dynamic_cast<TFEEquationObj*>(back->Objects().FindObjectByID(1));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(EquationTree(*reloaded->Equation()), EquationTree(*obj->Equation()));
    EXPECT_EQ(reloaded->FontID().ftSize, 24);
}

TEST_F(EditorOnScreen, ShotOfTheFormWithAnEquationBeingEdited)
{
    Open();
    ASSERT_TRUE(Designer().LoadFromFile(DemoData() + QStringLiteral("/Equations/Quadratic.eqf")));
    Form->SetFont(Designer().Font());
    Click(Form->cmdFractions);
    Designer().setFocus();
    QTest::keyClick(&Designer(), Qt::Key_End);
    QTest::keyClick(&Designer(), '+');
    // Button 3 of the fractions palette inserts kind 3 with the parameter 1, as the palette table
    // lists.
    Click(Form->ToolButtons()[3]);
    ASSERT_FALSE(Designer().EditBox()->isHidden()) << "the root's empty place is being typed";
    QTest::keyClick(Designer().EditBox(), 'y');
    QApplication::processEvents();
    EXPECT_EQ(Designer().EditBox()->Text(), u"y");
    const QImage shot = Form->grab().toImage();
    // The scale is part of the name, so runs at different scales do not overwrite each other's
    // picture.
    SaveShot(shot, QStringLiteral("equation-editor-x%1").arg(ExpectedScale()));

    EXPECT_EQ(LogicalPixel(shot, 76, 4), QColor(0x71, 0x9C, 0xB7)) << "the top bar";
    // The fractions button is the fourth main button, so the point is 3 * 44 pixels past the first
    // one, at x = 236.
    EXPECT_EQ(LogicalPixel(shot, 100 + 3 * 44 + 4, 25), QColor(Qt::white)) << "the current palette on its plate";
    // The lowest grey level inside a widget. The widget's rectangle is scaled to the picture's
    // real pixels first, and the loops include the last row and column because QRect's right and
    // bottom belong to it.
    const auto darkest = [&](const QWidget* w) {
        const QRect r = QRectF(QPointF(w->mapTo(Form.data(), QPoint(0, 0))) * shot.devicePixelRatio(),
            QSizeF(w->size()) * shot.devicePixelRatio()).toRect();
        int d = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                d = std::min(d, qGray(shot.pixel(x, y)));
        return d;
    };
    // Every tool button shows its element in dark ink, and the box what was typed.
    for (int tag = 0; tag < 14; ++tag)
        EXPECT_LT(darkest(Form->ToolButtons()[std::size_t(tag)]), 90) << "tool button " << tag;
    EXPECT_LT(darkest(Designer().EditBox()), 60);
}

TEST_F(EditorOnScreen, ShotOfTheSymbolsAtTwiceTheSizeWithOneSelected)
{
    Open();
    Click(Form->cmdFractions);
    Click(Form->ToolButtons()[0]);
    // The first Enter goes from the numerator to the denominator, the second out to the root. The
    // symbols are then added after the fraction and not inside it.
    QTest::keyClick(Designer().EditBox(), Qt::Key_Return);
    QTest::keyClick(Designer().EditBox(), Qt::Key_Return);
    ASSERT_TRUE(Designer().EditBox()->isHidden());
    Click(Form->cmdSymbols);
    Click(Form->ToolButtons()[0]);
    Click(Form->ToolButtons()[1]);
    Form->tbZoom->SetValue(2);
    // The fraction at 0 and the two symbols at 1 and 2. The checks below rely on this order.
    ASSERT_EQ(Root().Count(), 3);
    // A Shift-click selects the alpha, which takes the faint blue highlight.
    const QRectF alpha = Root().Items(1)->Rect();
    QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
        Designer().mapTo(Form.data(), alpha.center().toPoint()));
    QApplication::processEvents();
    ASSERT_TRUE(Designer().Model().Selecting());
    const QImage shot = Form->grab().toImage();
    SaveShot(shot, QStringLiteral("equation-editor-symbols-x%1").arg(ExpectedScale()));

    const QPoint origin = Designer().mapTo(Form.data(), QPoint(0, 0));
    // The lightest pixel of an element is its background and not its ink, so it shows whether a
    // highlight lies behind the glyph. Two pixels are cut off on each side to keep a neighbour's
    // colour out at the edge.
    const auto lightest = [&](const QRectF& r) {
        QColor best(Qt::black);
        const QRect px = QRectF((r.topLeft() + origin) * shot.devicePixelRatio(), r.size() * shot.devicePixelRatio())
                             .toRect().adjusted(2, 2, -2, -2);
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x)
                if (shot.pixelColor(x, y).lightness() > best.lightness())
                    best = shot.pixelColor(x, y);
        return best;
    };
    const QColor highlight = lightest(alpha);
    EXPECT_LT(highlight.red(), 230) << "the selection tints the element";
    // White has equal red and blue, so more blue than red means a bluish tint and not just a
    // darker grey.
    EXPECT_GT(highlight.blue(), highlight.red());
    EXPECT_EQ(lightest(Root().Items(2)->Rect()), QColor(Qt::white)) << "the one beside it is not selected";
}

TEST_F(EditorOnScreen, ShotOfANewEquationInTheMiddleWithItsPlaceholdersInSight)
{
    Open();
    const float middle = Designer().Width() / 2;
    EXPECT_NEAR(Designer().Caret().Pos().x(), middle, 20) << "an empty equation waits in the middle";
    Click(Form->cmdFractions);
    Click(Form->ToolButtons()[0]);
    QTest::keyClick(Designer().EditBox(), Qt::Key_Return);
    QTest::keyClick(Designer().EditBox(), Qt::Key_Return);
    ASSERT_TRUE(Designer().EditBox()->isHidden());
    QApplication::processEvents();
    const QImage shot = Form->grab().toImage();
    SaveShot(shot, QStringLiteral("equation-editor-new-x%1").arg(ExpectedScale()));

    const TEquationItem& fraction = *Root().Items(0);
    // The item's rectangle is in the equation's coordinates, so the origin is added before it is
    // compared with the middle of the designer.
    EXPECT_NEAR(fraction.Rect().center().x() + Designer().Origin().x(), middle, 10);
    // The numerator's empty run: its outline stands out from the white page (3:1 and more).
    const QRectF box = fraction.Items(0)->Items(0)->Rect();
    const QPoint origin = Designer().mapTo(Form.data(), QPoint(0, 0));
    // Widened by two pixels on each side, so that an outline drawn on the edge of the rectangle is
    // included.
    const QRect px = QRectF((box.topLeft() + origin) * shot.devicePixelRatio(), box.size() * shot.devicePixelRatio())
                         .toRect().adjusted(-2, -2, 2, 2);
    // Relative luminance as the WCAG contrast formula uses it: each sRGB channel is made linear,
    // then weighted. White gives 1 and black 0.
    const auto luminance = [](QColor c) {
        const auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    double darkest = 1;
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            darkest = std::min(darkest, luminance(shot.pixelColor(x, y)));
    // The contrast of white against the darkest pixel found. A ratio of 3 needs a luminance of at
    // most 0.30, as 1.05 / 0.35 = 3.
    EXPECT_GE(1.05 / (darkest + 0.05), 3.0);
}
