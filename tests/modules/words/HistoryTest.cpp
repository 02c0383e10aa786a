/*
 * Fills a look-up history past its limit and drains it from both ends, checking which entries
 * survive and what an empty history gives back.
 */
#include "modules/words/History.h"

#include <gtest/gtest.h>

TEST(KyHistory, KeepsTheNewestFiftyAndGivesThemBackNewestFirst)
{
    TKyHistory h;
    QString word = QStringLiteral("stale");
    EXPECT_EQ(h.RemoveLast(word), 0);
    EXPECT_TRUE(word.isEmpty());
    EXPECT_EQ(h.RemoveFirst(), 0);

    for (int i = 1; i <= 51; ++i)
        h.AddItem(i == 51 ? QStringLiteral("last") : QString(), i);
    ASSERT_EQ(h.GetCount(), TKyHistory::MaxItems);
    // The first look-up went; the second is now the oldest.
    EXPECT_EQ(h.RemoveFirst(), 2);
    EXPECT_EQ(h.RemoveLast(word), 51);
    EXPECT_EQ(word, u"last"_qs);
    EXPECT_EQ(h.RemoveLast(word), 50);
    EXPECT_TRUE(word.isEmpty());
    int left = 0;
    while (h.RemoveLast(word) != 0)
        ++left;
    // Records 3 to 49 remain, since 2, 51 and 50 are already out: 50 - 3 = 47.
    EXPECT_EQ(left, 47);
    EXPECT_EQ(h.GetCount(), 0);
}
