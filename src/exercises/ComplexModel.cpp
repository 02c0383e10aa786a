/*
 * Runs a worksheet picture with answer items over it: loading and saving, scrolling, pointer
 * input, drawing and marking. Loading fills FList, and CreateEdit then gives an item a widget,
 * which Children() owns, or an embedded model, which the item owns; plain kinds keep their state
 * in frData or CurrentConnect. Item regions are in model units from the top of the picture, so
 * pointer code adds FOrigin and drawing code subtracts it. FState moves between esDoing, esDone
 * and esAnswered and decides whether widgets take input and how links and underlines are coloured.
 * Changes end in DoRefresh, which leads back to DrawControl.
 */
#include "exercises/ComplexModel.h"

#include "controls/Theme.h"
#include "exercises/ExerciseKinds.h"
#include "exercises/PictureBlock.h"
#include "exercises/QAExercise.h"
#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "foundation/SentenceList.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <utility>

using exercises::RegionBottom;
using exercises::RegionRight;

namespace {

constexpr int kTile = 1024;

std::span<const std::byte> Bytes(const QByteArray& a) { return std::as_bytes(std::span(a.constData(), std::size_t(a.size()))); }

// The kinds for which CreateEdit makes a widget; Answer() and ReDo() use this to choose the widget
// path.
bool IsWidgetKind(TExerComplexItemType t)
{
    return t == TExerComplexItemType::diEdit || t == TExerComplexItemType::diCheck || t == TExerComplexItemType::diList
        || t == TExerComplexItemType::diMulti;
}

bool IsConnect(TExerComplexItemType t)
{
    return t == TExerComplexItemType::diLeftConnect || t == TExerComplexItemType::diRightConnect;
}

// The settings that lead an embedded arranger's or block's text: a font-name length of three
// digits, the name, then fields of fixed width.
class TSettings {
public:
    // Holds a reference, so the text must outlive this object. "005Arial012001" gives the name
    // length 5, and reading goes on at position 3: Name() returns "Arial", Number(3, 0) then 12
    // and Flag() true. A negative or unreadable length counts as 0.
    explicit TSettings(const QString& text)
        : FText(text)
    {
        FLength = std::max(0, exercises::ToIntOrZero(Field(0, 3)));
        FAt = 3;
    }
    QString Name()
    {
        const QString name = FText.mid(FAt, FLength);
        FAt += FLength;
        return name;
    }
    // The position advances even when the text has ended, so a text cut short gives empty fields
    // from there on and Number() falls back to its default.
    QStringView Next(int width)
    {
        const QStringView f = Field(FAt, width);
        FAt += width;
        return f;
    }
    int Number(int width, int fallback)
    {
        bool ok = false;
        const int v = Next(width).trimmed().toInt(&ok);
        return ok ? v : fallback;
    }
    // Only the exact digits 001 mean yes; an empty or shorter field means no.
    bool Flag() { return Next(3) == u"001"; }
    TColor Color() { return exercises::ColorFromText(Next(9)); }
    QString Rest() const { return FText.mid(std::min<qsizetype>(FAt, FText.size())); }

private:
    QStringView Field(qsizetype at, qsizetype width) const
    {
        if (at >= FText.size())
            return {};
        return QStringView(FText).mid(at, std::min(width, FText.size() - at));
    }

    const QString& FText;
    int FLength { 0 };
    qsizetype FAt { 0 };
};

} // namespace

// Items ---------------------------------------------------------------------------------------------

TExerComplexItem::~TExerComplexItem() = default;

// Takes the item as it stands now, so a region or datum changed since loading goes into the
// record.
TComplexItemRecord TExerComplexItem::Record() const { return { std::uint8_t(frStyle), frRegion, frData, frText }; }

// The cast holds because CreateEdit chooses the class of frModel by frStyle; changing the style of
// an item that already has its model would break it. Null until CreateEdit has run.
TExerciseArrangerModel* TExerComplexItem::Arranger() const
{
    return frStyle == TExerComplexItemType::diArranger ? static_cast<TExerciseArrangerModel*>(frModel.get()) : nullptr;
}

TQAExerciseModel* TExerComplexItem::QABlock() const
{
    return frStyle == TExerComplexItemType::diQA ? static_cast<TQAExerciseModel*>(frModel.get()) : nullptr;
}

// The item keeps whole units while its widget gets the unrounded rectangle, so the two can differ
// by a fraction of a unit.
void TExerComplexItem::SetRegion(const QRectF& Rt)
{
    frRegion = QRect(RoundHalfEven(Rt.left()), RoundHalfEven(Rt.top()), RoundHalfEven(Rt.width()), RoundHalfEven(Rt.height()));
    if (frEditor)
        frEditor->Region = Rt;
}

// A connect item is also hit on its connector and in the gap before it. A left item from 10 to 110
// with a connector 16 wide has ConnectRegion from 118 to 134 and is hit for x from 10 up to, but
// not including, 134. The right and bottom edges lie outside, so adjoining items do not both
// match.
bool TExerComplexItem::HitArea(double x, double y) const
{
    double left = frRegion.left();
    double right = RegionRight(frRegion);
    if (frStyle == TExerComplexItemType::diLeftConnect)
        right = ConnectRegion.right();
    else if (frStyle == TExerComplexItemType::diRightConnect)
        left = ConnectRegion.left();
    return x >= left && x < right && y >= frRegion.top() && y < RegionBottom(frRegion);
}

// An item whose widget is hidden cannot be hit through this overload; the integer overload looks
// at the area alone.
bool TExerComplexItem::PtInRegion(const QPointF& Pt) const
{
    if (frEditor && !frEditor->Visible)
        return false;
    return HitArea(Pt.x(), Pt.y());
}

bool TExerComplexItem::PtInRegion(const QPoint& Pt) const { return HitArea(Pt.x(), Pt.y()); }

