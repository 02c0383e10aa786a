// The alphabet selector on screen: letters and the two-letter beginnings of English and
// Vietnamese clicked with synthetic events, the back and extender buttons, the switch of alphabet
// on the second level, the panel's colour reaching its parts, and how the strip looks.
#include "controls/ABCSelector.h"

#include "ControlsTestSupport.h"

#include "controls/DexButton.h"
#include "controls/GeneralResources.h"
#include "controls/OrvListControl.h"
#include "foundation/GeneralTypes.h"
#include "platform/ui/Clock.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The widgets live on a real window because clicks are sent to that window. Each report of the
// selector lands in Clicked, and the tests compare the whole list, so a click reported twice fails
// as surely as one not reported.
class ABCSelectorOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the selector is built, so it starts on the manual clock. TearDown must switch
        // back, or the next test in the process would run on a clock that moves only when told to.
        TClock::UseManualTime();
        Form.resize(200, 900);
        Sel = new TABCSelector(&Form);
        Sel->SetBounds(10, 10, 40, 860);
        Sel->OnCharClick = [this](TABCSelector* s, const QString& text) {
            EXPECT_EQ(s, Sel);
            Clicked << text;
        };
        ASSERT_TRUE(ShowAndActivate(&Form));
    }
    void TearDown() override { TClock::UseRealTime(); }

    TOrvListControl* List() const { return Sel->ABCList(); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < List()->Count(); ++i)
            rows << List()->GetItem(i);
        return rows;
    }
    void Click(QWidget* w, QPoint local)
    {
        // The manual clock stands still by itself, so without this step successive clicks would
        // all fall at the same time on it. The event goes to the window, not to w, so Qt picks the
        // widget under the point and a hidden button cannot receive it.
        TClock::Advance(1000);
        QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, w->mapTo(&Form, local));
    }
    // Scrolls the row into view and clicks it.
    void ClickRow(const QString& text)
    {
        const int i = List()->IndexOf(text);
        // A missing row ends this helper and marks the test failed, but the calling test carries
        // on with its next line.
        ASSERT_GE(i, 0) << text.toStdString();
        // The row's rectangle is asked for after the scroll, because the click needs its place on
        // screen, not its place in the whole list.
        List()->ListModel()->SetOrgY(float(List()->GetListItem(i)->y));
        Click(List(), List()->GetItemRect(i).center().toPoint());
    }

    QWidget Form;
    TABCSelector* Sel { nullptr };
    QStringList Clicked;
};

} // namespace

TEST_F(ABCSelectorOnScreen, AnEnglishLetterOpensItsPairsAndAPairOnlyReports)
{
    EXPECT_EQ(List()->Count(), 26);
    EXPECT_FALSE(Sel->BackButton()->isVisible());
    ClickRow(u"B"_qs);
    EXPECT_EQ(Clicked, QStringList { u"b"_qs });
    // Both levels have 26 rows in English, so the count alone cannot tell them apart. The first
    // and last rows show that the pairs of B are listed.
    ASSERT_EQ(List()->Count(), 26);
    EXPECT_EQ(List()->GetItem(0), u"BA"_qs);
    EXPECT_EQ(List()->GetItem(25), u"BZ"_qs);
    EXPECT_TRUE(Sel->DoubleChar());
    EXPECT_TRUE(Sel->BackButton()->isVisible());
    // The visible back button takes the top 32 pixels, so the list begins below it. Once the
    // button hides again, the list is back at 0.
    EXPECT_EQ(List()->geometry().top(), 32) << "the back button above the letters";

    ClickRow(u"BE"_qs);
    EXPECT_EQ(Clicked, (QStringList { u"b"_qs, u"be"_qs }));
    EXPECT_EQ(List()->GetItem(0), u"BA"_qs) << "the second level stays";

    Click(Sel->BackButton(), QPoint(16, 16));
    EXPECT_FALSE(Sel->DoubleChar());
    EXPECT_FALSE(Sel->BackButton()->isVisible());
    EXPECT_EQ(List()->GetItem(1), u"B"_qs);
    EXPECT_EQ(List()->geometry().top(), 0);
}

TEST_F(ABCSelectorOnScreen, VietnameseFirstLettersOfferTheSecondLettersTheyAllow)
{
    Sel->SetVietnamese(true);
    ASSERT_EQ(List()->Count(), 29);
    // The joined rows fix the order as well as the set: 29 letters, with no F, J, W or Z.
    EXPECT_EQ(Rows().join(QString()), u"AĂÂBCDĐEÊGHIKLMNOÔƠPQRSTUƯVXY"_qs);
    struct Case {
        QString letter;
        int pairs;
        QStringList some;
    };
    // The six pairs of Ư are given in full and in order. The longer sets are held to their count
    // and a few members.
    const Case cases[] = {
        { u"Ư"_qs, 6, { u"ƯC"_qs, u"ƯI"_qs, u"ƯM"_qs, u"ƯN"_qs, u"ƯP"_qs, u"ƯT"_qs } },
        { u"N"_qs, 74, { u"NG"_qs, u"NH"_qs, u"NỮ"_qs } },
        { u"T"_qs, 73, { u"TH"_qs, u"TỴ"_qs } },
        { u"B"_qs, 72, { u"BA"_qs, u"BỴ"_qs } },
        { u"A"_qs, 9, { u"AC"_qs, u"AY"_qs } },
        { u"I"_qs, 13, { u"IÊ"_qs, u"IỆ"_qs } },
        { u"U"_qs, 13, { u"UÔ"_qs, u"UY"_qs } },
        { u"Đ"_qs, 72, { u"ĐƯ"_qs } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter.toStdString());
        // Emptied for each letter, so that the comparison below sees just the one report of this
        // click.
        Clicked.clear();
        ClickRow(c.letter);
        EXPECT_EQ(Clicked, QStringList { c.letter.toLower() }) << "reported in lower case";
        EXPECT_EQ(List()->Count(), c.pairs);
        for (const QString& pair : c.some)
            EXPECT_GE(List()->IndexOf(pair), 0) << pair.toStdString();
        if (c.pairs == 6) {
            EXPECT_EQ(Rows(), c.some) << "in this order";
        }
        // The next letter is looked up among the single letters, so the list has to leave the
        // pairs first.
        Sel->ShowSingleChar();
    }
    ClickRow(u"Ư"_qs);
    // Opening Ư has itself reported "ư". Clearing that leaves the pair's own report to be checked.
    Clicked.clear();
    ClickRow(u"ƯM"_qs);
    EXPECT_EQ(Clicked, QStringList { u"ưm"_qs });
}

