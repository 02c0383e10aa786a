#pragma once
// What the label and bitmap-font tests share: a scene whose folder holds the fixed-width test
// font (6 x 10 cells, ink a 4 x 6 block at (1, 2) of each cell, blank space) as "fixed.dfu" and as
// the package "fixed.dfp", and a bitmap-font object "Fixed" that loads it.

#include "imaging/DibFontTestFont.h"
#include "scene/model/SceneTestSupport.h"
#include "scene/objects/DibFontObj.h"
#include "scene/objects/Label.h"
#include "scene/objects/SceneObjects.h"

#include "imaging/DibFontPackage.h"

#include <QFile>
#include <QTemporaryDir>

namespace labeltest {

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct TFontScene {
    TFontScene()
    {
        RegisterSceneObjectKinds();
        Scene = scenetest::NewScene();
        Scene->SetHostScenePath(Dir.path() + u'/');
        const QByteArray font = dibfont_test::FixedFontBytes(true);
        WriteFile(Dir.filePath(u"fixed.dfu"_qs), font);
        WriteFile(Dir.filePath(u"fixed.dfp"_qs), BuildDibFontPackage(u"Fixed Test"_qs, { { 10, false, false, font } }));
        auto obj = std::make_unique<TDGObjDibFont>();
        obj->SetObjName(u"Fixed"_qs);
        FontObj = obj.get();
        Scene->AddObject(std::move(obj));
        FontObj->SetFileName(u"fixed.dfu"_qs);
    }

    // A label in the scene at (x, y), w x h, drawing with the fixed font.
    TDGObjLabel* AddLabel(const QString& text, float x, float y, int w, int h, const QString& font = u"Fixed"_qs)
    {
        auto obj = std::make_unique<TDGObjLabel>();
        TDGObjLabel* label = obj.get();
        Scene->AddObject(std::move(obj));
        label->SetObjName(u"L"_qs + QString::number(Scene->GetObjectCount()));
        label->SetWrapText(false);
        label->SetFontName(font);
        label->SetUseDibFont(true);
        label->SetPosition(x, y);
        label->SetSize(w, h);
        label->SetInfo(text);
        label->Changed();
        return label;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TDGScene> Scene;
    TDGObjDibFont* FontObj { nullptr };
};

// The stored colour of a pixel and its alpha.
inline QRgb PixelOf(const QImage& image, int x, int y) { return image.pixel(x, y); }
// A stored RGB colour (0x00BBGGRR) as the opaque pixel that shows it.
inline QRgb Shown(std::uint32_t rgb) { return qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

} // namespace labeltest
