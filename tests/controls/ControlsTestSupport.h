#pragma once
// Shared by the control tests: an image list of plain coloured cells, and a control rendered as
// the screen would show it (at the run's scale, over white) and saved as a shot.

#include "UiTestSupport.h"

#include "controls/DEXImage.h"
#include "imaging/DibObject.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

// Equal cells side by side, cell i filled with colors[i].
inline std::unique_ptr<TDEXImage> CellImages(const std::vector<QColor>& colors, int w, int h)
{
    QImage image(int(colors.size()) * w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (std::size_t i = 0; i < colors.size(); ++i)
        p.fillRect(int(i) * w, 0, w, h, colors[i]);
    p.end();
    TDibObject dib;
    dib.AssignBitmap(image);
    auto list = std::make_unique<TDEXImage>();
    list->SetCount(int(colors.size()));
    list->AssignDib(&dib);
    return list;
}

// The widget and its children at ExpectedScale over white; a shot named NAME@Sx when named.
inline QImage RenderAtScale(QWidget& widget, const QString& shot = {})
{
    const double s = ExpectedScale();
    QImage image(widget.size() * s, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(s);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (!shot.isEmpty())
        SaveShot(image, QStringLiteral("%1@%2x").arg(shot).arg(s));
    return image;
}
