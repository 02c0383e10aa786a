// The popup sub-dictionary over a small dictionary: homonym buttons, look-ups through a link's
// homonym number, the not-found page and the drag that keeps the popup inside its parent.
#include "ChildOf.h"
#include "DictTestSupport.h"
#include "UiTestSupport.h"

#include "controls/DexButton.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/SubDictFrm.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// "one" and "zebra" have a single entry, "three" has homonyms 1 to 3 and "six" has 1 to 6, so the
// buttons are checked at none, below their limit of four and above it.
std::vector<TDictRecord> Homonyms()
{
    std::vector<TDictRecord> r { Entry("one"), Entry("zebra") };
    for (std::uint8_t k = 1; k <= 3; ++k)
        r.push_back(Entry("three", k));
    for (std::uint8_t k = 1; k <= 6; ++k)
        r.push_back(Entry("six", k));
    return r;
}

// D is declared before Parent and so destroyed after it: Parent deletes its child Frame while the
// context and manager that Frame was built on still exist. Keep that order when adding members.
class SubDict : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D.Written) << qPrintable(D.Error);
        D.Manager->SetDicDatabase(D.Manager->odfEVDic);
        Parent.resize(800, 700);
        Frame = new TSubDictFrm(&Parent, *D.Context);
        ASSERT_TRUE(ShowAndActivate(&Parent));
    }
    // Walks the records from 1 and gives the first with this exact headword and homonym number, or
    // 0 for none. The walk moves the table's current record, so nothing should count on that
    // record after a call.
    std::int32_t RecordOf(const char* word, int ord)
    {
        TODFFile& t = *D.Manager->odfEVDic->ODF();
        for (std::uint32_t r = 1; r <= t.Reccount(); ++r) {
            t.Go(r);
            if (t.GetStringValue(u"Word") == QLatin1String(word) && t.GetFb(u"Ord") == ord)
                return std::int32_t(r);
        }
        return 0;
    }
    int ButtonsShown() const
    {
        // isHidden tells whether the button itself was hidden, whatever the state of the widgets
        // around it, so the count does not depend on the popup being visible.
        int n = 0;
        for (TDexButton* b : Frame->cmdID)
            n += b->isHidden() ? 0 : 1;
        return n;
    }
    void Drag(QPointF to)
    {
        // The target is in the popup's own coordinates and becomes a screen point from where the
        // popup stands now, so the same target means another screen point once a drag has moved
        // it.
        QMouseEvent move(QEvent::MouseMove, to, Frame->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(Frame, &move);
    }

    TTestDictionary D { Homonyms() };
    QWidget Parent;
    TSubDictFrm* Frame { nullptr };
};

} // namespace

TEST_F(SubDict, HomonymButtonsNumberTheEntriesOfTheHeadwordUpToFour)
{
    struct Case {
        const char* word;
        int shown;
    };
    for (const Case c : { Case { "one", 0 }, Case { "three", 3 }, Case { "six", 4 } }) {
        SCOPED_TRACE(c.word);
        EXPECT_GT(Frame->SearchEVDic(QString::fromLatin1(c.word), 0), 0);
        EXPECT_EQ(ButtonsShown(), c.shown);
        if (c.shown > 0) {
            // The first button stands for the entry on show, so it is the one that cannot be
            // pressed.
            EXPECT_FALSE(Frame->cmdID[0]->isEnabled());
            EXPECT_TRUE(Frame->cmdID[1]->isEnabled());
        }
    }

    ASSERT_EQ(Frame->SearchEVDic(QStringLiteral("three"), 0), RecordOf("three", 1));
    TDexButton* third = Frame->cmdID[2];
    QTest::mouseClick(third, Qt::LeftButton, {}, third->rect().center());
    EXPECT_EQ(Frame->CurrentWord(), RecordOf("three", 3));
    EXPECT_FALSE(third->isEnabled());
    EXPECT_TRUE(Frame->cmdID[0]->isEnabled());
}

TEST_F(SubDict, ALinksHomonymNumberStartsTheButtonsAtThatEntry)
{
    EXPECT_EQ(Frame->SearchEVDic(QStringLiteral("three"), 2), RecordOf("three", 2));
    EXPECT_EQ(Frame->CurrentWord(), RecordOf("three", 2));
    // Starting at entry 2 of 3 leaves entries 2 and 3, hence two buttons.
    EXPECT_EQ(ButtonsShown(), 2);
    EXPECT_EQ(Frame->cmdID[0]->property("record").toInt(), RecordOf("three", 2));
    // A number the headword lacks shows its first entry.
    EXPECT_EQ(Frame->SearchEVDic(QStringLiteral("three"), 9), RecordOf("three", 1));
}

TEST_F(SubDict, AWordNotFoundShowsItsPageAndClearsTheEntry)
{
    ASSERT_GT(Frame->SearchEVDic(QStringLiteral("one"), 0), 0);
    EXPECT_LE(Frame->SearchEVDic(QStringLiteral("qqqq"), 0), 0);
    EXPECT_TRUE(ChildOf<QWidget>(*Frame, "ltNotFound")->isVisible());
    EXPECT_FALSE(ChildOf<QWidget>(*Frame, "ltContent")->isVisible());
    ASSERT_GT(Frame->SearchEVDic(QStringLiteral("zebra"), 0), 0);
    EXPECT_FALSE(ChildOf<QWidget>(*Frame, "ltNotFound")->isVisible());
    EXPECT_TRUE(ChildOf<QWidget>(*Frame, "ltContent")->isVisible());
}

TEST_F(SubDict, DraggingTheBackgroundKeepsThePopupInsideItsParent)
{
    Frame->move(100, 100);
    const QPointF down(150, 10);
    QTest::mousePress(Frame, Qt::LeftButton, {}, down.toPoint());
    // From (100, 100) the popup moves by (20, 30) to (120, 130). The two larger drags would carry
    // it past a corner, and it stops at the parent's edges.
    Drag(down + QPointF(20, 30));
    EXPECT_EQ(Frame->pos(), QPoint(120, 130));
    Drag(down + QPointF(-400, -400));
    EXPECT_EQ(Frame->pos(), QPoint(0, 0));
    Drag(down + QPointF(2000, 2000));
    EXPECT_EQ(Frame->pos(), QPoint(Parent.width() - Frame->width(), Parent.height() - Frame->height()));
    QTest::mouseRelease(Frame, Qt::LeftButton, {}, down.toPoint());
}

TEST_F(SubDict, TheManagersLookUpMakesThePopupOnceAndFillsIt)
{
    InstallSubDictionary(*D.Context);
    const TSubDictHooks& hooks = D.Context->Entry<TSubDictHooks>();
    int shown = 0;
    D.Manager->OnShowSubDict = [&](QObject*) { ++shown; };
    D.Manager->SubSearchEVDic(hooks, QStringLiteral("three"));
    auto* popup = dynamic_cast<TSubDictFrm*>(D.Manager->SubDict());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentWord(), RecordOf("three", 1));
    D.Manager->SubSearchEVDic(hooks, QStringLiteral("six"));
    // The same pointer after a second word shows that the popup is reused, while the callback ran
    // for both look-ups.
    EXPECT_EQ(D.Manager->SubDict(), popup);
    EXPECT_EQ(popup->EWordDisplaying(), u"six"_qs);
    EXPECT_EQ(shown, 2);
}
