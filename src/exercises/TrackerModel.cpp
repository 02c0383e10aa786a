/*
 * Keeps a picture with labelled rectangles, scrolls it along one axis, highlights the selected
 * text and runs the typing exercise over it. A load goes through Clear, a reader from
 * TrackerFormat.h, Take and AfterLoad, so a buffer that fails to parse leaves an empty model. The
 * items live in FList, and the selected, pressed and edited items are plain pointers into it.
 * Scrolling rests on FOrg, an offset in view units along the scroll axis that is limited by the
 * content size, so UpdateContentSize has to run before UpdateScrollbar. Drawing and hit testing
 * both start from the item rectangles, which are in content coordinates.
 */
#include "exercises/TrackerModel.h"

#include "exercises/ClipperPath.h"
#include "exercises/ExerciseKinds.h"
#include "exercises/PictureBlock.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/SentenceList.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "platform/Rounding.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace {

// The tile size handed to the picture readers and to new TLargeImage objects; SetImage raises it
// for a picture that is larger across the scroll direction.
constexpr int kTile = 1024;

// The span only views the array's memory, so the array must outlive its use. A temporary such as
// f.readAll() lasts until the end of the full expression, which covers a call made directly with
// it.
std::span<const std::byte> Bytes(const QByteArray& a)
{
    return std::as_bytes(std::span(a.constData(), std::size_t(a.size())));
}

// Doubled spaces once made single, ASCII letters lowered.
QString Normalized(const QString& s)
{
    QString t = s;
    // One pass, without looking again at what it has replaced: two spaces become one, but three
    // become two and four become two.
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    for (QChar& c : t)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return t;
}

// Qt::CaseInsensitive also folds letters outside ASCII, so "É" equals "é" here, while Normalized
// lowers only A to Z.
bool SameAscii(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0 && a.size() == b.size(); }

// QRect::right() is left + width - 1, so this gives the edge just past the rectangle: left 10 and
// width 20 give 30, not 29. Bottom does the same for the height.
int Right(const QRect& r) { return r.left() + r.width(); }
int Bottom(const QRect& r) { return r.top() + r.height(); }

} // namespace

// Items ---------------------------------------------------------------------------------------------

// The text syntax: "lead#text#extent" (one "#": "text#extent"), then optionally "=" and further
// answers, then optionally "|2" (the box ends at the item's right edge) or "||" (not editable).
void TTrackerItem::SetText(const QString& Value)
{
    FTextData = Value;
    // Without the extent syntax the text is kept whole, and "#", "=" and "|" are ordinary
    // characters.
    if (!FUseExtentText)
        return;
    // Everything the syntax can set goes back to its default first, so that a second SetText keeps
    // nothing of the former text. FShowText is not touched.
    FLeadingText.clear();
    FExtentText.clear();
    FAnswers.clear();
    FAlignment = 0;
    FEditable = true;
    const qsizetype bar = Value.indexOf(u'|');
    const qsizetype eq = Value.indexOf(u'=');
    // The mark counts only when a character follows the bar; a bar at the very end changes no
    // setting but is still cut off the text below.
    if (bar >= 0 && bar < Value.size() - 1) {
        if (Value[bar + 1] == u'2')
            FAlignment = 2;
        else if (Value[bar + 1] == u'|')
            FEditable = false;
    }
    if (eq >= 0) {
        // The answers run up to the bar when it comes after the "=", otherwise to the end of the
        // value. The added "\" closes the last answer, so each one ends the same way.
        const qsizetype end = bar > eq ? bar : Value.size();
        FAnswers = Value.mid(eq + 1, end - eq - 1).trimmed() + u'\\';
    }
    qsizetype cut = Value.size();
    if (bar >= 0)
        cut = std::min(cut, bar);
    if (eq >= 0)
        cut = std::min(cut, eq);
    // What stands before the first "=" or "|" is the text proper. "He #is# here=was|2" has "=" at
    // 12 and "|" at 16, so the main part is "He #is# here", the lead "He ", the text "is", the
    // extent "here", the answers "was\" and the alignment 2.
    const QString main = Value.left(cut).trimmed();
    const qsizetype h1 = main.indexOf(u'#');
    const qsizetype h2 = h1 >= 0 ? main.indexOf(u'#', h1 + 1) : -1;
    if (h2 >= 0) {
        // Trimming takes away the space between the lead and the text, so exactly one is put back
        // for drawing and measuring.
        FLeadingText = main.left(h1).trimmed() + u' ';
        FTextData = main.mid(h1 + 1, h2 - h1 - 1);
        FExtentText = main.mid(h2 + 1).trimmed();
    } else if (h1 >= 0) {
        FTextData = main.left(h1);
        FExtentText = main.mid(h1 + 1).trimmed();
    } else {
        FTextData = main;
    }
}