// Builds what the item's style needs, once: a second call returns at the first test. The colours
// and options are copied from the model at this moment, so they have to be set before the items
// are created, or be passed on afterwards as SetTextColors does.
void TExerComplexItem::CreateEdit()
{
    if (frEditor || frModel)
        return;
    TExerComplexModel& m = *FParent;
    const QRectF rect(frRegion);
    const auto colours = [&](TExerciseCommonEdit& e) {
        e.NormalColor = m.NormalColor;
        e.AnswerColor = m.AnswerColor;
        e.WrongColor = m.WrongColor;
        e.SetStatus(TExerciseStatus::exNormal);
        e.SetColor(m.NormalColor);
    };
    switch (frStyle) {
    case TExerComplexItemType::diEdit: {
        auto e = std::make_unique<TExerciseEdit>(rect);
        // Only the low 16 bits are looked at here; a value outside 1 to 3 leaves the widget's own
        // defaults.
        switch (frData & 0xFFFF) {
        case 1: e->Alignment = TTextAlign::Center; break;
        case 2: e->Alignment = TTextAlign::Trailing; break;
        case 3: e->OneChar = true; break;
        default: break;
        }
        e->SetAnswer(frText);
        e->DrawDots = m.DrawDots;
        e->DotColor = m.DotColor;
        colours(*e);
        frEditor = m.Children().Add(std::move(e));
        break;
    }
    case TExerComplexItemType::diCheck: {
        auto e = std::make_unique<TExerciseCheck>(rect);
        // The option mode wins when both flags are set, and three-state applies only without it.
        const bool option = m.Options.testFlag(TExerComplexOption::dmOptionCheck);
        const bool three = !option && m.Options.testFlag(TExerComplexOption::dmThreeState);
        e->Mode = option ? TExerciseCheckMode::cmOption : three ? TExerciseCheckMode::cmThreeState : TExerciseCheckMode::cmNormal;
        // The text is a code with an optional group after a hash sign: "1#3" gives code 1 and
        // GroupID 3, and "1" alone leaves the group untouched.
        const qsizetype hash = frText.indexOf(u'#');
        const QString code = (hash >= 0 ? frText.left(hash) : frText).trimmed();
        if (hash >= 0)
            e->GroupID = exercises::ToIntOrZero(QStringView(frText).mid(hash + 1));
        // The code is translated into the widget's answer. In three-state mode empty and 0 give
        // "0", 1 gives "1" and the rest "2". Otherwise empty, 0 and 2 give "2", -1 gives "0" and
        // the rest "1". Done() relies on the last of these when it looks for options whose answer
        // is "1".
        QString answer;
        if (three)
            answer = code.isEmpty() || code == u"0" ? u"0"_qs : code == u"1" ? u"1"_qs : u"2"_qs;
        else
            answer = code.isEmpty() || code == u"0" || code == u"2" ? u"2"_qs : code == u"-1" ? u"0"_qs : u"1"_qs;
        e->SetAnswer(answer);
        // Option boxes share the bitmap of the question blocks. With a bitmap present the item
        // keeps its corner but takes the bitmap's size, and that is also the region saved later.
        TDEXImage* glyphs = option ? m.FQABitmap.data() : m.FCheckBitmap.data();
        if (glyphs && !glyphs->IsEmpty())
            frRegion = QRect(frRegion.topLeft(), QSize(glyphs->Width(), glyphs->Height()));
        e->CheckBitmap = glyphs;
        e->SetStatus(TExerciseStatus::exNormal);
        frEditor = m.Children().Add(std::move(e));
        break;
    }
    case TExerComplexItemType::diList: {
        auto e = std::make_unique<TExerciseList>(rect);
        e->SetItemText(frText);
        colours(*e);
        frEditor = m.Children().Add(std::move(e));
        break;
    }
    case TExerComplexItemType::diMulti: {
        auto e = std::make_unique<TExerciseMultilineEdit>(rect);
        // The datum holds two values: 0x00180001 means centred (low half 1) with a line height of
        // 24 (high half 0x18). The unsigned shift below keeps a set top bit from giving a negative
        // height.
        switch (frData & 0xFFFF) {
        case 0: e->Alignment = TTextAlign::Leading; break;
        case 1: e->Alignment = TTextAlign::Center; break;
        case 2: e->Alignment = TTextAlign::Trailing; break;
        default: break;
        }
        e->LineHeightPts = int(std::uint32_t(frData) >> 16);
        e->SetAnswer(frText);
        colours(*e);
        frEditor = m.Children().Add(std::move(e));
        break;
    }
    // For an underline frData is the learner's mark, so a stored value is dropped and the item
    // starts unmarked. Whether it should be underlined is told by frText being non-empty.
    case TExerComplexItemType::diUnderline: frData = 0; break;
    case TExerComplexItemType::diArranger: CreateArranger(); break;
    case TExerComplexItemType::diQA: CreateQA(); break;
    default: break;
    }
}

// Makes the arranger and hands it over to frModel before the text is read, so an item without text
// still has a working model with default looks. The settings lead the text, and what follows them
// is the arranger's own data.
void TExerComplexItem::CreateArranger()
{
    TExerComplexModel& m = *FParent;
    auto a = std::make_unique<TExerciseArrangerModel>(QRectF(frRegion));
    TExerciseArrangerModel* arranger = a.get();
    arranger->SetUseSpecText(true);
    arranger->SetUseDibFont(m.UseDibFont());
    arranger->SetAutoShuffle(m.AutoShuffle);
    // Desktop Linux takes the rows of the desktop systems.
    arranger->SetMinimumHeight(0);
    arranger->OnCreateDragger = m.OnCreateDragger;
    arranger->OnHideDragger = m.OnHideDragger;
    arranger->OnRefreshEvent = [&m, arranger](QObject*) { m.EmbeddedRefresh(arranger); };
    frModel = std::move(a);
    if (frText.isEmpty())
        return;
    arranger->SetEnableUpdate(false);
    // Each call moves the position on, so the order of these reads is the format and must not
    // change. The fields after the name take 51 characters; with "Arial" the data starts at 3 + 5
    // + 51 = 59.
    TSettings s(frText);
    QString family = s.Name();
    float size = float(s.Number(3, 0));
    const bool bold = s.Flag();
    const TColor textColor = s.Color();
    const bool numbers = s.Flag();
    // A start number that is no number starts at 1.
    const int start = s.Number(3, 1);
    const TColor numberColor = s.Color();
    const bool lines = s.Flag();
    const TColor lineColor = s.Color();
    const TColor barColor = s.Color();
    // The fallback is the model's font, which is why TakeData sets FFont before it creates the
    // items.
    if (family.isEmpty())
        family = m.Font().family();
    // OnMapFont needs a place for a raise value, but an embedded model has no use for it; only
    // TakeData keeps one, in FRaiseEdit.
    int raise = 0;
    if (m.OnMapFont)
        m.OnMapFont(&m, family, size, raise);
    QFont font(family);
    // QFont accepts only sizes above zero, so a missing or zero size leaves the default of the
    // font.
    if (size > 0)
        font.setPointSizeF(size);
    font.setBold(bold);
    arranger->SetFont(font);
    arranger->SetTextColor(textColor);
    arranger->SetShowNumber(numbers);
    arranger->SetStartNumber(start);
    arranger->SetNumberColor(numberColor);
    arranger->SetShowLines(lines);
    arranger->SetLineColor(lineColor);
    arranger->SetHighlightBarColor(barColor);
    // Updates are switched on again before the data goes in, so the rows arrive with the font,
    // colours and numbering already in place.
    arranger->SetEnableUpdate(true);
    arranger->SetDataBuffer(s.Rest());
}

