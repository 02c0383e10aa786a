/*
 * Holds the document view's set-up, loading and saving, and the settings and format tables that it
 * passes to the engine in FInfo. A load or template replaces the engine's data first; then the
 * view drops caches and has the lines laid out again before it repaints. While FEnabledUpdate is
 * off, loads and templates clear the lines instead, and switching it on again refreshes the view.
 * The constructor wires the engine's changes, the scroll bar, the selection handles, the marks and
 * the timers back to the view's methods.
 */
#include "richtext/view/DocumentView.h"
#include "richtext/view/DocViewPages_p.h"

#include "controls/SelectionControl.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/Timer.h"
#include "richtext/engine/DocViewColumn.h"
#include "richtext/engine/DocumentFile.h"
#include "richtext/engine/DocumentMarks.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorPages.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ObjectItem.h"
#include "richtext/engine/ParagraphItem.h"

#include <QBuffer>
#include <QEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The span owns nothing and points into b, so the array must outlive it and stay unchanged.
std::span<const std::byte> BytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

void ShowOutOfMemory()
{
    auto* box = new QMessageBox(QMessageBox::Critical, QString(),
        QStringLiteral("Not enough memory to do this operation!"), QMessageBox::Ok);
    OpenModal(box, nullptr);
}

} // namespace

TDocumentView::TDocumentView(QWidget* AOwner) : TRichTextView(AOwner)
{
    resize(300, 450);
    SetCanFocus(true);
    MakeEngine();
    FOptions = EditorOption(eoObjectClick);
    FInfo->SetOptions(FOptions);
    // The lines follow the document's changes; the scroll range follows the lines.
    FInfo->Listen([this](const TDocumentChange&) {
        // Any change makes the page list stale, so it goes at once. The scroll range waits while
        // layout is deferred, because there are no up-to-date lines to measure it from.
        DropPages();
        if (!FInfo->LayoutDeferred())
            UpdateScrollbars();
    });

    connect(FVScrollbar, &QScrollBar::valueChanged, this, [this](int value) { ScrollbarChanged(value); });
    ApplyScrollbarGeometry();

    FSelectColor = RGBToAlphaColor(0xA05000);
    FSelection.SetColor(FSelectColor);
    FHighlighting.SetColor(RGBToAlphaColor(FHighlightColor));

    // OnTrack runs while a handle is dragged and moves the selection; OnChange ends the drag and
    // lets both handles settle.
    FStartSelector->OnTrack = [this](TControl*) { StartHandleTracked(); };
    FEndSelector->OnTrack = [this](TControl*) { EndHandleTracked(); };
    FStartSelector->OnChange = [this](TControl*) { HandleReleased(); };
    FEndSelector->OnChange = [this](TControl*) { HandleReleased(); };

    FMarks = std::make_unique<TDocumentMarks>();
    FMarks->OnChanged = [this](TDocumentMarks*) { MarksChanged(); };
    FMarkViewer.SetOpacity(0.3f);
    FMarkViewer.SetColor(RGBToAlphaColor(FMarkColor));

    FTapTimer = std::make_unique<TTimer>();
    FTapTimer->SetEnabled(false);
    FTapTimer->SetInterval(100);
    FDblClickTimer = std::make_unique<TTimer>();
    FDblClickTimer->SetEnabled(false);
    FDblClickTimer->SetInterval(500);
    // The timer switches itself off on its first tick, so each start gives a single interval
    // rather than a repeating one.
    FDblClickTimer->OnTimer = [this] { FDblClickTimer->SetEnabled(false); };
    FSwipeTimer = std::make_unique<TTimer>();
    FSwipeTimer->SetEnabled(false);
    FSwipeTimer->SetInterval(2);
    FSwipeTimer->OnTimer = [this] { SwipeStep(); };

    // The bounds come before the lines, here as in SetData, because the layout has to know the
    // space it may fill.
    UpdateLayoutBounds();
    FInfo->CalculateLines();
}