void TTrackerItem::CalculateDrawingRegion(TDibCanvas& ACanvas)
{
    // The two extra letters give the typing box some room beyond the text. GetEditingBounds and
    // Draw add the same "AA", and the three must agree or the box and the extent text will not
    // line up.
    float w = ACanvas.TextWidth(FTextData + QStringLiteral("AA"));
    const auto measure = [&](const QString& text) {
        // With dtoCalculate the call is used for measuring: the width is read back from the
        // rectangle passed in. The 10000 leaves a long text room on one line.
        QRectF r(0, 0, 10000, 1);
        ACanvas.DrawFormatText(r, text, dtoLeft | dtoCalculate);
        return float(r.width());
    };
    if (!FLeadingText.isEmpty())
        w += measure(FLeadingText);
    if (!FExtentText.isEmpty())
        w += measure(FExtentText);
    const float h = ACanvas.TextHeight();
    // With w = 80 and a region from 100 to 300, the box spans 218 to 300 for alignment 2 and 100
    // to 182 otherwise. Its height comes from the font, not from the region.
    if (FAlignment == 2)
        FDrawRegion = QRectF(QPointF(Right(Region) - w - 2, Region.top()), QPointF(Right(Region), Region.top() + h + 4));
    else
        FDrawRegion = QRectF(QPointF(Region.left(), Region.top()), QPointF(Region.left() + w + 2, Region.top() + h + 4));
}

QRectF TTrackerItem::GetEditingBounds(TDibCanvas& ACanvas, int ox, int oy)
{
    // FDrawRegion is in content coordinates and is empty until CalculateDrawingRegion has run;
    // taking off the scroll offset gives view units.
    const QRectF r = FDrawRegion.translated(-ox, -oy);
    float lead = 0;
    if (!FLeadingText.isEmpty()) {
        QRectF m(0, 0, 10000, 1);
        ACanvas.DrawFormatText(m, FLeadingText, dtoLeft | dtoCalculate);
        lead = float(m.width());
    }
    // The typing box starts after the lead and sits one unit inside the frame: a region at 100, an
    // offset of 40 and a lead 30 wide put its left edge at 91.
    return QRectF(r.left() + lead + 1, r.top() + 1, ACanvas.TextWidth(FTextData + QStringLiteral("AA")), r.height() - 2);
}

void TTrackerItem::Draw(TDibCanvas& ACanvas, int ox, int oy, TColor ABorderColor)
{
    // An item marked "||" draws nothing at all in edit mode, neither its box nor its lead and
    // extent texts.
    if (!FEditable)
        return;
    const QRectF r = FDrawRegion.translated(-ox, -oy);
    // Remembered because formatted text may leave another font set on the canvas, which would
    // change the measuring and drawing of the next item.
    const QFont font = ACanvas.Font();
    if (!FShowText)
        ACanvas.Rectangle(r, ABorderColor, 1, 0.5f);
    float x = float(r.left());
    if (!FLeadingText.isEmpty()) {
        QRectF t(x, r.top() + 2, 10000, r.height());
        // The measuring call writes into its rectangle, so it gets a copy and t stays intact for
        // the real drawing.
        QRectF m = t;
        ACanvas.DrawFormatText(m, FLeadingText, dtoLeft | dtoCalculate);
        ACanvas.DrawFormatText(t, FLeadingText, dtoLeft);
        x += float(m.width());
    }
    if (FShowText)
        ACanvas.TextOut(x + 1, float(r.top()) + 2, FTextData);
    if (!FExtentText.isEmpty()) {
        // While the box is open the extent text stands after the full box width; once the text is
        // shown it moves up to one space behind it.
        const float after = ACanvas.TextWidth(FTextData + (FShowText ? QStringLiteral(" ") : QStringLiteral("AA")));
        QRectF t(x + after, r.top() + 2, 10000, r.height());
        ACanvas.DrawFormatText(t, FExtentText, dtoLeft);
    }
    if (ACanvas.Font() != font)
        ACanvas.SetFont(font);
}

bool TTrackerItem::Check(const QString& st)
{
    // The typed text and each accepted answer go through the same Normalized, so neither side
    // needs a special spelling. Empty parts are skipped in the split because the closing "\" would
    // otherwise add an empty answer that matches empty input.
    const QString typed = Normalized(st);
    if (typed == Normalized(FTextData)) {
        FShowText = true;
    } else {
        // Whole answers only: a tail of an accepted answer is not one.
        for (const QString& answer : FAnswers.split(u'\\', Qt::SkipEmptyParts))
            if (Normalized(answer.trimmed()) == typed)
                FShowText = true;
    }
    // The result is the item's state, not that of this attempt: a wrong text typed after a right
    // one still gives true until SetShowText(false).
    return FShowText;
}