// Works like CreateArranger with a shorter list of settings: 33 characters after the name, so with
// "Arial" the questions start at 3 + 5 + 33 = 41. An unreadable start number becomes 1 and an
// unreadable number width 40.
void TExerComplexItem::CreateQA()
{
    TExerComplexModel& m = *FParent;
    auto q = std::make_unique<TQAExerciseModel>(QRectF(frRegion));
    TQAExerciseModel* block = q.get();
    block->SetUseFormatText(true);
    block->SetUseDibFont(m.UseDibFont());
    // This colour lasts only for a block without text; otherwise the colour read from the settings
    // replaces it.
    block->SetNumberColor(m.ConnectLineColor);
    block->SetCheckBitmap(m.FQABitmap);
    block->OnRefreshEvent = [&m, block](QObject*) { m.EmbeddedRefresh(block); };
    frModel = std::move(q);
    if (frText.isEmpty())
        return;
    TSettings s(frText);
    QString family = s.Name();
    float size = float(s.Number(3, 0));
    const bool bold = s.Flag();
    const TColor textColor = s.Color();
    const bool always = s.Flag();
    const int start = s.Number(3, 1);
    const TColor numberColor = s.Color();
    const int numberWidth = s.Number(3, 40);
    if (family.isEmpty())
        family = m.Font().family();
    int raise = 0;
    if (m.OnMapFont)
        m.OnMapFont(&m, family, size, raise);
    block->SetAlwaysShowNumber(always);
    block->SetStartNumber(start);
    block->SetNumberColor(numberColor);
    block->SetNumberWidth(numberWidth);
    QFont font(family);
    if (size > 0)
        font.setPointSizeF(size);
    font.setBold(bold);
    block->SetFont(font);
    block->SetTextColor(textColor);
    block->SetDataText(s.Rest());
}

// Model ---------------------------------------------------------------------------------------------

TExerComplexModel::TExerComplexModel(const QRectF& ARegion)
    : TExerciseModel(ARegion)
{
    FEditable = true;
}

TExerComplexModel::~TExerComplexModel()
{
    FCurrentItem = nullptr;
    ClearAll();
}

TExerComplexItem* TExerComplexModel::AddItem(
    const QRect& ARegion, const QString& AText, TExerComplexItemType AStyle, std::int32_t AData)
{
    return InsertItem(ARegion, AText, AStyle, AData, ItemCount());
}

// Appends the item as it is and returns a pointer that stays valid while the list grows, since the
// list holds owning pointers. No widget is made: the caller runs CreateEdit afterwards.
TExerComplexItem* TExerComplexModel::AddItem(std::unique_ptr<TExerComplexItem> p)
{
    return FList.emplace_back(std::move(p)).get();
}

TExerComplexItem* TExerComplexModel::InsertItem(
    const QRect& ARegion, const QString& AText, TExerComplexItemType AStyle, std::int32_t AData, int AtIndex)
{
    auto item = std::make_unique<TExerComplexItem>(this);
    item->frRegion = ARegion;
    item->frText = AText;
    item->frStyle = AStyle;
    item->frData = AData;
    // An index outside the list is moved to its nearer end, so -1 inserts at the front and a large
    // one appends.
    AtIndex = std::clamp(AtIndex, 0, ItemCount());
    return FList.insert(FList.begin() + AtIndex, std::move(item))->get();
}

// The pointers into the list are dropped before the items they point at are destroyed, and the
// drag flag goes with them, because MouseMove and DrawControl follow these pointers. The widgets
// belong to Children() and have to be cleared there as well.
void TExerComplexModel::ClearItems()
{
    FCurrentItem = nullptr;
    FCurrentConnect = nullptr;
    FMouseDownItem = nullptr;
    FIsLeftDown = false;
    Children().Clear();
    FList.clear();
}

void TExerComplexModel::ClearAll()
{
    FDib.reset();
    ClearItems();
}

void TExerComplexModel::SetTextColors(TColor Normal, TColor Answer, TColor Wrong)
{
    NormalColor = Normal;
    AnswerColor = Answer;
    WrongColor = Wrong;
    // Widgets carry their own copies of the three colours, so the existing ones are brought up to
    // date here. Embedded arrangers and question blocks are left as they are.
    for (auto& item : FList) {
        if (!item->frEditor)
            continue;
        item->frEditor->NormalColor = Normal;
        item->frEditor->AnswerColor = Answer;
        item->frEditor->WrongColor = Wrong;
    }
}

const TExerComplexItem* TExerComplexModel::GetItem(int Index) const
{
    return Index >= 0 && Index < ItemCount() ? FList[std::size_t(Index)].get() : nullptr;
}

TExerComplexItem* TExerComplexModel::GetItem(int Index)
{
    return const_cast<TExerComplexItem*>(std::as_const(*this).GetItem(Index));
}

int TExerComplexModel::IndexOf(const TExerComplexItem* p) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (FList[std::size_t(i)].get() == p)
            return i;
    return -1;
}

