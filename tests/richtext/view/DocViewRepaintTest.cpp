// What a shown document view leaves on the window after an edit or a scroll, which repaint only
// part of it, against the same window painted whole. The face is drawn large in lines set by its
// metrics, so its glyphs reach into the lines next to theirs.
#include "LayoutTestSupport.h"
#include "UiTestSupport.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/view/DocumentView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace layout_test;

namespace {

class DocViewRepaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window = std::make_unique<QWidget>();
        Window->resize(320, 300);
        View = new TDocumentView(Window.get());
        const TCharFormat f = FixedFormat();
        View->SetDefaultFontFormat(&f);
        View->SetUseDibFont(true);
        QPalette palette = View->palette();
        palette.setColor(QPalette::Window, QColor(255, 250, 225));
        View->setPalette(palette);
        View->setAutoFillBackground(true);
        View->setGeometry(0, 0, 300, 300);
        ASSERT_TRUE(ShowAndActivate(Window.get()));
        // Chunks at the screen's own scale, so that moved pixels stay whole pixels.
        View->SetScaleFactor(float(View->devicePixelRatioF()));
        QString text;
        for (int p = 0; p < 30; ++p)
            text += QStringLiteral("aaaa bbb cc d eeeee ffff gg hhh iiii jj k llll mm\r\n");
        SetText(View->Engine(), text);
        View->Refresh();
        QApplication::processEvents();
    }
    void TearDown() override { Window.reset(); }

    QImage Shown() const
    {
        QApplication::processEvents();
        return Window->screen()->grabWindow(Window->winId()).toImage();
    }
    // The window once everything on it is painted again from a fresh layout.
    QImage Whole() const
    {
        View->Refresh();
        Window->update();
        return Shown();
    }
    static void ExpectSame(const QImage& a, const QImage& b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
    }

    std::unique_ptr<QWidget> Window;
    TDocumentView* View { nullptr };
};

TEST_F(DocViewRepaint, AnEditLeavesWhatAWholePaintShows)
{
    struct Case {
        const char* name;
        std::function<void(TDocumentView&)> edit;
    };
    const Case cases[] = {
        { "letter in a line", [](TDocumentView& v) { v.SetCaretIndex(7); v.InsertText(QStringLiteral("x")); } },
        { "word that wraps", [](TDocumentView& v) { v.SetCaretIndex(60); v.InsertText(QStringLiteral("wwwwwwwwww ")); } },
        { "paragraph break", [](TDocumentView& v) { v.SetCaretIndex(20); v.InsertText(QStringLiteral("\r\n")); } },
        { "letter deleted", [](TDocumentView& v) { v.Delete(5, 6); } },
        { "line joined", [](TDocumentView& v) { v.Delete(50, 52); } },
        { "below a scroll", [](TDocumentView& v) { v.SetOriginY(130); v.SetCaretIndex(400); v.InsertText(QStringLiteral("yy")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown();
        c.edit(*View);
        const QImage after = Shown();
        ExpectSame(after, Whole());
    }
}

TEST_F(DocViewRepaint, AScrollLeavesWhatAWholePaintShows)
{
    // Small and large steps both ways, across chunk boundaries, and one past a view's height.
    for (const int origin : { 40, 41, 39, 290, 310, 700, 20, 0 }) {
        SCOPED_TRACE(origin);
        Shown();
        View->SetOriginY(origin);
        ASSERT_EQ(View->ViewOrigin().y(), origin);
        const QImage after = Shown();
        Window->update();
        ExpectSame(after, Shown());
    }
}

// A view inside a half-transparent container over a coloured window: the window shows the
// effect's blend, which Qt paints again rather than moving.
TEST_F(DocViewRepaint, AScrollUnderAGraphicsEffectLeavesWhatAWholePaintShows)
{
    QPalette windowColour = Window->palette();
    windowColour.setColor(QPalette::Window, QColor(40, 120, 200));
    Window->setPalette(windowColour);
    Window->setAutoFillBackground(true);
    auto* box = new QWidget(Window.get());
    box->setGeometry(0, 0, 300, 300);
    auto* effect = new QGraphicsOpacityEffect(box);
    effect->setOpacity(0.5);
    box->setGraphicsEffect(effect);
    View->setParent(box);
    View->setGeometry(0, 0, 300, 300);
    box->show();
    View->show();
    Shown();
    for (const int origin : { 40, 90, 10 }) {
        SCOPED_TRACE(origin);
        View->SetOriginY(origin);
        const QImage after = Shown();
        Window->update();
        box->update();
        ExpectSame(after, Shown());
    }
}

} // namespace
