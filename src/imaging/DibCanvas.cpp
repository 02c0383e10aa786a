#include "imaging/DibCanvas.h"

#include "imaging/DibCanvas_p.h"
#include "imaging/DibFontManager.h"
#include "imaging/TextLayoutDevice.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"

#include <QCoreApplication>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace dibcanvas_detail;

namespace {

constexpr double PointsPerPixel = 0.75;
constexpr int MinCanvasSide = 1;
constexpr int MaxCanvasSide = 4096;

} // namespace

QPaintDevice* TextLayoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QPaintDevice* dibcanvas_detail::LayoutDevice()
{
    return TextLayoutDevice();
}

// Life cycle and target ----------------------------------------------------------------------

TDibCanvas::TDibCanvas(std::unique_ptr<TDGDibContext> AContext)
    : FOwnedContext(std::move(AContext))
    , FScale(DefaultCanvasScale)
{
    FContext = FOwnedContext.get();
    FCanvasWidth = FContext->Width();
    FCanvasHeight = FContext->Height();
    FCanvasRect = QRectF(0, 0, FCanvasWidth, FCanvasHeight);
    // The platform's default text font, with Windows families standing in through the mapping.
    FFont = QFont(QStringLiteral("Segoe UI"));
    FFont.setPointSizeF(12);
}

TDibCanvas::TDibCanvas(TCanvasQuality AQuality)
    : TDibCanvas(std::make_unique<TDGDibContext>(10, 10, AQuality))
{
    // The first context is replaced at once by a high-quality one, whatever was asked for.
    SetCanvasSize(20, 20);
    FontChanged();
}

std::unique_ptr<TDibCanvas> TDibCanvas::CreateFromBitmap(QImage* ABitmap, TCanvasQuality AQuality)
{
    std::unique_ptr<TDibCanvas> canvas(new TDibCanvas(TDGDibContext::CreateFrom(ABitmap, AQuality)));
    canvas->FontChanged();
    return canvas;
}

TDibCanvas::~TDibCanvas()
{
    ReleaseFaces();
    if (UsingExternalDibFont)
        LetGoOfFace(FCurrentDibFont);
}

// A face that outlives the surface (shared by the manager, or an outside font) must not keep
// pointing at the surface's justification record.
void TDibCanvas::LetGoOfFace(TDibFont* face)
{
    if (face && face->JustificationInfo == &FJustify)
        face->JustificationInfo = nullptr;
}

QImage* TDibCanvas::Bitmap() const
{
    return FContext ? FContext->Bitmap() : nullptr;
}

void TDibCanvas::SetBitmap(QImage* Value)
{
    if (FContext)
        FContext->SetBitmap(Value);
}

QPainter* TDibCanvas::Canvas() const
{
    if (FOuterPainter)
        return FOuterPainter;
    return FContext ? FContext->Canvas() : nullptr;
}

void TDibCanvas::DrawOnto(QPainter* APainter)
{
    FOuterPainter = APainter;
    if (APainter && FContext)
        FContext->ApplyQualityTo(*APainter);
}

void TDibCanvas::SetCanvasSize(int AWidth, int AHeight, qreal ARatio)
{
    // The request is compared before clamping, so asking again for an out-of-range size makes a
    // new context each time.
    if (AWidth == FCanvasWidth && AHeight == FCanvasHeight && ARatio == PixelRatio())
        return;
    FHeldContext = nullptr;
    FContext = nullptr;
    FOwnedContext.reset();
    const auto clamp = [](int v) { return v < MinCanvasSide ? 20 : std::min(v, MaxCanvasSide); };
    FOwnedContext
        = std::make_unique<TDGDibContext>(clamp(AWidth), clamp(AHeight), TCanvasQuality::HighQuality, ARatio);
    FContext = FOwnedContext.get();
    FCanvasWidth = FContext->Width();
    FCanvasHeight = FContext->Height();
    FCanvasRect = QRectF(0, 0, FCanvasWidth, FCanvasHeight);
}