// Takes model coordinates, with the scroll offset already added. Where items overlap, the earlier
// one in the list wins, although the later one is drawn on top.
const TExerComplexItem* TExerComplexModel::FindItemAt(float x, float y) const
{
    for (const auto& item : FList)
        if (item->PtInRegion(QPointF(x, y)))
            return item.get();
    return nullptr;
}

TExerComplexItem* TExerComplexModel::FindItemAt(float x, float y)
{
    return const_cast<TExerComplexItem*>(std::as_const(*this).FindItemAt(x, y));
}

void TExerComplexModel::SetBitmapConnect(TDEXImage* Value)
{
    FConnectBitmap.Set(this, Value, [this] {
        UpdateConnectRegions();
        DoRefresh();
    });
    // The connector's size comes from the bitmap, so the regions are worked out before the picture
    // is drawn again.
    UpdateConnectRegions();
    DoRefresh();
}

void TExerComplexModel::SetPictureScale(float Value)
{
    // Written as a negation so that NaN is refused too. The scale divides the picture's size
    // elsewhere and must stay above zero.
    if (Value == FDibScale || !(Value > 0))
        return;
    FDibScale = Value;
    UpdateScrollbar();
    DoRefresh();
}

// Buffer --------------------------------------------------------------------------------------------

QByteArray TExerComplexModel::GetDataBuffer(std::uint16_t Quality) const
{
    // Font size and scale lose their fractions on the way out: 10.5 points is stored as 10 and a
    // scale of 1.4 as 1. The result is empty when there is no picture.
    return exercises::WriteComplexBuffer(FFont.family(), int(FFont.pointSizeF()), Style, RoundHalfEven(FDibScale),
        FDib.get(), ItemRecords(), Quality);
}

// Expects an emptied model, since the items are appended. The picture and the font come first,
// because CreateEdit reads the model's font for embedded blocks.
void TExerComplexModel::TakeData(TComplexData&& data)
{
    FDib = std::move(data.Picture);
    FDibScale = float(data.Scale);
    float size = float(data.FontSize);
    QFont font = FFont;
    if (!data.FontName.isEmpty()) {
        FFontname = data.FontName;
        // The handler may replace the name and the size and set the raise, all by reference;
        // DrawControl later uses FRaiseEdit to shift the widgets' content.
        if (OnMapFont)
            OnMapFont(this, FFontname, size, FRaiseEdit);
        font.setFamily(FFontname);
    } else {
        FFontname.clear();
    }
    if (size > 0)
        font.setPointSizeF(size);
    FFont = font;
    for (TComplexItemRecord& record : data.Items) {
        auto item = std::make_unique<TExerComplexItem>(this);
        item->frStyle = TExerComplexItemType(record.Kind);
        item->frRegion = record.Region;
        item->frData = record.Data;
        item->frText = std::move(record.Text);
        TExerComplexItem* p = AddItem(std::move(item));
        p->CreateEdit();
        // Tag is the widget's place in FList, which lets a widget be traced back to its item.
        if (p->frEditor)
            p->frEditor->Tag = ItemCount() - 1;
    }
}

// Appends count records from the reader's position to the items already there. Should record 3 be
// cut short, the error names item 3 and the first two stay in the list.
Result<void> TExerComplexModel::ReadItems(TByteReader& r, int count)
{
    const auto overrun = [&] {
        return TError { TReadError::Inconsistent, std::int64_t(r.position()), QStringLiteral("the items overrun the buffer") };
    };
    if (std::uint64_t(count) * ComplexItemHeadSize > r.remaining())
        return overrun();
    for (int i = 0; i < count; ++i) {
        const std::size_t at = r.position();
        TComplexItemRecord record = exercises::ReadComplexItem(r);
        if (r.failed())
            return TError { TReadError::Truncated, std::int64_t(at), QStringLiteral("item %1 is cut short").arg(i + 1) };
        TExerComplexItem* item = AddItem(record.Region, record.Text, TExerComplexItemType(record.Kind), record.Data);
        item->CreateEdit();
        if (item->frEditor)
            item->frEditor->Tag = ItemCount() - 1;
    }
    return {};
}

std::vector<TComplexItemRecord> TExerComplexModel::ItemRecords() const
{
    std::vector<TComplexItemRecord> items;
    items.reserve(FList.size());
    for (const auto& item : FList)
        items.push_back(item->Record());
    return items;
}

// Closes a successful load. The connector regions are computed before FontChanged, whose refresh
// already draws them, and UpdateScrollbar reports the new height to its listener.
void TExerComplexModel::Loaded()
{
    FLastError = {};
    UpdateScrollbar();
    UpdateConnectRegions();
    FState = TExerciseState::esDoing;
    FontChanged();
}

// The old content goes first, so after an error the model is empty rather than half old and half
// new. The error is both returned and kept in FLastError.
Result<void> TExerComplexModel::SetDataBuffer(std::span<const std::byte> Buf)
{
    ClearAll();
    FOrigin = QPointF(0, 0);
    if (Buf.empty()) {
        FLastError = { TReadError::Truncated, 0, QStringLiteral("no data") };
        UpdateScrollbar();
        DoRefresh();
        return FLastError;
    }
    auto data = exercises::ReadComplexBuffer(Buf);
    if (!data) {
        FLastError = data.error();
        UpdateScrollbar();
        DoRefresh();
        return FLastError;
    }
    TakeData(std::move(data).value());
    Loaded();
    return {};
}

