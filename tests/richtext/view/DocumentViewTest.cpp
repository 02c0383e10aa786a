// The document view's set-up, layout modes, paging, scrolling and caches, on documents whose
// lines are exactly 100 pixels high.
#include "LayoutTestSupport.h"
#include "UiTestSupport.h"

#include "richtext/engine/DocViewColumn.h"
#include "richtext/engine/DocumentStream.h"
#include "richtext/engine/DocumentMarks.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/EditorObjects.h"
#include "imaging/OrvResourceFile.h"
#include "imaging/ResourcePackWriter.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace layout_test;

namespace {

constexpr int kLine = 100;

class DocumentView : public ::testing::Test {
protected:
    void SetUp() override
    {
        FView = std::make_unique<TDocumentView>();
        const TCharFormat f = FixedFormat();
        FView->SetDefaultFontFormat(&f);
        FView->SetUseDibFont(true);
        FView->SetScaleFactor(1);
        // The layouts below are counted from the view's edge.
        FView->SetTextMargin(0);
        FView->resize(300, 400);
    }
    void TearDown() override { FView.reset(); }

    // Lines paragraphs of one character, each exactly kLine high.
    void Lay(int Lines)
    {
        TEditorProcessor& e = FView->Engine();
        QString text;
        for (int i = 0; i < Lines; ++i)
            text += i + 1 < Lines ? QStringLiteral("x\r\n") : QStringLiteral("x");
        SetText(e, text);
        TParaFormat p = e.Paragraphs().GetFormatItem(0)->Format();
        p.ptLineSpacing = lsExactly | (75u << 16);
        e.Paragraphs().GetFormatItem(0)->SetFormat(p);
        FView->Refresh();
    }

    std::vector<int> ChunkTops() const
    {
        std::vector<int> tops;
        for (const auto& c : FView->Chunks())
            tops.push_back(c->Y());
        return tops;
    }

    void PaintOnce()
    {
        QImage image(FView->size(), QImage::Format_ARGB32_Premultiplied);
        FView->render(&image);
    }

    canvas_test::TFixedFonts Fonts;
    std::unique_ptr<TDocumentView> FView;
};

} // namespace

TEST_F(DocumentView, NewViewDefaults)
{
    TDocumentView view;
    EXPECT_EQ(view.size(), QSize(300, 450));
    EXPECT_EQ(view.Options(), EditorOption(eoObjectClick));
    EXPECT_EQ(view.Columns(), 1);
    EXPECT_EQ(view.Spacing(), 10);
    EXPECT_TRUE(view.LineBetween());
    EXPECT_EQ(view.LineBetweenColor(), 0x50000000u);
    EXPECT_EQ(view.SelectionColor(), 0xFF0050A0u);
    EXPECT_EQ(view.CurrentPage(), 1);
    EXPECT_EQ(view.ScrollbarSize(), 10);
    view.SetScrollbarSize(3);
    EXPECT_EQ(view.ScrollbarSize(), 6);
    view.SetScrollbarSize(40);
    EXPECT_EQ(view.ScrollbarSize(), 25);
    EXPECT_EQ(view.GetFontFormat(-1), view.Engine().DefaultCharFormat());
    EXPECT_EQ(view.GetParaFormat(99), nullptr);
    EXPECT_EQ(view.GetFontColor(99), 0u);
}

TEST_F(DocumentView, LineHeightsOfTheFixture)
{
    Lay(9);
    EXPECT_EQ(FView->GetDocumentHeight(), 9 * kLine);
}