void TDibCanvas::SetCanvasContext(TDGDibContext* AContext)
{
    if (AContext == FContext)
        return;
    FHeldContext = nullptr;
    FContext = nullptr;
    FOwnedContext.reset();
    if (!AContext)
        return;
    FContext = AContext;
    FCanvasWidth = AContext->Width();
    FCanvasHeight = AContext->Height();
    FCanvasRect = QRectF(0, 0, FCanvasWidth, FCanvasHeight);
}

void TDibCanvas::DrawInto(TDGDibContext* AContext)
{
    if (AContext) {
        if (!FHeldContext)
            FHeldContext = FContext;
        FContext = AContext;
    } else if (FHeldContext) {
        FContext = FHeldContext;
        FHeldContext = nullptr;
    }
}

void TDibCanvas::SetViewPort(int ox, int oy)
{
    FOriginX = ox;
    FOriginY = oy;
}

void TDibCanvas::Clear()
{
    if (FContext)
        FContext->Clear();
}

bool TDibCanvas::BeginScene()
{
    return FContext && FContext->BeginScene();
}

void TDibCanvas::EndScene()
{
    if (FContext)
        FContext->EndScene();
}

void TDibCanvas::Draw(QPainter* ACanvas, float X, float Y, float AOpacity) const
{
    if (FContext)
        FContext->DrawOn(ACanvas, X, Y, AOpacity);
}

void TDibCanvas::DrawStretchOn(QPainter* ACanvas, float X, float Y, float W, float H, float AOpacity) const
{
    if (FContext)
        FContext->DrawStretchOn(ACanvas, X, Y, W, H, AOpacity);
}

void TDibCanvas::ScrollContent(int dx, int dy)
{
    if (FContext)
        FContext->ScrollContent(RoundHalfEven(dx * double(FScale)), RoundHalfEven(dy * double(FScale)));
}

// Scale and fonts ----------------------------------------------------------------------------

void TDibCanvas::SetScaleFactor(float Value)
{
    // A scale of zero or less would make every logical size infinite.
    if (Value == FScale || !(Value > 0) || !std::isfinite(Value))
        return;
    FScale = Value;
    ReleaseFaces();
    FontChanged();
}

void TDibCanvas::ResetToDefaultScale()
{
    FScale = DefaultCanvasScale;
}

void TDibCanvas::SetUseDibFont(bool Value)
{
    if (Value == FUseDibFont)
        return;
    FUseDibFont = Value;
    ReleaseFaces();
    FontChanged();
}

void TDibCanvas::SetFont(const QFont& Value)
{
    FFont = Value;
    FontChanged();
}

void TDibCanvas::UpdateFont()
{
    FontChanged();
}

void TDibCanvas::SetDibFont(TDibFont* Value)
{
    if (UsingExternalDibFont && FCurrentDibFont != Value)
        LetGoOfFace(FCurrentDibFont);
    if (Value) {
        FCurrentDibFont = Value;
        UsingExternalDibFont = true;
        // Measuring and line metrics follow the font that draws.
        if (FUseDibFont)
            PrepareFace(*Value);
        return;
    }
    UsingExternalDibFont = false;
    FCurrentDibFont = FDFRegular;
    FontChanged();
}

void TDibCanvas::RejectExternalDibFont()
{
    if (!UsingExternalDibFont)
        return;
    LetGoOfFace(FCurrentDibFont);
    UsingExternalDibFont = false;
    FCurrentDibFont = FDFRegular;
    FCurrentFontStyle = 0;
    FFont.setBold(false);
    FFont.setItalic(false);
    FFont.setUnderline(false);
    FFont.setStrikeOut(false);
    FontChanged();
}

void TDibCanvas::SetScriptMode(int Value)
{
    FScriptMode = Value;
    FontChanged();
}

void TDibCanvas::SetTextColor(std::uint32_t Value)
{
    FTextColor = Value;
    if (FCurrentDibFont)
        FCurrentDibFont->SetFontColor(Value);
}