bool TExerComplexModel::SaveToFile(const QString& AFile) const
{
    const QByteArray data = GetDataBuffer(100);
    if (data.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile f(exercises::LocalFileName(AFile));
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
}

Result<void> TExerComplexModel::LoadFromFile(const QString& AFile)
{
    QFile f(exercises::LocalFileName(AFile));
    // A file that cannot be opened leaves the present exercise in place, whereas unreadable data
    // clears it in SetDataBuffer.
    if (!f.open(QIODevice::ReadOnly)) {
        FLastError = { TReadError::Io, 0, QStringLiteral("%1 cannot be opened.").arg(AFile) };
        return FLastError;
    }
    return SetDataBuffer(Bytes(f.readAll()));
}

// Replaces the picture alone; the items stay. On failure the former picture stays as well, and the
// scroll bar and the view are refreshed in both cases.
Result<void> TExerComplexModel::LoadImageFromFile(const QString& AName)
{
    QFile f(exercises::LocalFileName(AName));
    Result<void> loaded = TError { TReadError::Io, 0, QStringLiteral("%1 cannot be opened.").arg(AName) };
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        // The width is known only after a first read. An image 3000 wide is therefore read with
        // 1024 and then again with 3000, while one of 1024 or less is read once.
        auto probe = exercises::ReadImageFilePicture(Bytes(bytes), kTile);
        if (probe) {
            // Tiles of at most max(image width, 1024).
            std::unique_ptr<TLargeImage> picture = std::move(probe).value();
            const int across = std::max(kTile, picture->Width());
            if (across > kTile)
                picture = std::move(exercises::ReadImageFilePicture(Bytes(bytes), across)).value();
            FDib = std::move(picture);
            loaded = {};
        } else {
            loaded = probe.error();
        }
    }
    UpdateScrollbar();
    DoRefresh();
    return loaded;
}

// Scrolling -----------------------------------------------------------------------------------------

int TExerComplexModel::GetExerciseHeight() const
{
    // Picture pixels divided by the scale give model units: 2400 pixels at scale 2 are 1200 units
    // high.
    return FDib ? RoundHalfEven(FDib->Height() / FDibScale) : 0;
}

int TExerComplexModel::GetExerciseWidth() const { return FDib ? RoundHalfEven(FDib->Width() / FDibScale) : 0; }

// Scrolls vertically only. An open in-place control is closed first, even if the position then
// stays the same, because it would not move with the picture. With 1200 units of picture in a view
// of 500 the limit is 700, so a request for 900 ends at 700.
void TExerComplexModel::SetOrigin(const QPointF& Value)
{
    Children().DestroyCurrentControl();
    const int limit = GetExerciseHeight() - RoundHalfEven(Height());
    if (limit < 0)
        return;
    const int y = std::clamp(RoundHalfEven(Value.y()), 0, limit);
    // No movement means an end was reached or the place was already right, so a running swipe is
    // stopped instead of being redrawn for nothing.
    if (y == RoundHalfEven(FOrigin.y())) {
        DoStopSwiping();
        return;
    }
    FOrigin = QPointF(0, y);
    DoRefresh();
    DoOriginChanged();
}

// With a listener and a picture this also returns the view to the top. A picture of 1200 in a view
// of 500 reports a maximum of 700 and visible; one that fits reports a maximum of zero or less and
// hidden.
void TExerComplexModel::UpdateScrollbar()
{
    if (!OnScrollbarUpdate)
        return;
    int max = 0;
    bool visible = false;
    if (FDib) {
        max = GetExerciseHeight() - RoundHalfEven(Height());
        FOrigin.setY(0);
        visible = GetExerciseHeight() > Height();
    }
    OnScrollbarUpdate(this, max, 0, visible);
}

void TExerComplexModel::UpdateControl()
{
    FOrigin = QPointF(0, 0);
    DoRefresh();
}

void TExerComplexModel::Resize(const QRectF& ARegion)
{
    // A new width is left to the base class. A change of height alone takes the short way: new
    // region, new drawing context, then the refresh that needs both, and the scroll bar last.
    if (ARegion.width() != FRegion.width()) {
        TExerciseModel::Resize(ARegion);
        return;
    }
    FRegion = QRectF(0, 0, ARegion.width(), ARegion.height());
    PrepareContext();
    DoRefresh();
    UpdateScrollbar();
}

void TExerComplexModel::ScrollInView(const QRect& Rt)
{
    int y = RoundHalfEven(FOrigin.y());
    // Moves as little as needed. In a view of 500 at origin 0, a rectangle from 600 to 640 gives
    // 640 - 500 + 8 = 148, which leaves 8 units below it. A rectangle above the view is brought to
    // its top edge, and SetOrigin limits the result.
    if (y > Rt.top())
        y = Rt.top();
    // The rectangle's own bottom decides whether it reaches below the view.
    if (RegionBottom(Rt) - y > Height())
        y = RoundHalfEven(RegionBottom(Rt) - Height() + 8);
    SetOrigin(QPointF(0, y));
}

void TExerComplexModel::FontChanged()
{
    TExerciseModel::FontChanged();
    DoRefresh();
}

// Has to run again whenever regions or the bitmap change, as hits, lines and drawing all use
// ConnectRegion. For an item at 10, 20 of size 100 x 40 and no bitmap, a left item's connector is
// 16 x 16 at x = 110 + 8 = 118 and y = 20 + (40 - 16) / 2 = 32.
void TExerComplexModel::UpdateConnectRegions()
{
    const bool images = FConnectBitmap && !FConnectBitmap->IsEmpty();
    const double w = images ? FConnectBitmap->Width() : 16;
    const double h = images ? FConnectBitmap->Height() : 16;
    for (auto& item : FList) {
        const QRect& r = item->frRegion;
        if (item->frStyle == TExerComplexItemType::diLeftConnect)
            item->ConnectRegion = QRectF(RegionRight(r) + 8, r.top() + (r.height() - h) / 2, w, h);
        else if (item->frStyle == TExerComplexItemType::diRightConnect)
            item->ConnectRegion = QRectF(r.left() - 8 - w, r.top() + (r.height() - h) / 2, w, h);
    }
}

// An embedded model draws into its own canvas first, and then the whole picture is refreshed.
// DrawControl copies that canvas for question blocks, so without this step they would show their
// former state.
void TExerComplexModel::EmbeddedRefresh(TExerciseModel* AModel)
{
    TDibCanvas& dc = *AModel->DibCanvas();
    if (!dc.BeginScene())
        return;
    dc.SetViewPort(0, 0);
    dc.Clear();
    AModel->DrawControl(dc);
    dc.EndScene();
    DoRefresh();
}

// Pointer -------------------------------------------------------------------------------------------

void TExerComplexModel::SetCurrentItem(TExerComplexItem* p)
{
    if (p == FCurrentItem)
        return;
    // Only track items are highlighted as current, so a change between other kinds needs no
    // redraw. Both the old and the new item count, since one loses the highlight and the other
    // gains it.
    const bool track = (FCurrentItem && FCurrentItem->frStyle == TExerComplexItemType::diTrack)
        || (p && p->frStyle == TExerComplexItemType::diTrack);
    FCurrentItem = p;
    if (track)
        DoRefresh();
}

