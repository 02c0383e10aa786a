// Opening a category of the lexicon as its row of subject tiles (each tile in view: the subject's
// icon, its title, description and group list, the opened one with its group selected; the first
// subject's words listed below), the row drawn once into a picture, beside a QListView in icon mode
// over the same pictures and captions (icons decoded beforehand, uniform item sizes, batched
// layout, the view kept from run to run; on opening, the whole view is its update region), filled
// and drawn likewise. Each run opens two categories in turn, as a user going from one to another,
// so nothing shown is the last open's; the screen keeps what it keeps for its life (decoded icons,
// the pictures of tiles not reached for). Both at 129 subjects a category, the lexicon's count, and
// at ten times that; the ratios and the growth are printed. A first open of each category, none of
// its pictures kept yet, is timed too: on screens that have read every subject before, at another
// height.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/PathAlias.h"
#include "imaging/DibObject.h"
#include "modules/words/VocLexiconFrm.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QDir>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSubjects = 129;
constexpr int kGroups = 3;
// The categories a first open goes through on one screen before the next screen is made.
constexpr int kFirstOpenCategories = 8;
constexpr QSize kScreen(1280, 800);

QByteArray Utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}

QImage Icon(int i)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromHsv(i * 37 % 360, 150, 180));
    QPainter p(&image);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
    return image;
}

QString Title(int i) { return QStringLiteral("Subject %1").arg(i); }
QString Desc(int i) { return QStringLiteral("the words of subject %1 and its groups").arg(i); }

// A data folder with Lexicon.oda of c categories (records 1 to c) holding n subjects of three
// groups each.
struct TLexiconFolder {
    QTemporaryDir Dir;
    std::unique_ptr<TKyDataObj> Data;

    explicit TLexiconFolder(int n, int c = 2)
    {
        QDir().mkpath(Dir.filePath(QStringLiteral("Data")));
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftString, u"SetOf", 120, 0);
        s->Add(ftMemo, u"Desc", 0, 0);
        s->Add(ftLongInt, u"From", 0, 0);
        s->Add(ftLongInt, u"To", 0, 0);
        s->Add(ftMemo, u"Words", 0, 0);
        s->Add(ftLongInt, u"PicID", 0, 0);
        s->Add(ftString, u"Code", 10, 0);
        s->UpdatePosition();
        auto t = TODFFile::CreateNew(Dir.filePath(QStringLiteral("Data/Lexicon.oda")), std::move(s));
        for (int k = 0; k < c; ++k) {
            t->AppendBlank();
            t->SetFs(u"SetOf", "Category");
            t->SetFl(u"From", c + 1 + k * n);
            t->SetFl(u"To", c + (k + 1) * n);
        }
        for (int i = 0; i < c * n; ++i) {
            t->AppendBlank();
            t->SetFs(u"SetOf", Title(i).toLatin1());
            const int first = c * n + c + 1 + i * kGroups;
            t->SetFl(u"From", first);
            t->SetFl(u"To", first + kGroups - 1);
            t->SaveToMemo(u"Desc", Utf16(Desc(i)), msUnicode);
            TDibObject dib;
            dib.AssignBitmap(Icon(i));
            t->SaveToMemo(u"Words", dib.SaveDexToBytes(100), msDex);
        }
        for (int i = 0; i < c * n * kGroups; ++i) {
            t->AppendBlank();
            t->SetFs(u"SetOf", QStringLiteral("group %1: the words of a group").arg(i).toLatin1());
            t->SetFl(u"PicID", 1 + i % 4);
            t->SaveToMemo(u"Desc", Utf16(QStringLiteral("%1 words").arg(10)), msUnicode);
            t->SaveToMemo(u"Words", Utf16(QStringLiteral("cat:(n) con mèo\r\ndog:(n) con chó")), msUnicode);
        }
        t->Flush();
        t.reset();
        Data = std::make_unique<TKyDataObj>(nullptr, Dir.path() + u'/');
    }
};

