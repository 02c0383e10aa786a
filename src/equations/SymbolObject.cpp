#include "equations/SymbolObject.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/MemoTexts.h"
#include "platform/Rounding.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <bit>

const QString DefaultSymbolData = QStringLiteral(
    "M81.73828125,144.7265625 C81.73828125,154.622406005859 78.2552032470703,163.05339050293 "
    "71.2890625,170.01953125 C64.3229141235352,176.98567199707 55.9244766235352,180.46875 46.09375,180.46875 "
    "C36.1979141235352,180.46875 27.7669258117676,176.98567199707 20.80078125,170.01953125 "
    "C13.8346347808838,163.05339050293 10.3515625,154.622406005859 10.3515625,144.7265625 "
    "C10.3515625,134.895843505859 13.8346347808838,126.497398376465 20.80078125,119.53125 "
    "C27.7669258117676,112.56510925293 36.1979141235352,109.08203125 46.09375,109.08203125 "
    "C55.9244766235352,109.08203125 64.3229141235352,112.56510925293 71.2890625,119.53125 "
    "C78.2552032470703,126.497398376465 81.73828125,134.895843505859 81.73828125,144.7265625 Z ");

namespace {

QString& TableFolder()
{
    static QString folder;
    return folder;
}

// The record's glyph when the table has it.
struct TGlyphRecord {
    QString Data;
    float Height { DefaultSymbolHeight };
    float Baseline { DefaultSymbolBaseline };
};

TGlyphRecord ReadGlyph(int Index)
{
    TGlyphRecord glyph { DefaultSymbolData };
    if (Index <= 0)
        return glyph;
    std::unique_ptr<TODFObj> table = OpenSymbolTable();
    if (!table || Index > int(table->ODF()->Reccount()))
        return glyph;
    glyph.Data = ReadMemoAnsiText(table.get(), Index, QStringLiteral("Data"));
    glyph.Height = float(table->ODF()->GetFr(u"Height"));
    glyph.Baseline = float(table->ODF()->GetFr(u"Baseline"));
    return glyph;
}

} // namespace

QString GetSymbolTablePath()
{
    const QString folder = TableFolder().isEmpty() ? TPathAlias::GetDefaultPath() + QStringLiteral("Data")
                                                   : TableFolder();
    return QDir(folder).filePath(QStringLiteral("Symbols.oda"));
}

void SetSymbolTableFolder(const QString& folder)
{
    TableFolder() = folder;
}

std::unique_ptr<TODFObj> OpenSymbolTable()
{
    const QString path = GetSymbolTablePath();
    if (!QFileInfo::exists(path))
        return nullptr;
    auto table = std::make_unique<TODFObj>();
    table->SetFilename(path);
    table->SetActive(true);
    if (!table->Active() || !table->ODF())
        return nullptr;
    return table;
}

TSymbolObject::TSymbolObject(int Index, float pointSize)
    : FSize(pointSize)
{
    const double factor = RoundHalfEven(double(pointSize) * 96 / 72) / 200.0;
    const TGlyphRecord glyph = ReadGlyph(Index);
    FPath.SetData(glyph.Data);
    FPath.Scale(factor, factor);
    FHeight = float(glyph.Height * factor);
    FBaseline = float(glyph.Baseline * factor);
    FBoundRect = FPath.GetBounds();
}

void TSymbolObject::Draw(QPainter* ACanvas, QPointF Pt, std::uint32_t AColor, float Opacity) const
{
    if (!ACanvas || FPath.IsEmpty())
        return;
    ACanvas->save();
    ACanvas->setRenderHint(QPainter::Antialiasing, true);
    ACanvas->setOpacity(ACanvas->opacity() * Opacity);
    ACanvas->translate(Pt);
    ACanvas->fillPath(FPath.ToPainterPath(), QColor::fromRgba(AColor));
    ACanvas->restore();
}

void TSymbolObject::AlignHorizonToZero()
{
    const double dx = -FBoundRect.left();
    FPath.Translate(dx, 0);
    FBoundRect.translate(dx, 0);
}

void TSymbolObject::AlignVerticalToZero()
{
    const double dy = -FBoundRect.top();
    FPath.Translate(0, dy);
    FBoundRect.translate(0, dy);
    FHeight = float(FBoundRect.height());
}

void TSymbolObject::AlignOriginToZero()
{
    AlignHorizonToZero();
    AlignVerticalToZero();
}

QString TSymbolObject::GetSymbolData(int Index)
{
    return ReadGlyph(Index).Data;
}

int TSymbolObject::GetSymbolCount()
{
    std::unique_ptr<TODFObj> table = OpenSymbolTable();
    return table ? int(table->ODF()->Reccount()) : 1;
}

std::unique_ptr<TSymbolObject> CreateSymbolObject(int Index, float pointSize)
{
    return std::make_unique<TSymbolObject>(Index, pointSize);
}

TPathData GetSymbolPath(int Index, float pointSize)
{
    return TSymbolObject(Index, pointSize).Path();
}

TPathData GetDefaultSymbolPath(float pointSize)
{
    TPathData path(DefaultSymbolData);
    const double factor = double(pointSize) * 96 / 72 / 200;
    path.Scale(factor, factor);
    return path;
}

QByteArray GetPathDataBuffer(const TPathData& APath)
{
    TByteWriter out;
    const int n = std::min(APath.Count(), 0xFFFF);
    out.u16(std::uint16_t(n));
    for (int i = 0; i < n; ++i) {
        const TPathPoint& p = APath.Points(i);
        out.u32(std::uint32_t(p.Kind));
        out.u32(std::bit_cast<std::uint32_t>(float(p.Point.x())));
        out.u32(std::bit_cast<std::uint32_t>(float(p.Point.y())));
    }
    return out.take();
}