// X and Y are relative to the view: Y = 50 at origin 300 means 350 in the picture. Widgets get the
// press first, and only while the exercise is being done; the item below is handled only if none
// took it. True means a widget took the press or a connecting line was started.
bool TExerComplexModel::MouseDown(TShiftState Shift, float X, float Y)
{
    const float cy = Y + float(FOrigin.y());
    const bool widget = FState == TExerciseState::esDoing && Children().MouseDown(Shift, X, cy);
    TExerComplexItem* item = FindItemAt(X, cy);
    bool result = widget;
    if (!widget) {
        if (item) {
            switch (item->frStyle) {
            case TExerComplexItemType::diUnderline:
                item->frData = item->frData == 0 ? 1 : 0;
                DoRefresh();
                break;
            case TExerComplexItemType::diLeftConnect:
            case TExerComplexItemType::diRightConnect:
                // The line starts at the middle of the connector, wherever the item was pressed,
                // and both ends are in picture coordinates so that they survive scrolling.
                StartPoint = EndPoint = item->ConnectRegion.center();
                FIsLeftDown = true;
                FCurrentConnect = item;
                result = FState == TExerciseState::esDoing;
                break;
            case TExerComplexItemType::diArranger:
                // Embedded models count from their own corner, so the item's corner is subtracted:
                // a press at 130, 350 on an item at 100, 300 arrives as 30, 50.
                if (TExerciseArrangerModel* a = item->Arranger())
                    a->SetItemIndex(a->GetItemAt(float(RoundHalfEven(X - item->frRegion.left())),
                        float(RoundHalfEven(cy - item->frRegion.top()))));
                break;
            case TExerComplexItemType::diQA:
                if (TQAExerciseModel* q = item->QABlock())
                    q->MouseDown(X - item->frRegion.left(), cy - item->frRegion.top(), Shift);
                break;
            default: break;
            }
        }
        FMouseDownItem = item;
    }
    SetCurrentItem(item);
    return result;
}

// Returns a code that the control turns into a cursor; 0 stands when a widget took the move, no
// item lies below or the exercise is not being done. Over empty picture the current item stays as
// it was.
int TExerComplexModel::MouseMove(TShiftState Shift, float X, float Y)
{
    const float cy = Y + float(FOrigin.y());
    if (Children().MouseMove(Shift, X, cy) || FList.empty())
        return 0;
    TExerComplexItem* item = FindItemAt(X, cy);
    if (!item || (item->frStyle == TExerComplexItemType::diTrack && !EnableTracking))
        return 0;
    int code = 0;
    if (FState == TExerciseState::esDoing) {
        switch (item->frStyle) {
        case TExerComplexItemType::diTrack:
        case TExerComplexItemType::diCheck:
        case TExerComplexItemType::diUnderline:
        case TExerComplexItemType::diLeftConnect:
        case TExerComplexItemType::diRightConnect: code = 1; break;
        case TExerComplexItemType::diEdit:
        case TExerComplexItemType::diMulti: code = 3; break;
        case TExerComplexItemType::diList:
        case TExerComplexItemType::diArranger:
        case TExerComplexItemType::diQA: code = 2; break;
        default: break;
        }
    }
    SetCurrentItem(item);
    if (FState == TExerciseState::esDoing && FCurrentConnect && FIsLeftDown) {
        // Dragging beyond the lower or upper edge scrolls by 16 units per move, and SetOrigin
        // keeps it within the picture. The end point is computed afterwards because it needs the
        // new origin.
        if (Y > Height())
            SetOrigin(QPointF(0, FOrigin.y() + 16));
        else if (Y < 0)
            SetOrigin(QPointF(0, FOrigin.y() - 16));
        EndPoint = QPointF(X, Y + FOrigin.y());
        DoRefresh();
    }
    return code;
}

bool TExerComplexModel::MouseUp(TShiftState Shift, float X, float Y)
{
    const float cy = Y + float(FOrigin.y());
    if (Children().MouseUp(Shift, X, cy))
        return true;
    TExerComplexItem* item = FindItemAt(X, cy);
    if (item && item->frStyle == TExerComplexItemType::diTrack) {
        // Counts as a click only if press and release fall on the same track item.
        if (EnableTracking && item == FMouseDownItem && OnHottrack)
            OnHottrack(this, item->frRegion, item->frText);
    } else if (item && FState == TExerciseState::esDoing && FIsLeftDown && FCurrentConnect) {
        // The link is stored in the left item, from whichever side it was drawn, so drawing and
        // marking need to look at left items only. A new link replaces the left item's former one,
        // and several left items may lead to the same right item.
        const TExerComplexItemType from = FCurrentConnect->frStyle;
        if (from == TExerComplexItemType::diLeftConnect && item->frStyle == TExerComplexItemType::diRightConnect)
            FCurrentConnect->CurrentConnect = item;
        else if (from == TExerComplexItemType::diRightConnect && item->frStyle == TExerComplexItemType::diLeftConnect)
            item->CurrentConnect = FCurrentConnect;
    }
    // Ends the drag but leaves FCurrentConnect set, so the last pressed connect item stays
    // highlighted.
    FIsLeftDown = false;
    DoRefresh();
    return false;
}

void TExerComplexModel::DoTapped(TShiftState Shift, float X, float Y)
{
    const float cy = Y + float(FOrigin.y());
    TExerComplexItem* item = FindItemAt(X, cy);
    if (TExerciseArrangerModel* a = item ? item->Arranger() : nullptr)
        a->DoTapped(Shift, X - item->frRegion.left(), cy - item->frRegion.top());
}

// Following the sound -------------------------------------------------------------------------------

QString TExerComplexModel::SelText() const { return FCurrentItem ? FCurrentItem->frText : QString(); }

