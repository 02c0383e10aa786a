// What a keystroke leaves in the editor's back buffer and on its window, which it repaints only
// in part, against both painted whole.
#include "FormatEditorTestSupport.h"

#include <QScreen>

using namespace editor_core_test;

namespace {

// Types keys into a laid-out editor and compares pixels twice: the back buffer and the screen as
// the keys left them, then the same two after a full repaint. Both pictures of the partial repaint
// have to be taken before RefreshContent, which redraws the buffer they are compared with. Shown
// supplies the screen picture and ExpectSame the comparison.
class FormatEditorRepaint : public FormatEditorCore {
protected:
    QImage Shown() const
    {
        QApplication::processEvents();
        return Window->screen()->grabWindow(Window->winId()).toImage();
    }
    static void ExpectSame(const QImage& a, const QImage& b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
    }
};

TEST_F(FormatEditorRepaint, AKeystrokeLeavesWhatAWholePaintShows)
{
    struct Case {
        const char* name;
        int caret;
        std::function<void(TFormatEditor*)> keys;
    };
    const Case cases[] = {
        { "letter", 2, [](TFormatEditor* ed) { QTest::keyClicks(ed, QStringLiteral("x")); } },
        { "letters that wrap", 12, [](TFormatEditor* ed) { QTest::keyClicks(ed, QStringLiteral("zzzzzzz")); } },
        { "return", 6, [](TFormatEditor* ed) { QTest::keyClick(ed, Qt::Key_Return); } },
        { "backspace joining lines", 10, [](TFormatEditor* ed) { QTest::keyClick(ed, Qt::Key_Backspace); } },
        { "delete", 0, [](TFormatEditor* ed) { QTest::keyClick(ed, Qt::Key_Delete); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(QStringLiteral("aaaa bbbb cccc dddd\r\neeee ffff gggg\r\nhhhh iiii jjjj kkkk llll\r\nmmmm"), c.caret);
        // Runs the paints that Lay left pending, so the keys start from a finished window;
        // otherwise a late full paint could hide a missed partial one.
        Shown();
        c.keys(Ed);
        // copy() detaches the pixels, as RefreshContent draws the editor's buffer again.
        const QImage buffer = Ed->BackBuffer().copy();
        const QImage after = Shown();
        Ed->RefreshContent();
        ExpectSame(buffer, Ed->BackBuffer());
        Window->update();
        ExpectSame(after, Shown());
    }
}

} // namespace