// Model: loading ------------------------------------------------------------------------------------

TTrackerModel::TTrackerModel(const QRectF& ARegion)
    : TExerciseModel(ARegion)
{
    FEditable = false;
}

TTrackerModel::~TTrackerModel() = default;

void TTrackerModel::Clear()
{
    // These three point into FList, so they are dropped before the list destroys its items.
    // Callers holding item pointers of their own must let go of them as well.
    FCurrentSel = nullptr;
    FMouseDownItem = nullptr;
    FCurrentEditItem = nullptr;
    FList.clear();
    FDib.reset();
    FBkImage.reset();
    FImgWidth = 0;
    FImgHeight = 0;
}

void TTrackerModel::Take(TTrackerData&& data)
{
    // Expects a cleared model, since the items are appended to FList. The sizes and tile counts
    // are kept for ReloadImagesFrom, which has to find the two image blocks again without parsing
    // the header.
    FScrollOrient = data.Horizontal ? TTrackerOrientation::dtoHorizontal : TTrackerOrientation::dtoVertical;
    FDibScale = float(data.Scale);
    FDib = std::move(data.Picture);
    FBkImage = std::move(data.Background);
    FHeaderSize = data.OldForm ? TrackerOldHeaderSize : TrackerHeaderSize;
    FBkImageSize = data.BackgroundSize;
    FPictureSize = data.PictureSize;
    FBkImageCount = data.BackgroundTiles;
    FDibImageCount = data.PictureTiles;
    for (TTrackerItemRecord& record : data.Items) {
        // The items take over FUseExtentText as it is now, so SetUseExtentText has to be called
        // before loading; changing it later does not parse the existing texts again.
        auto item = std::make_unique<TTrackerItem>(FUseExtentText);
        item->Region = record.Region;
        item->SetText(record.Text);
        FList.push_back(std::move(item));
    }
    // The picture is drawn one picture pixel to one device pixel.
    if (!data.OldForm && FDibScale != FDibCanvas->ScaleFactor()) {
        FDibCanvas->SetScaleFactor(FDibScale);
        PrepareContext();
    }
}

void TTrackerModel::AfterLoad()
{
    // Runs after a failed load too, so the view and the scroll bar show the emptied model. The
    // content size comes first because ScrollLimit is computed from it.
    FOrg = 0;
    FOrigin = QPointF(0, 0);
    UpdateContentSize();
    UpdateScrollbar();
    DoRefresh();
}

Result<void> TTrackerModel::Failed(TError AError)
{
    // Records and returns the error but clears nothing: a load that ends here before reaching
    // SetDataBuffer or LoadFromStream keeps the exercise that was there.
    FLastError = AError;
    return AError;
}

Result<void> TTrackerModel::SetDataBuffer(std::span<const std::byte> Buf)
{
    DoStopSwiping();
    FEditMode = false;
    Clear();
    // Starts out as the failure for an empty buffer; only a successful read replaces it with
    // success.
    Result<void> loaded = TError { TReadError::Truncated, 0, QStringLiteral("The tracker data is empty.") };
    if (!Buf.empty()) {
        auto data = exercises::ReadTrackerBuffer(Buf);
        if (data) {
            Take(std::move(data).value());
            loaded = {};
        } else {
            loaded = data.error();
        }
    }
    FLastError = loaded ? TError {} : loaded.error();
    for (auto& item : FList) {
        // A text such as "12:Hello" gives its item the sound 12. Items without a colon keep the 0
        // they were made with, and the text itself stays unchanged.
        const qsizetype colon = item->Text().indexOf(u':');
        if (colon >= 0)
            item->SoundID = exercises::ToIntOrZero(QStringView(item->Text()).left(colon));
    }
    AfterLoad();
    return loaded;
}

Result<void> TTrackerModel::LoadFromData(std::span<const std::byte> Buf)
{
    // Looks only at the lowest magic byte, DB in the older form and EC in the newer one. Anything
    // else, including a buffer under four bytes, goes on to SetDataBuffer, which does the full
    // check.
    if (Buf.size() >= 4 && std::uint8_t(Buf[0]) == (TrackerOldMagic & 0xFF))
        return Failed({ TReadError::BadMagic, 0, QStringLiteral("The tracker data is in the older form.") });
    return SetDataBuffer(Buf);
}

