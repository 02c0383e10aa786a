#pragma once
// Symbol glyphs: outlines kept as path text in the glyph table "Symbols.oda" (one record a glyph,
// the record number is the glyph number), loaded at a point size; a built-in disc stands in for
// every glyph when the table or the glyph is missing. Design units: 200 span the font's pixel size.

#include "equations/PathData.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;
class TODFObj;

// The default glyph's outline, cell height and baseline in design units.
extern const QString DefaultSymbolData;
inline constexpr float DefaultSymbolHeight = 245;
inline constexpr float DefaultSymbolBaseline = 201;

class TSymbolObject {
public:
    // Loads glyph Index at pointSize: the outline scaled by (pixel size rounded half to even) / 200.
    TSymbolObject(int Index, float pointSize);

    const TPathData& Path() const { return FPath; }
    TPathData& Path() { return FPath; }
    float Size() const { return FSize; }
    float Height() const { return FHeight; }
    float Baseline() const { return FBaseline; }
    QRectF BoundRect() const { return FBoundRect; }
    float Width() const { return float(FBoundRect.width()); }

    // Fills the outline translated by Pt (device pixels of ACanvas) in an alpha colour 0xAARRGGBB.
    void Draw(QPainter* ACanvas, QPointF Pt, std::uint32_t AColor, float Opacity) const;
    // Move the outline so that its bounds start at x = 0, at y = 0 (the height becomes the
    // bounds' height), or both.
    void AlignHorizonToZero();
    void AlignVerticalToZero();
    void AlignOriginToZero();

    // The "Data" text of glyph Index, or the default glyph's when there is none.
    static QString GetSymbolData(int Index);
    // Records in the table; 1 when it is missing.
    static int GetSymbolCount();

private:
    TPathData FPath;
    float FSize { 0 };
    float FHeight { 0 };
    float FBaseline { 0 };
    QRectF FBoundRect;
};

// Where the glyph table is looked for: the folder set by SetSymbolTableFolder, else the program's
// data folder ("Data" beside the program).
QString GetSymbolTablePath();
// That folder: the data folder the equation code and its editor read from.
QString EquationDataFolder();
void SetSymbolTableFolder(const QString& folder);
// Glyphs are parsed once from the table and kept until the table file changes; after this the
// next glyph opens the table again.
void DropSymbolCache();
// The open table, or null when the file is missing or does not open.
std::unique_ptr<TODFObj> OpenSymbolTable();
std::unique_ptr<TSymbolObject> CreateSymbolObject(int Index, float pointSize);
// A copy of glyph Index's scaled outline.
TPathData GetSymbolPath(int Index, float pointSize);
// The default glyph scaled by (pointSize * 96 / 72) / 200, not rounded.
TPathData GetDefaultSymbolPath(float pointSize);
// The path's points as a block: u16 count, then per point a 4-byte kind (first byte 0 move,
// 1 line, 2 curve, 3 close) and x, y as 32-bit floats.
QByteArray GetPathDataBuffer(const TPathData& APath);
