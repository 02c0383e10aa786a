// 10,000 dictionary look-ups with the dictionary manager's DoSearchDic (4,000 headwords, 4,000
// inflected forms that need the suffix rules, 2,000 misses that try every rule) beside the bare
// table seeks those look-ups make, and beside a std::map of the same headwords that looks them
// up with the same reduction, key order and rules. The map is at its best: each headword's
// folded sort key is made once, so a comparison is a plain string comparison. At 5,000 and at
// 50,000 headwords.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "DictTable.h"

#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictKeys.h"
#include "modules/words/DictManager.h"
#include "modules/words/WordStemming.h"
#include "shell/DataObj.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kLookups = 10000;
constexpr int kSmall = 5000;
constexpr int kLarge = 50000;

// Made-up headwords of two to four syllables, all different.
std::vector<QString> Headwords(int n)
{
    static const char* const syllables[] = { "ba", "ko", "mi", "tu", "re", "sa", "lo", "ni", "pe", "da", "vi", "go",
        "han", "tor", "mel", "run", "pas", "dil", "wen", "fro" };
    std::mt19937 rng(42);
    QSet<QString> seen;
    std::vector<QString> words;
    while (int(words.size()) < n) {
        QString w;
        const int count = 2 + int(rng() % 3);
        for (int i = 0; i < count; ++i)
            w += QLatin1String(syllables[rng() % std::size(syllables)]);
        if (!seen.contains(w)) {
            seen.insert(w);
            words.push_back(w);
        }
    }
    return words;
}

// The same look-ups for every side.
std::vector<QString> Queries(const std::vector<QString>& words)
{
    static const char* const endings[] = { "s", "ing", "ed", "er", "est", "ly" };
    std::mt19937 rng(7);
    std::vector<QString> q;
    for (int i = 0; i < kLookups; ++i) {
        const QString& w = words[rng() % words.size()];
        if (i % 5 < 2)
            q.push_back(i % 10 == 0 ? w.toUpper() : w);
        else if (i % 5 < 4)
            q.push_back(w + QLatin1String(endings[rng() % std::size(endings)]));
        else
            q.push_back(QStringLiteral("zq") + w + QStringLiteral("ings"));
    }
    return q;
}

// The key that orders a headword as the dictionary's comparison does: its folded form, a TAB and
// itself, with a to z as capitals.
QString SortKey(const QString& word)
{
    QString k = FoldDictionaryKey(word) + u'\t' + word;
    for (QChar& c : k) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return k;
}

// The look-up of DoSearchDic over any exact search; keys, when given, hears every key searched.
template <class TFind>
std::int32_t LookUp(const QString& word, TFind find, std::vector<QString>* keys = nullptr)
{
    const QString w = ReduceWord(KeepWordChars(LowerWord(word)));
    if (w.isEmpty())
        return -1;
    if (keys)
        keys->push_back(w);
    std::int32_t r = find(w);
    for (int k = 1; k <= RootRuleCount && r == 0; ++k) {
        QString candidate = w;
        if (!RootWord(candidate, k))
            continue;
        if (keys)
            keys->push_back(candidate);
        r = find(candidate);
    }
    return r;
}

struct TFixture {
    explicit TFixture(int n)
    {
        const std::vector<QString> words = Headwords(n);
        std::vector<TDictRecord> records;
        for (const QString& w : words) {
            TDictRecord r;
            r.Word = w;
            r.Meanings = QByteArray("x");
            records.push_back(r);
        }
        QDir().mkpath(Folder.filePath(QStringLiteral("Data")));
        QString error;
        if (!WriteDictionaryTable(Folder.filePath(QStringLiteral("Data/EVDic.oda")), Folder.path(), records,
                TDictKind::EnglishVietnamese, error))
            std::abort();
        Data = std::make_unique<TKyDataObj>(nullptr, Folder.path() + u'/');
        Manager = std::make_unique<TDictManager>(nullptr, *Data);
        Lookups = Queries(words);
        for (std::size_t i = 0; i < words.size(); ++i)
            Map.emplace(SortKey(words[i]), std::int32_t(i + 1));
        // The seeks that the look-ups make, in their order.
        for (const QString& q : Lookups)
            LookUp(q, [&](const QString& key) { return FindInMap(key); }, &Seeks);
    }
    std::int32_t FindInMap(const QString& key) const
    {
        const auto it = Map.find(SortKey(key));
        return it == Map.end() ? 0 : it->second;
    }

    QTemporaryDir Folder;
    std::unique_ptr<TKyDataObj> Data;
    std::unique_ptr<TDictManager> Manager;
    std::vector<QString> Lookups;
    std::vector<QString> Seeks;
    std::map<QString, std::int32_t> Map;
};

TFixture& Fixture(int n)
{
    return FixtureOfSize<TFixture>(n);
}

void BM_DoSearchDic(benchmark::State& state, int n)
{
    TFixture& f = Fixture(n);
    std::int64_t found = 0;
    for (auto _ : state) {
        for (const QString& q : f.Lookups)
            found += f.Manager->DoSearchDic(q, nullptr) > 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
}

void BM_BareSeeks(benchmark::State& state, int n)
{
    TFixture& f = Fixture(n);
    TODFFile& table = *f.Manager->odfEVDic->ODF();
    std::int64_t found = 0;
    for (auto _ : state) {
        for (const QString& key : f.Seeks)
            found += table.Seek(key) > 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
}

void BM_StdMap(benchmark::State& state, int n)
{
    TFixture& f = Fixture(n);
    std::int64_t found = 0;
    for (auto _ : state) {
        for (const QString& q : f.Lookups)
            found += LookUp(q, [&](const QString& key) { return f.FindInMap(key); }) > 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
}

} // namespace

void Register()
{
    for (const int n : { kSmall, kLarge }) {
        RegisterSized("BM_DoSearchDic", n, BM_DoSearchDic);
        RegisterSized("BM_BareSeeks", n, BM_BareSeeks);
        RegisterSized("BM_StdMap", n, BM_StdMap);
    }
}

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("dict_bench");
    Register();
    std::printf("%d look-ups a round, %zu seeks at 5,000 headwords and %zu at 50,000; the map holds each\n"
                "headword's folded sort key, made once\n",
        kLookups, Fixture(kSmall).Seeks.size(), Fixture(kLarge).Seeks.size());
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_DoSearchDic/5000", "BM_BareSeeks/5000", "goal <= 1.5: a look-up costs little more than its seeks");
    reporter.PrintRatio("BM_DoSearchDic/50000", "BM_BareSeeks/50000", "goal <= 1.5 at 10x the headwords");
    reporter.PrintRatio("BM_DoSearchDic/5000", "BM_StdMap/5000", "beside std::map with the same folding and rules");
    reporter.PrintRatio("BM_DoSearchDic/50000", "BM_StdMap/50000", "the same at 10x the headwords");
    reporter.PrintRatio("BM_DoSearchDic/50000", "BM_DoSearchDic/5000", "growth at 10x the headwords");
    reporter.PrintRatio("BM_StdMap/50000", "BM_StdMap/5000", "the map's growth at 10x the headwords");
    benchmark::Shutdown();
    return 0;
}
