#include "modules/movies/MoviesParts.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FontMapping.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QPainter>

namespace movies {

namespace {

// A control that fills itself with one colour.
class TFilledPanel final : public TControl {
public:
    TFilledPanel(QWidget* AParent, std::uint32_t AColor) : TControl(AParent), FColor(AColor) { }

protected:
    void Paint(QPainter& painter) override
    {
        painter.fillRect(LocalRect(), QColor::fromRgba(FColor));
        TControl::Paint(painter);
    }

private:
    std::uint32_t FColor;
};

} // namespace

QImage Picture(const TScreenContext& AContext, int AID)
{
    if (const TKyDataObj* data = AContext.Data)
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile())
            return pack->GetBitmap(AID);
    return {};
}

TDexButton* IconButton(const TScreenContext& AContext, QWidget* AParent, int AID, const QString& AHint, float ASize)
{
    auto* b = new TDexButton(AParent);
    b->SetBounds(0, 0, ASize, ASize);
    b->setToolTip(AHint);
    b->setAccessibleName(AHint);
    b->SetFill(true);
    b->SetOutline(false);
    b->SetXRadius(ASize / 2);
    b->SetYRadius(ASize / 2);
    b->Colors()->SetBackColor(0xFFDCE3EA);
    b->Colors()->SetHighlightColor(0xFFFFFFFF);
    b->SetHotTrack(true);
    b->setCursor(Qt::PointingHandCursor);
    // Drawn as a face with the glyph (or the text) on it, never as a bare picture.
    b->SetGlyphLayout(TPicButtonLayout::blLeft);
    if (const TKyDataObj* data = AContext.Data) {
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile()) {
            if (const std::unique_ptr<TDibObject> dib = pack->GetDibObject(AID); dib && !dib->IsEmpty()) {
                auto* glyph = new TDEXImage(b);
                glyph->SetScale(2);
                glyph->AssignDib(dib.get());
                b->SetImage(glyph);
                b->SetGlyphCount(1);
            }
        }
    }
    return b;
}

TDEXImage* Strip(const TScreenContext& AContext, QObject* AOwner, int AID)
{
    auto* strip = new TDEXImage(AOwner);
    strip->SetScale(2);
    if (const TKyDataObj* data = AContext.Data)
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile())
            if (const std::unique_ptr<TDibObject> dib = pack->GetDibObject(AID); dib && !dib->IsEmpty())
                strip->AssignDib(dib.get());
    return strip;
}

TControl* Panel(QWidget* AParent, std::uint32_t AColor) { return new TFilledPanel(AParent, AColor); }

TFxLabel* Caption(QWidget* AParent, const QString& AText, float ASize, std::uint32_t AColor)
{
    auto* l = new TFxLabel(AParent);
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(int(ASize));
    l->SetFont(font);
    l->SetFontColor(AColor);
    l->SetText(AText);
    return l;
}

} // namespace movies
