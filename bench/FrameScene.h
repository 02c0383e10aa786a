/*
 * Builds a scene in memory, writes it to a temporary file and plays the copy read back from it, so
 * frames run on loaded data. The constructor does all of this and leaves Scene ready to play; each
 * later call of frame() advances and redraws that same scene. Pictures and Places keep the inputs
 * in order: object i is given Pictures[i % 20] and starts at Places[i].
 */
#pragma once
// The scene that the frame benches play: 200 (or more) drawing objects of 64 x 64 at 1280 x 800,
// half of them animated and colliding with everything, saved to a file and loaded back.

#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "scene/model/Draw.h"
#include "scene/model/Scene.h"
#include "scene/runtime/SceneRuntime.h"

#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

inline QImage picture(int i)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // 47 shares no factor with 360, so the 20 pictures get different hues: i = 8 gives 376 % 360 =
    // 16.
    p.setBrush(QColor::fromHsv((i * 47) % 360, 180, 230));
    p.drawEllipse(QRectF(2, 2, 60, 60));
    return image;
}

struct TFrameScene {
    QString File;
    QTemporaryDir Dir;
    std::unique_ptr<TDGScene> Scene;
    std::vector<QImage> Pictures;
    std::vector<QPointF> Places;

    explicit TFrameScene(int objects)
    {
        TDGScene build(TCanvasQuality::HighQuality);
        build.SetDibAttr(1280, 800);
        build.SetViewTo(1280, 800);
        for (int i = 0; i < 20; ++i) {
            Pictures.push_back(picture(i));
            auto dib = std::make_unique<TDibObject>(true);
            dib->AssignBitmap(Pictures.back());
            dib->UpdateAlphaChannel();
            build.AddDib(std::move(dib), QString());
        }
        for (int i = 0; i < objects; ++i) {
            auto obj = std::make_unique<TDGObjDraw>();
            const int id = i % 20;
            obj->SetDibID(std::int16_t(id));
            // 1216 is 1280 - 64 and 736 is 800 - 64, so an object starts wholly inside the view: i
            // = 13 gives x = 1261 % 1216 = 45 and y = 689.
            const float x = float((i * 97) % 1216), y = float((i * 53) % 736);
            Places.emplace_back(x, y);
            QString text = QStringLiteral("Name:O%1\rX:%2\rY:%3\rWidth:64\rHeight:64\r").arg(i).arg(x).arg(y);
            if (i % 2 == 0)
                text += QStringLiteral("Collided:1\rNegCollide:0\rAnimation:Run;XPos;1;%1;%2;0;60;1;1;2;5;\r")
                            .arg(x)
                            .arg(x + 60);
            obj->SetAttributesText(text);
            build.AddObject(std::move(obj));
            build.AssignDibToObject(build.GetObject(i), id);
        }
        File = Dir.filePath(QStringLiteral("frame.gmf"));
        build.SaveToFile(File);
        Scene = std::make_unique<TDGScene>(TCanvasQuality::HighQuality);
        Scene->LoadFromFile(File);
        Scene->SetPlaying(true);
        TSceneRuntime(*Scene).BeforePlay();
    }

    void frame()
    {
        TDGDibContext* ctx = Scene->Canvas()->Context();
        // The runtime is a temporary here and below, so nothing held in it lasts from the action
        // step to the drawing or to the next frame.
        TSceneRuntime(*Scene).DoAction(ctx);
        ctx->Clear();
        ctx->BeginScene();
        TSceneRuntime(*Scene).DoDraw(ctx);
        ctx->EndScene();
    }
};
