// Edit boxes and the on-screen keyboard as a user sees them, in the demo bitmap font: the prompt
// reads, a composition is marked, the caret stands clear of the letters, the handles clear the
// lines, and the keyboard keeps its size at every screen scale.
#include "LookSupport.h"

#include "controls/DibEdit.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OnScreenKeyboard.h"
#include "controls/OnScreenKeyboardKey.h"
#include "foundation/GeneralTypes.h"
#include "platform/FontMapping.h"
#include "platform/ui/Clock.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace look;

// The form is the box's Qt parent and deletes it, so callers keep a bare pointer and must not free
// it. Bounds are in the form's logical units.
template <class T>
T* CharterBox(QWidget* form, QRectF bounds)
{
    auto* box = new T(form);
    box->SetBounds(float(bounds.x()), float(bounds.y()), float(bounds.width()), float(bounds.height()));
    box->SetFont(Charter());
    box->SetUseDibFont(true);
    return box;
}

// sendEvent delivers before it returns, so the event can live on the stack and its effect can be
// checked at once. With an empty commit string the preedit stays a composition and adds nothing to
// the committed text.
void SendInputMethod(QWidget* w, const QString& preedit, const QString& commit)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(w, &event);
}

class LookEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can count on
        // the demo fonts being there.
        ASSERT_NE(TDemoContent::Get(), nullptr);
        WhiteGround(Form);
    }

    QWidget Form;
};

TEST_F(LookEdit, PromptReadsAndACompositionIsMarked)
{
    Form.resize(440, 200);
    auto* empty = CharterBox<TDibEdit>(&Form, { 10, 10, 420, 40 });
    empty->SetPromptText(QStringLiteral("Nhập từ cần tra"));
    auto* composing = CharterBox<TDibEdit>(&Form, { 10, 60, 420, 40 });
    auto* typed = CharterBox<TDibEdit>(&Form, { 10, 110, 420, 40 });
    ASSERT_TRUE(ShowAndActivate(&Form));
    typed->SetText(QStringLiteral("Tiếng Việt"));
    composing->setFocus();
    composing->SetText(QStringLiteral("học "));
    // "học " is four characters, so the composition starts at index 4. With the two letters of
    // "mễ" the caret is then expected at 4 + 2 = 6.
    composing->SetSelStart(4);
    SendInputMethod(composing, QStringLiteral("m"), QString());
    // A new preedit replaces the one before it: "m" becomes "mễ", not "mmễ", and the underline has
    // to grow with it.
    SendInputMethod(composing, QStringLiteral("mễ"), QString());
    const QImage shot = Shoot(Form, QStringLiteral("look-edit-prompt-preedit"));

    // The prompt keeps its default colour and reads on the default fill.
    EXPECT_GE(ContrastRatio(empty->PromptColor(), 0xE0E0E0), 4.5);

    // The composition is underlined from its first letter to its last, and nowhere else.
    const float scale = composing->DibCanvas()->ScaleFactor();
    const QImage* surface = composing->DibCanvas()->Bitmap();
    // Text is taken to start 4 units inside the box. Measuring the whole of "học mễ", rather than
    // adding the width of "mễ" to left, gives the right end as the canvas itself lays the text
    // out.
    const float left = 4 + composing->DibCanvas()->TextWidth(u"học ");
    const float right = 4 + composing->DibCanvas()->TextWidth(QStringLiteral("học mễ"));
    const float top = (40 - composing->DibCanvas()->TextHeight()) / 2;
    // The row looked at is two units under the baseline. Baseline() is added after the scaling
    // because it is counted in bitmap pixels here, while top is in units.
    const int y = int((top + 2) * scale + composing->DibCanvas()->Baseline());
    // Looks at one pixel column over the rows of a line one unit thick: one row at scale 1, two at
    // scale 2. Opacity is tested as well because a transparent pixel has a grey value of 0 and
    // would pass for black.
    const auto underlined = [&](float x) {
        for (int dy = 0; dy < int(scale); ++dy)
            if (qGray(surface->pixel(int(x * scale), y + dy)) < 100 && qAlpha(surface->pixel(int(x * scale), y + dy)) > 200)
                return true;
        return false;
    };
    EXPECT_TRUE(underlined((left + right) / 2));
    EXPECT_TRUE(underlined(left + 1));
    EXPECT_FALSE(underlined(left - 8)) << "the committed text is not underlined";

    // The caret stands after the composition, clear of its last letter's ink.
    EXPECT_EQ(composing->CaretPosition(), 6);
    const QRectF caret = composing->Caret().Rect();
    const QImage* bm = composing->DibCanvas()->Bitmap();
    const int cx = int(caret.left() * scale);
    int inkAtCaret = 0;
    // Inside the box's frame.
    const int inside0 = std::max(int(caret.top() * scale), int(scale));
    // The last row is left out of the loop. For the 40 unit box at scale 2 the rows run from 2 to
    // 77 at the widest, which keeps the frame's dark lines from being counted as letter ink.
    const int inside1 = std::min(int(caret.bottom() * scale), int((40 - 1) * scale));
    for (int yy = inside0; yy < inside1; ++yy)
        if (qAlpha(bm->pixel(cx, yy)) > 128 && qGray(bm->pixel(cx, yy)) < 100)
            ++inkAtCaret;
    EXPECT_EQ(inkAtCaret, 0) << "the caret is drawn over a letter";
}