Result<void> TTrackerModel::LoadFromStream(QIODevice& f)
{
    DoStopSwiping();
    FEditMode = false;
    Clear();
    // Reads from the stream's current position, so the caller must have placed it at the start of
    // the header.
    auto data = exercises::ReadTrackerStream(f);
    Result<void> loaded;
    if (data) {
        Take(std::move(data).value());
        FLastError = {};
    } else {
        FLastError = data.error();
        loaded = data.error();
    }
    AfterLoad();
    return loaded;
}

Result<void> TTrackerModel::LoadFromODFMemo(TODFObj* odf, const QString& AFieldname, int ARecNo)
{
    if (!odf || !odf->Active() || !odf->ODF())
        return Failed({ TReadError::Io, 0, QStringLiteral("The table is not open.") });
    TODFFile& table = *odf->ODF();
    // A negative record number is taken as record 0.
    table.Go(std::uint32_t(std::max(ARecNo, 0)));
    std::uint32_t size = 0;
    const QByteArray memo = table.ReadFromMemo(AFieldname, size);
    if (memo.isEmpty())
        return Failed({ TReadError::Truncated, 0, QStringLiteral("The memo %1 is empty.").arg(AFieldname) });
    return SetDataBuffer(Bytes(memo));
}

Result<void> TTrackerModel::LoadFromODAMemo(TODFObj* odf, const QString& AFieldname, int ARecNo)
{
    if (!odf || !odf->Active() || !odf->ODF())
        return Failed({ TReadError::Io, 0, QStringLiteral("The table is not open.") });
    if (!odf->ODF()->Archived())
        return Failed({ TReadError::Refused, 0, QStringLiteral("The table is not a packed table.") });
    if (!odf->ODF()->GetStructOfName(AFieldname))
        return Failed({ TReadError::Refused, 0, QStringLiteral("The table has no field %1.").arg(AFieldname) });
    TODFFile& table = *odf->ODF();
    table.Go(std::uint32_t(std::max(ARecNo, 0)));
    // Reads straight from the table's own stream instead of copying the memo out first, which
    // moves that stream's position.
    const qint64 position = table.MemoPositionInFile(AFieldname);
    QIODevice* stream = table.ODFStream();
    if (position < 0 || !stream || !stream->seek(position))
        return Failed({ TReadError::Io, std::max<qint64>(position, 0), QStringLiteral("The memo %1 cannot be reached.").arg(AFieldname) });
    // A damaged memo is a failure, not an empty exercise that loaded.
    return LoadFromStream(*stream);
}

Result<void> TTrackerModel::LoadFromResource(TOrvResourceFile& ARes, int ID)
{
    QString name;
    const QByteArray data = ARes.GetResourceData(ID, name);
    if (data.isEmpty())
        return Failed({ TReadError::Truncated, 0, QStringLiteral("The resource item %1 is empty.").arg(ID) });
    return SetDataBuffer(Bytes(data));
}

Result<void> TTrackerModel::LoadFromFile(const QString& AFile)
{
    QFile f(exercises::LocalFileName(AFile));
    if (!f.open(QIODevice::ReadOnly))
        return Failed({ TReadError::Io, 0, QStringLiteral("%1 cannot be opened.").arg(AFile) });
    return SetDataBuffer(Bytes(f.readAll()));
}

void TTrackerModel::ImagesChanged()
{
    UpdateContentSize();
    UpdateScrollbar();
    DoRefresh();
}

Result<void> TTrackerModel::LoadBackgroundFromFile(const QString& AName)
{
    QFile f(exercises::LocalFileName(AName));
    Result<void> loaded = TError { TReadError::Io, 0, QStringLiteral("%1 cannot be opened.").arg(AName) };
    if (f.open(QIODevice::ReadOnly)) {
        auto picture = exercises::ReadImageFilePicture(Bytes(f.readAll()), kTile);
        if (picture) {
            FBkImage = std::move(picture).value();
            loaded = {};
        } else {
            loaded = picture.error();
        }
    }
    ImagesChanged();
    return loaded;
}

Result<void> TTrackerModel::LoadImageFromFile(const QString& AName)
{
    // The scroll direction is passed on to the reader, so set the orientation before loading. On
    // failure FDib is left alone and only the layout and view are refreshed.
    auto picture = exercises::LoadPictureFile(AName, kTile, Vertical());
    if (picture) {
        FDib = std::move(picture).value();
        FOrg = 0;
    }
    ImagesChanged();
    if (!picture)
        return picture.error();
    return {};
}

