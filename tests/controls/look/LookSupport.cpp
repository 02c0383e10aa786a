/*
 * Prepares the demo data for the look tests and measures what widgets draw. The first call of Get
 * runs the generator into a temporary folder, packs the bitmap faces, registers them and opens the
 * GUI pack; it has to come before any widget that is to draw in those faces. Measuring goes two
 * ways. Alone and InkOf render a widget on a transparent ground and judge ink by opacity, while
 * InkRows, InkColumns and Darkest judge by darkness and so need an opaque, light ground such as
 * WhiteGround gives.
 */
#include "LookSupport.h"

#include "ToolRunSupport.h"

#include "imaging/DibFontManager.h"
#include "imaging/DibFontPackage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace look {

namespace {

struct TFace {
    const char* File;
    bool Bold;
    bool Italic;
};

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Turns an sRGB channel of 0 to 255 into linear light of 0 to 1. The curve is straight near black:
// 10 gives about 0.003 by the division, 128 about 0.216 by the power.
double Channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) { return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue()); }

} // namespace

TDemoContent* TDemoContent::Get()
{
    // The initializer runs once per process, so a failure is remembered as null and not tried
    // again. On success the object is never deleted and stays valid for every test.
    static TDemoContent* content = [] {
        auto* c = new TDemoContent;
        if (!c->Make()) {
            delete c;
            return static_cast<TDemoContent*>(nullptr);
        }
        return c;
    }();
    return content;
}

bool TDemoContent::Make()
{
    // Static because the folder is deleted with this object, and the paths handed out by Path must
    // stay good after Make returns.
    static QTemporaryDir dir;
    FDir = dir.path() + QStringLiteral("/Data");
    const TRun run = RunTool(QStringLiteral(CONTENTGEN_PATH), { QStringLiteral(CONTENT_DIR), FDir }, 300000);
    if (run.Status != 0) {
        std::fprintf(stderr, "contentgen: %s\n", run.Err.constData());
        return false;
    }
    // No part of the program registers packages yet; the screens here get the demo faces as a
    // user's program would get them from one.
    const TFace charter[] = { { "Charter22_A.dfu", false, false }, { "Charter22_B.dfu", true, false },
        { "Charter22_I.dfu", false, true }, { "Charter22_BI.dfu", true, true } };
    std::vector<TDibFontPackageFont> faces;
    for (const TFace& f : charter) {
        const QByteArray bytes = ReadAll(Path(QString::fromLatin1(f.File)));
        // A face that could not be read is left out of the package, and the others still go in.
        if (!bytes.isEmpty())
            faces.push_back({ 22, f.Bold, f.Italic, bytes });
    }
    const QString packages = dir.path() + QStringLiteral("/Fonts");
    QDir().mkpath(packages);
    // True only when every byte was taken. The file closes as the lambda returns, so both packages
    // are complete on disk before the folder is registered below.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(packages + u'/' + name);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    if (!write(QStringLiteral("charter.dfp"), BuildDibFontPackage(QStringLiteral("Charter"), faces))
        || !write(QStringLiteral("litho.dfp"),
            BuildDibFontPackage(QStringLiteral("Lithograph"), { { 24, false, false, ReadAll(Path(QStringLiteral("Litho24.dfu"))) } })))
        return false;
    CreateGlobalDibFontManager().AutoRegisterPackages(packages);
    FGui = std::make_unique<TOrvResourceFile>(Path(QStringLiteral("KyGUI.rsf")));
    return FGui->IsValid();
}

QString TDemoContent::Path(const QString& file) const { return FDir + u'/' + file; }

QImage Shoot(QWidget& w, const QString& name)
{
    const QImage shot = w.grab().toImage();
    // A shot named "look-underline" at scale 2 is saved as "look-underline-x2", so runs at
    // different scales do not overwrite each other.
    SaveShot(shot, QStringLiteral("%1-x%2").arg(name).arg(ExpectedScale()));
    return shot;
}

QImage Alone(QWidget& w)
{
    const double dpr = w.devicePixelRatioF();
    // The image is sized in device pixels and then told its ratio, so painting goes on in logical
    // units: 100 by 40 units at 1.5 gives 150 by 60 pixels.
    QImage image(w.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QRect InkOf(QWidget& w)
{
    const QImage image = Alone(w);
    // Starts as a null rectangle, which a union ignores; a widget that draws nothing yields an
    // empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour is always on top, so the order of the arguments does not matter. Black
    // and white give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Darkest(const QImage& image, const QRect& r)
{
    QColor darkest(Qt::white);
    // Clipping keeps pixelColor inside the image. When nothing of r is left the loops do not run
    // and the answer is white.
    const QRect box = r & image.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    return darkest;
}

namespace {

// The first and last line (rows, or columns when across) of r that holds ink.
TInkRows InkLines(const QImage& image, const QRect& r, int limit, bool across)
{
    // Only the outer lines are kept, not the gaps between: ink in rows 3 and 7 gives Top 3, Bottom
    // 7 and a Height of 5. Without ink both stay -1. Alpha is not looked at, so a transparent
    // pixel counts as black.
    TInkRows lines;
    const QRect box = r & image.rect();
    const int first = across ? box.left() : box.top();
    const int last = across ? box.right() : box.bottom();
    for (int i = first; i <= last; ++i) {
        const int from = across ? box.top() : box.left();
        const int to = across ? box.bottom() : box.right();
        for (int j = from; j <= to; ++j)
            if (qGray(across ? image.pixel(i, j) : image.pixel(j, i)) < limit) {
                if (lines.Top < 0)
                    lines.Top = i;
                lines.Bottom = i;
                break;
            }
    }
    return lines;
}

} // namespace

TInkRows InkRows(const QImage& image, const QRect& r, int limit) { return InkLines(image, r, limit, false); }

// Here Top holds the leftmost inked column and Bottom the rightmost, and Height() is the width
// they span.
TInkRows InkColumns(const QImage& image, const QRect& r, int limit) { return InkLines(image, r, limit, true); }

QFont Charter(int points)
{
    QFont f(QStringLiteral("Charter"));
    f.setPointSizeF(points);
    return f;
}

void WhiteGround(QWidget& w)
{
    QPalette white = w.palette();
    white.setColor(QPalette::Window, Qt::white);
    w.setPalette(white);
    w.setAutoFillBackground(true);
}

} // namespace look
