#pragma once
// An editor on a shown, focused window, laid out in the fixed-width test font at scale 1: a
// glyph 6 wide from x 5, a line 14 high. 116 wide, its text area is 100 wide: "aaaa bbbb " fills
// a line.

#include "LayoutTestSupport.h"
#include "UiTestSupport.h"

#include "platform/ui/Clock.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace editor_core_test {

inline constexpr int kGlyph = 6;
inline constexpr int kLeft = 5;
inline constexpr int kLine = 14;

class FormatEditorCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        Window = std::make_unique<QWidget>();
        Window->resize(200, 200);
        Ed = new TFormatEditor(Window.get());
        Ed->Engine().SetScale(1);
        Ed->SetUseDibFont(true);
        const TCharFormat f = layout_test::FixedFormat();
        Ed->Engine().SetDefaultCharFormat(f);
        Ed->SetBounds(0, 0, 116, 100);
        ASSERT_TRUE(ShowAndActivate(Window.get()));
        Ed->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Window.reset();
        TClock::UseRealTime();
    }

    // The text in format 0, laid out, the caret at Caret.
    void Lay(const QString& text, int Caret = 0)
    {
        SetText(Ed->Engine(), text);
        Ed->Refresh();
        Ed->SetCaretIndex(Caret);
    }
    QString Text() const { return TextOf(Ed->Engine()); }
    std::uint32_t Caret() const { return Ed->Engine().eiIndex(); }
    // Each line's start, top, height and width, as "0@0:7x90 ...".
    std::string Lines() const
    {
        TEditorLines& lines = Ed->Engine().Lines();
        std::ostringstream out;
        for (int i = 0; i < lines.Count(); ++i) {
            const TLineItem& l = *lines.GetItems(i);
            out << (i ? " " : "") << lines.At(i) << "@" << lines.AbsPosition(i) << ":" << l.Height() << "x"
                << l.Width();
        }
        return out.str();
    }
    // The view point over the middle of character i of line L (lines that start at x 5).
    static QPoint At(int i, int L = 0) { return QPoint(kLeft + kGlyph * i + kGlyph / 2, L * kLine + kLine / 2); }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(Ed, k, m); }
    void Type(const QString& s) { QTest::keyClicks(Ed, s); }

    canvas_test::TFixedFonts Fonts;
    std::unique_ptr<QWidget> Window;
    TFormatEditor* Ed { nullptr };
};

} // namespace editor_core_test