TDocumentView::~TDocumentView()
{
    StopSwipe();
    // FInfo is null from here on, so neither the rest of this body nor the destructors of the
    // members may use it.
    FInfo.reset();
    if (FColumnList)
        FColumnList->Clear();
    FBmCachedList.clear();
}

// Only a lack of memory brings up a message here; other read errors are just returned. The bytes
// stay alive in block until SetData is done with the span.
Result<void> TDocumentView::LoadDocument(const QString& FileName)
{
    const Result<QByteArray> block = ReadDocumentFile(FileName);
    if (!block) {
        if (block.error().Code == TReadError::NoMemory)
            ShowOutOfMemory();
        return block.error();
    }
    return SetData(BytesOf(*block));
}

// The engine loads first, and a failure returns before any of the view's own state is reset,
// although a running swipe has been stopped by then. After a good load, everything that referred
// to the old document is dropped: caches, marks, the current object and the page number.
Result<void> TDocumentView::SetData(std::span<const std::byte> Buf)
{
    StopSwipe();
    // A stream that does not read whole changes nothing of what is shown; the view says why.
    KY_TRY(ShowLoadResult(FInfo->LoadData(Buf)));
    ReleaseCaches();
    FMarks->Clear();
    FMarkViewer.Clear();
    if (OnRecolor)
        OnRecolor(this);
    ResetDocumentState();
    IsLeftDown = false;
    FCurrentObject = 0;
    FCurrentPage = 1;
    UpdateLayoutBounds();
    if (FEnabledUpdate) {
        // While repaginating, the lines are calculated but the view is not refreshed.
        FInfo->CalculateLines();
        if (!FJustRepaginating)
            RefreshContent();
    } else {
        // The old lines point into the formats the load replaced.
        FInfo->Lines().Clear();
    }
    return {};
}

// The size is the distance the stream moved: from 100 to 1350 is 1250 bytes, and 0 means failure.
// The stream must be random access, because a sequential QIODevice reports position 0 throughout.
std::uint32_t TDocumentView::SaveDataToStream(QIODevice& AStream)
{
    const qint64 before = AStream.pos();
    if (!FInfo->EditorBuffer().SaveToStream(&AStream))
        return 0;
    return std::uint32_t(AStream.pos() - before);
}

bool TDocumentView::LoadTemplate(const QString& FileName)
{
    // The document is laid out again whether or not the template was read.
    const bool loaded = FInfo->LoadTemplate(FileName).ok();
    FormatsReplaced();
    return loaded;
}

// Unlike LoadTemplate, a failed read returns before FormatsReplaced, so the present layout and
// caches stay in use.
bool TDocumentView::LoadTemplateFromResource(TOrvResourceFile* ResFile, int ID)
{
    if (!FInfo->LoadTemplateFromResource(ResFile, ID))
        return false;
    FormatsReplaced();
    return true;
}

bool TDocumentView::LoadTemplateFromBuffer(std::span<const std::byte> ABuf)
{
    if (!FInfo->LoadTemplateFromBuffer(ABuf))
        return false;
    FormatsReplaced();
    return true;
}

void TDocumentView::FormatsReplaced()
{
    // The laid-out lines and the cached bitmaps point at the paragraph formats just replaced:
    // they are laid out again, or, while updates are off, dropped until the next layout, so that
    // no paint meets a freed format.
    ReleaseCaches();
    if (FEnabledUpdate)
        FInfo->CalculateLines();
    else
        FInfo->Lines().Clear();
    RefreshContent();
    // The caret keeps its index in the text, but the new layout may have moved that character, so
    // it is set again after the lines are ready.
    SetCaretIndex(int(FInfo->eiIndex()));
}