// A screen of the lexicon of c categories of n subjects, each category opened and drawn once at a
// height other than the screen's, so the screen has read the subjects and decoded their icons but
// keeps no picture of a tile of the screen's size.
std::unique_ptr<TKyVocLexiconFrm> WarmScreen(TScreenContext& AContext, int c)
{
    auto screen = std::make_unique<TKyVocLexiconFrm>(nullptr, AContext);
    screen->resize(kScreen.width(), kScreen.height() - 100);
    screen->Setup();
    QImage picture(kScreen, QImage::Format_ARGB32_Premultiplied);
    for (int category = 1; category <= c; ++category) {
        screen->OpenCategory(category, 0, 0);
        screen->TileBox()->render(&picture);
    }
    screen->resize(kScreen);
    return screen;
}

// Opens the categories 1 to c of n subjects in turn, each drawn into a picture. For a first open,
// each round of c opens starts on a fresh screen.
void OpenCategoriesInTurn(benchmark::State& state, int c, bool AFirst)
{
    const int n = int(state.range(0));
    TLexiconFolder folder(n, c);
    TScreenContext context;
    context.Data = folder.Data.get();
    std::unique_ptr<TKyVocLexiconFrm> screen = WarmScreen(context, AFirst ? c : 0);
    QImage picture(kScreen, QImage::Format_ARGB32_Premultiplied);
    int category = 0;
    bool opened = false;
    for (auto _ : state) {
        category = category % c + 1;
        if (AFirst && category == 1 && std::exchange(opened, true)) {
            state.PauseTiming();
            screen.reset();
            screen = WarmScreen(context, c);
            state.ResumeTiming();
        }
        screen->OpenCategory(category, 0, 0);
        screen->TileBox()->render(&picture);
        benchmark::DoNotOptimize(picture.bits());
    }
    if (int(screen->GroupItems().size()) != n)
        state.SkipWithError("the tiles were not made");
}

void OursTiles(benchmark::State& state) { OpenCategoriesInTurn(state, 2, false); }

void OursTilesFirstOpen(benchmark::State& state) { OpenCategoriesInTurn(state, kFirstOpenCategories, true); }

void PeerIconView(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<QPixmap> icons;
    for (int i = 0; i < 2 * n; ++i)
        icons.push_back(QPixmap::fromImage(Icon(i)));
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setFlow(QListView::LeftToRight);
    view.setWrapping(false);
    view.setUniformItemSizes(true);
    view.setLayoutMode(QListView::Batched);
    view.setIconSize(QSize(64, 64));
    view.setGridSize(QSize(300, 400));
    view.resize(kScreen.width(), kScreen.height() / 2);
    QStandardItemModel model;
    view.setModel(&model);
    QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
    int first = n;
    for (auto _ : state) {
        first = n - first;
        model.clear();
        for (int i = first; i < first + n; ++i)
            model.appendRow(new QStandardItem(QIcon(icons[std::size_t(i)]), Title(i) + u'\n' + Desc(i)));
        view.doItemsLayout();
        view.render(&picture);
        benchmark::DoNotOptimize(picture.bits());
    }
}

std::string Name(const char* base, int n) { return std::string(base) + "/" + std::to_string(n); }

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    const TBenchApplication app("lexicon_tiles_bench");
    for (const int n : { kSubjects, kSubjects * 10 }) {
        benchmark::RegisterBenchmark("BM_LexiconTiles", OursTiles)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_QListViewIcons", PeerIconView)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_LexiconTilesFirstOpen", OursTilesFirstOpen)
        ->Arg(kSubjects)
        ->Unit(benchmark::kMillisecond);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int n : { kSubjects, kSubjects * 10 })
        reporter.PrintRatio(Name("BM_LexiconTiles", n).c_str(), Name("BM_QListViewIcons", n).c_str(),
            "goal <= 1.0; QListView: icon mode, uniform item sizes, batched layout, view and layout kept, icons decoded beforehand");
    reporter.PrintRatio(Name("BM_LexiconTilesFirstOpen", kSubjects).c_str(),
        Name("BM_QListViewIcons", kSubjects).c_str(), "a category's first open, none of its pictures kept");
    for (const char* base : { "BM_LexiconTiles", "BM_QListViewIcons" }) {
        const auto a = reporter.Times.find(Name(base, kSubjects));
        const auto b = reporter.Times.find(Name(base, kSubjects * 10));
        if (a != reporter.Times.end() && b != reporter.Times.end() && a->second > 0)
            std::printf("%s: %d subjects / %d subjects = %.3f (growth with ten times the subjects)\n", base,
                kSubjects * 10, kSubjects, b->second / a->second);
    }
    benchmark::Shutdown();
    return 0;
}
