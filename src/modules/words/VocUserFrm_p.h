/*
 * Builds bare controls with the notebook screen's common look: borderless panels, labels in one
 * typeface and buttons without an outline. The makers create with new and leave ownership to the
 * Qt parent; Panel also works with a null parent, when the caller must pass the panel on to an
 * owner.
 */
#pragma once
// Small makers shared by the notebook screen's parts.

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"

#include <QFont>

namespace vocuser {

inline TAdvPanel* Panel(QWidget* parent, std::uint32_t fill, float radius = 0)
{
    auto* p = new TAdvPanel(parent);
    p->SetFillColor(fill);
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    p->SetStroke(none);
    p->SetXRadius(radius);
    p->SetYRadius(radius);
    return p;
}

inline QFont Font(const QString& family, float points, bool bold = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

inline TFxLabel* Label(QWidget* parent, const QString& text, float points, std::uint32_t colour, bool wrap = false)
{
    auto* label = new TFxLabel(parent);
    label->SetFont(Font(QStringLiteral("Segoe UI"), points));
    label->SetFontColor(colour);
    label->SetWordWrap(wrap);
    label->SetText(text);
    return label;
}

inline QFont f11() { return Font(QStringLiteral("Segoe UI"), 11); }

// The size is set here because the screen's arranging code moves these buttons without resizing
// them.
inline TDexButton* IconButton(QWidget* parent, int size = 32)
{
    auto* b = new TDexButton(parent);
    b->resize(size, size);
    b->SetOutline(false);
    return b;
}

} // namespace vocuser