TEST_F(DocumentView, ChunksAreOneViewHigh)
{
    Lay(9);
    EXPECT_EQ(ChunkTops(), (std::vector<int> { 0, 400, 800 }));
    struct Case {
        const char* Name;
        int Height;
        std::size_t Chunks;
    } cases[] = { { "below 16", 10, 0 }, { "above 3000", 3500, 0 }, { "taller than the document", 1000, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FView->resize(300, c.Height);
        FView->RefreshContent();
        EXPECT_EQ(FView->Chunks().size(), c.Chunks);
    }
}

TEST_F(DocumentView, ScrolledViewDrawsTheChunksItMeets)
{
    Lay(12);
    EXPECT_EQ(ChunkTops(), (std::vector<int> { 0, 400, 800 }));
    FView->SetOriginY(700);
    EXPECT_EQ(FView->Viewport().y(), 700);
    PaintOnce();
    EXPECT_EQ(FView->Viewport().y(), 700);
    const auto& chunks = FView->Chunks();
    EXPECT_EQ(chunks[0]->Bitmap(), nullptr);
    ASSERT_NE(chunks[1]->Bitmap(), nullptr);
    ASSERT_NE(chunks[2]->Bitmap(), nullptr);
    EXPECT_EQ(chunks[1]->Region().top(), -300);
    EXPECT_EQ(chunks[2]->Region().top(), 100);
    // A further paint draws from the same bitmaps.
    const QImage* cached = chunks[1]->Bitmap();
    PaintOnce();
    EXPECT_EQ(chunks[1]->Bitmap(), cached);
}

TEST_F(DocumentView, ScrollOriginStaysInRange)
{
    Lay(10);
    EXPECT_EQ(FView->MaxVScroll(), 616);
    std::vector<int> tops;
    FView->FOnTopChanged = [&](QObject*) { tops.push_back(FView->TopIndex()); };
    FView->SetOriginY(5000);
    EXPECT_EQ(FView->Viewport().y(), 616);
    FView->SetOriginY(-5);
    EXPECT_EQ(FView->Viewport().y(), 0);
    EXPECT_EQ(tops, (std::vector<int> { 6, 0 }));
    // The scroll bar moves the view.
    FView->ScrollBar()->setValue(250);
    EXPECT_EQ(FView->Viewport().y(), 250);
    EXPECT_EQ(FView->TopIndex(), 2);

    Lay(3);
    EXPECT_EQ(FView->MaxVScroll(), 0);
    FView->SetOriginY(100);
    EXPECT_EQ(FView->Viewport().y(), 0);
    EXPECT_FALSE(FView->ScrollBar()->isVisibleTo(FView.get()));
}

TEST_F(DocumentView, ScreenColumnsNeedSixtyPixels)
{
    FView->SetSpacing(10);
    FView->SetColumns(5);
    EXPECT_EQ(FView->Columns(), 4);
    EXPECT_EQ(FView->ColumnWidth(), 77);
    EXPECT_EQ(FView->Engine().eiBoundRect().Right, 67);
}

TEST_F(DocumentView, PagesHoldOneViewHeightEach)
{
    Lay(9);
    int pageChanges = 0;
    std::vector<int> queries;
    FView->OnPageChanged = [&](QObject*) { ++pageChanges; };
    FView->OnQueryNextPage = [&](QObject*, int delta) { queries.push_back(delta); };
    FView->SetViewByPage(true);
    ASSERT_EQ(FView->PageCount(), 3);
    EXPECT_EQ(FView->PageIndex(), 1);
    // Lines of 100 in 400: four a page.
    EXPECT_EQ(FView->PageOfIndex(0), 1);
    EXPECT_EQ(FView->PageOfIndex(3 * 3), 1);
    EXPECT_EQ(FView->PageOfIndex(4 * 3), 2);
    EXPECT_EQ(FView->PageOfIndex(8 * 3), 3);
    // A range from the middle of page 1's last line to page 2's equally: the second page.
    EXPECT_EQ(FView->PageOfRange(12 - 3, 12 + 2), 2);

    FView->SetPageIndex(2);
    EXPECT_EQ(FView->TopIndex(), 4);
    EXPECT_EQ(pageChanges, 2);
    FView->SetPageIndex(0);
    FView->SetPageIndex(FView->PageCount() + 1);
    FView->SetPageIndex(FView->PageCount() + 2);
    EXPECT_EQ(queries, (std::vector<int> { -1, 1 }));
    EXPECT_EQ(FView->PageIndex(), 2);

    // The first paint of a page goes straight to the screen; the page's image is made at the
    // next idle moment and kept.
    EXPECT_EQ(FView->PageImage(), nullptr);
    PaintOnce();
    EXPECT_EQ(FView->PageImage(), nullptr);
    QCoreApplication::processEvents();
    const QImage* page = FView->PageImage();
    ASSERT_NE(page, nullptr);
    PaintOnce();
    EXPECT_EQ(FView->PageImage(), page);
    FView->RefreshContent();
    EXPECT_EQ(FView->PageImage(), nullptr);
}

TEST_F(DocumentView, FixedWidthColumns)
{
    Lay(9);
    FView->resize(600, 400);
    FView->SetFixColumnWidth(150);
    EXPECT_FALSE(FView->UsingFixColumnWidth());
    FView->SetFixColumnWidth(200);
    ASSERT_TRUE(FView->UsingFixColumnWidth());
    TDocViewColumnList* columns = FView->ColumnList();
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->Count(), 3);
    EXPECT_EQ(columns->Items(0)->startIndex, 0);
    EXPECT_EQ(columns->Items(0)->endIndex, 3);
    EXPECT_EQ(columns->Items(2)->startIndex, 8);
    EXPECT_EQ(FView->Engine().eiBoundRect().Right, 190);
    // A strip no wider than the view does not scroll.
    FView->FixColumnWidthScrollTo(100);
    EXPECT_EQ(FView->Viewport().x(), 0);

    FView->resize(300, 400);
    FView->SetFixColumnWidth(200);
    FView->SetTopPosIndex(5);
    EXPECT_EQ(FView->Viewport().x(), -200);
    EXPECT_EQ(FView->GetTopPosIndex(), 4);
    PaintOnce();
    EXPECT_NE(FView->ColumnList()->Items(1)->Bitmap(), nullptr);
    EXPECT_EQ(FView->ColumnList()->Items(0)->Bitmap(), nullptr);
    // Making a column's picture keeps the view where it was scrolled.
    EXPECT_EQ(FView->Viewport().x(), -200);
    EXPECT_EQ(FView->GetTopPosIndex(), 4);
}

