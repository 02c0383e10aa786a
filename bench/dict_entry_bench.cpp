// A look-up as the English-English dictionary frame makes it (the search with its reduction and
// rules, then the entry's three memos loaded into the heading, entry and closing views and laid
// out at the frame's width) beside QTextDocument loading and laying out the same entries' text
// at the same width. The dictionary is the one contentgen writes for the program, with every
// WordNet lemma (--dictionary=full), or the 3,000 most frequent (--dictionary=demo) for the
// growth. The peer keeps one document and its default font, as a competent user would.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictManager.h"
#include "modules/words/EnglishDicFrm.h"
#include "platform/FontMapping.h"
#include "richtext/engine/DocumentView.h"
#include "shell/DataObj.h"

#include <QAbstractTextDocumentLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kWords = 200;
constexpr int kFull = 1;
constexpr int kDemo = 0;

QString ViewText(TDocumentView* v)
{
    return QString::fromUtf16(v->GetTextBuffer(), v->GetTextLength());
}

struct TFixture {
    explicit TFixture(int full)
    {
        const QString data = Folder.filePath(QStringLiteral("Data"));
        QProcess gen;
        gen.start(QStringLiteral(CONTENTGEN_PATH), { full ? QStringLiteral("--dictionary=full") : QStringLiteral("--dictionary=demo"),
                                                       QStringLiteral(CONTENT_DIR), data });
        if (!gen.waitForFinished(600000) || gen.exitCode() != 0) {
            std::fprintf(stderr, "contentgen failed\n");
            return;
        }
        Data = std::make_unique<TKyDataObj>(nullptr, Folder.path() + u'/');
        Data->Setup();
        Manager = std::make_unique<TDictManager>(nullptr, *Data);
        Frame = std::make_unique<TKyEEDicFrm>();
        Frame->resize(300, 560);
        Frame->show();
        TODFFile* table = Manager->odfEEDic->ODF();
        Headwords = table ? int(table->Reccount()) : 0;
        std::mt19937 rng(11);
        for (int i = 0; i < kWords && Headwords > 0; ++i) {
            table->Go(std::uint32_t(1 + rng() % std::uint32_t(Headwords)));
            Words.push_back(table->GetStringValue(u"Word"));
        }
        // The peer lays out what our views show.
        for (const QString& w : Words) {
            Frame->SearchEDic(w, 0);
            Texts.push_back(ViewText(Frame->docHeader) + u'\n' + ViewText(Frame->docEDic) + u'\n' + ViewText(Frame->docFooter));
        }
        Width = Frame->docEDic->width();
    }

    QTemporaryDir Folder;
    std::unique_ptr<TKyDataObj> Data;
    std::unique_ptr<TDictManager> Manager;
    std::unique_ptr<TKyEEDicFrm> Frame;
    std::vector<QString> Words;
    std::vector<QString> Texts;
    int Headwords { 0 };
    int Width { 0 };
};

void BM_LoadEntry(benchmark::State& state, int full)
{
    TFixture& f = FixtureOfSize<TFixture>(full);
    if (f.Words.empty()) {
        state.SkipWithError("no dictionary");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        for (const QString& w : f.Words)
            benchmark::DoNotOptimize(f.Frame->SearchEDic(w, 0));
        ++i;
    }
    state.counters["headwords"] = f.Headwords;
}

void BM_QTextDocument(benchmark::State& state, int full)
{
    TFixture& f = FixtureOfSize<TFixture>(full);
    if (f.Texts.empty()) {
        state.SkipWithError("no dictionary");
        return;
    }
    QTextDocument doc;
    QFont font(MapFontFamily(u"Merriweather"));
    font.setPixelSize(15);
    doc.setDefaultFont(font);
    doc.setTextWidth(f.Width);
    for (auto _ : state) {
        for (const QString& t : f.Texts) {
            doc.setPlainText(t);
            benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("dict_entry_bench");
    for (const int full : { kDemo, kFull }) {
        RegisterSized("BM_LoadEntry", full, &BM_LoadEntry);
        RegisterSized("BM_QTextDocument", full, &BM_QTextDocument);
    }
    std::printf("%d look-ups a round: /1 every WordNet lemma (%d headwords), /0 the 3,000 most frequent; "
                "QTextDocument keeps one document, its default font and text width\n",
        kWords, FixtureOfSize<TFixture>(kFull).Headwords);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_LoadEntry/1", "BM_QTextDocument/1", "goal <= 1: a look-up with LoadEntry, WordNet size");
    reporter.PrintRatio("BM_LoadEntry/0", "BM_QTextDocument/0", "the same on the demo dictionary");
    reporter.PrintRatio("BM_LoadEntry/1", "BM_LoadEntry/0", "growth from 3,000 headwords to every lemma");
    benchmark::Shutdown();
    return 0;
}
