#pragma once
// What both rich-text controls show a document with: the layout engine they own, the viewport
// (the engine's eiViewportOrigin, the one copy) with its scroll bar, the painting of a band of
// lines into a control's cached bitmaps, the hit tests of a line, the hot spot under the pointer,
// the two selection handles, the reset of a loaded or emptied document, and the message a
// document that does not load leaves. The document view adds its layout modes and caches; the
// editor adds its edit controller.

#include "foundation/Result.h"
#include "richtext/view/AbstractFormatEditor.h"

#include <QPoint>
#include <QPointF>
#include <QString>

#include <memory>

class QPainter;
class QScrollBar;
class TEditorProcessor;
class TLinkItem;
class TSelectionControl;

class TRichTextView : public TAbstractFormatEditor {
public:
    explicit TRichTextView(QWidget* AOwner = nullptr);
    ~TRichTextView() override;

    TEditorProcessor& Engine() const { return *FInfo; }
    TEditorProcessor* EditorInfo() const { return FInfo.get(); }

    // The document point at the control's top left: y the vertical scroll, x minus the
    // horizontal one.
    QPoint ViewOrigin() const;
    QScrollBar* ScrollBar() const { return FVScrollbar; }
    int MaxVScroll() const { return FMaxVScroll; }
    TSelectionControl* StartSelector() const { return FStartSelector; }
    TSelectionControl* EndSelector() const { return FEndSelector; }

    // Hit tests of a laid-out line.
    QPointF GetCaretOffset(int lineIdx, int idx) override;
    // The characters of line Line before x X (a document x within the line's column).
    int LineCharAtX(int Line, int X);

    // The link under the pointer (the engine's hot spot), shown highlighted; null clears it.
    TLinkItem* CurrentHotspot() const;
    void HotspotHighlight(TLinkItem* Link);

    // Why the last document given did not load: the view shows it over what it kept, until a
    // document loads or the view is emptied. Empty when the last load succeeded.
    const QString& LoadMessage() const { return FLoadMessage; }
    // A refused load leaves its message, a loaded one none; the result is passed on.
    Result<void> ShowLoadResult(Result<void> Loaded) override;

protected:
    // The engine over the control's rectangle; made by each control where its own set-up wants
    // it.
    void MakeEngine();
    void SetViewOrigin(const QPoint& Value);
    // Changes the scroll bar without its moves being taken for the user's.
    template <typename Change>
    void MoveScrollBar(Change change)
    {
        FScrollBarMoving = true;
        change();
        FScrollBarMoving = false;
    }
    bool ScrollBarMoving() const { return FScrollBarMoving; }
    // The state a whole-document load or an emptied document leaves: caret at the start,
    // nothing selected or highlighted, the top line first, the viewport at the top, no hot spot.
    void ResetDocumentState();
    // Paints the laid-out lines that reach into a band BandHeight high from document y Y0, from
    // FirstLine (-1: the line at Y0), and the floating objects over it.
    void PaintBand(QPainter& ACanvas, int Y0, int BandHeight, int FirstLine = -1);
    // Places a selection handle at x X by its line: the start handle's stem runs down the first
    // selected line (LineTop, LineHeight in view coordinates) under its knob, the end handle's
    // down the last one over its knob, so neither crosses a line the selection does not hold.
    void PlaceHandle(TSelectionControl* Handle, bool Start, double X, double LineTop, double LineHeight);
    // The message over the top of the control, when there is one.
    void PaintLoadMessage(QPainter& ACanvas);

    std::unique_ptr<TEditorProcessor> FInfo;
    QScrollBar* FVScrollbar { nullptr };
    int FMaxVScroll { 0 };
    TSelectionControl* FStartSelector { nullptr };
    TSelectionControl* FEndSelector { nullptr };

private:
    bool FScrollBarMoving { false };
    QString FLoadMessage;
};
