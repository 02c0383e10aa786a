/*
 * Reads, writes and holds one image of a scene, stored either inside the scene file or in a .tni
 * file beside it. Loading notes where the data lies and may put off decoding it; Reload later goes
 * back to that place through the parent scene's file handle. FDib is null while no image is held,
 * and a Position of 0 means the scene file has nothing to reload from. Remove and Clean rest on
 * that pair: they free an image only when Position is not 0.
 */
#include "scene/model/DibEntry.h"

#include "equations/PathData.h"
#include "foundation/ByteStream.h"
#include "foundation/PathAlias.h"
#include "imaging/DibObject.h"
#include "scene/model/Scene.h"
#include "scene/model/SceneFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace {

// Bits of the flags byte, which can be combined: 3 is an external image that is loaded on use.
constexpr std::uint8_t kLoadOnUse = 1;
constexpr std::uint8_t kExternal = 2;
constexpr int kMaxName = 255;

const char16_t kCross[] = u"M-5,15 L15,-5 L50,30 L85,-5 L105,15 L70,50 L105,90 L85,110 "
                          u"C45.2179985046387,70.2180023193359 63.3330001831055,88.3330001831055 50,75 "
                          u"L15,110 L-5,90 L30,55 L-5,15 Z ";

} // namespace

std::unique_ptr<TDibObject> MissingImagePlaceholder()
{
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed on; an image should not be
        // copied while it is still being painted.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath cross = TPathData(QStringView(kCross)).ToPainterPath();
        const QRectF b = cross.boundingRect();
        // The smaller ratio keeps the shape's proportions. The cross spans 110 by 115, so s is
        // 50/115, about 0.435, and the drawn width of about 47.8 leaves a margin of about 1.1 on
        // each side.
        const double s = std::min(50.0 / b.width(), 50.0 / b.height());
        QTransform fit;
        // QTransform applies the step added last first: the cross moves to the origin, is scaled,
        // then is centred.
        fit.translate((50 - b.width() * s) / 2, (50 - b.height() * s) / 2);
        fit.scale(s, s);
        fit.translate(-b.left(), -b.top());
        p.fillPath(fit.map(cross), QColor(255, 0, 0));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline adds a pixel to the size, so 49 covers pixels 0 to 49.
        p.drawRect(0, 0, 49, 49);
    }
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    return dib;
}

TDibEntry::TDibEntry(TDGScene* Parent) : FParent(Parent) { }

TDibEntry::~TDibEntry() = default;

// An entry without a parent counts as not designing.
bool TDibEntry::Designing() const { return FParent && FParent->Designing(); }

void TDibEntry::SetDib(std::unique_ptr<TDibObject> dib) { FDib = std::move(dib); }

std::unique_ptr<TDibObject> TDibEntry::TakeDib() { return std::move(FDib); }

void TDibEntry::LoadDibFromBytes(const QByteArray& bytes)
{
    auto dib = std::make_unique<TDibObject>();
    std::span<const std::byte> span(reinterpret_cast<const std::byte*>(bytes.constData()), std::size_t(bytes.size()));
    // An image that cannot be read stays missing; objects draw nothing for it.
    if (dib->LoadFromBuffer(span) && !dib->IsEmpty())
        FDib = std::move(dib);
}

Result<bool> TDibEntry::LoadFromStream(TSceneFileReader& f, bool Resident)
{
    const qint64 start = f.position();
    f.u32(); // the stored position is not relied on
    Size = f.u32();
    const std::uint8_t flags = f.u8();
    LoadWhenUsed = flags & kLoadOnUse;
    StoredInFile = flags & kExternal;
    // Taken from the stream after the nine header bytes, so Reload can seek straight to the data.
    Position = std::uint32_t(f.position());
    if (f.failed() || qint64(Size) > f.remaining())
        return TError { TReadError::Truncated, start, QStringLiteral("image entry past the end of the file") };
    const qint64 end = f.position() + Size;
    if (StoredInFile) {
        const std::uint16_t n = f.u16();
        // The count is in 16-bit units after a two-byte count field: 10 units need 22 bytes of the
        // entry.
        if (2 + 2 * qint64(n) > qint64(Size))
            return TError { TReadError::Inconsistent, start, QStringLiteral("image name longer than its entry") };
        const QByteArray units = f.bytes(2 * qint64(n));
        Filename.clear();
        for (qsizetype i = 0; i + 1 < units.size() && Filename.size() < kMaxName; i += 2) {
            const char16_t c = char16_t(std::uint8_t(units[i]) | (std::uint8_t(units[i + 1]) << 8));
            if (c == 0)
                break;
            Filename += QChar(c);
        }
        if (Designing() || !LoadWhenUsed || Resident)
            LoadExternalImage();
    } else if (Designing() || !LoadWhenUsed || Resident) {
        LoadDibFromBytes(f.bytes(Size));
    }
    // The next entry starts here however much of this one was read, including when decoding was
    // put off.
    if (!f.seek(end))
        return TError { TReadError::Truncated, start, QStringLiteral("image entry past the end of the file") };
    // With Position 0, Reload, Remove and Clean do nothing, so a resident image no longer depends
    // on the file.
    if (Resident) {
        Position = 0;
        LoadWhenUsed = false;
    }
    return true;
}

