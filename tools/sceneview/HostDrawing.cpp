/*
 * Paints a named plate for each object whose draw task a scene reports through its OnTask event.
 * One handler serves the main and sub scenes.
 */
#include "HostDrawing.h"

#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "scene/model/ObjBase.h"
#include "scene/view/Player.h"
#include "scene/model/Scene.h"
#include "scene/view/Viewer.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

void drawPlate(QPainter& p, const QRectF& r, const QString& text)
{
    // Paired with restore below, so the reset matrix, pen and font do not leak into later drawing.
    p.save();
    // Whatever the last object left in the painter's matrix, the plate stands in scene units.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(r.adjusted(1, 1, -1, -1), 10, 10);
    p.fillPath(plate, QColor(168, 112, 60));
    p.setPen(QPen(QColor(96, 58, 28), 3));
    p.drawPath(plate);
    QFont font;
    font.setBold(true);
    // Text takes 40% of the plate's height, but at least 8 pixels: height 50 gives 20, height 15
    // gives 6, raised to 8.
    font.setPixelSize(std::max(8, int(r.height() * 0.4)));
    p.setFont(font);
    p.setPen(QColor(255, 244, 220));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
    p.restore();
}

} // namespace

void InstallHostDrawing(TDGViewer& view)
{
    // Must come first: the handler captures the raw player pointer, which has to stay valid while
    // scenes can call it.
    view.CreatePlayer();
    TDGPlayer* player = view.Player();
    // Both scenes draw into the main scene's picture.
    const auto draw = [player](TDGScene*, TAnimatorTask task, std::int16_t, TDGObjBase* obj) {
        TDGDibContext* ctx = player->MainScene()->Canvas()->Context();
        QPainter* p = ctx ? ctx->Canvas() : nullptr;
        if (task != TAnimatorTask::atDraw || !obj || !p)
            return;
        drawPlate(*p, obj->ObjRect(), obj->ObjName());
    };
    player->MainScene()->Events().OnTask = draw;
    player->SubScene()->Events().OnTask = draw;
}