// Empties text, pages, marks, selection and highlight. Page 0 means that there is no page, and
// PageRangeToRects then draws nothing, whereas SetData starts at page 1.
void TDocumentView::Clear()
{
    TEditorProcessor& e = *FInfo;
    e.ClearContent(FDocumentType == dtUseTemplate);
    e.Pages().Clear();
    FMarks->Clear();
    FCurrentPage = 0;
    if (FEnabledUpdate)
        e.CalculateLines();
    RefreshContent();
    e.Caret().SetPosition(0);
    e.Deselect();
    e.SetHighlightRange(0, 0);
    // An emptied view shows nothing of a document that did not load either.
    (void)ShowLoadResult({});
    UpdateCaret();
}

QString TDocumentView::FormatText() const
{
    return FInfo->EditorBuffer().TaggedText();
}

// Clears first, so the marks, selection and pages of the old text do not carry over. The view goes
// back to the top but keeps its horizontal origin.
void TDocumentView::SetFormatText(const QString& Value)
{
    Clear();
    FInfo->SetFormatText(Value);
    FInfo->Caret().SetPosition(0);
    Refresh();
    SetViewOrigin(QPoint(ViewOrigin().x(), 0));
}

void TDocumentView::SetDefaultFontFormat(const TCharFormat* fc)
{
    if (fc)
        FInfo->SetDefaultCharFormat(*fc);
}

void TDocumentView::RecreateFonts()
{
    FInfo->Fonts().RecreateFonts();
    Refresh();
}

void TDocumentView::Recolors()
{
    if (!OnRecolor)
        return;
    OnRecolor(this);
    RefreshContent();
}

void TDocumentView::SetUseDibFont(bool Value)
{
    if (Value == FUseDibFont)
        return;
    FUseDibFont = Value;
    // The engine has to know the new setting before the fonts are recreated, or they would be made
    // under the old one.
    FInfo->SetUseDibFont(Value);
    FInfo->Fonts().RecreateFonts();
    RefreshContent();
}

void TDocumentView::SetScaleFactor(float Value)
{
    FInfo->SetScale(Value);
    Refresh();
}

void TDocumentView::ScaleParagraphs(float Value)
{
    FInfo->Paragraphs().Scale(Value);
    Refresh();
}

void TDocumentView::ScaleTabs(float AScale)
{
    FInfo->Paragraphs().ScaleTabs(AScale);
    Refresh();
}

void TDocumentView::SetDarkMode(bool Value)
{
    FInfo->Objects().SetDarkMode(Value);
}

void TDocumentView::SetDocumentType(TEditorDocumentType Value)
{
    FDocumentType = Value;
    FInfo->SetEditorType(Value);
}

void TDocumentView::SetOptions(TEditorOptions Value)
{
    FOptions = Value;
    FInfo->SetOptions(Value);
}

void TDocumentView::SetLineBetween(bool Value)
{
    if (Value == FLineBetween)
        return;
    FLineBetween = Value;
    RefreshContent();
}

void TDocumentView::SetLineBetweenColor(std::uint32_t Value)
{
    if (Value == FLineColor)
        return;
    FLineColor = Value;
    RefreshContent();
}

void TDocumentView::SetLineBetweenWidth(int Value)
{
    if (Value == FLineBetweenWidth)
        return;
    FLineBetweenWidth = Value;
    RefreshContent();
}

// The engine takes style and color together, so each of the two highlight setters reads the other
// half back from the engine and passes it along unchanged. The mark setters work the same way.
void TDocumentView::SetHighlightStyle(TEditorHighlightType Value)
{
    FHighlightStyle = Value;
    FInfo->SetHighlightDrawing(Value, FInfo->eiHighColor());
}

void TDocumentView::SetHighlightColor(std::uint32_t Value)
{
    FHighlightColor = Value;
    FInfo->SetHighlightDrawing(FInfo->eiHighlightStyle(), Value);
    // The view's own highlight painter holds a separate copy of the color, in alpha form, and must
    // be kept in step with the engine's.
    FHighlighting.SetColor(RGBToAlphaColor(Value));
}