TEST_F(LookEdit, HandlesLetTheLinesAroundThemShow)
{
    Form.resize(440, 260);
    auto* lines = CharterBox<TMultilineDibEdit>(&Form, { 10, 40, 420, 150 });
    ASSERT_TRUE(ShowAndActivate(&Form));
    lines->setFocus();
    lines->SetText(QStringLiteral("Một con ngựa đau, cả tàu bỏ cỏ. Học ăn, học nói, học gói, học mở. Ăn quả nhớ kẻ trồng cây."));
    // From the second line into the third: the knobs stand over the first and the fourth.
    const int second = lines->Lines().Data(1);
    lines->SetSelStart(second + 4);
    lines->SetSelLength(30);
    ASSERT_NE(lines->StartSelector(), nullptr);
    ASSERT_TRUE(lines->StartSelector()->isVisible());
    Shoot(Form, QStringLiteral("look-edit-handles"));
    // Apart from their thin stems the handles are see-through enough for the text beneath.
    for (TSelectionControl* handle : { lines->StartSelector(), lines->EndSelector() }) {
        // Rendering with DrawChildren alone, over a transparent fill, leaves out the window
        // background, so the alpha read below is only what the handle paints.
        const double dpr = handle->devicePixelRatioF();
        QImage picture(handle->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        handle->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // The stem is taken to be at the middle column. Columns up to two units either side are
        // exempt, 4 pixels at a ratio of 2; beyond them a single pixel with alpha above 200 fails
        // the test.
        const int stem = picture.width() / 2;
        int solid = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (std::abs(x - stem) > int(2 * dpr) && qAlpha(picture.pixel(x, y)) > 200)
                    ++solid;
        EXPECT_EQ(solid, 0);
    }
}

TEST_F(LookEdit, TheKeyboardKeepsItsSizeAtEveryScale)
{
    // From here time moves only through Advance, so the keyboard's timed work does not depend on
    // how fast the machine runs.
    TClock::UseManualTime();
    RegisterOnScreenKeyboard();
    Form.resize(480, 500);
    auto* box = CharterBox<TDibEdit>(&Form, { 10, 180, 460, 40 });
    SetAlwaysShowKeyboard(true);
    ASSERT_TRUE(ShowAndActivate(&Form));
    box->setFocus();
    box->SetText(QStringLiteral("bàn phím"));
    TClock::Advance(250);
    TOrvKeyboardControl* kb = GlobalOnScreenKeyboard();
    ASSERT_TRUE(kb && IsOnScreenKeyboardVisible());
    Shoot(Form, QStringLiteral("look-keyboard"));
    EXPECT_EQ(kb->geometry(), QRect(0, 500 - 252, 480, 252)) << "252 units whatever the screen's scale";
    // The box was placed at 180 with height 40, so its bottom() is 219, above the keyboard's top
    // at 500 - 252 = 248.
    EXPECT_LE(box->geometry().bottom(), kb->geometry().top()) << "the box stays in sight";
    for (const char* name : { "keyShowNumbers", "keyShowSymbols" }) {
        SCOPED_TRACE(name);
        TKeyButton* key = kb->Key(QString::fromLatin1(name));
        ASSERT_NE(key, nullptr);
        QFont font(MapFontFamily(u"Segoe UI"));
        // QFont takes whole pixel sizes, so the key's size is rounded to the nearest: 14.6 is
        // measured as 15.
        font.setPixelSize(int(key->FontSize() + 0.5f));
        EXPECT_LT(QFontMetricsF(font).horizontalAdvance(key->Caption()), key->width() - 4) << "the caption fits its key";
    }
    // The keyboard is hidden and given its 250 ms while the clock is still manual; real time comes
    // back last. The switches are shared by the whole process, and later tests would inherit them.
    box->clearFocus();
    HideOnScreenKeyboard();
    TClock::Advance(250);
    SetAlwaysShowKeyboard(false);
    SetVirtualKeyboardHandler({});
    TClock::UseRealTime();
}

} // namespace
