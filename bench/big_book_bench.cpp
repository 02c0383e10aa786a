// The preview's book picture: MakeBigBook (the cover stretched and sheared slice by slice on the
// drawing surface, the spine's title drawn, turned and sheared, the badge) beside QPainter drawing
// the same images with the same transforms, each in one call.
#include "BenchSupport.h"
#include "BookPictures.h"

#include "modules/reading/BookPicture.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace {

struct TPictures {
    QImage Template { QSize(720, 800), QImage::Format_ARGB32_Premultiplied };
    QImage Badge { QSize(150, 150), QImage::Format_ARGB32_Premultiplied };
    QImage Cover { QSize(420, 640), QImage::Format_ARGB32_Premultiplied };

    TPictures()
    {
        for (auto [image, name] : { std::pair { &Template, "booktemplate" }, std::pair { &Badge, "audiobadge" } }) {
            image->fill(Qt::transparent);
            QPainter p(image);
            p.setRenderHint(QPainter::Antialiasing);
            DrawBookPicture(p, QRectF(QPointF(0, 0), QSizeF(image->size())), QLatin1StringView(name));
        }
        // A cover with detail everywhere, as a photographed one has.
        for (int y = 0; y < Cover.height(); ++y)
            for (int x = 0; x < Cover.width(); ++x)
                Cover.setPixel(x, y, qRgb(x * 255 / Cover.width(), (x ^ y) & 0xFF, y * 255 / Cover.height()));
    }
};

const QString kTitle = QStringLiteral("Trees of the City");

double Tan(double degrees)
{
    return std::tan(degrees * std::numbers::pi / 180.0);
}

// The peer: one QPainter over the result, each part drawn through its transform.
QImage PeerBigBook(const TPictures& pics, const QString& title, bool audio)
{
    QImage out(pics.Template.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawImage(0, 0, pics.Template);
    p.setOpacity(0.8);
    p.setTransform(QTransform(1, Tan(-3.5), 0, 1, 224, 74));
    p.drawImage(QRectF(0, 0, 433, 682), pics.Cover);
    // The spine's strip of 682 x 34 turned a quarter clockwise, then sheared 27.5 degrees.
    p.setOpacity(0.4);
    p.setTransform(QTransform(0, 1, -1, 0, 34, 0) * QTransform(1, Tan(27.5), 0, 1, 185, 57));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 682, 34), Qt::AlignCenter, QLocale().toUpper(title));
    p.resetTransform();
    p.setOpacity(1);
    if (audio)
        p.drawImage(18, 369, pics.Badge);
    return out;
}

void Ours(benchmark::State& state, const TPictures* pics)
{
    for (auto _ : state) {
        const QImage book = MakeBigBook(pics->Cover, kTitle, true, pics->Template, pics->Badge);
        benchmark::DoNotOptimize(book.constBits());
    }
}

void Peer(benchmark::State& state, const TPictures* pics)
{
    for (auto _ : state) {
        const QImage book = PeerBigBook(*pics, kTitle, true);
        benchmark::DoNotOptimize(book.constBits());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const TPictures pics;
    benchmark::RegisterBenchmark("BigBook_Ours", Ours, &pics)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BigBook_QPainter", Peer, &pics)->Unit(benchmark::kMillisecond)->UseRealTime();
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: QPainter on one ARGB32 premultiplied image, smooth transforms, the cover and the spine's text "
                "each drawn once through its shear\n");
    reporter.PrintRatio("BigBook_Ours", "BigBook_QPainter", "goal <= 1.2");
    benchmark::Shutdown();
    return 0;
}
