// Lays out and draws arbitrary format text ("~" markup) on a small surface, in a generated
// fixed-width bitmap font (four styles, from a font package) or in a platform font, with or
// without an equation model. The first byte picks the encoding (UTF-8 or UTF-16), the font, the
// flags and the equation model, the second the scale and the rectangle; the rest is the text.
// Nothing may crash, hang or read past the text (it sits in a buffer of its exact size); the
// height is finite and not negative, and a measured extent starts where the rectangle did.
#include "FuzzEnvironment.h"

#include "imaging/DibCanvas.h"
#include "imaging/DibCanvasEquation.h"
#include "imaging/DibFont.h"
#include "imaging/DibFontManager.h"
#include "imaging/DibFontPackage.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const QString Face = QStringLiteral("Fuzz Fixed");

QByteArray FontBytes(int cellW)
{
    constexpr int h = 12;
    TDibFontFileHeader header;
    header.SetName(Face);
    header.dfSize = 20;
    header.dfHeight = h;
    header.dfBaseline = 9;
    header.dfExternalLeading = 1;
    for (int g = 0; g < 238; ++g)
        header.dfTable[std::size_t(g)] = TDibFontGlyph { std::uint16_t((g % 16) * cellW), std::uint16_t((g / 16) * h),
            std::uint16_t(cellW), 0, 0 };
    auto sheet = std::make_unique<QImage>(16 * cellW, 16 * h, QImage::Format_ARGB32_Premultiplied);
    sheet->fill(Qt::transparent);
    for (int y = 0; y < sheet->height(); ++y)
        for (int x = 0; x < sheet->width(); ++x)
            if (x % cellW != cellW - 1 && y % h > 1 && y % h < 10)
                sheet->setPixel(x, y, 0xFF000000u);
    TDibFont font;
    font.SetHeader(header);
    font.SetFontImage(std::move(sheet));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    font.SaveToStream(out);
    return out.data();
}

// The application (platform fonts need it) and the registered package, for the whole run.
struct TEnvironment {
    TEnvironment()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_format_text";
        static char* argv[] = { name, nullptr };
        App = std::make_unique<QGuiApplication>(argc, argv);
        QFile f(Dir.filePath(QStringLiteral("fuzz.dfp")));
        if (f.open(QIODevice::WriteOnly))
            f.write(BuildDibFontPackage(Face,
                { { 20, false, false, FontBytes(5) }, { 20, true, false, FontBytes(7) },
                    { 20, false, true, FontBytes(6) }, { 20, true, true, FontBytes(8) } }));
        f.close();
        CreateGlobalDibFontManager().AutoRegisterPackages(Dir.path());
    }
    ~TEnvironment() { Teardown(); }
    // Deleting the application lets the font database go; libFuzzer checks for leaks at exit
    // before static objects are destroyed, so this also runs from an exit handler.
    void Teardown()
    {
        FreeGlobalDibFontManager();
        App.reset();
    }

    std::unique_ptr<QGuiApplication> App;
    QTemporaryDir Dir;
};

// An equation whose text form is "width,height,above" in logical units, clamped to sane sizes;
// it changes the surface's font while laying out, as real equations do.
class TFuzzEquation : public IInlineEquation {
public:
    void ImportFrom(const QString& St, int& Index) override
    {
        const QStringList parts = St.split(u',');
        const auto value = [&](int i) {
            const float v = i < parts.size() ? parts[i].toFloat() : 0;
            return std::isfinite(v) ? std::clamp(v, -50.0f, 200.0f) : 0.0f;
        };
        FW = value(0);
        FH = value(1);
        FA = value(2);
        Index = int(St.size());
    }
    void SetFontSize(float) override { }
    void UpdateSpacing(float) override { }
    void SetBasePoint(QPointF Value) override { FBase = Value; }
    void Invalidate(TDibCanvas& ACanvas) override
    {
        QFont f = ACanvas.Font();
        f.setBold(!f.bold());
        ACanvas.SetFont(f);
    }
    float GetWidth() const override { return std::max(FW, 0.0f); }
    float GetHeight() const override { return std::max(FH, 0.0f); }
    float GetAboveHeight() const override { return std::max(FA, 0.0f); }
    void Draw(TDibCanvas& ACanvas) override
    {
        ACanvas.FillRect(QRectF(FBase.x(), FBase.y() - FA, GetWidth(), GetHeight()), FColor, 1);
    }
    void SetColor(std::uint32_t) override { }
    void SetTextColor(std::uint32_t Value) override { FColor = Value; }

private:
    float FW { 0 };
    float FH { 0 };
    float FA { 0 };
    QPointF FBase;
    std::uint32_t FColor { 0 };
};