void TDocumentView::SetMarkType(TEditorMarkType Value)
{
    FMarkType = Value;
    FInfo->SetMarkDrawing(Value, FInfo->eiStateColor());
}

void TDocumentView::SetMarkColor(std::uint32_t Value)
{
    FMarkColor = Value;
    FInfo->SetMarkDrawing(FInfo->eiState(), Value);
    FMarkViewer.SetColor(RGBToAlphaColor(Value));
}

void TDocumentView::SetTextMargin(int Value)
{
    // Clamping comes before the comparison, so -5 on a margin of 0 counts as no change and causes
    // no refresh.
    Value = std::max(Value, 0);
    if (Value == FTextMargin)
        return;
    FTextMargin = Value;
    Refresh();
}

// Sizes outside 6 to 25 are pulled to the nearer limit: 40 becomes 25.
void TDocumentView::SetScrollbarSize(int Value)
{
    FScrollbarSize = std::clamp(Value, 6, 25);
    ApplyScrollbarGeometry();
}

void TDocumentView::SetEnableUpdate(bool Value)
{
    if (Value == FEnabledUpdate)
        return;
    FEnabledUpdate = Value;
    // Catches up on the layouts that were skipped while updates were off. Switching off does
    // nothing but set the flag.
    if (Value)
        Refresh();
}

int TDocumentView::ParagraphCount() const
{
    return FInfo->Paragraphs().Count();
}

int TDocumentView::FontCount() const
{
    return FInfo->Fonts().Count();
}

int TDocumentView::ObjectCount() const
{
    return FInfo->Objects().Count();
}

float TDocumentView::ObjectOpacity() const
{
    return FInfo->ObjectOpacity();
}

void TDocumentView::SetObjectOpacity(float Value)
{
    FInfo->SetObjectOpacity(Value);
}

// Gives null for an index out of range. The item belongs to the engine, and loading a document or
// template replaces the formats, so the pointer must not be kept across one.
TParagraphItem* TDocumentView::GetParaFormat(int Index) const
{
    if (Index < 0 || Index >= ParagraphCount())
        return nullptr;
    return FInfo->Paragraphs().GetFormatItem(Index);
}

// An index out of range gives 0, which cannot be told apart from a shading of 0.
std::uint32_t TDocumentView::GetParaColor(int Index) const
{
    const TParagraphItem* p = GetParaFormat(Index);
    return p ? p->Shading() : 0;
}

// Changes the shared format entry rather than one paragraph, so it concerns all paragraphs that
// use this format. An index out of range is ignored.
void TDocumentView::SetParaColor(int Index, std::uint32_t Value)
{
    if (TParagraphItem* p = GetParaFormat(Index))
        p->SetShading(Value);
}

const TFontItem* TDocumentView::GetFontItem(int Index) const
{
    if (Index < 0 || Index >= FontCount())
        return nullptr;
    return FInfo->Fonts().GetFormatItem(Index);
}

TFontItem* TDocumentView::GetFontItem(int Index)
{
    // The as_const picks the const overload with its range check; without it this function would
    // call itself without end.
    return const_cast<TFontItem*>(std::as_const(*this).GetFontItem(Index));
}

std::uint32_t TDocumentView::GetFontColor(int Index) const
{
    const TFontItem* f = GetFontItem(Index);
    return f ? f->Color() : 0;
}

void TDocumentView::SetFontColor(int Index, std::uint32_t Value)
{
    if (TFontItem* f = GetFontItem(Index))
        f->SetColor(Value);
}

// An index out of range gives the default character format, so the caller gets a usable format in
// either case.
TCharFormat TDocumentView::GetFontFormat(int Index) const
{
    const TFontItem* f = GetFontItem(Index);
    return f ? f->Format() : FInfo->DefaultCharFormat();
}

void TDocumentView::SetFontFormat(int Index, const TCharFormat& Value)
{
    if (TFontItem* f = GetFontItem(Index))
        f->MutableFormat() = Value;
}