TEST_F(DocumentView, MarksFollowTheLinesIntoFixedColumns)
{
    SetText(FView->Engine(), QString(120, u'x').replace(QRegularExpression(QStringLiteral("(x{5})")), QStringLiteral("\\1 ")));
    FView->resize(600, 400);
    FView->Refresh();
    FView->Marks().SetMarkAt(0, 60);
    FView->UpdateMarkViewer();
    ASSERT_GT(FView->MarkViewer().Count(), 0);
    FView->SetFixColumnWidth(200);
    ASSERT_TRUE(FView->UsingFixColumnWidth());
    // Measured again on the lines of the columns' width, none reaches past its column.
    ASSERT_GT(FView->MarkViewer().Count(), 1);
    for (int r = 0; r < FView->MarkViewer().Count(); ++r)
        EXPECT_LE(FView->MarkViewer().Rect(r).width(), 200) << "rect " << r;
}

TEST_F(DocumentView, SwipeSlowsByAFifthOfAPixelATick)
{
    Lay(30);
    FView->StartSwipe(-1000);
    EXPECT_DOUBLE_EQ(FView->SwipeDistance(), 10);
    FView->SwipeStep();
    EXPECT_EQ(FView->Viewport().y(), 10);
    EXPECT_NEAR(FView->SwipeDistance(), 9.8, 1e-9);
    int ticks = 1;
    while (FView->Swiping() && ticks < 100) {
        FView->SwipeStep();
        ++ticks;
    }
    // The step is rounded: at 0.4 pixels it stays where it is, and that ends the swipe.
    EXPECT_EQ(ticks, 49);
    EXPECT_FALSE(FView->Swiping());
}

