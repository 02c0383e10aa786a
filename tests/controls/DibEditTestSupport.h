#pragma once
// Fixtures of the edit-box tests: a generated fixed-width bitmap font (every glyph 8 x 16 units at
// the surface's scale of 2) registered with the font manager, so that widths, caret places and
// scroll offsets are arithmetic, and a form with one focused box drawing in it.

#include "FixedFontTestSupport.h"
#include "UiTestSupport.h"

#include "controls/DibEdit.h"
#include "imaging/DibFontPackage.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace dibedit_test {

// Device pixels of one glyph cell; ink fills columns 0 ... 13 of rows 8 ... 23.
inline constexpr int kCellW = 16;
inline constexpr int kCellH = 32;
inline constexpr int kBaseline = 24;
// The same in the box's units.
inline constexpr int kCharW = kCellW / 2;
inline constexpr int kCharH = kCellH / 2;
inline const QString kFace = QStringLiteral("Edit Fixed");

inline QByteArray FixedFontBytes()
{
    return fixed_font::GridFontBytes(kFace, 20, kCellW, kCellH, kBaseline, QRect(0, 8, kCellW - 2, 16));
}

// Registers the face with a fresh global font manager for the fixture's lifetime.
class TFixedFont : public fixed_font::TRegisteredFonts {
public:
    TFixedFont()
        : TRegisteredFonts(
              { { QStringLiteral("edit.dfp"), BuildDibFontPackage(kFace, { { 20, false, false, FixedFontBytes() } }) } })
    {
    }
};

inline void UseFixedFont(TCustomDibEdit& edit)
{
    QFont f(kFace);
    f.setPointSizeF(12);
    edit.SetFont(f);
    edit.SetUseDibFont(true);
}

// A form with a box of type T at (10, 10), 100 x 25, in the fixed font, shown and focused.
template <class T>
class TEditForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(300, 120);
        Edit = new T(&Form);
        Edit->SetBounds(10, 40, 100, 25);
        UseFixedFont(*Edit);
        ASSERT_TRUE(ShowAndActivate(&Form));
        Edit->setFocus();
        ASSERT_TRUE(Edit->hasFocus());
    }

    QWindow* Window() { return Form.windowHandle(); }
    // A point of the box in window coordinates.
    QPoint At(float x, float y) const { return QPoint(10 + int(x), 40 + int(y)); }
    void Type(const QString& s) { QTest::keyClicks(Edit, s); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(Edit, key, mods); }

    TFixedFont Font; // first: outlives the form
    QWidget Form;
    T* Edit { nullptr };
};

} // namespace dibedit_test