double TDibCanvas::FontSize() const
{
    const double points = FFont.pointSizeF();
    return points > 0 ? points : FFont.pixelSize() * PointsPerPixel;
}

void TDibCanvas::SetFontSize(double Value)
{
    if (Value > 0)
        FFont.setPointSizeF(Value);
}

int TDibCanvas::FontStyleBits() const
{
    return (FFont.bold() ? 1 : 0) | (FFont.italic() ? 2 : 0) | (FFont.underline() ? 4 : 0)
        | (FFont.strikeOut() ? 8 : 0);
}

void TDibCanvas::FontChanged()
{
    if (!FUseDibFont) {
        RebuildPlatformFont();
        return;
    }
    if (UsingExternalDibFont)
        return;
    const int size = int(FontSize());
    const QString family = FFont.family();
    const int style = FontStyleBits();
    const bool sizeOrFamily = size != FCurrentFontSize || family != FCurrentFontName;
    if (sizeOrFamily || style != FCurrentFontStyle || !FCurrentDibFont) {
        if (sizeOrFamily)
            ReleaseFaces();
        SelectDibFace();
    }
    if (FCurrentDibFont)
        PrepareFace(*FCurrentDibFont);
    else
        RebuildPlatformFont();
    FCurrentFontSize = size;
    FCurrentFontName = family;
    FCurrentFontStyle = style;
}

// What a face takes from the surface when it becomes the drawing font.
void TDibCanvas::PrepareFace(TDibFont& face)
{
    face.JustificationInfo = &FJustify;
    face.Underline = FFont.underline();
    FBaseline = face.Baseline();
    FSpaceWidth = face.CharWidth(u' ');
    face.SetScripMode(FScriptMode);
    face.SetFontColor(FTextColor);
}

// Faces come shared from the font manager, so each call hands over what it measures with...
TDibFont& TDibCanvas::MeasuringFace(TDibFont& face)
{
    face.JustificationInfo = &FJustify;
    face.SetScripMode(FScriptMode);
    return face;
}

// ... and what it draws with.
void TDibCanvas::ApplyFaceSettings(TDibFont& face)
{
    MeasuringFace(face);
    face.Underline = FFont.underline();
    face.SetFontColor(FTextColor);
    face.BkMode = FBkMode;
    face.BackColor = FBkColor;
    face.SetShadow(Shadow);
    face.SetShadowColor(ShadowColor);
    face.SetOutline(Outline);
    face.SetOutlineColor(OutlineColor);
    face.Opacity = FOpacity;
}

void TDibCanvas::SelectDibFace()
{
    TDibFontManager* manager = GlobalDibFontManager();
    if (!manager) {
        FCurrentDibFont = nullptr;
        return;
    }
    const bool bold = FFont.bold();
    const bool italic = FFont.italic();
    TDibFont*& face = bold ? (italic ? FDFBoldItalic : FDFBold) : (italic ? FDFItalic : FDFRegular);
    if (!face)
        face = manager->CreateFontForScale(FFont.family(), FontSize(), FScale, bold, italic);
    FCurrentDibFont = face;
    if (face) {
        face->SetScripMode(FScriptMode);
        FBaseline = face->Baseline();
    }
}

void TDibCanvas::ReleaseFaces()
{
    TDibFontManager* manager = GlobalDibFontManager();
    for (TDibFont* face : { FDFRegular, FDFBold, FDFItalic, FDFBoldItalic }) {
        if (manager && face) {
            LetGoOfFace(face);
            manager->DeleteFont(face);
        }
    }
    FDFRegular = FDFBold = FDFItalic = FDFBoldItalic = nullptr;
    // An outside font is not the manager's and stays in use.
    if (!UsingExternalDibFont)
        FCurrentDibFont = nullptr;
}

