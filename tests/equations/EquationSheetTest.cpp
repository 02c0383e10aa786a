// The sheet of every element kind that eqdump draws: each kind draws with the generated glyph
// table, at both screen scales.
#include "EquationTestSupport.h"
#include "KindSheet.h"

#include "equations/EquationKinds.h"

#include <set>

using eq_test::TEquationFixture;

class EquationSheet : public TEquationFixture { };

TEST_F(EquationSheet, EveryKindHasASampleAndDrawsOnTheSheet)
{
    std::set<int> shown;
    for (const TKindSample& s : KindSamples())
        shown.insert(s.Kind);
    for (int code = 1; code <= 47; ++code) {
        // 13, 20 and 42 are old codes of kinds that write codes of their own.
        if (IsEquationKind(code) && code != 13 && code != 20 && code != 42) {
            EXPECT_TRUE(shown.count(code)) << code;
        }
    }

    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(16);
    for (float scale : { 1.0f, 2.0f }) {
        SCOPED_TRACE(scale);
        std::vector<QRect> cells;
        const QImage sheet = DrawKindSheet(font, scale, &cells);
        ASSERT_EQ(cells.size(), KindSamples().size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            // Below the label and inside the frame, the equation's ink.
            const QRect area = cells[i].adjusted(int(3 * scale), int(20 * scale), int(-3 * scale), int(-3 * scale));
            int dark = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    dark += qGray(sheet.pixel(x, y)) < 100;
            EXPECT_GT(dark, 20 * scale * scale);
        }
        fixed_font::SaveShot(sheet, QStringLiteral("equation-kinds-x%1").arg(int(scale)));
    }
}
