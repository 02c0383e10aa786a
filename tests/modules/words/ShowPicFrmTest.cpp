// The illustration window: its size from the picture's, the zoom between the picture's size and
// twice it, and a close that only hides it.
#include "ChildOf.h"
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"

#include "controls/DexButton.h"
#include "modules/words/ShowPicFrm.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/ObjectInfo.h"

#include <QScrollArea>

#include <gtest/gtest.h>

namespace {

struct TPictureObject {
    explicit TPictureObject(QSize size)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 120, 200));
        TObjectInfo rec;
        rec.oiStyle = 1;
        rec.SetIDText(u"7");
        Object = TImageObj::CreateFromBitmap(&Doc, 1, rec, image);
    }
    TEditorInfo Doc { nullptr, QRectF(0, 0, 400, 400) };
    std::unique_ptr<TImageObj> Object;
};

} // namespace

TEST(ShowPic, ANarrowPictureOpensAWindowOfTheLeastWidthAndZoomsWithinItsBounds)
{
    TTestScreenContext context;
    TShowPicFrm window(nullptr, context);
    TPictureObject picture(QSize(100, 80));
    window.SetPicture(picture.Object.get());
    window.SetWord(QStringLiteral("a caterpillar on a leaf"), 12);
    ASSERT_TRUE(ShowAndActivate(&window));
    EXPECT_EQ(window.width(), 150);
    EXPECT_EQ(window.Picture().size(), QSize(100, 80));
    EXPECT_TRUE(ChildOf<TDexButton>(window, "cmdSound")->isVisible());
    EXPECT_EQ(ChildOf<QWidget>(window, "ltPic")->width(), 150);

    struct Step {
        const char* name;
        int distance;
        Qt::GestureState state;
        int width;
    };
    const Step steps[] = {
        { "begin", 0, Qt::GestureStarted, 150 },
        { "wider", 30, Qt::GestureUpdated, 180 },
        { "never beyond twice", 1000, Qt::GestureUpdated, 200 },
        { "never below its size", -2000, Qt::GestureUpdated, 100 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        window.ZoomStep(s.distance, s.state);
        EXPECT_EQ(ChildOf<QWidget>(window, "ltPic")->width(), s.width);
    }
    EXPECT_EQ(ChildOf<QWidget>(window, "ltPic")->height(), 80);
    // The end of the gesture fits the window to the picture and its word bar, at the least width.
    window.ZoomStep(-1970, Qt::GestureUpdated);
    EXPECT_EQ(ChildOf<QWidget>(window, "ltPic")->size(), QSize(130, 104));
    window.ZoomStep(-1970, Qt::GestureFinished);
    EXPECT_EQ(window.size(), QSize(150, 104 + 40));
    SaveShot(window.grab().toImage(), QStringLiteral("showpic"));

    window.close();
    EXPECT_FALSE(window.isVisible());
    // Anything but a picture clears it.
    window.SetPicture(nullptr);
    EXPECT_TRUE(window.Picture().isNull());
    window.SetWord(QStringLiteral("dog"), 0);
    EXPECT_FALSE(ChildOf<TDexButton>(window, "cmdSound")->isVisible());
}