std::uint8_t TDocumentView::GetFormatID(int Index) const
{
    return FInfo->FormatAt(std::uint32_t(std::max(Index, 0)));
}

std::uint8_t TDocumentView::GetParaFormatID(int Index) const
{
    const int length = int(FInfo->TextLength());
    // The inner max keeps the upper limit from falling to -1 in an empty document, since
    // std::clamp needs its limits in order. With 10 characters, index 15 is read as 9; with none,
    // any index is read as 0.
    const int at = std::clamp(Index, 0, std::max(length - 1, 0));
    return std::uint8_t(FInfo->Paragraphs().GetParaAttr(std::uint32_t(at)));
}

TObjectInfo* TDocumentView::GetObjectInfo(int Index) const
{
    TObjectItem* obj = GetObjectHandle(Index);
    return obj ? &obj->Info : nullptr;
}

// Index is a place in the object list, not an object's ID; GetObjectOfID looks up by ID.
TObjectItem* TDocumentView::GetObjectHandle(int Index) const
{
    const auto& items = FInfo->Objects().Items();
    if (Index < 0 || std::size_t(Index) >= items.size())
        return nullptr;
    return items[std::size_t(Index)].get();
}

TObjectItem* TDocumentView::GetObjectOfID(std::uint8_t AID) const
{
    return FInfo->Objects().FindObjectByID(AID);
}

int TDocumentView::FontIDOfName(const QString& AName) const
{
    return FInfo->Fonts().FontIDOfName(AName);
}

// A null format adds nothing and returns -1, as in AddParaFormat.
int TDocumentView::AddFontFormat(const TCharFormat* AFormat)
{
    return AFormat ? FInfo->Fonts().AddFontFormat(*AFormat) : -1;
}

int TDocumentView::AddParaFormat(const TParaFormat* Para)
{
    return Para ? FInfo->Paragraphs().AddParaFormat(*Para) : -1;
}

void TDocumentView::CompactFormats()
{
    FInfo->Fonts().RemoveSames();
    FInfo->Paragraphs().RemoveSames();
}

const std::uint8_t* TDocumentView::GetFormatBuffer()
{
    return FInfo->EditorBuffer().FormatBuffer();
}

const char16_t* TDocumentView::GetTextBuffer()
{
    return FInfo->EditorBuffer().TextBuffer();
}

int TDocumentView::GetTextLength()
{
    return int(FInfo->TextLength());
}

void TDocumentView::StopRepaginatePages()
{
    FInfo->StopCalculatingLines();
}

const TEditorGetFontGlyphDescent& TDocumentView::OnGetDescent() const
{
    return FInfo->OnGetDescent();
}

void TDocumentView::SetOnGetDescent(TEditorGetFontGlyphDescent Value)
{
    FInfo->SetOnGetDescent(std::move(Value));
}

void TDocumentView::MarksChanged()
{
    // The viewer is brought up to date before the repaint is requested, so the next paint shows
    // the new marks.
    UpdateMarkViewer();
    update();
}

void TDocumentView::hideEvent(QHideEvent* event)
{
    // A hidden view does not paint, so its cached bitmaps are given up.
    ReleaseCaches();
    TAbstractFormatEditor::hideEvent(event);
}

void TDocumentView::ApplyScrollbarGeometry()
{
    const QRect r = rect();
    // The bar lies along the right or bottom edge. In a view of 300 by 450 with size 10, a
    // vertical bar starts at x 290 and a horizontal one at y 440.
    if (FVScrollbar->orientation() == Qt::Vertical)
        FVScrollbar->setGeometry(r.width() - FScrollbarSize, 0, FScrollbarSize, r.height());
    else
        FVScrollbar->setGeometry(0, r.height() - FScrollbarSize, r.width(), FScrollbarSize);
}

// update() only schedules a paint, so OnDocRepaint runs before the view has actually been drawn.
void TDocumentView::FireRepaint()
{
    update();
    if (OnDocRepaint)
        OnDocRepaint(this);
}
