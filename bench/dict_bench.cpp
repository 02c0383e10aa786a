// Dictionary look-ups with the dictionary manager's DoSearchDic (40 % headwords, a tenth of them in
// capitals, 40 % inflected forms that need the suffix rules, 20 % misses that try every rule)
// beside the peers a dictionary program uses for exact look-ups, each with the same reduction,
// rules and key rule (keys equal when they differ only in the case of a to z; the first of equal
// keys): SQLite (WHERE key = ?, the key being the headword with a to z as capitals, indexed, at
// its best settings), an unordered_map of those keys, a sorted vector and a std::map of the
// headwords' folded sort keys, each made once. On the real English-English dictionary that
// contentgen writes from WordNet, also with the found entry's three memos read and inflated (the
// referring entries followed to the one that holds the meanings; SQLite: its three blobs, the same
// zlib); and on made-up headwords at 5,000 and 50,000 for the growth lines. Each side's answers
// are checked equal before the clock starts.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "DictTable.h"

#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictKeys.h"
#include "modules/words/DictManager.h"
#include "modules/words/WordStemming.h"
#include "shell/DataObj.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <unordered_map>

namespace {

constexpr int kLookups = 10000;
constexpr int kSmall = 5000;
constexpr int kLarge = 50000;
constexpr int kWordNet = 0; // the size key of the real dictionary
constexpr int kMaxRootSteps = 16;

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

QString UpperAscii(QString k)
{
    for (QChar& c : k) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return k;
}

// A search key as the table's comparison sees it: in the code page the keys are stored in.
QString TableKey(const QString& word)
{
    return DictKeyFromTable(QString::fromLatin1(EncodeCp1252(QStringView(word).left(255))));
}

// The key that orders a headword as the dictionary's comparison does: its folded form, a TAB and
// itself, with a to z as capitals.
QString SortKey(const QString& key)
{
    return UpperAscii(FoldDictionaryKey(key) + u'\t' + key);
}

// The look-up of DoSearchDic over any exact search.
template <class TFind>
std::int32_t LookUp(const QString& word, TFind&& find)
{
    const QString w = ReduceWord(KeepWordChars(LowerWord(word)));
    if (w.isEmpty())
        return -1;
    std::int32_t r = find(w);
    for (int k = 1; k <= RootRuleCount && r == 0; ++k) {
        QString candidate = w;
        if (RootWord(candidate, k))
            r = find(candidate);
    }
    return r;
}

// A record as the peers hold it.
struct TRecord {
    QString Key;  // the headword as the comparison sees it
    QString Word; // as GetStringValue gives it
    int Ord { 0 };
    QString Root;
    bool HasMeanings { false };
};

// FindRoot and FindWordAt of the manager over a peer's exact search and records (1-based).
template <class TFind>
std::int32_t FindRootOf(const QString& root, const std::vector<TRecord>& records, TFind&& find)
{
    int n = 0;
    const QString word = ReduceWord(HomonymReference(root, n));
    std::int32_t r = find(word);
    if (r <= 0)
        return 0;
    while (n > 0) {
        const TRecord& rec = records[std::size_t(r - 1)];
        if (rec.Ord == n || CompareText(rec.Word, word) != 0)
            break;
        if (std::size_t(r) >= records.size())
            return 0;
        ++r;
    }
    return r;
}

template <class TFind>
std::int32_t MeaningRecord(std::int32_t idx, const std::vector<TRecord>& records, TFind&& find)
{
    if (idx < 1 || std::size_t(idx) > records.size())
        return 0;
    for (int step = 0;; ++step) {
        const TRecord& rec = records[std::size_t(idx - 1)];
        if (rec.HasMeanings)
            return idx;
        if (step == kMaxRootSteps || rec.Root.trimmed().isEmpty())
            return 0;
        idx = FindRootOf(rec.Root, records, find);
        if (idx <= 0)
            return 0;
    }
}

const char* kMemos[] = { "Header", "Meanings", "Footer" };

// The peers of one dictionary, made from its table.
struct TPeers {
    std::vector<TRecord> Records;
    std::unordered_map<QString, std::int32_t> ByKey;
    std::vector<std::pair<QString, std::int32_t>> Sorted;
    std::map<QString, std::int32_t> Map;
    sqlite3* Db { nullptr };
    sqlite3_stmt* Find { nullptr };
    sqlite3_stmt* Memos { nullptr };

