// Scrolling the table list over a 1,000,000-record table, each step followed by a repaint of the
// screen, beside a QListView over a QAbstractListModel that reads the same field of the same table
// (one record per row it shows), at the same size and row height (the model gives the rows'
// size hint). Once a screenful a step (every row new) and once a row a step (a wheel step); the
// screenful once more over a table a tenth the size, for the growth line. ODFLIST_BENCH_ROWS sets
// the record count. The ratios are printed at the end.
#include "controls/ODFList.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int ListWidth = 240;
constexpr int ListHeight = 440;
constexpr int RowHeight = 22;
constexpr int VisibleRows = ListHeight / RowHeight;

int Rows()
{
    static const int rows = [] {
        const char* env = std::getenv("ODFLIST_BENCH_ROWS");
        const int n = env ? std::atoi(env) : 0;
        return n > 0 ? n : 1000000;
    }();
    return rows;
}

// The smaller table of the growth line.
int TenthRows()
{
    return std::max(Rows() / 10, 2 * VisibleRows);
}

// The application lives in main, so it ends before the statics that its clean-up routines touch.
QApplication* TheApp = nullptr;

void App()
{
    if (!TheApp)
        std::abort();
}

QString WordOf(int n) { return QStringLiteral("entry %1 of the word list").arg(n); }

// The table of that many records, written once: a 40-character text field "Word" a record.
QString TablePath(int rows)
{
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    QString& path = paths[rows];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("words%1.odf").arg(rows));
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftString, u"Word", 40, 0);
        s->UpdatePosition();
        auto t = TODFFile::CreateNew(path, std::move(s));
        for (int n = 1; n <= rows; ++n) {
            t->AppendBlank();
            t->SetStringValue(u"Word", WordOf(n));
        }
        t->Flush();
    }
    return path;
}

QFont ListFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

// The next top row of a scroll by `step` rows, starting over before the end.
int NextTop(int top, int step, int rows)
{
    top += step;
    return top > rows - VisibleRows ? 1 : top;
}

void Repaint(QWidget& widget, QImage& screen)
{
    widget.render(&screen, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void OdfListScroll(benchmark::State& state, int step, int rows = Rows())
{
    App();
    TODFObj obj;
    obj.SetFilename(TablePath(rows));
    obj.SetActive(true);
    if (!obj.Active())
        return state.SkipWithError("table not open");
    QWidget form;
    form.resize(ListWidth, ListHeight);
    auto* list = new TODFList(&form);
    list->SetBounds(0, 0, ListWidth, ListHeight);
    list->SetFont(ListFont());
    list->SetItemHeight(RowHeight);
    form.show();
    list->SetODF(&obj);
    list->SetFieldname(QStringLiteral("Word"));
    QImage screen(ListWidth, ListHeight, QImage::Format_ARGB32_Premultiplied);
    int top = 1;
    for (auto _ : state) {
        top = NextTop(top, step, rows);
        list->SetTopIndex(top);
        Repaint(*list, screen);
    }
    if (list->TopIndex() != top)
        state.SkipWithError("the list did not scroll");
}
void BM_ODFListScreenful(benchmark::State& state) { OdfListScroll(state, VisibleRows); }
BENCHMARK(BM_ODFListScreenful)->Unit(benchmark::kMicrosecond)->Repetitions(5);
void BM_ODFListRowStep(benchmark::State& state) { OdfListScroll(state, 1); }
BENCHMARK(BM_ODFListRowStep)->Unit(benchmark::kMicrosecond)->Repetitions(5);
void BM_ODFListScreenfulTenth(benchmark::State& state) { OdfListScroll(state, VisibleRows, TenthRows()); }
BENCHMARK(BM_ODFListScreenfulTenth)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Peer: the same field through Qt's item views, the table read on demand.
class TTableModel : public QAbstractListModel {
public:
    explicit TTableModel(TODFFile& table) : FTable(table) { }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(FTable.Reccount());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The list's row height; with uniform item sizes the view asks the first row alone.
        if (role == Qt::SizeHintRole)
            return QSize(ListWidth, RowHeight);
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        FTable.Go(std::uint32_t(index.row() + 1));
        return FTable.GetStringValue(u"Word");
    }

private:
    TODFFile& FTable;
};

void QListViewScroll(benchmark::State& state, int step)
{
    App();
    TODFObj obj;
    obj.SetFilename(TablePath(Rows()));
    obj.SetActive(true);
    if (!obj.Active())
        return state.SkipWithError("table not open");
    TTableModel model(*obj.ODF());
    QWidget form;
    form.resize(ListWidth, ListHeight);
    auto* view = new QListView(&form);
    view->setGeometry(0, 0, ListWidth, ListHeight);
    view->setFont(ListFont());
    view->setUniformItemSizes(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setModel(&model);
    form.show();
    if (view->sizeHintForRow(0) != RowHeight)
        return state.SkipWithError("the view's rows are not the list's height");
    QImage screen(ListWidth, ListHeight, QImage::Format_ARGB32_Premultiplied);
    int top = 1;
    for (auto _ : state) {
        top = NextTop(top, step, Rows());
        view->verticalScrollBar()->setValue(top - 1);
        Repaint(*view, screen);
    }
    if (view->verticalScrollBar()->value() != top - 1)
        state.SkipWithError("the view did not scroll");
}
void BM_QListViewScreenful(benchmark::State& state) { QListViewScroll(state, VisibleRows); }
BENCHMARK(BM_QListViewScreenful)->Unit(benchmark::kMicrosecond)->Repetitions(5);
void BM_QListViewRowStep(benchmark::State& state) { QListViewScroll(state, 1); }
BENCHMARK(BM_QListViewRowStep)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    const TBenchApplication app("odflist_bench");
    TheApp = app.App();
    TablePath(Rows());
    TablePath(TenthRows());
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("rows %d px on both, %d rows a screen; QListView: uniform item sizes, scroll per item, rows from the model's size hint\n",
        RowHeight, VisibleRows);
    reporter.PrintRatio("BM_ODFListScreenful", "BM_QListViewScreenful", "goal <= 1.0, every row new");
    reporter.PrintRatio("BM_ODFListRowStep", "BM_QListViewRowStep", "goal <= 1.0, one new row a step");
    reporter.PrintRatio("BM_ODFListScreenful", "BM_ODFListScreenfulTenth", "growth at 10x the records, 1 is flat");
    benchmark::Shutdown();
    return 0;
}