Result<bool> TDibEntry::SaveToStream(TByteWriter& f)
{
    const std::size_t p = f.position();
    const std::uint8_t flags = (LoadWhenUsed ? kLoadOnUse : 0) | (StoredInFile ? kExternal : 0);
    // Position and size are not known yet; zeros hold their place until the data is written.
    f.u32(0);
    f.u32(0);
    f.u8(flags);
    if (StoredInFile) {
        if (!IsPlainName(Filename))
            return TError { TReadError::Refused, std::int64_t(p), QStringLiteral("image name \"%1\" is no plain file name").arg(Filename) };
        const QString name = Filename.left(kMaxName);
        // The count includes the closing zero: a three-letter name is stored as 4 and takes 8
        // bytes.
        f.u16(std::uint16_t(name.size() + 1));
        for (const QChar c : name)
            f.u16(c.unicode());
        f.u16(0);
        const QString file = (FParent ? FParent->ScenePath() : QString()) + name + QStringLiteral(".tni");
        if (FDib && !QFile::exists(file))
            FDib->SaveToDexFile(file, 100);
    } else {
        // Position and Size still describe the old place here, so an image not in memory can be
        // fetched before they are overwritten below.
        if (!FDib)
            Reload();
        if (FDib)
            f.bytes(FDib->SaveDexToBytes(100));
    }
    const std::size_t end = f.position();
    // The nine header bytes are not counted: an entry at 100 with 500 bytes of data ends at 609,
    // giving Size 500 and Position 109.
    Size = std::uint32_t(end - p - 9);
    Position = std::uint32_t(p + 9);
    f.seek(p);
    f.u32(Position);
    f.u32(Size);
    // Back to the end, or the next write would land on this entry's data.
    f.seek(end);
    return true;
}

void TDibEntry::Reload()
{
    // An image already held is never read again, so calling this repeatedly is cheap.
    if (Position == 0 || FDib || !FParent)
        return;
    if (StoredInFile) {
        LoadExternalImage();
        return;
    }
    QIODevice* file = FParent->GetFileHandle();
    if (!file || !file->seek(Position))
        return;
    TSceneFileReader reader(*file);
    LoadDibFromBytes(reader.bytes(Size));
}

void TDibEntry::LoadExternalImage()
{
    if (FDib)
        return;
    // The name comes from the scene file: only a plain name is looked up, beside the scene.
    if (IsPlainName(Filename) && FParent) {
        const QString file = FParent->ScenePath() + Filename + QStringLiteral(".tni");
        if (QFileInfo(file).isFile()) {
            auto dib = TDibObject::CreateFromFile(file);
            if (!dib->IsEmpty()) {
                FDib = std::move(dib);
                return;
            }
        }
    }
    // Reached for a refused name, a missing file or an empty image, so FDib is set on every way
    // out.
    FDib = MissingImagePlaceholder();
}

void TDibEntry::Remove()
{
    if (LoadWhenUsed && !Designing() && Position != 0)
        FDib.reset();
}

void TDibEntry::Clean()
{
    // An image that the scene's file cannot give back (one put in at run time or imported) stays.
    if (!FHasReplaced && !Designing() && Position != 0)
        FDib.reset();
}

void TDibEntry::Replace(std::unique_ptr<TDibObject> ADib)
{
    // Unlike SetDib, this also marks the entry, which makes Clean keep the image.
    FDib = std::move(ADib);
    FHasReplaced = true;
}

void TDibEntry::Scale(float AScale)
{
    // Changes just the copy in memory; an image not loaded is not fetched for this.
    if (FDib)
        FDib->Rescale(AScale);
}

std::uint32_t TDibEntry::GetDibSize() const { return FDib ? FDib->GetDEXSize(100) : 0; }

bool TDibEntry::Recheck()
{
    if (!StoredInFile || Filename.isEmpty() || !FParent || !IsPlainName(Filename))
        return false;
    // The file is looked for before the present image is dropped, so a false result leaves the
    // entry unchanged.
    const QString folder = QFileInfo(FParent->SceneFilename()).absolutePath() + u'/';
    if (!QFileInfo::exists(folder + Filename + QStringLiteral(".tni")))
        return false;
    // LoadExternalImage returns at once while an image is held, so it must be freed first. A file
    // that yields an empty image gives the placeholder, and the result is still true.
    FDib.reset();
    LoadExternalImage();
    return true;
}