// Selects the track items with this text, ignoring case. A sentence that runs over two lines may
// have two regions with the same text: they are united for scrolling, and the last one becomes
// current. An empty or unknown text leaves no current item.
void TExerComplexModel::SetSelText(const QString& Value)
{
    if (FCurrentItem && FCurrentItem->frText.compare(Value, Qt::CaseInsensitive) == 0)
        return;
    if (Value.isEmpty()) {
        SetCurrentItem(nullptr);
        return;
    }
    const QString upper = Value.toUpper();
    TExerComplexItem* last = nullptr;
    QRect united;
    for (auto& item : FList) {
        if (item->frStyle != TExerComplexItemType::diTrack || item->frText.compare(upper, Qt::CaseInsensitive) != 0)
            continue;
        united = last ? united.united(item->frRegion) : item->frRegion;
        last = item.get();
    }
    if (last)
        ScrollInView(united);
    SetCurrentItem(last);
}

std::unique_ptr<TSentenceList> TExerComplexModel::GetSentences()
{
    std::vector<TExerComplexItem*> tracks;
    for (auto& item : FList)
        if (item->frStyle == TExerComplexItemType::diTrack)
            tracks.push_back(item.get());
    // The two callbacks read and replace the texts of the track items, numbered among tracks and
    // not in FList. They hold the local vector by reference and are valid only until this function
    // returns.
    return exercises::TimedSentences(
        int(tracks.size()), [&](int i) { return tracks[std::size_t(i)]->frText; },
        [&](int i, const QString& t) { tracks[std::size_t(i)]->frText = t; });
}

// Drawing -------------------------------------------------------------------------------------------

float TExerComplexModel::WidgetBaseline() const
{
    // The widgets draw their text one unit below their top, in the model font (DrawControl).
    TDibCanvas& dc = *FDibCanvas;
    // The font has to be set before the measurement, because the canvas may still hold that of an
    // earlier drawing.
    dc.SetUseDibFont(FUseDibFont);
    dc.SetFont(FFont);
    return 1 + dc.BaselineLocal();
}

void TExerComplexModel::DrawConnectLine(TDibCanvas& ACanvas, QPointF p, QPointF q, TColor color) const
{
    const float dy = -float(FOrigin.y());
    const auto stroke = [&](float offset, TColor c, float opacity) {
        ACanvas.Line(float(p.x()), float(p.y()) + dy + offset, float(q.x()), float(q.y()) + dy + offset, c, opacity, 1);
    };
    // White half a unit above, black below and the colour last between them, so the line stands
    // out on light and dark parts of the picture.
    stroke(-0.5f, 0xFFFFFF, 0.5f);
    stroke(1.5f, 0, 0.5f);
    stroke(0.5f, color, 1);
}

// Later steps cover earlier ones: highlights, picture, the line being dragged, the items with
// their links, then the connectors over the line ends, and OnDrawContent on top.
void TExerComplexModel::DrawControl(TDibCanvas& ACanvas)
{
    QPainter* painter = ACanvas.Canvas();
    if (!painter)
        return;
    const float oy = float(FOrigin.y());
    const float scale = ACanvas.ScaleFactor();
    const auto shifted = [oy](const QRect& r) { return QRectF(r).translated(0, -oy); };
    if (FCurrentItem && FCurrentItem->frStyle == TExerComplexItemType::diTrack && Options.testFlag(TExerComplexOption::dmHighlight))
        for (const auto& item : FList)
            if (item->frStyle == TExerComplexItemType::diTrack && item->frText == FCurrentItem->frText)
                ACanvas.FillRect(shifted(item->frRegion), HighlightColor, 0.5f);
    if (FCurrentConnect) {
        ACanvas.FillRect(shifted(FCurrentConnect->frRegion), HighlightColor, 0.3f);
        if (FCurrentConnect->CurrentConnect)
            ACanvas.FillRect(shifted(FCurrentConnect->CurrentConnect->frRegion), HighlightColor, 0.3f);
    }
    if (FDib && !FDib->IsEmpty()) {
        // Limits the drawn part to the smaller of canvas and picture. With FDibScale 2, origin
        // 300, a canvas of 400 x 500 and a picture of 800 x 2400, the source is 800 x 1000 pixels
        // from y = 600, while the target is 400 x 500 times the canvas scale.
        const QSizeF part(std::min<double>(ACanvas.Width(), FDib->Width() / FDibScale),
            std::min<double>(ACanvas.Height(), FDib->Height() / FDibScale));
        FDib->Draw(*painter, QRectF(QPointF(0, oy) * FDibScale, part * FDibScale), QRectF(QPointF(0, 0), part * scale), 1);
    }
    if (FIsLeftDown)
        DrawConnectLine(ACanvas, StartPoint, EndPoint, ConnectLineColor);
    ACanvas.SetUseDibFont(FUseDibFont);
    ACanvas.SetFont(FFont);
    for (const auto& item : FList) {
        if (item->frEditor)
            item->frEditor->DrawContent(ACanvas, QPointF(FOrigin.x(), FOrigin.y() + FRaiseEdit));
        const QRectF r = shifted(item->frRegion);
        switch (item->frStyle) {
        case TExerComplexItemType::diUnderline:
            if (item->frData == 1)
                ACanvas.Line(float(r.left()), float(r.bottom()) - 0.5f, float(r.right()), float(r.bottom()) - 0.5f, theme::exercises::WrongAnswer.Stored(), 1, 1);
            // After marking, this tints both kinds of error: a mark where none belongs and a
            // missing one. The fill ends 2 units above the bottom and leaves the underline itself
            // visible.
            if (FState == TExerciseState::esDone && item->frData != (item->frText.isEmpty() ? 0 : 1))
                ACanvas.FillRect(QRectF(QPointF(r.left(), r.top()), QPointF(r.right(), r.bottom() - 2)), theme::exercises::WrongAnswer.Stored(), 0.3f);
            break;
        case TExerComplexItemType::diLeftConnect:
            // Drawn from the left item, so a link appears once. Once answers are shown it takes
            // the right colour; after marking, a link whose texts differ takes the wrong one, and
            // the others keep ConnectLineColor.
            if (const TExerComplexItem* other = item->CurrentConnect) {
                TColor color = ConnectLineColor;
                if (FState == TExerciseState::esAnswered)
                    color = theme::exercises::RightAnswer.Stored();
                else if (FState == TExerciseState::esDone && other->frText != item->frText)
                    color = theme::exercises::WrongAnswer.Stored();
                DrawConnectLine(ACanvas, item->ConnectRegion.center(), other->ConnectRegion.center(), color);
            }
            break;
        case TExerComplexItemType::diArranger:
            if (TExerciseArrangerModel* a = item->Arranger())
                a->PaintContent(*painter, r.topLeft(), 1, scale);
            break;
        case TExerComplexItemType::diQA:
            if (TQAExerciseModel* q = item->QABlock()) {
                const QRectF d = ScaleRectF(r, scale);
                q->DibCanvas()->DrawStretchOn(painter, float(d.x()), float(d.y()), float(d.width()), float(d.height()), 1);
            }
            break;
        default: break;
        }
    }
    if (FConnectBitmap && !FConnectBitmap->IsEmpty()) {
        const double hw = FConnectBitmap->Width();
        const double hh = FConnectBitmap->Height();
        for (const auto& item : FList) {
            if (!IsConnect(item->frStyle))
                continue;
            const QRect& r = item->frRegion;
            // The bitmap is only ever made smaller: 32 high in a region of 24 gives 0.75, while a
            // lower one keeps its size and is centred.
            const double a = hh > r.height() && hh > 0 ? r.height() / hh : 1.0;
            const QRectF at(item->ConnectRegion.left(), r.top() + (r.height() - hh * a) / 2 - oy, hw * a, hh * a);
            // A right item is drawn as linked at all times; a left one only once it has a link.
            const bool linked = item->frStyle == TExerComplexItemType::diRightConnect || item->CurrentConnect;
            FConnectBitmap->DrawInRect(*painter, ScaleRectF(at, scale), 100, linked ? 1 : 0, 1, 1);
        }
    }
    if (OnDrawContent)
        OnDrawContent(this);
}

