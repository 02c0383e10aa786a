#include "equations/SymbolObject.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/MemoTexts.h"
#include "platform/FileStream.h"
#include "platform/Rounding.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>


#include <atomic>
#include <bit>
#include <mutex>
#include <vector>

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

// Counts the folders set, so that the cache notices a new one without building the path again.
std::atomic<int>& FolderChangeCount()
{
    static std::atomic<int> count { 0 };
    return count;
}

int FolderChanges()
{
    return FolderChangeCount().load();
}

// One glyph as the table holds it, its outline parsed, in design units.
struct TGlyphRecord {
    QString Data;
    TPathData Path;
    float Height { DefaultSymbolHeight };
    float Baseline { DefaultSymbolBaseline };
};

const TGlyphRecord& DefaultGlyph()
{
    static const TGlyphRecord glyph { DefaultSymbolData, TPathData(DefaultSymbolData) };
    return glyph;
}

// Glyphs read from the table are parsed once and kept: elements load glyphs whenever their size
// or the screen's scale changes, and opening the table and parsing the outline each time cost far
// more than the drawing. The cache belongs to one table file as it is on disk (path, size and
// time of change); another file, or the same one rewritten, starts it afresh. Layout may run off
// the GUI thread, hence the lock.
class TGlyphCache {
public:
    std::shared_ptr<const TGlyphRecord> Glyph(int Index)
    {
        std::lock_guard lock(FMutex);
        if (!Current() || Index > FCount)
            return nullptr;
        auto& slot = FGlyphs[std::size_t(Index)];
        if (!slot) {
            auto glyph = std::make_shared<TGlyphRecord>();
            glyph->Data = ReadMemoAnsiText(FTable.get(), Index, QStringLiteral("Data"));
            glyph->Path.SetData(glyph->Data);
            glyph->Height = float(FTable->ODF()->GetFr(u"Height"));
            glyph->Baseline = float(FTable->ODF()->GetFr(u"Baseline"));
            slot = std::move(glyph);
        }
        return slot;
    }

    // Records in the table; -1 when it is missing or does not open.
    int Count()
    {
        std::lock_guard lock(FMutex);
        return Current() ? FCount : -1;
    }

    void Drop()
    {
        std::lock_guard lock(FMutex);
        Reset({});
    }

private:
    struct TFileState {
        QString Path;
        TFileStream::TMark Mark;
        bool operator==(const TFileState&) const = default;
    };

    // Whether the open table is that of the file on disk now, opening it when it is not. The
    // check is one stat of the table's name: the table's folder is set once, so its path is only
    // worked out again after a new folder was set.
    bool Current()
    {
        if (FFolderChange != FolderChanges()) {
            FFolderChange = FolderChanges();
            FPath = GetSymbolTablePath();
        }
        const TFileState now { FPath, FileMark(FPath) };
        if (FOpened && now == FState)
            return FTable != nullptr;
        Reset(now);
        FOpened = true;
        if (now.Mark.Size >= 0)
            FTable = OpenSymbolTable();
        if (!FTable)
            return false;
        FCount = int(FTable->ODF()->Reccount());
        FGlyphs.assign(std::size_t(FCount) + 1, nullptr);
        return true;
    }

    void Reset(const TFileState& AState)
    {
        FTable.reset();
        FGlyphs.clear();
        FCount = 0;
        FState = AState;
        FOpened = false;
    }

    std::mutex FMutex;
    int FFolderChange { -1 };
    QString FPath;
    TFileState FState;
    bool FOpened { false };
    std::unique_ptr<TODFObj> FTable;
    int FCount { 0 };
    std::vector<std::shared_ptr<const TGlyphRecord>> FGlyphs;
};

TGlyphCache& GlyphCache()
{
    static TGlyphCache cache;
    return cache;
}

// The record's glyph when the table has it, else the default disc.
std::shared_ptr<const TGlyphRecord> ReadGlyph(int Index)
{
    std::shared_ptr<const TGlyphRecord> glyph = Index > 0 ? GlyphCache().Glyph(Index) : nullptr;
    if (glyph)
        return glyph;
    return std::shared_ptr<const TGlyphRecord>(&DefaultGlyph(), [](const TGlyphRecord*) { });
}

} // namespace

QString EquationDataFolder()
{
    return TableFolder().isEmpty() ? TPathAlias::GetDefaultPath() + QStringLiteral("Data") : TableFolder();
}

QString GetSymbolTablePath()
{
    return QDir(EquationDataFolder()).filePath(QStringLiteral("Symbols.oda"));
}

void SetSymbolTableFolder(const QString& folder)
{
    TableFolder() = folder;
    ++FolderChangeCount();
}

void DropSymbolCache()
{
    GlyphCache().Drop();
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
    const std::shared_ptr<const TGlyphRecord> glyph = ReadGlyph(Index);
    FPath = glyph->Path;
    FPath.Scale(factor, factor);
    FHeight = float(glyph->Height * factor);
    FBaseline = float(glyph->Baseline * factor);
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
    return ReadGlyph(Index)->Data;
}

int TSymbolObject::GetSymbolCount()
{
    const int count = GlyphCache().Count();
    return count >= 0 ? count : 1;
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