Result<void> TTrackerModel::LoadImageSequence(const QStringList& AList)
{
    // Adds to a picture that is already there; call Clear or ReleaseImages first for a fresh one.
    // An unreadable name does not stop the others, and the error lists all that were missed.
    if (!FDib)
        FDib = std::make_unique<TLargeImage>(kTile);
    QStringList missed;
    for (const QString& name : AList)
        if (!FDib->AddBitmapFromFile(exercises::LocalFileName(name), Vertical()))
            missed << name;
    ImagesChanged();
    if (!missed.isEmpty())
        return TError { TReadError::Io, 0, QStringLiteral("%1 cannot be read.").arg(missed.join(u", ")) };
    return {};
}

void TTrackerModel::SetImage(const TDibObject& ADib)
{
    if (ADib.IsEmpty())
        return;
    // The tile must span the picture across the scroll direction. In a vertical tracker a picture
    // 1500 wide gets tiles of 1500, and one 800 wide gets kTile, 1024.
    const int across = Vertical() ? ADib.Width() : ADib.Height();
    FDib = std::make_unique<TLargeImage>(std::max(kTile, across));
    FDib->SplitFromDib(ADib);
    FOrg = 0;
    FOrigin = QPointF(0, 0);
    ImagesChanged();
}

Result<void> TTrackerModel::ReloadImagesFrom(QIODevice& f, qint64 ADataPosition)
{
    if (FHeaderSize == 0)
        return TError { TReadError::Refused, 0, QStringLiteral("The tracker has no loaded data to reload from.") };
    // The blocks follow the header with the background first. With data at 100, the 27-byte header
    // and a background of 500 bytes, the background is read from 127 and the picture from 627.
    const qint64 start = ADataPosition + qint64(FHeaderSize);
    if (!f.seek(start))
        return TError { TReadError::Io, start, QStringLiteral("The tracker's pictures cannot be reached.") };
    const QByteArray background = f.read(FBkImageSize);
    const QByteArray picture = f.read(FPictureSize);
    // Both blocks must be complete before either image is replaced, so a short stream leaves the
    // present images in place.
    if (background.size() != qsizetype(FBkImageSize) || picture.size() != qsizetype(FPictureSize))
        return TError { TReadError::Truncated, start, QStringLiteral("The tracker's pictures are cut short.") };
    if (FBkImageSize > 0) {
        auto bk = FBkImageCount > 0 ? exercises::ReadTiledPicture(Bytes(background), kTile)
                                    : exercises::ReadImageFilePicture(Bytes(background), kTile);
        if (bk)
            FBkImage = std::move(bk).value();
    }
    // A tile count above 0 means a tiled block and 0 a single DEX image; for the background, 0
    // means an ordinary image file.
    auto pic = FDibImageCount > 0 ? exercises::ReadTiledPicture(Bytes(picture), kTile)
                                  : exercises::ReadDexPicture(Bytes(picture), kTile, Vertical());
    if (pic)
        FDib = std::move(pic).value();
    ImagesChanged();
    if (!pic)
        return pic.error();
    return {};
}

QByteArray TTrackerModel::GetDataBuffer(std::uint16_t Quality) const
{
    std::vector<TTrackerItemRecord> items;
    items.reserve(FList.size());
    for (const auto& item : FList)
        items.push_back({ item->Region, item->Text() });
    // The scale is stored as a whole number, so a fractional FDibScale does not come back the same
    // after saving and loading.
    return exercises::WriteTrackerBuffer(FDib.get(), FBkImage.get(), !Vertical(), RoundHalfEven(FDibScale), items, Quality);
}

