/*
 * Makes form parts as children of the parent passed in, so Qt deletes them with it, and loads
 * image lists and button glyphs from a resource pack. LoadButtonGlyph builds on LoadImageList and
 * replaces the button's earlier list.
 */
#include "controls/FormParts.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FontMapping.h"

#include <QLabel>
#include <QPainter>

namespace {

class TPaintedWidget : public QWidget {
public:
    TPaintedWidget(QWidget* parent, std::function<void(QPainter&)> paint)
        : QWidget(parent), FPaint(std::move(paint)) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // An empty function would throw here, and whatever it captures must stay valid for as long
        // as the widget can paint.
        FPaint(p);
    }

private:
    std::function<void(QPainter&)> FPaint;
};

} // namespace

QWidget* NewPaintedWidget(QWidget* parent, const QString& name, std::function<void(QPainter&)> paint)
{
    auto* w = new TPaintedWidget(parent, std::move(paint));
    w->setObjectName(name);
    return w;
}

TAdvPanel* NewFlatPanel(QWidget* parent, std::uint32_t fill)
{
    auto* panel = new TAdvPanel(parent);
    panel->SetFillColor(fill);
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    panel->SetStroke(none);
    return panel;
}

void NameParts(std::initializer_list<std::pair<QObject*, const char*>> parts)
{
    // A name already set is kept, so a later call cannot rename a part.
    for (const auto& [part, name] : parts)
        if (part && part->objectName().isEmpty())
            part->setObjectName(QLatin1StringView(name));
}

QLabel* NewFormLabel(QWidget* parent, const QString& text, QStringView family, int pixels, QColor colour, bool bold)
{
    auto* label = new QLabel(text, parent);
    QFont font(MapFontFamily(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

void LoadImageList(TDEXImage& list, TOrvResourceFile& pack, int AID)
{
    list.SetScale(2);
    // The picture is released on return, so the pointer given to the list is good only until then.
    const std::unique_ptr<TDibObject> dib = pack.GetDibObject(AID);
    list.AssignDib(dib.get());
}

void LoadButtonGlyph(TDexButton& button, TOrvResourceFile& pack, int AID)
{
    auto* glyph = new TDEXImage(&button);
    LoadImageList(*glyph, pack, AID);
    // Read before SetImage puts the new list in its place, or the old one could not be found for
    // deletion.
    TDEXImage* old = button.Image();
    button.SetGlyphScale(2);
    button.SetImage(glyph);
    button.SetGlyphCount(glyph->Count());
    // Deleted only after the button has its new list, and only if this button is its parent; a
    // list owned elsewhere is left to its owner.
    if (old && old->parent() == &button)
        delete old;
}