    TPeers(TODFFile& table, const QString& folder)
    {
        std::remove(QDir(folder).filePath("peer.db").toUtf8().constData());
        if (sqlite3_open_v2(QDir(folder).filePath("peer.db").toUtf8().constData(), &Db,
                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            std::abort();
        exec("PRAGMA mmap_size=1073741824");
        exec("PRAGMA cache_size=-1048576");
        exec("PRAGMA synchronous=OFF");
        exec("PRAGMA journal_mode=MEMORY");
        exec("CREATE TABLE dict(id INTEGER PRIMARY KEY, ukey TEXT, header BLOB, meanings BLOB, footer BLOB)");
        exec("BEGIN");
        sqlite3_stmt* insert = prepare("INSERT INTO dict VALUES(?, ?, ?, ?, ?)");
        for (std::uint32_t n = 1; n <= table.Reccount(); ++n) {
            table.Go(n);
            TRecord r;
            r.Key = DictKeyFromTable(QString::fromLatin1(table.GetFs(u"Word")));
            r.Word = table.GetStringValue(u"Word");
            r.Ord = table.GetFb(u"Ord");
            r.Root = table.GetStringValue(u"Root");
            r.HasMeanings = table.GetFm(u"Meanings").mfSize != 0;
            const QByteArray key = UpperAscii(r.Key).toUtf8();
            sqlite3_bind_int(insert, 1, int(n));
            sqlite3_bind_text(insert, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            for (int m = 0; m < 3; ++m) {
                std::uint32_t size = 0;
                const QByteArray memo = table.ReadFromMemo(QString::fromLatin1(kMemos[m]), size);
                if (memo.isEmpty())
                    sqlite3_bind_null(insert, 3 + m);
                else
                    sqlite3_bind_blob(insert, 3 + m, memo.constData(), int(memo.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(insert) != SQLITE_DONE)
                std::abort();
            sqlite3_reset(insert);
            ByKey.emplace(UpperAscii(r.Key), std::int32_t(n));
            Sorted.emplace_back(SortKey(r.Key), std::int32_t(n));
            Map.emplace(SortKey(r.Key), std::int32_t(n));
            Records.push_back(std::move(r));
        }
        sqlite3_finalize(insert);
        exec("COMMIT");
        exec("CREATE INDEX dict_ukey ON dict(ukey)");
        // A single reader: its lock taken once and kept, every look-up in one read transaction.
        exec("PRAGMA locking_mode=EXCLUSIVE");
        exec("BEGIN");
        Find = prepare("SELECT id FROM dict WHERE ukey = ? ORDER BY id LIMIT 1");
        Memos = prepare("SELECT header, meanings, footer FROM dict WHERE id = ?");
        // The table's records are in key order, and a stable sort keeps the first of equal keys first.
        std::stable_sort(Sorted.begin(), Sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    ~TPeers()
    {
        sqlite3_finalize(Find);
        sqlite3_finalize(Memos);
        exec("COMMIT");
        sqlite3_close(Db);
    }

    void exec(const char* sql)
    {
        if (sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
    }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(Db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::abort();
        return s;
    }

    std::int32_t FindSqlite(const QString& word)
    {
        const QByteArray key = UpperAscii(TableKey(word)).toUtf8();
        sqlite3_bind_text(Find, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        const std::int32_t r = sqlite3_step(Find) == SQLITE_ROW ? sqlite3_column_int(Find, 0) : 0;
        sqlite3_reset(Find);
        return r;
    }
    std::int32_t FindUnordered(const QString& word) const
    {
        const auto it = ByKey.find(UpperAscii(TableKey(word)));
        return it == ByKey.end() ? 0 : it->second;
    }
    std::int32_t FindSorted(const QString& word) const
    {
        const QString key = SortKey(TableKey(word));
        const auto it = std::lower_bound(Sorted.begin(), Sorted.end(), key, [](const auto& e, const QString& k) { return e.first < k; });
        return it == Sorted.end() || it->first != key ? 0 : it->second;
    }
    std::int32_t FindMap(const QString& word) const
    {
        const auto it = Map.find(SortKey(TableKey(word)));
        return it == Map.end() ? 0 : it->second;
    }
    // The three memos of record id, inflated: their bytes.
    std::int64_t SqliteMemos(std::int32_t id)
    {
        std::int64_t bytes = 0;
        sqlite3_bind_int(Memos, 1, id);
        if (sqlite3_step(Memos) == SQLITE_ROW) {
            for (int m = 0; m < 3; ++m) {
                const auto* p = static_cast<const std::byte*>(sqlite3_column_blob(Memos, m));
                const int n = sqlite3_column_bytes(Memos, m);
                if (p && n > 0)
                    bytes += ZDecompressBuffer(std::span(p, std::size_t(n))).size();
            }
        }
        sqlite3_reset(Memos);
        return bytes;
    }
};

// A dictionary: its folder, the manager over it with that dictionary current, the look-ups and
// the peers.
struct TFixture {
    TFixture(const QString& programFolder, bool englishEnglish, const std::vector<QString>* words)
    {
        Data = std::make_unique<TKyDataObj>(nullptr, programFolder + u'/');
        Manager = std::make_unique<TDictManager>(nullptr, *Data);
        Manager->SetDicDatabase(englishEnglish ? Manager->odfEEDic : Manager->odfEVDic);
        TODFFile* table = Manager->DicDatabase()->ODF();
        if (!table)
            std::abort();
        Peers = std::make_unique<TPeers>(*table, programFolder);
        if (words) {
            Lookups = Queries(*words);
        } else {
            // The real headwords: those that hold meanings, for the look-ups to reduce and stem.
            std::vector<QString> heads;
            for (const TRecord& r : Peers->Records) {
                if (r.HasMeanings)
                    heads.push_back(r.Word);
            }
            Lookups = Queries(heads);
        }
        // Every side finds the same records.
        const std::int64_t ours = OursRound();
        const std::int64_t peers[] = { SqliteRound(), RoundWith([this](const QString& w) { return Peers->FindUnordered(w); }),
            RoundWith([this](const QString& w) { return Peers->FindSorted(w); }),
            RoundWith([this](const QString& w) { return Peers->FindMap(w); }) };
        for (std::int64_t p : peers) {
            if (p != ours) {
                std::fprintf(stderr, "a peer found other records than the manager (%lld, %lld)\n", (long long)ours, (long long)p);
                std::abort();
            }
        }
        if (OursMemosRound() != SqliteMemosRound()) {
            std::fprintf(stderr, "SQLite read other memos than the manager\n");
            std::abort();
        }
    }

    std::int64_t OursRound()
    {
        std::int64_t sum = 0;
        for (const QString& q : Lookups)
            sum += Manager->DoSearchDic(q, nullptr);
        return sum;
    }
    template <class TFind>
    std::int64_t RoundWith(TFind&& find)
    {
        std::int64_t sum = 0;
        for (const QString& q : Lookups)
            sum += LookUp(q, find);
        return sum;
    }
    std::int64_t SqliteRound()
    {
        return RoundWith([this](const QString& w) { return Peers->FindSqlite(w); });
    }
    // The look-ups with the meanings' entry found and its memos read and inflated: the bytes.
    std::int64_t OursMemosRound()
    {
        TODFFile& table = *Manager->DicDatabase()->ODF();
        std::int64_t bytes = 0;
        for (const QString& q : Lookups) {
            const std::int32_t r = Manager->DoSearchDic(q, nullptr);
            const std::int32_t idx = r > 0 ? Manager->FindWordAt(r) : 0;
            if (idx <= 0)
                continue;
            table.Go(std::uint32_t(idx));
            for (const char* m : kMemos) {
                std::uint32_t size = 0;
                const QByteArray memo = table.ReadFromMemo(QString::fromLatin1(m), size);
                if (!memo.isEmpty())
                    bytes += ZDecompressBuffer(memo).size();
            }
        }
        return bytes;
    }
    std::int64_t SqliteMemosRound()
    {
        std::int64_t bytes = 0;
        const auto find = [this](const QString& w) { return Peers->FindSqlite(w); };
        for (const QString& q : Lookups) {
            const std::int32_t r = LookUp(q, find);
            const std::int32_t idx = r > 0 ? MeaningRecord(r, Peers->Records, find) : 0;
            if (idx > 0)
                bytes += Peers->SqliteMemos(idx);
        }
        return bytes;
    }

    std::unique_ptr<TKyDataObj> Data;
    std::unique_ptr<TDictManager> Manager;
    std::unique_ptr<TPeers> Peers;
    std::vector<QString> Lookups;
};

// A made-up English-Vietnamese dictionary of n headwords.
struct TMadeUp {
    explicit TMadeUp(int n)
    {
        const std::vector<QString> words = Headwords(n);
        std::vector<TDictRecord> records;
        for (const QString& w : words) {
            TDictRecord r;
            r.Word = w;
            r.Meanings = PackDocument(QByteArray("x"));
            records.push_back(r);
        }
        QDir().mkpath(Folder.filePath(QStringLiteral("Data")));
        QString error;
        if (!WriteDictionaryTable(Folder.filePath(QStringLiteral("Data/EVDic.oda")), Folder.path(), records,
                TDictKind::EnglishVietnamese, error))
            std::abort();
        Dict = std::make_unique<TFixture>(Folder.path(), false, &words);
    }
    QTemporaryDir Folder;
    std::unique_ptr<TFixture> Dict;
};

// The demo data folder as contentgen writes it, and its English-English dictionary.
struct TWordNet {
    TWordNet()
    {
        QProcess gen;
        gen.start(QStringLiteral(CONTENTGEN_PATH), { QStringLiteral(CONTENT_DIR), Folder.filePath(QStringLiteral("Data")) });
        if (!gen.waitForFinished(600000) || gen.exitCode() != 0) {
            std::fprintf(stderr, "contentgen failed\n");
            std::abort();
        }
        Dict = std::make_unique<TFixture>(Folder.path(), true, nullptr);
    }
    QTemporaryDir Folder;
    std::unique_ptr<TFixture> Dict;
};

TFixture& Fixture(int n)
{
    static std::map<int, std::unique_ptr<TMadeUp>> madeUp;
    static std::unique_ptr<TWordNet> wordNet;
    if (n == kWordNet) {
        if (!wordNet)
            wordNet = std::make_unique<TWordNet>();
        return *wordNet->Dict;
    }
    auto& f = madeUp[n];
    if (!f)
        f = std::make_unique<TMadeUp>(n);
    return *f->Dict;
}

std::string SizeName(int n)
{
    return n == kWordNet ? "wordnet" : std::to_string(n);
}

void Register(const std::string& name, std::function<std::int64_t(TFixture&)> round, int n)
{
    benchmark::RegisterBenchmark(name.c_str(),
        [round, n](benchmark::State& state) {
            TFixture& f = Fixture(n);
            std::int64_t sum = 0;
            for (auto _ : state)
                sum += round(f);
            benchmark::DoNotOptimize(sum);
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("dict_bench");
    for (const int n : { kSmall, kLarge, kWordNet }) {
        const std::string size = "/" + SizeName(n);
        Register("BM_Ours" + size, [](TFixture& f) { return f.OursRound(); }, n);
        Register("BM_SQLite" + size, [](TFixture& f) { return f.SqliteRound(); }, n);
        Register("BM_UnorderedMap" + size, [](TFixture& f) { return f.RoundWith([&](const QString& w) { return f.Peers->FindUnordered(w); }); }, n);
        Register("BM_SortedVector" + size, [](TFixture& f) { return f.RoundWith([&](const QString& w) { return f.Peers->FindSorted(w); }); }, n);
        Register("BM_StdMap" + size, [](TFixture& f) { return f.RoundWith([&](const QString& w) { return f.Peers->FindMap(w); }); }, n);
    }
    Register("BM_OursWithMemos/wordnet", [](TFixture& f) { return f.OursMemosRound(); }, kWordNet);
    Register("BM_SQLiteWithMemos/wordnet", [](TFixture& f) { return f.SqliteMemosRound(); }, kWordNet);
    for (const int n : { kSmall, kLarge, kWordNet })
        Fixture(n);
    std::printf("%d look-ups a round; the real dictionary holds %zu records. Peers: SQLite %s with SQLITE_OPEN_NOMUTEX, "
                "mmap_size 1 GiB, cache_size 1 GiB, a prepared statement, one read transaction (BEGIN before the "
                "look-ups) and locking_mode EXCLUSIVE; the hash map, vector and map made once.\n",
        kLookups, Fixture(kWordNet).Peers->Records.size(), SQLITE_VERSION);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int n : { kWordNet, kSmall, kLarge }) {
        const std::string size = "/" + SizeName(n);
        const auto ratio = [&](const char* peer, const char* note) {
            reporter.PrintRatio(("BM_Ours" + size).c_str(), (std::string(peer) + size).c_str(), note);
        };
        ratio("BM_SQLite", "goal <= 1: at least tuned SQLite's speed");
        ratio("BM_UnorderedMap", "beside a hash map");
        ratio("BM_SortedVector", "beside a sorted vector");
        ratio("BM_StdMap", "beside std::map");
    }
    reporter.PrintRatio("BM_OursWithMemos/wordnet", "BM_SQLiteWithMemos/wordnet",
        "with the entry's memos read and inflated, goal <= 1");
    const auto growth = [&](const char* side) {
        reporter.PrintRatio((std::string(side) + "/50000").c_str(), (std::string(side) + "/5000").c_str(),
            (std::string("growth at 10x the headwords, ") + side).c_str());
    };
    for (const char* side : { "BM_Ours", "BM_SQLite", "BM_UnorderedMap", "BM_SortedVector", "BM_StdMap" })
        growth(side);
    benchmark::Shutdown();
    return 0;
}