TEST_F(ABCSelectorOnScreen, WithoutDoubleCharsEveryClickReportsOneLetter)
{
    Sel->EnableDoubleChar = false;
    // Q can be clicked straight after C because the list never leaves the single letters. Had C
    // opened its pairs, the search for a row "Q" would fail.
    ClickRow(u"C"_qs);
    ClickRow(u"Q"_qs);
    EXPECT_EQ(Clicked, (QStringList { u"c"_qs, u"q"_qs }));
    EXPECT_EQ(List()->Count(), 26);
    EXPECT_FALSE(Sel->DoubleChar());
}

TEST_F(ABCSelectorOnScreen, SwitchingTheAlphabetOnTheSecondLevelReturnsToItsLetters)
{
    ClickRow(u"D"_qs);
    ASSERT_TRUE(Sel->DoubleChar());
    // The pairs on show belong to the English D, so a change of alphabet drops them and lists the
    // 29 first letters. The switch back below starts from the first level and just changes the
    // letters.
    Sel->SetVietnamese(true);
    EXPECT_FALSE(Sel->DoubleChar());
    EXPECT_FALSE(Sel->BackButton()->isVisible());
    EXPECT_EQ(List()->Count(), 29);
    Sel->SetVietnamese(false);
    EXPECT_EQ(List()->Count(), 26);
}

TEST_F(ABCSelectorOnScreen, EmptySpaceBelowTheLettersReportsNothing)
{
    // At 28 pixels a row, 26 letters end at 728. The click at 768 is 40 below them and still
    // inside the strip of 860.
    Click(List(), QPoint(20, 26 * 28 + 40));
    EXPECT_TRUE(Clicked.isEmpty());
    EXPECT_EQ(List()->Count(), 26);
}

TEST_F(ABCSelectorOnScreen, TheExtenderAndThePanelColour)
{
    int extents = 0;
    Sel->OnExtent = [&](TABCSelector*) { ++extents; };
    EXPECT_FALSE(Sel->Extender()->isVisible());
    Sel->SetUseExtent(true);
    ASSERT_TRUE(Sel->Extender()->isVisible());
    EXPECT_EQ(Sel->Extender()->geometry(), QRect(0, 860 - 32, 40, 32)) << "at the bottom";
    // QRect::bottom() is the last row inside the rectangle, so 827 means the list ends right above
    // the extender, which starts at 828.
    EXPECT_EQ(List()->geometry().bottom(), 860 - 32 - 1);
    Click(Sel->Extender(), QPoint(20, 16));
    EXPECT_EQ(extents, 1);

    Sel->SetFillColor(0xFF336699);
    // The bar's colour has red and blue exchanged and no alpha: 0xFF336699 becomes 0x996633.
    EXPECT_EQ(List()->HighlightBarColor(), 0x996633u) << "the bar is the panel's colour";
    // The buttons get the panel's colour darkened by 25, not the colour itself. The back button is
    // hidden at this point and still has to receive it.
    EXPECT_EQ(Sel->BackButton()->Colors()->HighlightColor(), AlphaColorToRGB(AdjustLuminance(0xFF336699, -25)));
    EXPECT_EQ(Sel->Extender()->Colors()->HighlightColor(), Sel->BackButton()->Colors()->HighlightColor());

    EXPECT_EQ(Sel->BackButton()->Image(), GeneralResources()->dexSmallBackDark);
    Sel->SetLightButtons(true);
    EXPECT_EQ(Sel->BackButton()->Image(), GeneralResources()->dexSmallBackLight);
    EXPECT_EQ(Sel->Extender()->Image(), GeneralResources()->dexExentLight);
}

TEST_F(ABCSelectorOnScreen, TheStripAsTheUserSeesIt)
{
    Sel->SetBounds(10, 10, 40, 420);
    Sel->SetFillColor(0xFF2E4A6B);
    Sel->SetTextColor(0xFFFFFF);
    Sel->SetLightButtons(true);
    Sel->SetUseExtent(true);
    Sel->SetVietnamese(true);
    ClickRow(u"Ư"_qs);
    List()->SetItemIndex(2);
    // ClickRow scrolled the list to bring its row into view. The origin goes back to the top so
    // that the picture does not depend on that scroll.
    List()->SetOrigin(QPointF(0, 0));
    const double s = ExpectedScale();
    const QImage image = RenderAtScale(*Sel, u"abcselector-vietnamese"_qs);
    // The picture is in device pixels, so the logical point (2, 100) is multiplied by the scale.
    EXPECT_EQ(image.pixelColor(int(2 * s), int(100 * s)), QColor(0x2E, 0x4A, 0x6B)) << "the panel under the letters";
}
