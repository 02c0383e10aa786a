// A look-up as the English-English dictionary frame makes it (the search with its reduction and
// rules, then the entry's three memos loaded into the heading, entry and closing views and laid
// out at the frame's width) beside QTextDocument loading and laying out the same entries' text
// at the same width, loaded as HTML with the runs' fonts and colours. The dictionary is the one contentgen writes for the program, with every
// WordNet lemma (--dictionary=full), or the 3,000 most frequent (--dictionary=demo) for the
// growth. The peer keeps one document and its default font, as a competent user would.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictManager.h"
#include "modules/words/EnglishDicFrm.h"
#include "platform/FontMapping.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"

#include <QAbstractTextDocumentLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kWords = 200;
constexpr int kFull = 1;
constexpr int kDemo = 0;

// The view's text as HTML with each run's font, size, weight, slant and colour, and its
// paragraphs: what the peer loads in place of our document stream.
QString ViewHtml(TDocumentView* v)
{
    const char16_t* text = v->GetTextBuffer();
    const std::uint8_t* formats = v->GetFormatBuffer();
    const int n = v->GetTextLength();
    QString html = QStringLiteral("<p>");
    int i = 0;
    while (i < n) {
        if (text[i] == u'\r') {
            html += QStringLiteral("</p><p>");
            i += 2;
            continue;
        }
        const std::uint8_t f = formats[i];
        int end = i;
        while (end < n && formats[end] == f && text[end] != u'\r')
            ++end;
        QString run = QString::fromUtf16(text + i, end - i);
        run.remove(QChar(1));
        const TCharFormat c = v->GetFontFormat(f);
        const std::uint32_t bgr = c.ftColor;
        html += QStringLiteral("<span style=\"font-family:'%1'; font-size:%2pt; font-weight:%3; font-style:%4; "
                               "color:#%5%6%7\">")
                    .arg(MapFontFamily(c.FaceName()))
                    .arg(c.ftHeight)
                    .arg(c.Bold() ? 700 : 400)
                    .arg(c.Italic() ? QStringLiteral("italic") : QStringLiteral("normal"))
                    .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
                    .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                    .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
            + run.toHtmlEscaped() + QStringLiteral("</span>");
        i = end;
    }
    return html + QStringLiteral("</p>");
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
            Texts.push_back(ViewHtml(View("docHeader")) + ViewHtml(View("docEDic")) + ViewHtml(View("docFooter")));
        }
        Width = View("docEDic")->width();
    }

    TDocumentView* View(const char* AName) const { return Frame->findChild<TDocumentView*>(QString::fromLatin1(AName)); }

    QTemporaryDir Folder;
    std::unique_ptr<TKyDataObj> Data;
    std::unique_ptr<TDictManager> Manager;
    std::unique_ptr<TKyEEDicFrm> Frame;
    std::vector<QString> Words;
    std::vector<QString> Texts;
    int Headwords { 0 };
    int Width { 0 };
};

// Freed before the application ends: the fixture holds widgets.
std::map<int, std::unique_ptr<TFixture>> gFixtures;

TFixture& FixtureOf(int full)
{
    auto& f = gFixtures[full];
    if (!f)
        f = std::make_unique<TFixture>(full);
    return *f;
}

void BM_LoadEntry(benchmark::State& state, int full)
{
    TFixture& f = FixtureOf(full);
    if (f.Words.empty()) {
        state.SkipWithError("no dictionary");
        return;
    }
    for (auto _ : state) {
        for (const QString& w : f.Words)
            benchmark::DoNotOptimize(f.Frame->SearchEDic(w, 0));
    }
    state.counters["headwords"] = f.Headwords;
}

void BM_QTextDocument(benchmark::State& state, int full)
{
    TFixture& f = FixtureOf(full);
    if (f.Texts.empty()) {
        state.SkipWithError("no dictionary");
        return;
    }
    QTextDocument doc;
    doc.setTextWidth(f.Width);
    for (auto _ : state) {
        for (const QString& t : f.Texts) {
            doc.setHtml(t);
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
                "QTextDocument keeps one document and its text width\n",
        kWords, FixtureOf(kFull).Headwords);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_LoadEntry/1", "BM_QTextDocument/1", "goal <= 1: a look-up with LoadEntry, WordNet size");
    reporter.PrintRatio("BM_LoadEntry/0", "BM_QTextDocument/0", "the same on the demo dictionary");
    reporter.PrintRatio("BM_LoadEntry/1", "BM_LoadEntry/0", "growth from 3,000 headwords to every lemma");
    benchmark::Shutdown();
    gFixtures.clear();
    return 0;
}