TEST_F(DocumentView, OverscrollIsCappedAndBouncesBack)
{
    Lay(9);
    FView->StretchOverscroll(QPointF(0, -500));
    EXPECT_EQ(FView->Overscroll(), QPoint(0, 80));
    FView->StartBounceBack();
    int ticks = 0;
    while (FView->Bouncing() && ticks < 200) {
        FView->SwipeStep();
        ++ticks;
    }
    EXPECT_EQ(FView->Overscroll(), QPoint(0, 0));
    EXPECT_LT(ticks, 200);
}

TEST_F(DocumentView, RenderToBitmapStopsAt2048)
{
    Lay(50);
    ASSERT_EQ(FView->GetDocumentHeight(), 5000);
    const auto bitmap = FView->RenderToBitmap();
    EXPECT_EQ(bitmap->height(), 2048);
    EXPECT_EQ(bitmap->width(), 300);
    EXPECT_EQ(FView->Engine().eiBoundRect().Bottom, 400);
}

TEST_F(DocumentView, SetDataResetsTheView)
{
    Lay(9);
    FView->SetOriginY(300);
    FView->Engine().SetHighlightRange(1, 4);
    FView->Marks().SetMarkAt(0, 2);
    QByteArray stream;
    {
        QBuffer buffer(&stream);
        buffer.open(QIODevice::WriteOnly);
        FView->SaveDataToStream(buffer);
    }
    int recolours = 0;
    FView->OnRecolor = [&](QObject*) { ++recolours; };
    EXPECT_TRUE(FView->SetData(BytesOf(stream)));
    EXPECT_EQ(recolours, 1);
    EXPECT_EQ(FView->Viewport(), QPoint(0, 0));
    EXPECT_EQ(FView->Engine().eiHighStart(), FView->Engine().eiHighEnd());
    EXPECT_EQ(FView->Marks().Count(), 0);
    EXPECT_EQ(FView->CurrentPage(), 1);
    EXPECT_EQ(FView->GetDocumentHeight(), 9 * kLine);
}

TEST_F(DocumentView, AStreamThatDoesNotReadWholeKeepsTheDocumentAndSaysWhy)
{
    Lay(9);
    FView->SetOriginY(300);
    FView->Marks().SetMarkAt(0, 2);
    QByteArray stream;
    {
        QBuffer buffer(&stream);
        buffer.open(QIODevice::WriteOnly);
        FView->SaveDataToStream(buffer);
    }
    const QString text = TextOf(FView->Engine());
    int recolours = 0;
    FView->OnRecolor = [&](QObject*) { ++recolours; };
    const Result<void> cut = FView->SetData(BytesOf(stream.left(stream.size() / 2)));
    ASSERT_FALSE(cut);
    // Nothing of what was shown changes; the view says why.
    EXPECT_EQ(TextOf(FView->Engine()), text);
    EXPECT_EQ(FView->Viewport().y(), 300);
    EXPECT_EQ(FView->Marks().Count(), 1);
    EXPECT_EQ(recolours, 0);
    EXPECT_TRUE(FView->LoadMessage().contains(cut.error().Text));
    // A document that loads, or an emptied view, shows none.
    EXPECT_TRUE(FView->SetData(BytesOf(stream)));
    EXPECT_TRUE(FView->LoadMessage().isEmpty());
    EXPECT_FALSE(FView->SetData(BytesOf(stream.left(30))));
    FView->Clear();
    EXPECT_TRUE(FView->LoadMessage().isEmpty());
}

