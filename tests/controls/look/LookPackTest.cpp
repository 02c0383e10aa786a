// The demo GUI pack's pictures as a user sees them on the screens: the dictionaries' and the
// categories' icons each tell apart without words, the decorations are pictures, the film strip
// has its holes, the style badges read.
#include "LookSupport.h"

#include "foundation/GeneralTypes.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace look;

// The frames of item id (the whole picture for an item without frames).
std::vector<QImage> Frames(TDemoContent& content, int id)
{
    std::unique_ptr<TDibObject> dib = content.Picture(id);
    std::vector<QImage> frames;
    if (!dib)
        return frames;
    if (dib->FrameCount() == 0) {
        frames.push_back(dib->Image()->copy());
        return frames;
    }
    for (int i = 0; i < dib->FrameCount(); ++i)
        if (std::unique_ptr<TDibObject> f = dib->CloneFrame(i))
            frames.push_back(f->Image()->copy());
    return frames;
}

// Lays the pictures out in rows at their own size in logical units.
class TSheet : public QWidget {
public:
    std::vector<std::vector<QImage>> Rows;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        double y = 6;
        for (const auto& row : Rows) {
            double x = 6;
            double h = 0;
            for (const QImage& image : row) {
                if (x + image.width() > width() - 6) {
                    x = 6;
                    y += h + 6;
                    h = 0;
                }
                p.drawImage(QPointF(x, y), image);
                x += image.width() + 6;
                h = std::max(h, double(image.height()));
            }
            y += h + 10;
        }
    }
};

bool AllDifferent(const std::vector<QImage>& images)
{
    for (std::size_t i = 0; i < images.size(); ++i)
        for (std::size_t j = i + 1; j < images.size(); ++j)
            if (images[i] == images[j])
                return false;
    return true;
}

TEST(LookPack, PicturesSayWhatTheyAreWithoutWords)
{
    TDemoContent* content = TDemoContent::Get();
    ASSERT_NE(content, nullptr);
    TSheet sheet;
    sheet.resize(820, 760);

    std::vector<QImage> dictionaries;
    for (int id = 4; id <= 10; ++id)
        dictionaries.push_back(Frames(*content, id).at(0));
    EXPECT_TRUE(AllDifferent(dictionaries)) << "each dictionary button has a picture of its own";
    const std::vector<QImage> categories = Frames(*content, 67);
    ASSERT_EQ(categories.size(), 14u);
    EXPECT_TRUE(AllDifferent(categories)) << "each category has a picture of its own";
    const std::vector<QImage> rows = Frames(*content, 78);
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_TRUE(AllDifferent(std::vector<QImage>(rows.begin(), rows.begin() + 14)));
    for (const QImage& icon : categories) {
        // Drawn shapes fill a good part of the cell, as the other icons do; two letters would not.
        int inked = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                inked += qAlpha(icon.pixel(x, y)) > 128;
        EXPECT_GT(inked, icon.width() * icon.height() / 8);
    }

    // The film strip has its holes, light on the dark band.
    const QImage film = Frames(*content, 294).at(0);
    EXPECT_GT(film.pixelColor(film.width() / 4, film.height() / 2).lightness(), 180);
    EXPECT_LT(film.pixelColor(film.width() / 4, 1).lightness(), 60);

    // The style badges' letters read on their ground.
    const std::vector<QImage> styles = Frames(*content, 357);
    ASSERT_EQ(styles.size(), 4u);
    for (const QImage& badge : styles) {
        const QColor ground = badge.pixelColor(badge.width() / 8, badge.height() / 2);
        double best = 1;
        for (int y = 0; y < badge.height(); ++y)
            for (int x = 0; x < badge.width(); ++x)
                if (qAlpha(badge.pixel(x, y)) == 255)
                    best = std::max(best, ContrastRatio(badge.pixelColor(x, y).rgb() & 0xFFFFFF, ground.rgb() & 0xFFFFFF));
        EXPECT_GE(best, 4.5);
    }

    std::vector<QImage> decorations;
    for (int id : { 30, 53, 66, 169, 186, 213, 233 })
        decorations.push_back(Frames(*content, id).at(0).scaledToHeight(120, Qt::SmoothTransformation));
    EXPECT_TRUE(AllDifferent(decorations));

    sheet.Rows = { dictionaries, categories, rows, { film, film, film }, styles, decorations };
    ASSERT_TRUE(ShowAndActivate(&sheet));
    Shoot(sheet, QStringLiteral("look-pack-pictures"));
}

} // namespace