// Surfaces switch fonts at every style code of format text, so the metrics of each font are
// worked out once. GUI thread only, like the surfaces.
QHash<QFont, std::shared_ptr<const TDibCanvas::TPlatformFont>>& TDibCanvas::PlatformFonts()
{
    using TCache = QHash<QFont, std::shared_ptr<const TPlatformFont>>;
    // Never destroyed as a static: an application object that is itself a static may run the
    // post routine after such a cache would be gone.
    static TCache* const cache = new TCache;
    // The shaped words hold font engines, which must go before the application does.
    static const bool cleanup = [] {
        qAddPostRoutine([] { cache->clear(); });
        return true;
    }();
    (void)cleanup;
    return *cache;
}

void dibcanvas_detail::ForgetPlatformFonts()
{
    TDibCanvas::PlatformFonts().clear();
}

std::shared_ptr<const TDibCanvas::TPlatformFont> TDibCanvas::PlatformFontFor(const QFont& AFont)
{
    auto* const cache = &PlatformFonts();
    if (auto it = cache->constFind(AFont); it != cache->constEnd())
        return it.value();
    // The bound keeps a program that walks many sizes from growing it; surfaces keep the fonts
    // they use.
    if (cache->size() >= 128)
        cache->clear();
    auto entry = std::make_shared<TPlatformFont>(AFont, LayoutDevice());
    entry->Baseline = int(entry->Metrics.ascent());
    entry->SpaceWidth = float(entry->Metrics.horizontalAdvance(QStringLiteral("  ")) / 2);
    QTextLayout layout(QStringLiteral("A"), AFont, LayoutDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    entry->TextHeight = line.isValid() ? float(line.height()) : float(entry->Metrics.height());
    cache->insert(AFont, entry);
    return entry;
}

// The text layout's font for a surface font and script mode; none for a size that makes no font.
std::optional<QFont> TDibCanvas::LayoutFontFor(const QFont& AFont, int AScriptMode) const
{
    const double points = AFont.pointSizeF() > 0 ? AFont.pointSizeF() : AFont.pixelSize() * PointsPerPixel;
    const double pixels = (AScriptMode != 0 ? points - 4 : points) * 96.0 / 72.0 * FScale;
    if (!(pixels > 0) || !std::isfinite(pixels))
        return std::nullopt;
    QFont font(MapFontFamily(AFont.family()));
    font.setPointSizeF(pixels);
    font.setWeight(AFont.weight());
    font.setStretch(AFont.stretch());
    font.setItalic(AFont.italic());
    font.setUnderline(AFont.underline());
    font.setStrikeOut(AFont.strikeOut());
    return font;
}

TDibCanvas::TLayoutKey TDibCanvas::LayoutKey() const
{
    return TLayoutKey { FFont.family(), FFont.pointSizeF(), FFont.pixelSize(), FFont.weight(), FFont.stretch(),
        FFont.italic(), FFont.underline(), FFont.strikeOut(), FScriptMode, FScale };
}

void TDibCanvas::RebuildPlatformFont()
{
    // Format text switches among a few styles at every code: the last ones are kept here.
    const TLayoutKey key = LayoutKey();
    auto hit = std::find_if(FRecentLayouts.begin(), FRecentLayouts.end(),
        [&](const TRecentLayout& r) { return r.Layout && r.Key == key; });
    if (hit == FRecentLayouts.end()) {
        // A size that makes no font keeps the previous metrics.
        const std::optional<QFont> font = LayoutFontFor(FFont, FScriptMode);
        if (!font)
            return;
        std::rotate(FRecentLayouts.begin(), FRecentLayouts.end() - 1, FRecentLayouts.end());
        hit = FRecentLayouts.begin();
        *hit = TRecentLayout { key, PlatformFontFor(*font) };
    }
    // Most codes leave the font as it was: no count to change then.
    if (FLayout != hit->Layout)
        FLayout = hit->Layout;
    FBaseline = FLayout->Baseline;
    FSpaceWidth = FLayout->SpaceWidth;
}