// Marking -------------------------------------------------------------------------------------------

float TExerComplexModel::Done()
{
    if (FList.empty())
        return 0;
    int total = 0;
    int correct = 0;
    const bool option = Options.testFlag(TExerComplexOption::dmOptionCheck);
    for (const auto& item : FList) {
        switch (item->frStyle) {
        case TExerComplexItemType::diEdit:
        case TExerComplexItemType::diList:
        case TExerComplexItemType::diMulti:
            if (item->frEditor && item->frEditor->Mark()) {
                ++total;
                correct += item->frEditor->Check() ? 1 : 0;
            }
            break;
        case TExerComplexItemType::diCheck:
            // In option mode only the boxes that should be chosen count. With four options and one
            // right answer the total rises by 1, not 4, so leaving wrong options alone earns
            // nothing.
            if (item->frEditor && item->frEditor->Mark() && (!option || item->frEditor->Answer() == u"1")) {
                ++total;
                correct += item->frEditor->Check() ? 1 : 0;
            }
            break;
        case TExerComplexItemType::diUnderline:
            ++total;
            // Each underline item counts, including those that must stay unmarked: no text and no
            // mark is correct.
            correct += item->frData == (item->frText.isEmpty() ? 0 : 1) ? 1 : 0;
            break;
        case TExerComplexItemType::diLeftConnect:
            ++total;
            // Texts are compared, not items, so a link to any right item with the same text is
            // correct.
            correct += item->CurrentConnect && item->CurrentConnect->frText == item->frText ? 1 : 0;
            break;
        case TExerComplexItemType::diArranger:
            if (TExerciseArrangerModel* a = item->Arranger()) {
                // The embedded model returns a share, which is turned back into a number of
                // entries: 0.75 of 4 gives 3. Rounding removes the inexactness of the float.
                const float mark = a->Done();
                total += a->Count();
                correct += RoundHalfEven(mark * a->Count());
            }
            break;
        case TExerComplexItemType::diQA:
            if (TQAExerciseModel* q = item->QABlock()) {
                const float mark = q->Done();
                total += q->Count();
                correct += RoundHalfEven(mark * q->Count());
            }
            break;
        default: break;
        }
    }
    FState = TExerciseState::esDone;
    DoRefresh();
    // A picture with only track items has nothing to mark, and the test avoids dividing by zero.
    return total > 0 ? float(correct) / float(total) : 0;
}

void TExerComplexModel::Answer()
{
    for (auto& item : FList) {
        if (IsWidgetKind(item->frStyle) && item->frEditor)
            item->frEditor->DoAnswer();
        else if (item->frStyle == TExerComplexItemType::diUnderline && !item->frText.isEmpty())
            item->frData = 1;
        else if (item->frStyle == TExerComplexItemType::diLeftConnect) {
            // The learner's link is dropped first, so a left item without a partner ends up
            // unlinked. With several right items of the same text the first in the list is taken.
            item->CurrentConnect = nullptr;
            for (auto& other : FList)
                if (other->frStyle == TExerComplexItemType::diRightConnect && other->frText == item->frText) {
                    item->CurrentConnect = other.get();
                    break;
                }
        } else if (item->frModel)
            item->frModel->Answer();
    }
    FHintCount = 2;
    FState = TExerciseState::esAnswered;
    DoRefresh();
}

// Clears the learner's input but keeps items, picture and scroll position. Going back to esDoing
// is what lets MouseDown reach the widgets again and removes the colours of marking.
void TExerComplexModel::ReDo()
{
    for (auto& item : FList) {
        if (IsWidgetKind(item->frStyle) && item->frEditor)
            item->frEditor->Reset();
        else if (item->frStyle == TExerComplexItemType::diUnderline)
            item->frData = 0;
        else if (IsConnect(item->frStyle))
            item->CurrentConnect = nullptr;
        else if (item->frModel)
            item->frModel->ReDo();
    }
    FState = TExerciseState::esDoing;
    DoRefresh();
}

void TExerComplexModel::Hint()
{
    if (FHintCount >= FMaxHint)
        return;
    // The widgets are asked first. If they give no hint, the current item's widget shows its full
    // answer instead. The count rises only when something was shown, so a request with no suitable
    // item costs nothing.
    if (Children().DoHint()) {
        ++FHintCount;
        FCurrentItem = nullptr;
        return;
    }
    if (FCurrentItem && FCurrentItem->frEditor) {
        FCurrentItem->frEditor->DoAnswer();
        ++FHintCount;
    }
}
