/*
 * Checks that a plain frame gives neutral answers and keeps filling whichever widget is its
 * parent, through resizes and a change of parent, and that a subclass can set its own title in its
 * constructor.
 */
#include "shell/ChildFrm.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

class TTitledFrm : public TKyChildFrm {
public:
    explicit TTitledFrm(QWidget* owner)
        : TKyChildFrm(owner)
    {
        Title = QStringLiteral("Grammar for Advancers");
    }
};

TEST(ChildFrm, TheBaseAnswersNeutrallyAndFillsItsParent)
{
    QWidget content;
    content.resize(900, 500);
    QWidget other;
    other.resize(300, 200);
    TKyChildFrm frame(&content);
    content.show(); // a hidden widget hears of its resize only when it shows
    EXPECT_EQ(frame.Title, u"(Unknown)");
    EXPECT_EQ(frame.geometry(), QRect(0, 0, 900, 500));
    content.resize(640, 480);
    EXPECT_EQ(frame.geometry(), QRect(0, 0, 640, 480));
    EXPECT_TRUE(frame.QueryClose());
    // Starts at 99 so that the 0 below proves the base writes the value even when it returns
    // false.
    float scroll = 99;
    EXPECT_FALSE(frame.KeyboardShown(QRectF(0, 300, 900, 200), scroll));
    EXPECT_EQ(scroll, 0);
    EXPECT_EQ(frame.Orientation(), soLandscape);
    frame.SetOrientation(soPortrait);
    EXPECT_EQ(frame.Orientation(), soPortrait);

    // Moved into another container, it follows that one.
    frame.setParent(&other);
    EXPECT_EQ(frame.geometry(), QRect(0, 0, 300, 200));
    content.resize(1000, 700);
    EXPECT_EQ(frame.geometry(), QRect(0, 0, 300, 200));

    TTitledFrm titled(&content);
    EXPECT_EQ(titled.Title, u"Grammar for Advancers");
    // With no parent there is nothing to fill, so the frame keeps its own size.
    TKyChildFrm alone;
    EXPECT_EQ(alone.size(), QSize(768, 600));
}

} // namespace
