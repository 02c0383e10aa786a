#pragma once
// The read-mostly rich-text control on which screens show lessons, entries and passages. It owns
// one layout engine, lays the document out as a scrolled strip, as pages of screen columns or as
// a horizontal strip of fixed-width columns, and paints it through cached bitmaps (a chunk one
// view high each in scroll mode, one page image, one bitmap a fixed-width column).
//
// DocumentView.cpp: set-up, loading, properties and accessors; DocViewLayout.cpp: layout modes,
// paging and scrolling; DocViewPaint.cpp: painting and the caches.

#include "richtext/view/RichTextView.h"
#include "richtext/engine/DocumentSelection.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QScrollBar;
class QTimer;
class TDocViewColumnList;
class TDocumentMarks;
class TDocumentView;
class TEditorProcessor;
class TFontItem;
class TLinkItem;
class TOrvResourceFile;
class TParagraphItem;
class TSelectionControl;
class TTimer;
struct THyperTextInfo;
struct TPageStamp;
struct TPreparedPage;

using TDocumentNotifyEvent = std::function<void(QObject* Sender)>;
using TDocumentQueryNextPage = std::function<void(QObject* Sender, int delta)>;
using TDocumentUpdateScrollbar = std::function<void(QObject* Sender, int aMax, int aPos, bool aVisible)>;

// One content chunk of scroll mode: the document band from FY, one view high, rendered when first
// drawn. Over a view that fills its own opaque background the chunk holds that background and is
// drawn as a copy; otherwise it is transparent and blended over what lies behind the view.
class TDocContentCachedItem {
public:
    TDocContentCachedItem(TDocumentView* AParent, int y) : FParent(AParent), FY(y) { }
    void BuildContent();
    // Document rows Top ... Bottom - 1 of a built bitmap are painted again when next drawn (an
    // edit reports them while the document is still taking the change).
    void Invalidate(std::int64_t Top, std::int64_t Bottom)
    {
        FDirtyTop = FDirtyTop < FDirtyBottom ? std::min(FDirtyTop, Top) : Top;
        FDirtyBottom = std::max(FDirtyBottom, Bottom);
    }
    // Paints document rows Top ... Bottom - 1 again into a built bitmap, as BuildContent would.
    void RepaintBand(std::int64_t Top, std::int64_t Bottom);
    // Whether a bitmap was built for this draw.
    bool Draw(QPainter& ACanvas, const QRectF& Rt, float AOpacity);
    void Clear()
    {
        FBitmap.reset();
        FDirtyTop = FDirtyBottom = 0;
    }

    int Y() const { return FY; }
    const QImage* Bitmap() const { return FBitmap.get(); }
    const QRectF& Region() const { return FRegion; }

private:
    TDocumentView* FParent;
    std::unique_ptr<QImage> FBitmap;
    QRectF FRegion;
    int FY { 0 };
    bool FBuilding { false };
    // The opaque background painted in (0xAARRGGBB), 0 for a transparent bitmap.
    std::uint32_t FBackground { 0 };
    std::int64_t FDirtyTop { 0 };
    std::int64_t FDirtyBottom { 0 };
};

class TDocumentView : public TRichTextView {
public:
    explicit TDocumentView(QWidget* AOwner = nullptr);
    ~TDocumentView() override;

    // Loading.
    // A document file; refused (the shown document kept) when it does not open, is 23 bytes or
    // shorter, does not start with a stream identifier, does not fit in memory or does not read
    // whole.
    Result<void> LoadDocument(const QString& FileName);
    Result<void> SetData(std::span<const std::byte> Buf) override;
    std::uint32_t SaveDataToStream(QIODevice& AStream) override;
    // The template's format tables; false, the formats unchanged, when it does not read whole.
    bool LoadTemplate(const QString& FileName);
    bool LoadTemplateFromResource(TOrvResourceFile* ResFile, int ID);
    bool LoadTemplateFromBuffer(std::span<const std::byte> ABuf);
    void Clear() override;
    QString FormatText() const;
    void SetFormatText(const QString& Value);
    void SetDefaultFontFormat(const TCharFormat* fc) override;

