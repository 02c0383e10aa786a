// Scrolling the owner-drawn list beside a QListView over a QStringListModel of the same rows, at
// the same size, font and row height, each step followed by a repaint of the screen. "Cached"
// moves between two origins whose rows all hold their pictures (the list only copies them);
// "Screenful" moves a screenful a step, so every row is new and the pictures far from the view
// are trimmed as after a swipe. Both run at 10,000 rows and at ten times that; the ratios and the
// growth with the data are printed at the end.
#include "controls/OrvListControl.h"
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int ListWidth = 240;
constexpr int ListHeight = 440;
constexpr int RowHeight = 22;
constexpr int SmallRows = 10000;
constexpr int LargeRows = 100000;

QFont ListFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

QStringList Words(int rows)
{
    QStringList words;
    words.reserve(rows);
    for (int n = 1; n <= rows; ++n)
        words << QStringLiteral("entry %1 of the word list").arg(n);
    return words;
}

void Repaint(QWidget& widget, QImage& screen)
{
    widget.render(&screen, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

// Ours: every row RowHeight high (a measuring handler, as screens with fixed rows give one).
struct TOurs {
    explicit TOurs(int rows)
    {
        form.resize(ListWidth, ListHeight);
        list = new TOrvListControl(&form);
        list->SetBounds(0, 0, ListWidth, ListHeight);
        list->SetFont(ListFont());
        list->SetAutoLineHeight(false);
        list->SetMinimumHeight(0);
        list->SetOnMeasureItem([](QObject*, int, TOrvListItem*, int& h) { h = RowHeight - 4; });
        form.show();
        list->SetEnableUpdate(false);
        for (const QString& w : Words(rows))
            list->AddItem(w, false);
        list->SetEnableUpdate(true);
    }
    void ScrollTo(int y)
    {
        list->SetOrigin(QPointF(0, y));
        if (list->ListModel()->NeedCheckCache())
            list->ListModel()->TrimCaches();
    }

    QWidget form;
    TOrvListControl* list { nullptr };
};

class TFixedRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(ListWidth, RowHeight); }
};

// The peer at its best for the work: uniform rows (its layout kept), pixel scrolling.
struct TPeer {
    explicit TPeer(int rows)
        : model(Words(rows))
    {
        form.resize(ListWidth, ListHeight);
        view = new QListView(&form);
        view->setGeometry(0, 0, ListWidth, ListHeight);
        view->setFont(ListFont());
        view->setItemDelegate(new TFixedRows(view));
        view->setUniformItemSizes(true);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setModel(&model);
        form.show();
    }
    void ScrollTo(int y) { view->verticalScrollBar()->setValue(y); }

    QStringListModel model;
    QWidget form;
    QListView* view { nullptr };
};

// Alternates between the top and half a row below it: the same rows every time.
template <typename T> void Cached(benchmark::State& state, int rows)
{
    T list(rows);
    QImage screen(ListWidth, ListHeight, QImage::Format_ARGB32_Premultiplied);
    list.ScrollTo(RowHeight / 2);
    Repaint(list.form, screen);
    int step = 0;
    for (auto _ : state) {
        list.ScrollTo(step++ % 2 ? RowHeight / 2 : 0);
        Repaint(list.form, screen);
    }
}

// A screenful a step, starting over before the end.
template <typename T> void Screenful(benchmark::State& state, int rows)
{
    T list(rows);
    QImage screen(ListWidth, ListHeight, QImage::Format_ARGB32_Premultiplied);
    const int end = rows * RowHeight - ListHeight;
    int y = 0;
    for (auto _ : state) {
        y += ListHeight;
        if (y > end)
            y = 0;
        list.ScrollTo(y);
        Repaint(list.form, screen);
    }
}

std::string Name(const char* base, int rows) { return std::string(base) + "/" + std::to_string(rows); }

void Register(int rows)
{
    benchmark::RegisterBenchmark(Name("BM_OrvListCached", rows).c_str(), Cached<TOurs>, rows)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("BM_QListViewCached", rows).c_str(), Cached<TPeer>, rows)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("BM_OrvListScreenful", rows).c_str(), Screenful<TOurs>, rows)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("BM_QListViewScreenful", rows).c_str(), Screenful<TPeer>, rows)
        ->Unit(benchmark::kMicrosecond);
}

void PrintGrowth(const TRatioReporter& reporter, const char* base)
{
    const auto small = reporter.Times.find(Name(base, SmallRows));
    const auto large = reporter.Times.find(Name(base, LargeRows));
    if (small == reporter.Times.end() || large == reporter.Times.end() || small->second <= 0)
        return;
    std::printf("%s: %d rows / %d rows = %.3f (growth with ten times the rows)\n", base, LargeRows, SmallRows,
        large->second / small->second);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const TBenchApplication app("orvlist_bench");
    Register(SmallRows);
    Register(LargeRows);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* settings = "QListView: QStringListModel, uniform item sizes, pixel scrolling; ours: row pictures";
    for (const int rows : { SmallRows, LargeRows }) {
        reporter.PrintRatio(Name("BM_OrvListCached", rows).c_str(), Name("BM_QListViewCached", rows).c_str(),
            (std::string("goal <= 1.0, ") + settings).c_str());
        reporter.PrintRatio(Name("BM_OrvListScreenful", rows).c_str(), Name("BM_QListViewScreenful", rows).c_str(),
            "every row new, pictures trimmed");
    }
    for (const char* base : { "BM_OrvListCached", "BM_QListViewCached", "BM_OrvListScreenful", "BM_QListViewScreenful" })
        PrintGrowth(reporter, base);
    benchmark::Shutdown();
    return 0;
}
