// Page mode's page images: the shown page's, and its neighbours' made ahead while the view is
// idle, so that a turn shows a finished picture instead of painting one. A new layout, a change
// of the document and every repaint of the page drop them all; a highlight or size changed since
// an image was made is caught by the image's stamp before it is shown.
#include "richtext/view/DocumentView.h"
#include "richtext/view/DocViewPages_p.h"

#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorPages.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/ObjectItem.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

TPageDrawState TPageDrawState::Capture(TEditorInfo& Info, int First)
{
    TPageDrawState s;
    TEditorLines& lines = Info.Lines();
    s.FirstLine = First;
    s.LastLine = First - 1;
    while (const TLineItem* item = lines.GetItems(s.LastLine + 1)) {
        if (!item->Visible)
            break;
        ++s.LastLine;
    }
    const TEditorObjects& objects = Info.Objects();
    s.Objects.reserve(std::size_t(objects.Count()));
    for (int i = 0; i < objects.Count(); ++i) {
        const TObjectItem* o = objects.GetObject(i);
        s.Objects.push_back({ o->TheX, o->TheY, o->OriginX(), o->OriginY(), o->Showing() });
    }
    return s;
}

void TPageDrawState::Apply(TEditorInfo& Info) const
{
    TEditorLines& lines = Info.Lines();
    lines.SetLinesVisible(false);
    for (int i = FirstLine; i <= LastLine; ++i) {
        if (TLineItem* item = lines.GetItems(i))
            item->Visible = true;
    }
    const TEditorObjects& objects = Info.Objects();
    if (objects.Count() != int(Objects.size()))
        return;
    for (int i = 0; i < objects.Count(); ++i) {
        TObjectItem* o = objects.GetObject(i);
        const TObjectPlace& p = Objects[std::size_t(i)];
        o->TheX = p.X;
        o->TheY = p.Y;
        o->SetOriginX(p.OriginX);
        o->SetOriginY(p.OriginY);
        o->SetShowing(p.Drawn);
    }
}

const QImage* TDocumentView::PageImage() const
{
    return FShownPage ? FShownPage->Bitmap.get() : nullptr;
}

const QImage* TDocumentView::PreparedPage(int Page) const
{
    const TPageStamp stamp = PageStamp();
    for (const auto& p : FPreparedPages) {
        if (p->Page == Page && p->Stamp == stamp)
            return p->Bitmap.get();
    }
    return nullptr;
}

TPageStamp TDocumentView::PageStamp() const
{
    const TEditorProcessor& e = *FInfo;
    return { size(), e.eiScale(), e.eiHighStart(), e.eiHighEnd(), e.eiHighlightStyle(), e.eiHighColor() };
}

void TDocumentView::BuildPageCached()
{
    FSelection.Clear();
    FHighlighting.Clear();
    FShownPage.reset();
    auto page = std::make_unique<TPreparedPage>();
    page->Page = FCurrentPage;
    page->Bitmap = PaintPageImage();
    page->Stamp = PageStamp();
    page->State = TPageDrawState::Capture(*FInfo, FInfo->Lines().TopLine());
    FShownPage = std::move(page);
}

bool TDocumentView::PaintPageStraight(QPainter& ACanvas)
{
    const float scale = FInfo->eiScale();
    const QTransform t = ACanvas.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != scale || t.m22() != scale || t.dx() != std::floor(t.dx())
        || t.dy() != std::floor(t.dy()) || ACanvas.opacity() < 1 || AbsoluteOpacity() < 1
        || ACanvas.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    FSelection.Clear();
    FHighlighting.Clear();
    auto page = std::make_unique<TPreparedPage>();
    page->Page = FCurrentPage;
    page->Stamp = PageStamp();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing);
    ACanvas.setRenderHint(QPainter::TextAntialiasing);
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
    // Device pixels from the view's corner, as in a page image of its own.
    FCanvasBase = QTransform::fromScale(1 / scale, 1 / scale) * ACanvas.worldTransform();
    ACanvas.setTransform(FCanvasBase);
    PaintScreenColumns(ACanvas);
    FCanvasBase = QTransform();
    ACanvas.restore();
    page->State = TPageDrawState::Capture(*FInfo, FInfo->Lines().TopLine());
    FShownPage = std::move(page);
    return true;
}

void TDocumentView::DropPages()
{
    FShownPage.reset();
    FPreparedPages.clear();
    if (FPrepareTimer)
        FPrepareTimer->stop();
}

bool TDocumentView::TurnShownPage(int Page)
{
    if (FShownPage)
        FPreparedPages.push_back(std::move(FShownPage));
    // Only the new page's neighbours are kept, and only images still true.
    const TPageStamp stamp = PageStamp();
    std::erase_if(FPreparedPages, [&](const auto& p) { return std::abs(p->Page - Page) > 1 || !(p->Stamp == stamp); });
    const auto it = std::find_if(FPreparedPages.begin(), FPreparedPages.end(), [&](const auto& p) { return p->Page == Page; });
    if (it == FPreparedPages.end())
        return false;
    FShownPage = std::move(*it);
    FPreparedPages.erase(it);
    // As if the page had just been painted.
    FShownPage->State.Apply(*FInfo);
    FSelection.Clear();
    FHighlighting.Clear();
    return true;
}

void TDocumentView::SchedulePagePreparation()
{
    if (!FPrepareTimer) {
        FPrepareTimer = std::make_unique<QTimer>();
        FPrepareTimer->setSingleShot(true);
        FPrepareTimer->setInterval(0);
        QObject::connect(FPrepareTimer.get(), &QTimer::timeout, this, [this] { PrepareNextPage(); });
    }
    if (!FPrepareTimer->isActive())
        FPrepareTimer->start();
}

void TDocumentView::PrepareNextPage()
{
    // Only beside a page that is shown as it is now.
    if (!FPageMode || FUseFixColumnWidth || !FEnabledUpdate || !FShownPage || FShownPage->Page != FCurrentPage
        || !(FShownPage->Stamp == PageStamp()) || FInfo->LayoutDeferred())
        return;
    TEditorLines& lines = FInfo->Lines();
    // A page painted straight onto the screen gets its own image first.
    if (!FShownPage->Bitmap) {
        const TLineInfo line = FInfo->eiCurrentLine();
        FShownPage->Bitmap = PaintPageImage();
        FShownPage->State.Apply(*FInfo);
        FInfo->eiCurrentLine() = line;
        SchedulePagePreparation();
        return;
    }
    for (const int page : { FCurrentPage + 1, FCurrentPage - 1 }) {
        if (page < 1 || page > GetPageCount() || PreparedPage(page))
            continue;
        const int top = lines.TopLine();
        const TLineInfo line = FInfo->eiCurrentLine();
        lines.SetTopLine(FInfo->Pages().Items(page - 1)->AtLine);
        auto prepared = std::make_unique<TPreparedPage>();
        prepared->Page = page;
        prepared->Bitmap = PaintPageImage();
        prepared->Stamp = PageStamp();
        prepared->State = TPageDrawState::Capture(*FInfo, lines.TopLine());
        lines.SetTopLine(top);
        FShownPage->State.Apply(*FInfo);
        FInfo->eiCurrentLine() = line;
        std::erase_if(FPreparedPages, [&](const auto& p) { return p->Page == page; });
        FPreparedPages.push_back(std::move(prepared));
        // The other neighbour at the next idle moment, so input is not held up for both.
        SchedulePagePreparation();
        return;
    }
}