    void RecreateFonts();
    void Recolors();
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);
    void SetScaleFactor(float Value);
    void ScaleParagraphs(float Value);
    void ScaleTabs(float AScale);
    void SetDarkMode(bool Value);

    // Properties.
    TEditorDocumentType DocumentType() const { return FDocumentType; }
    void SetDocumentType(TEditorDocumentType Value);
    TEditorOptions Options() const { return FOptions; }
    void SetOptions(TEditorOptions Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    bool ViewByPage() const { return FPageMode; }
    void SetViewByPage(bool Value);
    bool LineBetween() const { return FLineBetween; }
    void SetLineBetween(bool Value);
    std::uint32_t LineBetweenColor() const { return FLineColor; }
    void SetLineBetweenColor(std::uint32_t Value);
    int LineBetweenWidth() const { return FLineBetweenWidth; }
    void SetLineBetweenWidth(int Value);
    std::uint16_t Spacing() const { return FSpacing; }
    void SetSpacing(std::uint16_t Value);
    TEditorHighlightType HighlightStyle() const { return FHighlightStyle; }
    void SetHighlightStyle(TEditorHighlightType Value);
    std::uint32_t HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(std::uint32_t Value);
    TEditorMarkType MarkType() const { return FMarkType; }
    void SetMarkType(TEditorMarkType Value);
    std::uint32_t MarkColor() const { return FMarkColor; }
    void SetMarkColor(std::uint32_t Value);
    std::uint32_t ScrollbarColor() const { return FScrollColor; }
    void SetScrollbarColor(std::uint32_t Value) { FScrollColor = Value; }
    // The room between the view's sides and its document's lines (which keep a few pixels more
    // themselves); setting it lays the document out again.
    int TextMargin() const { return FTextMargin; }
    void SetTextMargin(int Value);
    int ScrollbarSize() const { return FScrollbarSize; }
    // Kept within 6 ... 25.
    void SetScrollbarSize(int Value);
    std::uint32_t SelectionColor() const { return FSelectColor; }
    void SetSelectionColor(std::uint32_t Value) { FSelectColor = Value; }
    bool EnableSelecting() const { return FEnableSelecting; }
    void SetEnableSelecting(bool Value) { FEnableSelecting = Value; }
    bool AutoShowSelectors() const { return FAutoShowSelectors; }
    void SetAutoShowSelectors(bool Value) { FAutoShowSelectors = Value; }
    bool EnableUpdate() const { return FEnabledUpdate; }
    // Turning it back on re-lays out and repaints once.
    void SetEnableUpdate(bool Value);
    int ParagraphCount() const;
    int GetParagraphCount() const { return ParagraphCount(); }
    int FontCount() const;
    int ObjectCount() const;
    bool UsingFixColumnWidth() const { return FUseFixColumnWidth; }
    QPoint Viewport() const { return ViewOrigin(); }
    QPointF LastPressedPos() const { return FOldMousePos; }
    TDocumentMarks& Marks() const { return *FMarks; }
    float ObjectOpacity() const;
    void SetObjectOpacity(float Value);
    // The page image of page mode; null until painted.
    const QImage* PageImage() const;
    // The image of page Page made ahead of a turn while the view was idle, or null.
    const QImage* PreparedPage(int Page) const;
    int CurrentPage() const { return FCurrentPage; }
    int ColumnWidth() const { return FColumnWidth; }
    QPoint Overscroll() const { return FBouncingPos; }
    bool Swiping() const { return FSwiping; }
    bool Bouncing() const { return FBouncing; }
    double SwipeDistance() const { return FSwipeDistance; }

    // Accessors: null, 0 or the default format outside the tables; setters ignore such indexes.
    TParagraphItem* GetParaFormat(int Index) const;
    std::uint32_t GetParaColor(int Index) const;
    void SetParaColor(int Index, std::uint32_t Value);
    const TFontItem* GetFontItem(int Index) const;
    TFontItem* GetFontItem(int Index);
    std::uint32_t GetFontColor(int Index) const;
    void SetFontColor(int Index, std::uint32_t Value);
    TCharFormat GetFontFormat(int Index) const;
    void SetFontFormat(int Index, const TCharFormat& Value);
    std::uint8_t GetFormatID(int Index) const;
    std::uint8_t GetParaFormatID(int Index) const;
    TObjectInfo* GetObjectInfo(int Index) const;
    TObjectItem* GetObjectHandle(int Index) const;
    TObjectItem* GetObjectOfID(std::uint8_t AID) const;
    int FontIDOfName(const QString& AName) const;
    int AddFontFormat(const TCharFormat* AFormat) override;
    int AddParaFormat(const TParaFormat* Para) override;
    void CompactFormats() override;
    const std::uint8_t* GetFormatBuffer() override;
    const char16_t* GetTextBuffer() override;
    int GetTextLength() override;
    void StopRepaginatePages() override;

    // Layout modes, paging and scrolling (DocViewLayout.cpp).
    void UpdateLayoutBounds();
    int GetDocumentHeight() const;
    int DocumentHeight() const { return GetDocumentHeight(); }
    void Refresh() override;
    void SetOriginY(int Value);
    void ScrollToLine(int Index) override;
    void SetTopIndex(int Value) override;
    void SetCaretIndex(int idxAt) override;
    int GetTopIndex() const;
    int TopIndex() const { return GetTopIndex(); }
    int GetTopPosIndex() const;
    void SetTopPosIndex(int Value);
    void ScrollToIndex(int idx);
    void ScrollInView(int AStart, int AEnd) override;
    void UpdateScrollbars() override;
    void NotifyScrollbar(int aMax, int aPos, bool aVisible);
    void RepaginatePages() override;
    int GetPageCount() const;
    int PageCount() const { return GetPageCount(); }
    int PageIndex() const { return FCurrentPage; }
    void SetPageIndex(int Value);
    int PageOfIndex(int Index) const;
    int PageOfRange(int AStart, int AEnd) const;
    void SetFixColumnWidth(int awidth);
    void SplitFixedColumns();
    void RebuildFixedColumns();
    void FixColumnWidthScrollTo(int fx);
    int FixedColumnAt(int x) const;
    TDocViewColumnList* ColumnList() const;
    int ColumnStartLine(int N);
    QPoint LineColumnPos(int LineIndex);
    int LineAtPos(int N, int y) override;
    int GetTopOffset() const;
    // Kinetic scrolling from a release at Velocity pixels a second along the scrolling axis (the
    // gesture recogniser's).
    void StartSwipe(float Velocity);
    void StopSwipe();
    void SwipeStep();
    void StretchOverscroll(const QPointF& P);
    void StartBounceBack();
    void StopBounce();

    // Painting and caches (DocViewPaint.cpp).
    void RefreshContent() override;
    void PaintNormal(QPainter& ACanvas);
    void PaintScroll(QPainter& ACanvas);
    void PaintColumns(QPainter& ACanvas);
    void BuildPageCached();
    void PaintSelection(QPainter& ACanvas);
    void PaintHighlighting(QPainter& ACanvas);
    void PaintMarks(QPainter& ACanvas);
    // The whole document, at most 2,048 device pixels high; the caller owns it.
    std::unique_ptr<QImage> RenderToBitmap();
    void BuildContentCache();
    void PaintDocumentBand(QPainter& ACanvas, int Y0);
    void PaintScreenColumns(QPainter& ACanvas);
    void PaintFixedColumn(QPainter& ACanvas, int Index);
    void BuildColumnBitmap(int Index);
    TDocContentCachedItem* ChunkAt(int Y) const;
    void RefreshObjectArea(int X, int Y);
    void DropCaches();
    void ReleaseCaches();
    const std::vector<std::unique_ptr<TDocContentCachedItem>>& Chunks() const { return FBmCachedList; }

    // Hit testing, words and selection (DocViewSelection.cpp). X is a document x (the view's x
    // plus the horizontal scroll), Y a view y, unless a point is named a view point.
    int NearestCharAt(int X, int Y);
    int CharAtPoint(int X, int Y);
    int CharAndLineAt(int X, int Y, int& Line);
    TObjectItem* ObjectAtPoint(int X, int Y) const;
    // View points.
    int CharIndexAt(const QPointF& Pt);
    QString WordAtPos(const QPointF& Pt, int* Index = nullptr);
    QString SentenceAtPos(const QPointF& Pt, QPoint* ARange = nullptr);
    int ParaIDAtPos(const QPointF& Pt);
    void WordRangeAtPos(int Idx, int& AStart, int& AEnd) const;
    QString GetWordAt(std::uint32_t APosition) const;
    QString Words(std::uint32_t APosition) const { return GetWordAt(APosition); }
    // ALen characters from AStart; never the text's last character.
    QString GetText(int AStart, int ALen) const;
    // 0 nothing, 1 inside the selection, 2 a link or comment, 3 an object, 4 a sound object.
    int HitKindAt(int X, int Y, int* IndexOut = nullptr);
    bool ClickLinkAt(int X, int Y);
    bool ObjectPressAt(int X, int Y);
    void UpdateCursorAt(int X, int Y);
    // Selects [AStart, AStart + ALen); a length of 0 or less drops the selection.
    void SetSelect(int AStart, int ALen);
    void Deselect();
    void SetSelText(std::uint32_t AStart, std::uint32_t AEnd);
    int GetSelStart() const;
    int SelStart() const { return GetSelStart(); }
    int GetSelLength() const;
    int SelLength() const { return GetSelLength(); }
    QString GetSelText() const;
    QString SelText() const { return GetSelText(); }
    std::uint8_t GetSelFormatID() const;
    std::uint8_t SelFormatID() const { return GetSelFormatID(); }
    void SelectionChanged() override;
    // The rectangles of [AStart, AEnd) in document coordinates.
    void RangeToRects(int AStart, int AEnd, TDocumentSelection& Painter);
    void PageRangeToRects(int AStart, int AEnd, TDocumentSelection& Painter);
    void SelectWordAtPoint(int X, int Y);
    // X a view x.
    void ExtendSelectionTo(int X, int Y);
    void NotifyDocSelect(int X, int Y);
    // The selection as plain text and as the private block.
    void CopySelection();
    void PlaceSelectors(bool Force);
    void StartHandleTracked();
    void EndHandleTracked();
    void HandleReleased();
    void ObjectClicked(TObjectItem* Obj, int X, int Y) override;
    QByteArray QueryObjectData(const TObjectInfo& Info) override;
    void ResetCurrentObject();
    bool DoingSelecting() const { return FDoingSelecting; }
    bool Panning() const { return FPanning; }

    // Pointer, touch and key input (DocViewInput.cpp); points in view coordinates.
    void ExternalMouseDown(float X, float Y);
    void ExternalMouseMove(float X, float Y);
    void ExternalMouseUp(float X, float Y);
    void ExternalMouseWheel(int WheelDelta);
    void ExternalDblClick(float X, float Y);
    // A gesture of the windowing system, for a host that enables them (the view enables none):
    // a long tap as it begins starts what a long press does, a double tap selects the word at the
    // last press. Whether the view took it.
    enum class TDocGesture : std::uint8_t { LongTap, DoubleTap, Other };
    bool DoGesture(TDocGesture Gesture, bool Begins);
    void ScrollToStart();
    void ScrollToEnd();
    void PageDown();
    void PageUp();

    // Highlight, marks, find and replace, editing (DocViewEditing.cpp).
    void SetHighlight(std::uint32_t HighStart, std::uint32_t HighEnd, bool AScrollInView);
    void HighlightChanged() override;
    void HighlightPageRange(std::uint32_t AStart, std::uint32_t AEnd);
    void MarkRange(std::uint32_t AStart, std::uint32_t AEnd);
    void UnMarkRange(std::uint32_t AStart, std::uint32_t AEnd);
    void ClearMarks();
    // Opaque rectangles of each listed range on a host's canvas.
    void DrawMarks(QPainter& ACanvas, const TDocumentMarks& MarkList, std::uint32_t AColor);
    void UpdateMarkViewer();
    void DrawMarkRange(QPainter& ACanvas, int AStart, int AEnd, std::uint32_t AColor);
    void FillMarkRect(QPainter& ACanvas, const QRectF& Rect, std::uint32_t AColor);
    int Find(int AStart, const QString& FindStr, int FormatID, TEditorFindOptions AOptions, bool IsShow) override;
    int FindFormat(int StartFind, std::uint8_t FormatID, bool IsShow, QString& FindBuf) override;
    bool FindPara(int APos, std::uint8_t Format) override;
    void ReplaceWith(const QString& AText, const TCharFormat* Format) override;
    int ReplaceAll(const QString& AText, int FFormat, const QString& ARepText, const TCharFormat* FRepFormat,
        TEditorFindOptions FOptions) override;
    void AppendText(const QString& st, int FormatID);
    void AppendFormatText(const QString& st, std::uint8_t FormatID) override;
    void AppendParaBreakFormat(std::uint8_t Alignment, std::uint8_t ID) override;
    void AppendImageFromBitmap(const QImage& bm) override;
    void InsertPureText(const QString& st) override;
    void InsertText(const QString& st);
    void InsertFormatText(const QString& st, std::uint8_t FormatID);
    void InsertTextAs(const QString& st, int Format);
    void InsertParaBreak(std::uint16_t Value);
    void Delete(std::uint32_t AStart, std::uint32_t AEnd);
    void DeleteSelection();
    void DeleteParagraphs(std::uint8_t FormatID);
    void DeleteDoubleSpaceParagraphs();
    void AddHyperLink(int AStart, int AEnd, const QString& AText, int AData);
    void InsertComment(std::uint32_t AStart, std::uint32_t AEnd, std::int16_t AData, const QString& AText);
    void RemoveComment(std::uint32_t AStart, std::uint32_t AEnd);
    int SearchObjectOfText(const QString& AText) const;
    std::uint8_t AddObjectFrom(const TDocumentView& doc, std::uint8_t objID);

    TDocumentSelection& Selection() { return FSelection; }
    TDocumentSelection& Highlighting() { return FHighlighting; }
    TDocumentSelection& MarkViewer() { return FMarkViewer; }

    // Events.
    TDocumentNotifyEvent OnTextClick;
    TEditorHyperLinkEvent OnHyperLink;
    TEditorCommentEvent OnCommentClick;
    TDocumentNotifyEvent OnHideComment;
    TEditorObjectClick OnObjClick;
    TEditorQueryObjectData OnQueryObjData;
    TDocumentNotifyEvent OnPageChanged;
    TDocumentNotifyEvent OnPageCountChanged;
    TDocumentQueryNextPage OnQueryNextPage;
    TEditorSelectEvent OnDocSelect;
    TDocumentNotifyEvent OnLongPressed;
    TDocumentNotifyEvent OnDocRepaint;
    TDocumentUpdateScrollbar OnUpdateScrollbar;
    std::function<void(QObject* Sender, const QPointF& Point)> OnDocTap;
    std::function<void(QObject* Sender, int AStyle, float AVelocity)> OnSwipe;
    TDocumentNotifyEvent OnRecolor;
    TDocumentNotifyEvent FOnTopChanged;
    const TEditorGetFontGlyphDescent& OnGetDescent() const;
    void SetOnGetDescent(TEditorGetFontGlyphDescent Value);

protected:
    void Paint(QPainter& painter) override;
    void Resize() override;
    void HiddenBoundsChanged() override;
    void hideEvent(QHideEvent* event) override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void DblClick() override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;

private:
    friend class TDocContentCachedItem;

    void ScrollbarChanged(int value);
    // Page images (DocViewPages.cpp): the shown page's and its neighbours', dropped together.
    void DropPages();
    // Before a turn to Page is shown: the shown image joins the neighbours and Page's own, when
    // one was made ahead and is still true, becomes the shown one. Whether there was one.
    bool TurnShownPage(int Page);
    void SchedulePagePreparation();
    void PrepareNextPage();
    TPageStamp PageStamp() const;
    std::unique_ptr<QImage> PaintPageImage();
    // A page not made ahead painted straight onto ACanvas, where it lands on whole device pixels
    // of the engine's scale, unfaded: false, nothing painted, elsewhere.
    bool PaintPageStraight(QPainter& ACanvas);
    void MarksChanged();
    // After a template load: the lines laid out again, or dropped while updates are off.
    void FormatsReplaced();
    void ResizeLayout();
    void ApplyScrollbarGeometry();
    int RoundedHeight() const;
    int RoundedWidth() const;
    void FireRepaint();
    // Whether line Index breaks the column that started at document y ColumnTop, having used
    // Used of it; LastColumn applies the scroll-mode rule of the last screen column.
    bool ColumnBreaks(int Index, int Used, std::int64_t ColumnTop, bool LastColumn) const;
    void SetCanvasOffset(QPainter& ACanvas, float X, float Y);
    // What SetCanvasOffset offsets from: device pixels of the canvas painted on.
    QTransform FCanvasBase;
    // After an edit that changed document rows Top ... Bottom - 1 only: those rows of the built
    // chunks are painted again and the view is updated there. False when the chunks do not fit
    // the view any more (they are then built afresh).
    bool RepaintChunks(std::int64_t Top, std::int64_t Bottom);
    // The view's picture after its origin moved Dy pixels down: the kept pixels are moved and
    // the strip they uncover painted, where nothing else on it stays in place.
    void ScrollContent(int Dy);
    // Editing (DocViewEditing.cpp): while updates are off, changes wait for one layout later.
    void DeferUnlessUpdating();
    void LayOutIfDeferred();
    void DrawLineBetween(QPainter& ACanvas, float X);
    void PaintLineAt(QPainter& ACanvas, int Line, int Y);
    // Input (DocViewInput.cpp).
    void PressAt(Qt::MouseButton Button, int X, int Y);
    void HandleLongPress();
    void ArmTap(float X, float Y);
    void TapTimerTick();
    void FlipPageBySwipe();
    void ScrollKey(int Key, bool Ctrl);
    void ColumnScrollKey(int Key, bool Ctrl);
    // Selection helpers (DocViewSelection.cpp).
    void HandleTracked(TSelectionControl* Handle, bool Start);
    void SetSelectorBounds();
    // Walks the lines of a range from line L at character p up to AEnd, handing each line's
    // rectangle (column-local, document y) and its column to Add.
    void ForEachRangeRect(int L, int p, int AEnd, const std::function<void(const QRectF&, int)>& Add);

    bool FEnabledUpdate { true };
    int FTextMargin { 7 };
    TDocumentSelection FSelection;
    TDocumentSelection FHighlighting;
    std::unique_ptr<TPreparedPage> FShownPage;
    std::vector<std::unique_ptr<TPreparedPage>> FPreparedPages;
    std::unique_ptr<QTimer> FPrepareTimer;
    // A turn keeps the page images RefreshContent otherwise drops.
    bool FTurningPage { false };
    std::vector<std::unique_ptr<TDocContentCachedItem>> FBmCachedList;
    TEditorDocumentType FDocumentType { dtNormal };
    TEditorOptions FOptions { 0 };
    std::uint32_t FSelectColor { 0xFF0050A0 };
    int FDefFontID { 0 };
    bool FUseDibFont { false };
    std::uint32_t FScrollColor { 0x808080 };
    int FScrollbarSize { 10 };
    int FColumns { 1 };
    std::uint32_t FLineColor { 0x50000000 };
    bool FLineBetween { true };
    int FLineBetweenWidth { 1 };
    std::uint16_t FSpacing { 10 };
    int FColumnWidth { 0 };
    bool FUseFixColumnWidth { false };
    std::unique_ptr<TDocViewColumnList> FColumnList;
    bool IsLeftDown { false };
    bool FEnableMouseFocus { true };
    TObjectItem* FSelectedObj { nullptr };
    std::uint8_t FCurrentObject { 0 };
    bool FDoingSelecting { false };
    bool FPanning { false };
    QPointF FOldMousePos;
    double FSwipeDistance { 0 };
    int FSwipeDirection { 1 };
    bool FSwiping { false };
    std::unique_ptr<TTimer> FSwipeTimer;
    QPointF FBouncingOrg;
    QPoint FBouncingPos;
    float FBouncingDirection { 1.0f };
    bool FBouncing { false };
    std::unique_ptr<TTimer> FTapTimer;
    std::unique_ptr<TTimer> FDblClickTimer;
    QPointF FTapPos;
    bool FWillRaiseTappedEvent { false };
    bool FPageMode { false };
    int FCurrentPage { 1 };
    TEditorHighlightType FHighlightStyle { htText };
    std::uint32_t FHighlightColor { 0xFF };
    TEditorMarkType FMarkType { mtZigzag };
    std::uint32_t FMarkColor { 0xFF };
    bool FEnableSelecting { true };
    // The press under way is the second of a double click.
    bool FDoublePress { false };
    bool FAutoShowSelectors { false };
    std::unique_ptr<TDocumentMarks> FMarks;
    TDocumentSelection FMarkViewer;
    // The size the layout bounds were last set for.
    QSize FLaidOutSize;
    // The view size the chunks were made for.
    QSize FChunkSize;
    // Counts refreshes, so an edit whose layout refreshed the view does not refresh it again.
    int FRefreshes { 0 };
};