TEST_F(DocumentView, LoadDocumentChecksTheHeader)
{
    Lay(2);
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    QByteArray header(24, '\0');
    header[0] = char(StreamNormal & 0xFF);
    header[1] = char(StreamNormal >> 8);
    int loads = 0;
    FView->OnRecolor = [&](QObject*) { ++loads; };
    EXPECT_FALSE(FView->LoadDocument(dir.filePath(QStringLiteral("missing.etf"))));
    EXPECT_FALSE(FView->LoadDocument(write(QStringLiteral("short.etf"), header.left(23))));
    QByteArray wrongId = header;
    wrongId[0] = 'Z';
    EXPECT_FALSE(FView->LoadDocument(write(QStringLiteral("other.etf"), wrongId)));
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(FView->TextLength(), 4);
    // 24 bytes with an identifier are handed over; the stream itself is the buffer's to refuse.
    EXPECT_TRUE(FView->LoadDocument(write(QStringLiteral("head.etf"), header)));
    EXPECT_EQ(loads, 1);
}

TEST_F(DocumentView, ClearKeepsATemplatesTables)
{
    Lay(2);
    TEditorProcessor& e = FView->Engine();
    e.Fonts().SearchFont(FixedFormat(caBold));
    const int fonts = FView->FontCount();
    FView->SetDocumentType(dtUseTemplate);
    FView->Clear();
    EXPECT_EQ(FView->FontCount(), fonts);
    EXPECT_EQ(FView->TextLength(), 0);
    EXPECT_EQ(FView->CurrentPage(), 0);
    FView->SetDocumentType(dtNormal);
    FView->Clear();
    EXPECT_EQ(FView->FontCount(), 1);
}

TEST_F(DocumentView, OnPaintReplacesTheViewsDrawing)
{
    Lay(3);
    FView->OnPaint = [](TControl*, QPainter& p, const QRectF& r) { p.fillRect(r, QColor(0, 200, 0)); };
    QImage image(FView->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    FView->render(&image);
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(0, 200, 0));
    EXPECT_TRUE(FView->Chunks().empty() || FView->Chunks()[0]->Bitmap() == nullptr);
}

// A chunk shows each line where the whole document has it: scrolled or not, the view's pixels
// are those of the document rendered in one piece.
TEST_F(DocumentView, ChunksShowLinesInTheirPlace)
{
    Lay(12);
    const auto whole = FView->RenderToBitmap();
    for (int origin : { 0, 250 }) {
        SCOPED_TRACE(origin);
        FView->SetOriginY(origin);
        QImage image(FView->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The view alone: no window background, no scroll bar.
        FView->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        int inked = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 280; ++x) {
                const bool a = qAlpha(image.pixel(x, y)) > 127;
                inked += a ? 1 : 0;
                ASSERT_EQ(a, qAlpha(whole->pixel(x, y + origin)) > 127) << x << "," << y;
            }
        EXPECT_GT(inked, 20);
    }
}

// Opaque chunks (the view fills its own background) and transparent ones show the pixels of the
// document rendered in one piece, over the background or alone, at scale 1 and 2, where a chunk
// boundary and the bands a chunk is drawn in cross the view.
TEST_F(DocumentView, ChunksShowThePixelsOfTheWholeDocument)
{
    const QColor background(255, 250, 225);
    QPalette palette = FView->palette();
    palette.setColor(QPalette::Window, background);
    FView->setPalette(palette);
    for (const float scale : { 1.0f, 2.0f })
        for (const bool opaque : { false, true }) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (opaque ? " opaque" : " transparent"));
            FView->SetScaleFactor(scale);
            FView->setAutoFillBackground(opaque);
            Lay(9);
            const auto whole = FView->RenderToBitmap();
            QImage expected(whole->size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(opaque ? background : QColor(Qt::transparent));
            QImage source = whole->copy();
            source.setDevicePixelRatio(1); // pixel for pixel
            QPainter(&expected).drawImage(0, 0, source);
            for (int origin : { 0, 250 }) {
                SCOPED_TRACE(origin);
                FView->SetOriginY(origin);
                QImage image(FView->size() * scale, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(scale);
                image.fill(Qt::transparent);
                FView->render(&image, QPoint(), QRegion(),
                    opaque ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
                int inked = 0;
                const int dy = int(origin * scale);
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const QRgb a = image.pixel(x, y);
                        const QRgb b = expected.pixel(x, y + dy);
                        inked += qGray(a) < 128 && qAlpha(a) == 255 ? 1 : 0;
                        ASSERT_LE(std::abs(qAlpha(a) - qAlpha(b)), 2) << x << "," << y;
                        ASSERT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                                + std::abs(qBlue(a) - qBlue(b)), 6) << x << "," << y;
                    }
                EXPECT_GT(inked, 20);
                for (const auto& chunk : FView->Chunks())
                    if (chunk->Bitmap())
                        EXPECT_EQ(chunk->Bitmap()->hasAlphaChannel(), !opaque);
            }
        }
}