TEnvironment& Environment() { return fuzz::RunEnvironment<TEnvironment>(); }

} // namespace

// Qt 6.4 keeps the fontconfig patterns of the fallback fonts it looks up for characters that a
// font lacks (QFontEngineMultiFontConfig::getMatchPatternForFallback) and never frees them;
// arbitrary text finds many. That leak is Qt's, not ours. Stacks that start in fontconfig stop
// there (it has no frame pointers), so the library is named rather than Qt's function.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// libFuzzer calls this once before the inputs, so that setting up is not counted as a leak of the
// first input; the replay main does not, and the first input sets up instead.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Environment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Environment();
    if (size < 2 || size > 8192)
        return 0;
    const std::uint8_t mode = data[0];
    const std::uint8_t place = data[1];
    data += 2;
    size -= 2;

    // The text in a buffer of exactly its size.
    QString decoded;
    if (mode & 1) {
        decoded = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    } else {
        decoded.resize(qsizetype(size / 2));
        std::memcpy(decoded.data(), data, (size / 2) * 2);
    }
    const std::size_t n = std::size_t(decoded.size());
    std::unique_ptr<char16_t[]> exact(new char16_t[std::max<std::size_t>(n, 1)]);
    std::memcpy(exact.get(), decoded.utf16(), n * sizeof(char16_t));
    const QStringView text(exact.get(), qsizetype(n));

    if (mode & 2)
        InstallInlineEquationFactory([] { return std::make_unique<TFuzzEquation>(); });
    else
        InstallInlineEquationFactory({});

    TDibCanvas canvas;
    canvas.SetScaleFactor(1.0f + float(place & 3) * 0.5f);
    canvas.SetCanvasSize(96, 64);
    canvas.SetViewPort((place >> 2) & 3, 0);
    QFont font((mode & 4) ? Face : QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(6 + (place >> 4));
    canvas.SetFont(font);
    canvas.SetUseDibFont(mode & 4);
    canvas.SetTextColor(0x336699);

    TDibFontDrawTextOptions flags;
    if (mode & 8)
        flags |= dtoWordBreak;
    if (mode & 16)
        flags |= dtoCalculate;
    if (mode & 32)
        flags |= dtoCenter;
    if (mode & 64)
        flags |= dtoRight;
    if (mode & 128)
        flags |= dtoVCenter;

    const QRectF start(1, 2, 10 + (place & 0xF0) / 4, 30);
    QRectF r = start;
    int end = 0;
    if (!canvas.BeginScene())
        std::abort();
    const float height = canvas.DrawFormatText(r, text, flags, &end);
    canvas.EndScene();
    if (!std::isfinite(height) || height < 0)
        std::abort();
    if (flags & dtoCalculate) {
        if (r.left() != start.left() || r.top() != start.top() || r.width() < 0
            || std::abs(r.height() - height) > 1e-3)
            std::abort();
    }
    // The surface is left usable: script mode off, the family and size of the start.
    if (canvas.ScriptMode() != 0 || canvas.Font().family() != font.family()
        || canvas.Font().pointSizeF() != font.pointSizeF())
        std::abort();
    InstallInlineEquationFactory({});
    return 0;
}
