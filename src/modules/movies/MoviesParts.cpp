/*
 * Builds the pictures, buttons and labels of the movie screens. Picture, IconButton and Strip each
 * open the GUI resource pack for one call and let it go on return, so nothing is cached here and
 * callers should keep what they get. With no data object or no pack they still return: an empty
 * image, a button built without a pack, or a strip without frames.
 */
#include "modules/movies/MoviesParts.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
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
        // The fill comes before the base Paint, so whatever the base draws lands on top of the
        // colour.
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
    const TKyDataObj* data = AContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    return NewRoundGlyphButton(AParent, pack.get(), AID, AHint, ASize);
}

TDEXImage* Strip(const TScreenContext& AContext, QObject* AOwner, int AID)
{
    auto* strip = new TDEXImage(AOwner);
    strip->SetScale(2);
    // The strip is returned even when the pack is missing or the picture is empty, so callers get
    // an object and never null.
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
    // The cast cuts the fraction off: a size of 13.5 gives 13 pixels.
    font.setPixelSize(int(ASize));
    l->SetFont(font);
    l->SetFontColor(AColor);
    l->SetText(AText);
    return l;
}

} // namespace movies
