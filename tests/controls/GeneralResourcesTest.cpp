// The shared pictures module (one instance, made again after it goes; its nine lists) and the
// custom popup (opaque, opening and closing, the owner form's quality).
#include "controls/GeneralResources.h"

#include "UiTestSupport.h"

#include "controls/CustomPopup.h"
#include "controls/DEXImage.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// Covers the life of the shared module: made on the first call, the same one on later calls, and
// replaced after it has been deleted.
TEST(GeneralResources, OneSharedModuleMadeAgainAfterItGoes)
{
    TGeneralResources* first = GeneralResources();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GeneralResources(), first);
    EXPECT_EQ(first->parent(), QCoreApplication::instance()) << "freed with the application";

    // The new pointer is not compared with the old one, because the allocator may hand out the
    // same address again.
    delete first;
    TGeneralResources* second = GeneralResources();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GeneralResources(), second);

    // A module of one's own is not the shared one, and freeing it leaves the shared one alone.
    delete new TGeneralResources;
    EXPECT_EQ(GeneralResources(), second);
}

// The pixel size is that of the whole sheet and the other size that of one image in units. For
// dexOK, 180 x 165 pixels hold four images two by two; one is 90 x 82.5 pixels, which at scale 2
// gives 45 x 41.
TEST(GeneralResources, NineListsOfTheirSizesAtScaleTwo)
{
    const TGeneralResources* res = GeneralResources();
    struct Case {
        const char* name;
        TDEXImage* list;
        int frames;
        QSize pixels;
        QSize image; // one image, logical units
    };
    const Case cases[] = {
        { "dexCombo", res->dexCombo, 1, { 50, 50 }, { 25, 25 } },
        { "dexRedArrow", res->dexRedArrow, 1, { 50, 50 }, { 25, 25 } },
        { "dexOK", res->dexOK, 4, { 180, 165 }, { 45, 41 } },
        { "dexCancel", res->dexCancel, 4, { 164, 180 }, { 41, 45 } },
        { "dexSelector", res->dexSelector, 2, { 44, 150 }, { 22, 38 } },
        { "dexSmallBackDark", res->dexSmallBackDark, 1, { 51, 34 }, { 26, 17 } },
        { "dexSmallBackLight", res->dexSmallBackLight, 1, { 51, 34 }, { 26, 17 } },
        { "dexExtentDark", res->dexExtentDark, 1, { 22, 50 }, { 11, 25 } },
        { "dexExentLight", res->dexExentLight, 1, { 22, 50 }, { 11, 25 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.list, nullptr);
        ASSERT_FALSE(c.list->IsEmpty());
        EXPECT_EQ(c.list->parent(), res);
        EXPECT_EQ(c.list->Count(), c.frames);
        EXPECT_EQ(c.list->Scale(), 2.0f);
        EXPECT_EQ(c.list->DEXBitmap()->DEX()->Image()->size(), c.pixels);
        EXPECT_EQ(QSize(c.list->Width(), c.list->Height()), c.image);

        // Every image of the list shows something.
        for (int i = 0; i < c.frames; ++i) {
            // The canvas has the size of one image in units and starts transparent, so whatever is
            // opaque afterwards came from Draw.
            QImage canvas(c.image, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            QPainter p(&canvas);
            c.list->Draw(p, 0, 0, i);
            p.end();
            int opaque = 0;
            // Each comparison adds 0 or 1. For a 45 x 41 image more than 92 of the 1845 pixels
            // must be mostly opaque, which an empty frame or a wrong index would not reach.
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x)
                    opaque += qAlpha(canvas.pixel(x, y)) > 128;
            EXPECT_GT(opaque, canvas.width() * canvas.height() / 20) << "image " << i;
        }
    }
}

namespace {

// A shown form with a small target in it. The form has to be on screen before a popup can be
// placed by global coordinates or closed by a click.
class PopupOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(300, 200);
        Target = new QWidget(&Form);
        Target->setGeometry(20, 20, 80, 24);
        ASSERT_TRUE(ShowAndActivate(&Form));
    }

    QWidget Form;
    QWidget* Target { nullptr };
};

} // namespace

TEST_F(PopupOnScreen, OpensOpaqueBelowItsTargetAndCloses)
{
    // The popup has a parent but lives on the stack. It goes at the end of the test, before the
    // fixture's form, so the parent never deletes it.
    TCustomPopup popup(Target);
    popup.SetPlacementTarget(Target);
    popup.resize(120, 60);
    int opened = 0;
    int closed = 0;
    popup.OnPopup = [&](TPopup*) { ++opened; };
    popup.OnClosePopup = [&](TPopup*) { ++closed; };

    popup.Popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(opened, 1);
    // The target is 24 high, so (0, 24) is its lower left corner.
    EXPECT_EQ(popup.pos(), Target->mapToGlobal(QPoint(0, 24)));
    EXPECT_FALSE(popup.testAttribute(Qt::WA_TranslucentBackground));
    const QImage face = popup.grab().toImage();
    SaveShot(face, u"custom-popup"_qs);
    // Two points near opposite corners of the 120 x 60 face show that the background is opaque
    // across it.
    EXPECT_EQ(qAlpha(face.pixel(5, 5)), 255);
    EXPECT_EQ(qAlpha(face.pixel(115, 55)), 255);

    popup.ClosePopup();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(closed, 1);

    popup.Popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // The point (250, 150) is in the form but outside both the target and the popup, which spans
    // (20, 44) to (140, 104) in form coordinates.
    QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, QPoint(250, 150));
    EXPECT_FALSE(popup.IsOpen()) << "a press outside closes it";
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 2);
}

TEST_F(PopupOnScreen, TakesTheQualityOfAFormThatOwnsIt)
{
    SetFormQuality(&Form, TCanvasQuality::HighQuality);
    TCustomPopup ownedByForm(&Form);
    EXPECT_EQ(ownedByForm.Quality(), TCanvasQuality::HighQuality);
    // The target sits on the high quality form, yet the popup keeps the default: only a direct
    // owner that is a form counts.
    TCustomPopup ownedByControl(Target);
    EXPECT_EQ(ownedByControl.Quality(), TCanvasQuality::SystemDefault) << "a control is no form";

    // Changed after the popup was made, so the value expected below can only come from reading the
    // form again on opening.
    SetFormQuality(&Form, TCanvasQuality::HighPerformance);
    ownedByForm.resize(50, 30);
    ownedByForm.Popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ownedByForm));
    EXPECT_EQ(ownedByForm.Quality(), TCanvasQuality::HighPerformance) << "taken again as it opens";
    ownedByForm.ClosePopup();
}