// A chunk built over one background is built again when the background changes.
TEST_F(DocumentView, ChunksFollowTheBackground)
{
    Lay(6);
    FView->setAutoFillBackground(true);
    for (const QColor colour : { QColor(255, 255, 255), QColor(20, 40, 60) }) {
        QPalette palette = FView->palette();
        palette.setColor(QPalette::Window, colour);
        FView->setPalette(palette);
        QImage image(FView->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        FView->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_EQ(QColor(image.pixel(250, 390)), colour);
    }
    FView->setAutoFillBackground(false);
    QImage image(FView->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    FView->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(QColor(image.pixel(250, 390)), QColor(Qt::red));
}

// A template replaces the paragraph formats the laid-out lines point at: the view lays its lines
// out again (or, with updates off, drops them until it may), so the next paint reaches only live
// formats. ASan reports the stale case.
TEST_F(DocumentView, ATemplateFromAPackAfterALayoutPaintsWithItsOwnFormats)
{
    TDocumentView source;
    const TCharFormat f = FixedFormat();
    source.SetDefaultFontFormat(&f);
    TEditorProcessor& s = source.Engine();
    SetText(s, QStringLiteral("x"));
    TParaFormat p = s.Paragraphs().GetFormatItem(0)->Format();
    // 30 points exactly: lines of 40 pixels.
    p.ptLineSpacing = lsExactly | (30u << 16);
    s.Paragraphs().GetFormatItem(0)->SetFormat(p);
    s.SetEditorType(dtTemplate);
    TResourcePackWriter writer;
    ASSERT_TRUE(writer.SetData(7, QStringLiteral("lesson.itf"), s.EditorBuffer().GetData()));
    QTemporaryDir dir;
    const Result<void> saved = writer.SaveToFile(dir.filePath(QStringLiteral("pack.rsf")));
    ASSERT_TRUE(saved) << qPrintable(saved.error().Text);
    TOrvResourceFile pack(dir.filePath(QStringLiteral("pack.rsf")));
    ASSERT_TRUE(pack.IsValid());

    for (const bool pageMode : { false, true }) {
        SCOPED_TRACE(pageMode ? "page mode" : "scroll mode");
        Lay(3);
        FView->SetViewByPage(pageMode);
        ASSERT_EQ(FView->GetDocumentHeight(), 3 * kLine);
        // An item the pack lacks changes nothing.
        EXPECT_FALSE(FView->LoadTemplateFromResource(&pack, 8));
        PaintOnce();
        EXPECT_EQ(FView->GetDocumentHeight(), 3 * kLine);

        ASSERT_TRUE(FView->LoadTemplateFromResource(&pack, 7));
        PaintOnce();
        EXPECT_EQ(FView->GetDocumentHeight(), 3 * 40);

        Lay(3);
        FView->SetEnableUpdate(false);
        ASSERT_TRUE(FView->LoadTemplateFromResource(&pack, 7));
        PaintOnce();
        FView->SetEnableUpdate(true);
        PaintOnce();
        EXPECT_EQ(FView->GetDocumentHeight(), 3 * 40);

        // A whole document brings its own formats likewise.
        const QByteArray doc = FView->Engine().EditorBuffer().GetData();
        Lay(3);
        FView->SetEnableUpdate(false);
        ASSERT_TRUE(FView->SetData(BytesOf(doc)));
        PaintOnce();
        FView->SetEnableUpdate(true);
        PaintOnce();
        EXPECT_EQ(FView->GetDocumentHeight(), 3 * 40);
        FView->SetViewByPage(false);
    }
}

// A page turned to before it was made ahead is painted straight onto the screen, with hit tests
// as after painting it; its own image follows at the next idle moment and shows the same pixels.
TEST_F(DocumentView, APageTurnedToColdIsPaintedStraightAndItsImageMadeWhileIdle)
{
    const auto picture = [this] {
        QImage image(FView->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        FView->render(&image);
        return image;
    };
    Lay(9);
    FView->SetViewByPage(true);
    FView->SetPageIndex(1);
    picture();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(FView.get(), &key);
    ASSERT_EQ(FView->PageIndex(), 2);
    const QImage cold = picture();
    SaveShot(cold, u"docview-cold-turn"_qs);
    EXPECT_EQ(FView->PageImage(), nullptr);
    EXPECT_GT(InkIn(cold, QRect(0, 0, 300, 400), Qt::white), 0);
    // The second line of page 2.
    EXPECT_EQ(FView->CharIndexAt(QPointF(5, 150)), 5 * 3);
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    ASSERT_NE(FView->PageImage(), nullptr);
    EXPECT_EQ(picture(), cold);
    EXPECT_EQ(FView->CharIndexAt(QPointF(5, 150)), 5 * 3);
}

// Page mode makes the neighbours of the shown page while idle; a turn shows the one made ahead,
// with hit tests as after painting it, and whatever changed meanwhile is never shown stale: the
// picture after the turn equals the page painted afresh.
TEST_F(DocumentView, PagesMadeAheadAreShownAndNeverStale)
{
    const auto idle = [] {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    };
    const auto picture = [this] {
        QImage image(FView->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        FView->render(&image);
        return image;
    };
    const auto afresh = [&] {
        FView->RefreshContent();
        return picture();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        { "nothing", [] {} },
        { "an edit on the next page", [this] {
             FView->SetCaretIndex(4 * 3);
             FView->InsertText(QStringLiteral("xxxx"));
         } },
        { "a resize", [this] { FView->resize(300, 500); } },
        { "a highlight on the next page, which turns to it", [this] { FView->SetHighlight(4 * 3, 4 * 3 + 1, true); } },
        { "a template", [this] {
             TDocumentView source;
             const TCharFormat f = FixedFormat();
             source.SetDefaultFontFormat(&f);
             SetText(source.Engine(), QStringLiteral("x"));
             TParaFormat p = source.Engine().Paragraphs().GetFormatItem(0)->Format();
             p.ptLineSpacing = lsExactly | (30u << 16);
             source.Engine().Paragraphs().GetFormatItem(0)->SetFormat(p);
             source.Engine().SetEditorType(dtTemplate);
             ASSERT_TRUE(FView->LoadTemplateFromBuffer(BytesOf(source.Engine().EditorBuffer().GetData())));
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FView->resize(300, 400);
        Lay(9);
        FView->SetViewByPage(true);
        ASSERT_EQ(FView->PageCount(), 3);
        FView->SetPageIndex(1);
        picture();
        idle();
        const QImage* ahead = FView->PreparedPage(2);
        ASSERT_NE(ahead, nullptr);
        c.change();
        idle();
        const bool unchanged = std::string_view(c.name) == "nothing";
        // Where the change left fewer pages (lines of 40 after the template) the turn stays.
        FView->SetPageIndex(2);
        const QImage shown = picture();
        const int hit = FView->CharIndexAt(QPointF(5, 150));
        if (unchanged) {
            EXPECT_EQ(FView->PageImage(), ahead);
            // The second line of page 2.
            EXPECT_EQ(hit, 5 * 3);
        }
        EXPECT_EQ(shown, afresh());
        EXPECT_EQ(hit, FView->CharIndexAt(QPointF(5, 150)));
        FView->SetViewByPage(false);
    }
}