std::uint32_t TTrackerModel::DataSize() const
{
    if (!FDib)
        return 0;
    // Summed in 64 bits so that a very large total is capped at the 32-bit maximum below instead
    // of wrapping round to a small number.
    std::uint64_t size = TrackerHeaderSize + std::uint64_t(FDib->ImageSize()) + (FBkImage ? FBkImage->ImageSize() : 0);
    for (const auto& item : FList)
        size += item->DataSize();
    return std::uint32_t(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
}

bool TTrackerModel::SaveToFile(const QString& AFile) const
{
    const QByteArray data = GetDataBuffer(100);
    if (data.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves the former file as it was.
    QSaveFile f(exercises::LocalFileName(AFile));
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
}

void TTrackerModel::DeleteBackgroundImage()
{
    FBkImage.reset();
    ImagesChanged();
}

void TTrackerModel::ReleaseImages()
{
    // Frees the images but keeps the items and the block sizes, so ReloadImagesFrom can bring the
    // images back. Until then DrawControl draws nothing and DataWidth and DataHeight are 0.
    FBkImage.reset();
    FDib.reset();
}

// Items ---------------------------------------------------------------------------------------------

TTrackerItem* TTrackerModel::AddItem(const QRect& ARegion, const QString& AText)
{
    auto item = std::make_unique<TTrackerItem>();
    item->Region = ARegion;
    item->SetText(AText);
    // The model owns the item. The returned pointer survives reordering, since only the
    // unique_ptrs move, but not Clear or a new load.
    return FList.emplace_back(std::move(item)).get();
}

const TTrackerItem* TTrackerModel::GetItem(int Index) const
{
    return Index >= 0 && Index < ItemCount() ? FList[std::size_t(Index)].get() : nullptr;
}

TTrackerItem* TTrackerModel::GetItem(int Index)
{
    return const_cast<TTrackerItem*>(std::as_const(*this).GetItem(Index));
}

const TTrackerItem* TTrackerModel::FindItemAt(float X, float Y) const
{
    // X and Y are content coordinates, with the scroll offset already added. Left and top edges
    // belong to the item, right and bottom do not, so items that touch never both match; where
    // items overlap the first in the list wins.
    const QPointF p(X, Y);
    for (const auto& item : FList) {
        const QRectF r = FEditMode ? item->DrawRegion() : QRectF(item->Region);
        if (p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom())
            return item.get();
    }
    return nullptr;
}

TTrackerItem* TTrackerModel::FindItemAt(float X, float Y)
{
    return const_cast<TTrackerItem*>(std::as_const(*this).FindItemAt(X, Y));
}

const TTrackerItem* TTrackerModel::FindItemName(const QString& AName) const
{
    for (const auto& item : FList)
        if (SameAscii(item->Text(), AName))
            return item.get();
    return nullptr;
}

TTrackerItem* TTrackerModel::FindItemName(const QString& AName)
{
    return const_cast<TTrackerItem*>(std::as_const(*this).FindItemName(AName));
}

void TTrackerModel::EnableItem(const QString& AName, bool AEna)
{
    // Reaches only the first item of that name; others with the same text keep their state.
    if (TTrackerItem* item = FindItemName(AName))
        item->Enabled = AEna;
}

void TTrackerModel::SetSelItem(TTrackerItem* p)
{
    if (p == FCurrentSel)
        return;
    FCurrentSel = p;
    // The selection is visible only through the hot region, so nothing needs redrawing while that
    // is off.
    if (ShowHotRegion)
        DoRefresh();
}

void TTrackerModel::CalculateItems()
{
    // Depends on the canvas font and the texts, so it has to run again when either changes during
    // editing.
    for (auto& item : FList)
        item->CalculateDrawingRegion(*FDibCanvas);
}

int TTrackerModel::EditableCount() const
{
    return int(std::count_if(FList.begin(), FList.end(), [](const auto& item) { return item->Editable(); }));
}

void TTrackerModel::MoveItemUp(int idx)
{
    if (idx <= 0 || idx >= ItemCount())
        return;
    std::swap(FList[std::size_t(idx)], FList[std::size_t(idx - 1)]);
    DoRefresh();
}

void TTrackerModel::MoveItemDown(int idx)
{
    if (idx < 0 || idx >= ItemCount() - 1)
        return;
    std::swap(FList[std::size_t(idx)], FList[std::size_t(idx + 1)]);
    DoRefresh();
}

void TTrackerModel::MoveItemToFront(int idx)
{
    if (idx < 0 || idx >= ItemCount() - 1)
        return;
    // Moves the item to the end of the list, where edit mode draws it last, over the others: index
    // 1 of A B C D gives A C D B.
    std::rotate(FList.begin() + idx, FList.begin() + idx + 1, FList.end());
    DoRefresh();
}

void TTrackerModel::MoveItemToBack(int idx)
{
    if (idx <= 0 || idx >= ItemCount())
        return;
    // Moves the item to the start of the list: index 2 of A B C D gives C A B D.
    std::rotate(FList.begin(), FList.begin() + idx, FList.begin() + idx + 1);
    DoRefresh();
}

// Scrolling -----------------------------------------------------------------------------------------

void TTrackerModel::UpdateContentSize()
{
    // The picture is divided by its scale, the background is not: a picture 1600 wide at scale 2
    // counts as 800, and with a background 1000 wide the content is 1000 wide.
    const double pw = FDib ? FDib->Width() / FDibScale : 0;
    const double ph = FDib ? FDib->Height() / FDibScale : 0;
    FImgWidth = RoundHalfEven(std::max(pw, double(FBkImage ? FBkImage->Width() : 0)));
    FImgHeight = RoundHalfEven(std::max(ph, double(FBkImage ? FBkImage->Height() : 0)));
}

int TTrackerModel::ScrollLimit() const
{
    // Negative when the content is shorter than the view: content of 600 in a view of 800 gives
    // -200. SetOrigin takes that as nothing to scroll, which also keeps std::clamp from getting an
    // upper bound below its lower one.
    return Vertical() ? RoundHalfEven(FImgHeight - Height()) : RoundHalfEven(FImgWidth - Width());
}

void TTrackerModel::SetOrigin(const QPointF& Value)
{
    const int limit = ScrollLimit();
    if (limit < 0)
        return;
    const int v = std::clamp(RoundHalfEven(Vertical() ? Value.y() : Value.x()), 0, limit);
    // No movement means that the end has been reached or the position is already right, so a
    // running swipe is stopped.
    if (v == FOrg) {
        DoStopSwiping();
        return;
    }
    FOrg = v;
    FOrigin = Vertical() ? QPointF(0, v) : QPointF(v, 0);
    Validating = false;
    DoOriginChanged();
    DoRefresh();
}

void TTrackerModel::UpdateScrollbar()
{
    if (!OnScrollbarUpdate)
        return;
    const int limit = ScrollLimit();
    if (FOrg > limit) {
        // Pulls back an offset that the content no longer reaches: 500 with a limit of 300 becomes
        // 300, and with a limit of -200 it becomes 0.
        FOrg = std::max(limit, 0);
        FOrigin = Vertical() ? QPointF(0, FOrg) : QPointF(FOrg, 0);
    }
    const bool larger = Vertical() ? FImgHeight > Height() : FImgWidth > Width();
    OnScrollbarUpdate(this, limit, FOrg, larger);
}

void TTrackerModel::UpdateControl()
{
    FOrg = 0;
    FOrigin = QPointF(0, 0);
    UpdateContentSize();
    UpdateScrollbar();
    DoRefresh();
}

void TTrackerModel::ChangeOrigin(int Delta)
{
    const int v = FOrg + Delta;
    // Delta may overshoot either end, because SetOrigin clamps the sum.
    SetOrigin(Vertical() ? QPointF(0, v) : QPointF(v, 0));
}

void TTrackerModel::ScrollInView(TTrackerItem* /*pSel*/, const QRect& uRt)
{
    const int s = Vertical() ? uRt.top() : uRt.left();
    const int e = Vertical() ? Bottom(uRt) : Right(uRt);
    const int size = RoundHalfEven(Vertical() ? Height() : Width());
    int o = FOrg;
    if (s < o)
        o = s;
    // The rectangle's own end decides whether it reaches below the view.
    if (e - o > size)
        o = e - size + 8;
    SetOrigin(Vertical() ? QPointF(0, o) : QPointF(o, 0));
}

void TTrackerModel::SetBitmapScale(float Value)
{
    // Written as !(Value > 0) so that NaN is refused along with zero and negative values; the
    // content size is computed by dividing by this scale.
    if (Value == FDibScale || !(Value > 0))
        return;
    FDibScale = Value;
    FOrg = 0;
    FOrigin = QPointF(0, 0);
    UpdateContentSize();
    UpdateScrollbar();
    DoRefresh();
}

// Selection, sentences and edit mode --------------------------------------------------------------

QString TTrackerModel::SelText() const { return FCurrentSel ? FCurrentSel->Text() : QString(); }

void TTrackerModel::SetSelText(const QString& Value)
{
    // The same text again does nothing, so repeated calls during one sentence do not undo the
    // user's own scrolling.
    if (FCurrentSel && SameAscii(FCurrentSel->Text(), Value))
        return;
    if (Value.isEmpty()) {
        SetSelItem(nullptr);
        return;
    }
    TTrackerItem* last = nullptr;
    QRect united;
    for (const auto& item : FList) {
        if (!SameAscii(item->Text(), Value))
            continue;
        // Items that share the text are scrolled into view as one bounding rectangle, and the last
        // of them becomes the selection. When none matches, the view stays put and the selection
        // is cleared.
        united = last ? united.united(item->Region) : item->Region;
        last = item.get();
    }
    if (last)
        ScrollInView(last, united);
    SetSelItem(last);
}

std::unique_ptr<TSentenceList> TTrackerModel::GetSentences()
{
    // The texts are rewritten through SetText, so FindItemName and SetSelText afterwards have to
    // be given the new texts, not the loaded ones.
    return exercises::TimedSentences(
        ItemCount(), [this](int i) { return FList[std::size_t(i)]->Text(); },
        [this](int i, const QString& t) { FList[std::size_t(i)]->SetText(t); });
}

void TTrackerModel::SetEditMode(bool Value)
{
    if (Value == FEditMode)
        return;
    FEditMode = Value;
    if (Value) {
        // The boxes must be closed and measured before OnCreateEdit, so that its handler can
        // already ask an item for GetEditingBounds.
        for (auto& item : FList)
            item->SetShowText(false);
        CalculateItems();
        if (OnCreateEdit)
            OnCreateEdit(this);
    } else if (OnDestroyEdit) {
        OnDestroyEdit(this);
    }
    // Cleared after the handlers: OnDestroyEdit can still see the item being edited, while one set
    // inside OnCreateEdit does not last.
    FCurrentEditItem = nullptr;
    DoRefresh();
}

// Drawing -------------------------------------------------------------------------------------------

void TTrackerModel::DrawHotRegion(TDibCanvas& ACanvas, int ox, int oy)
{
    QPainter* painter = ACanvas.Canvas();
    if (!ShowHotRegion || !FCurrentSel || !painter)
        return;
    const float scale = ACanvas.ScaleFactor();
    // Half the pen width, so that the frame's outer edge lies on the rectangle: scale 2 and line
    // width 3 give a pen of 6 and an inset of 3.
    const double inset = scale * HotLineWidth / 2;
    TClipperPath path;
    for (const auto& item : FList) {
        if (item->Text() != FCurrentSel->Text())
            continue;
        const QRect& r = item->Region;
        const QRectF device = ScaleRectF(QRectF(QPointF(r.left() - ox, r.top() - oy),
                                             QPointF(Right(r) - ox + 1, Bottom(r) - oy + 1)), scale);
        // The rectangles are gathered in one path and drawn as a union, so overlapping ones are
        // not tinted twice.
        path.AddRectangle(device.adjusted(inset, inset, -inset, -inset));
    }
    const QColor color = QColor::fromRgba(RGBToAlphaColor(HotColor));
    switch (HotType) {
    case TTrackerRegionType::hrFrame: {
        QPen pen(color, HotLineWidth * scale);
        pen.setJoinStyle(Qt::MiterJoin);
        path.DrawPath(*painter, TClipperPath::TPathClipType::pctUnion, 1, pen);
        break;
    }
    case TTrackerRegionType::hrBar: path.FillPath(*painter, TClipperPath::TPathClipType::pctUnion, 0.5f, color); break;
    case TTrackerRegionType::hrFill: path.FillPath(*painter, TClipperPath::TPathClipType::pctUnion, 0.3f, color); break;
    }
}

void TTrackerModel::DrawControl(TDibCanvas& ACanvas)
{
    QPainter* painter = ACanvas.Canvas();
    // Without a picture nothing is drawn, not even the background or the edit boxes.
    if (!FDib || !painter)
        return;
    const float scale = ACanvas.ScaleFactor();
    const int ox = Vertical() ? 0 : FOrg;
    const int oy = Vertical() ? FOrg : 0;
    const float w = ACanvas.Width();
    const float h = ACanvas.Height();
    if (FBkImage && !FBkImage->IsEmpty()) {
        // The background is taken at one of its pixels per view unit, and FDibScale plays no part
        // in it.
        const QSizeF part(std::min<double>(w, FBkImage->Width()), std::min<double>(h, FBkImage->Height()));
        FBkImage->Draw(*painter, QRectF(QPointF(ox, oy), part), QRectF(QPointF(0, 0), part * scale), 1);
    }
    if (FEditMode) {
        for (auto& item : FList)
            item->Draw(ACanvas, ox, oy, EditBorderColor);
        // Edit mode ends here, so the picture, the hot region and OnDrawContent are left out.
        return;
    }
    // The bar goes under the picture, the frame and the fill over it, hence the two opposite tests
    // around the picture.
    if (HotType == TTrackerRegionType::hrBar)
        DrawHotRegion(ACanvas, ox, oy);
    if (!FDib->IsEmpty()) {
        // The part is in view units, then scaled up for the source and for the device. At
        // FDibScale 2, offset 100 and a 400 by 300 view of a large vertical picture, the source
        // starts at y 200 and is 800 by 600; a canvas scale of 2 makes the target 800 by 600 too.
        const QSizeF part(std::min<double>(w, FDib->Width() / FDibScale), std::min<double>(h, FDib->Height() / FDibScale));
        FDib->Draw(*painter, QRectF(QPointF(ox, oy) * FDibScale, part * FDibScale), QRectF(QPointF(0, 0), part * scale), 1);
    }
    if (HotType != TTrackerRegionType::hrBar)
        DrawHotRegion(ACanvas, ox, oy);
    if (OnDrawContent)
        OnDrawContent(this);
}
