// What the word usages screen shows at its first showing: the selected entry's word highlighted
// where it stands in the article, once the panel has given the screen its size.
#include "ReferenceTestSupport.h"
#include "UiTestSupport.h"

#include "controls/DexButton.h"
#include "modules/words/ReferenceFrm.h"
#include "modules/words/UsageFrm.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/view/DocumentView.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UsageHighlight : public ReferenceScreens {
protected:
    void SetUp() override
    {
        ReferenceScreens::SetUp();
        TReferenceArticle article(EVDicTemplateItem);
        const QByteArray affect = Lines(article,
            { { { QStringLiteral("\"Affect\" is a verb: to act on something and change it; \"effect\" is mostly a noun: "
                                  "what a change brings about."),
                  0 } },
                { { QStringLiteral("Please do not let the noise of the street affect your work, "), 3 } },
                { { QStringLiteral("The new rules had a good "), 3 }, { QStringLiteral("effect"), 1 },
                    { QStringLiteral(" on the whole town."), 3 } } })
                                      .Packed();
        WriteArticles(TArticleTable::Usage, { { QStringLiteral("effect"), 1, affect } }, QStringLiteral("Usage.oda"));
    }
};

} // namespace

TEST_F(UsageHighlight, TheFirstShowingHighlightsTheWordWhereItStands)
{
    // As the references panel makes it: inside the shown panel, then given the panel's size.
    TKyReferenceFrm refs(nullptr, *D.Context);
    refs.resize(300, 700);
    refs.CreateDefaultDict();
    ASSERT_TRUE(ShowAndActivate(&refs));
    TDexButton* b = refs.Buttons[std::size_t(TKyReferenceFrm::Usages)];
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QCoreApplication::processEvents();
    auto* frame = dynamic_cast<TKyUsageFrm*>(refs.Frame(TKyReferenceFrm::Usages));
    ASSERT_NE(frame, nullptr);
    TDocumentView* doc = frame->docUsage();
    const QString text = QString::fromUtf16(doc->GetTextBuffer(), doc->GetTextLength());
    const int at = int(text.lastIndexOf(u"effect"_qs));
    ASSERT_EQ(doc->Engine().eiHighStart(), at);
    const QImage shot = refs.grab().toImage();
    SaveShot(shot, QStringLiteral("usage-first-x%1").arg(ExpectedScale()));

    // The word is drawn in the highlight's red; the pale red bar behind it covers those rows and
    // columns. A bar pixel has bar on each side, so the edges of red letters do not count.
    const QRect view(doc->mapTo(&refs, QPoint(0, 0)), doc->size());
    const auto pale = [&](int x, int y) {
        const QColor c = LogicalPixel(shot, x, y);
        return c.red() > 230 && c.green() > 140 && c.green() < 210 && c.blue() > 140 && c.blue() < 210;
    };
    QRect word, bar;
    for (int y = view.top() + 2; y < view.bottom() - 2; ++y) {
        for (int x = view.left() + 3; x < view.right() - 12; ++x) {
            const QColor c = LogicalPixel(shot, x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                word |= QRect(x, y, 1, 1);
            else if (pale(x, y) && pale(x - 3, y) && pale(x + 3, y) && pale(x, y - 2) && pale(x, y + 2))
                bar |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(word.isEmpty()) << "the word in red";
    ASSERT_FALSE(bar.isEmpty()) << "the bar";
    EXPECT_TRUE(bar.adjusted(-4, -3, 4, 3).contains(word))
        << "bar at " << bar.x() << "," << bar.y() << ", word at " << word.x() << "," << word.y();
}
