#pragma once
// Fixtures of the edit-box tests: a generated fixed-width bitmap font (every glyph 8 x 16 units at
// the surface's scale of 2) registered with the font manager, so that widths, caret places and
// scroll offsets are arithmetic, and a form with one focused box drawing in it.

#include "UiTestSupport.h"

#include "controls/DibEdit.h"
#include "imaging/DibFont.h"
#include "imaging/DibFontManager.h"
#include "imaging/DibFontPackage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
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
    TDibFontFileHeader h;
    h.SetName(kFace);
    h.dfSize = 20;
    h.dfHeight = kCellH;
    h.dfBaseline = kBaseline;
    h.dfMaxWidth = std::uint32_t(16 * kCellW);
    constexpr int kGlyphs = 238;
    for (int g = 0; g < kGlyphs; ++g)
        h.dfTable[std::size_t(g)] = TDibFontGlyph { std::uint16_t((g % 16) * kCellW),
            std::uint16_t((g / 16) * kCellH), std::uint16_t(kCellW), 0, 0 };
    auto sheet = std::make_unique<QImage>(16 * kCellW, 16 * kCellH, QImage::Format_ARGB32_Premultiplied);
    sheet->fill(Qt::transparent);
    for (int g = 1; g < kGlyphs; ++g)
        for (int y = 8; y < 24; ++y)
            for (int x = 0; x < kCellW - 2; ++x)
                sheet->setPixel((g % 16) * kCellW + x, (g / 16) * kCellH + y, 0xFF000000u);
    TDibFont font;
    font.SetHeader(h);
    font.SetFontImage(std::move(sheet));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(font.SaveToStream(out));
    return out.data();
}

// Registers the face with a fresh global font manager for the fixture's lifetime.
class TFixedFont {
public:
    TFixedFont()
    {
        EXPECT_TRUE(FDir.isValid());
        const QByteArray package = BuildDibFontPackage(kFace, { { 20, false, false, FixedFontBytes() } });
        QFile f(FDir.filePath(QStringLiteral("edit.dfp")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(package), package.size());
        f.close();
        CreateGlobalDibFontManager().AutoRegisterPackages(FDir.path());
    }
    ~TFixedFont() { FreeGlobalDibFontManager(); }
    TFixedFont(const TFixedFont&) = delete;
    TFixedFont& operator=(const TFixedFont&) = delete;

private:
    QTemporaryDir FDir;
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
