// The Vietnamese-English dictionary's whole-word finder and the thesaurus list, each beside a
// peer, in one run.
// Finder: a look-up through the shown frame (its exact search, its entry, then the finder run
// by its own timer through the event loop, the found words added to the frame's list) over
// made-up Vietnamese headwords of one to three syllables, at 5,000 and 50,000; beside SQLite
// finding the same rows with instr(' ' || word || ' ', ?) over the same headwords in the same
// order (a prepared statement, SQLITE_OPEN_NOMUTEX, mmap_size, one read transaction), its rows
// collected as the list's texts.
// Thesaurus: opening the list over the table (a table of WordNet's single-word lemmas, as the
// thesaurus holds them, and one a tenth the size) and painting it, then 1,000 look-ups, each
// an exact seek, the row selected and brought into view and the list painted again; beside a
// QListView over a QStringListModel of the same words read from a file of one word a line, with
// a QHash from word to row for the look-ups, setCurrentIndex, scrollTo and a paint. Both sides'
// answers are checked equal before the clock starts; the ratios are printed at the end.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "WordReferences.h"
#include "WordNet.h"

#include "controls/ODFList.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "modules/words/SearchEdit.h"
#include "modules/words/VEDicFrm.h"
#include "shell/DataObj.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QSet>
#include <QStringListModel>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

// main spells this size and the next again in the names it gives PrintRatio, "/5000" and "/50000",
// so a change here has to be made there too.
constexpr int kSmall = 5000;
constexpr int kLarge = 50000;
constexpr int kLookups = 1000;
constexpr int kListWidth = 216;
constexpr int kListHeight = 440;
// Also the beginning of "nhàn", another of the made-up syllables, so a finder that matched parts
// of words would return too much and fail the comparison with the peer.
const QString kWord = QStringLiteral("nhà");

// Works in release builds too, unlike assert, so calls with side effects can stand inside its
// argument. It ends the program, so the code after a Check may rely on the condition.
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "ved_bench: %s\n", what);
        std::abort();
    }
}

// Made-up headwords, all different.
QStringList Headwords(int n)
{
    static const char16_t* const syllables[] = { u"nhà", u"cửa", u"ngôi", u"căn", u"xây", u"mới", u"cũ", u"đẹp",
        u"lớn", u"nhỏ", u"trường", u"học", u"bạn", u"sách", u"vở", u"nhàn", u"rỗi", u"đi", u"về", u"ăn", u"uống",
        u"nước", u"cây", u"hoa", u"quả", u"chợ", u"phố", u"làng", u"sông", u"núi", u"biển", u"mưa", u"nắng",
        u"gió", u"xanh", u"đỏ", u"trắng", u"vàng", u"tím", u"đen" };
    // A fixed seed with plain remainders gives the same headwords on each start and with each
    // standard library; the library's distributions would not promise that.
    std::mt19937 rng(42);
    QSet<QString> seen;
    QStringList words;
    // Counts the words kept, not the tries, since repeats are dropped and drawn again.
    while (words.size() < n) {
        QString w;
        const int count = 1 + int(rng() % 3);
        for (int i = 0; i < count; ++i)
            w += (i ? QStringLiteral(" ") : QString()) + QString::fromUtf16(syllables[rng() % std::size(syllables)]);
        // The number comes from the count of words kept: the first word ends in 0, the 97th in 96,
        // the 98th in 0 again. A rejected repeat leaves the count alone, so the next try has the
        // same number. With 40 syllables there are 40 + 1,600 + 64,000 = 65,640 combinations for a
        // number, far more than the 516 or so that 50,000 words need, so the loop ends.
        w += QStringLiteral(" %1").arg(words.size() % 97);
        if (!seen.contains(w)) {
            seen.insert(w);
            words << w;
        }
    }
    return words;
}

// Owns one connection and the prepared search. The connection is opened without SQLite's mutexes,
// so it must not be used from two threads at once.
class TSqlite {
public:
    explicit TSqlite(const QString& path)
    {
        // Starts from an empty database; the result is ignored because the file is usually not
        // there.
        std::remove(path.toUtf8().constData());
        Check(sqlite3_open_v2(path.toUtf8().constData(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                  nullptr)
                == SQLITE_OK,
            "sqlite open");
        Exec("PRAGMA mmap_size=1073741824");
        // A negative size is counted in KiB, so this allows 1 GiB, the same as the memory map
        // above.
        Exec("PRAGMA cache_size=-1048576");
        // This and the next setting speed up the filling at the price of durability, which a
        // throwaway file does not need.
        Exec("PRAGMA journal_mode=MEMORY");
        Exec("PRAGMA synchronous=OFF");
    }
    ~TSqlite()
    {
        // The statement has to go first, as sqlite3_close refuses to close a connection that still
        // has one. Finalizing a null statement does nothing.
        sqlite3_finalize(Find);
        sqlite3_close(Db);
    }
    void Exec(const char* sql) { Check(sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }
    // The caller owns the statement. The insert is finalized by the fixture, and the search is
    // stored in Find for the destructor.
    sqlite3_stmt* Prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        Check(sqlite3_prepare_v2(Db, sql, -1, &s, nullptr) == SQLITE_OK, sql);
        return s;
    }

    sqlite3* Db { nullptr };
    sqlite3_stmt* Find { nullptr };
};

// A program folder with the finder's table, the frame over it, and the peer.
struct TFinderFixture {
    explicit TFinderFixture(int n)
    {
        const QString data = Folder.filePath(QStringLiteral("Data"));
        QDir().mkpath(data);
        std::vector<TVERecord> records;
        for (const QString& w : Headwords(n)) {
            TVERecord r;
            r.Word = w;
            r.Content = QStringLiteral("entry");
            r.Plain = true;
            records.push_back(r);
        }
        QString error;
        Check(WriteVEDicTable(data + QStringLiteral("/VEDic.oda"), Folder.path(), records, 2, error), "the table");
        Data = std::make_unique<TKyDataObj>(nullptr, Folder.path() + u'/');
        Frame = std::make_unique<TKyVEDicFrm>();
        // Showing the frame and handling its first events here keeps that work out of the measured
        // look-ups.
        Frame->show();
        QCoreApplication::processEvents();

        // The peer holds the same headwords in the table's order.
        Peer = std::make_unique<TSqlite>(Folder.filePath(QStringLiteral("peer.db")));
        Peer->Exec("CREATE TABLE w(id INTEGER PRIMARY KEY, word TEXT)");
        // One transaction for the whole filling; otherwise each insert would be committed by
        // itself.
        Peer->Exec("BEGIN");
        sqlite3_stmt* insert = Peer->Prepare("INSERT INTO w VALUES(?, ?)");
        // Read back from the written table rather than from Headwords, so the peer follows the
        // table's record order whatever order the writer chose.
        TODFFile* table = Data->odfVEDic->ODF();
        // Records are numbered from 1, and the number becomes the row's id, which the search sorts
        // by.
        for (std::uint32_t r = 1; r <= table->Reccount(); ++r) {
            table->Go(r);
            const QByteArray word = table->GetStringValue(u"Word").toUtf8();
            sqlite3_bind_int(insert, 1, int(r));
            sqlite3_bind_text(insert, 2, word.constData(), int(word.size()), SQLITE_TRANSIENT);
            Check(sqlite3_step(insert) == SQLITE_DONE, "insert");
            // A stepped statement has to be reset before it can be bound again for the next
            // record.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Peer->Exec("COMMIT");
        // Left open on purpose: the searches then share one read transaction and do not take and
        // release the file lock each time.
        Peer->Exec("BEGIN");
        // The spaces added around the headword let its first and last words match a key that has a
        // space on both sides.
        Peer->Find = Peer->Prepare("SELECT word FROM w WHERE instr(' ' || word || ' ', ?) > 0 ORDER BY id");
        // Compares order as well as content, and runs both sides once before anything is timed.
        Check(OursRound() == PeerRound(), "ours and the peer find different words");
    }
    // Drives the frame as a user would: fills the edit field, presses the button, and lets events
    // run until the finder is done. Both controls are looked up by object name, so renaming them
    // in the frame breaks this.
    QStringList OursRound()
    {
        Frame->findChild<TSearchEdit*>(QStringLiteral("edViet"))->SetText(kWord);
        Frame->cmdVietGoClick();
        // The finder's own timer runs it, between the other events, as on the screen.
        while (Frame->Finder() && !Frame->Finder()->Finished())
            QCoreApplication::processEvents();
        // Copying the texts out of the list is part of the measured time, as the peer also
        // collects its rows into a list.
        QStringList found;
        const auto* list = Frame->findChild<TOrvListControl*>(QStringLiteral("VietFindList"));
        for (int i = 0; i < list->Count(); ++i)
            found << list->GetItem(i);
        return found;
    }
    QStringList PeerRound()
    {
        // The key is " nhà " with its spaces: it is found in " ngôi nhà 12 " but not in " nhàn 3
        // ".
        const QByteArray key = (u' ' + kWord + u' ').toUtf8();
        sqlite3_bind_text(Peer->Find, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        QStringList found;
        // SQLite's text pointer is good only until the next step, so the row is copied into a
        // QString at once.
        while (sqlite3_step(Peer->Find) == SQLITE_ROW)
            found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(Peer->Find, 0)),
                sqlite3_column_bytes(Peer->Find, 0));
        // Rewinds the statement so the next round can bind and run it again.
        sqlite3_reset(Peer->Find);
        return found;
    }

    // Members are destroyed from the bottom up, so the peer, the frame and the data object are
    // gone before their folder is removed.
    QTemporaryDir Folder;
    std::unique_ptr<TKyDataObj> Data;
    std::unique_ptr<TKyVEDicFrm> Frame;
    std::unique_ptr<TSqlite> Peer;
};

void BM_OursFinder(benchmark::State& state, int n)
{
    // main asks for this fixture before the benchmarks start, and the line stands outside the
    // loop, so building it is not timed.
    TFinderFixture& f = FixtureOfSize<TFinderFixture>(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.OursRound().size());
}

void BM_SQLiteFinder(benchmark::State& state, int n)
{
    TFinderFixture& f = FixtureOfSize<TFinderFixture>(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.PeerRound().size());
}

// ---- The thesaurus list

QStringList& WordNetWords()
{
    // Loaded on the first call and kept, since both list fixtures and TenthOfWordNet use it. The
    // program ends here if WordNet is not installed in that folder.
    static QStringList words = [] {
        TWordNet wordnet;
        QString error;
        Check(wordnet.Load(QStringLiteral("/usr/share/wordnet"), error), "WordNet");
        QStringList single;
        for (const QString& lemma : wordnet.AllLemmas()) {
            // Lets through lower-case a to z and the hyphen, so "well-known" stays while "o'clock"
            // and lemmas of several words drop out. PeerOpen relies on this when it reads the file
            // as Latin-1.
            if (std::all_of(lemma.begin(), lemma.end(), [](QChar c) { return (c >= u'a' && c <= u'z') || c == u'-'; }))
                single << lemma;
        }
        return single;
    }();
    return words;
}

// Draws into an image, so neither list needs a window on the screen and the painting is finished
// when the call returns.
void Paint(QWidget& w, QImage& into)
{
    QPainter p(&into);
    w.render(&p);
}

struct TListFixture {
    // n 0: every word; otherwise the first n.
    explicit TListFixture(int n)
    {
        Words = n == 0 ? WordNetWords() : WordNetWords().mid(0, n);
        std::vector<TArticleRecord> records;
        for (const QString& w : Words)
            records.push_back({ w, 0, {} });
        QString error;
        Table = Folder.filePath(QStringLiteral("SynAnts.oda"));
        Check(WriteArticleTable(Table, Folder.path(), TArticleTable::SynAnts, records, error), "the thesaurus");
        // The peer reads the same words, in the table's order, from a file.
        auto t = TODFFile::Create(Table, 0);
        QFile out(Folder.filePath(QStringLiteral("words.txt")));
        Check(out.open(QIODevice::WriteOnly), "the word file");
        // Refilled from the table so that the word at row i is record i + 1, the relation the
        // comparison of the two searches rests on.
        Words.clear();
        for (std::uint32_t r = 1; r <= t->Reccount(); ++r) {
            t->Go(r);
            Words << t->GetStringValue(u"Word");
            out.write(t->GetFs(u"Word") + '\n');
        }
        // The file must be flushed and closed before PeerOpen reads it.
        out.close();
        std::mt19937 rng(3);
        // Queries are drawn from the words themselves, so a look-up has something to find, and the
        // fixed seed keeps them the same on each start. The list must not be empty, or the
        // remainder would divide by zero.
        for (int i = 0; i < kLookups; ++i)
            Queries << Words[int(rng() % std::uint32_t(Words.size()))];
        // Both opens have to run before the searches, which work on the list, view and hash that
        // the last open left behind.
        Check(OursOpen() == PeerOpen(), "different lists");
        Check(OursSearch() == PeerSearch(), "different look-ups");
    }
    qsizetype OursOpen()
    {
        Odf = std::make_unique<TODFObj>();
        Odf->SetFilename(Table);
        Odf->SetActive(true);
        List = std::make_unique<TODFList>();
        List->SetFieldname(QStringLiteral("Word"));
        // At this height the 440 pixels of the list hold 20 rows.
        List->SetItemHeight(22);
        List->resize(kListWidth, kListHeight);
        List->SetODF(Odf.get());
        List->Refresh();
        Paint(*List, Canvas);
        return List->RecordCount();
    }
    // Returns the sum of the record numbers found, which the constructor compares with the peer's
    // sum.
    std::int64_t OursSearch()
    {
        std::int64_t sum = 0;
        TODFFile* t = Odf->ODF();
        for (const QString& q : Queries) {
            const std::uint32_t r = t->Seek(q);
            List->SetSelIndex(int(r));
            // Scrolls only when the record is out of view. With TopIndex 1 and 20 visible rows,
            // record 20 stays where it is and record 21 moves the list.
            if (int(r) < List->TopIndex() || int(r) >= List->TopIndex() + List->VisibleRows())
                List->SetTopIndex(int(r));
            Paint(*List, Canvas);
            sum += r;
        }
        return sum;
    }
    // Reading the file, filling the hash and building the model and view all count as opening,
    // because the look-ups need each of them.
    qsizetype PeerOpen()
    {
        QFile in(Folder.filePath(QStringLiteral("words.txt")));
        Check(in.open(QIODevice::ReadOnly), "the word file");
        QStringList words;
        while (!in.atEnd()) {
            QByteArray line = in.readLine();
            // readLine keeps the line break. The constructor ends each word with one, the last
            // included, so one byte can be cut without a test.
            line.chop(1);
            words << QString::fromLatin1(line);
        }
        Rows.clear();
        Rows.reserve(words.size());
        for (qsizetype i = 0; i < words.size(); ++i)
            Rows.insert(words[i], int(i));
        Model = std::make_unique<QStringListModel>(words);
        View = std::make_unique<QListView>();
        // Lets the view measure one row and use that for the rest; otherwise it would measure each
        // of the words while laying out.
        View->setUniformItemSizes(true);
        View->resize(kListWidth, kListHeight);
        View->setModel(Model.get());
        Paint(*View, Canvas);
        return Model->rowCount();
    }
    std::int64_t PeerSearch()
    {
        std::int64_t sum = 0;
        for (const QString& q : Queries) {
            // A missing word would give -1, an invalid index and 0 added to the sum, so the sums
            // would differ unless our side missed it too.
            const int row = Rows.value(q, -1);
            const QModelIndex i = Model->index(row);
            View->setCurrentIndex(i);
            // By default this scrolls only as far as needed to show the row, and not at all when
            // it is already visible.
            View->scrollTo(i);
            Paint(*View, Canvas);
            // Rows count from 0 and records from 1, so row 0 adds 1, just as record 1 does in
            // OursSearch.
            sum += row + 1;
        }
        return sum;
    }

    QTemporaryDir Folder;
    QString Table;
    QStringList Words;
    QStringList Queries;
    QImage Canvas { kListWidth, kListHeight, QImage::Format_ARGB32_Premultiplied };
    std::unique_ptr<TODFObj> Odf;
    std::unique_ptr<TODFList> List;
    QHash<QString, int> Rows;
    std::unique_ptr<QStringListModel> Model;
    std::unique_ptr<QListView> View;
};

// Rounded down. The result must not be 0, because TListFixture takes 0 to mean the whole list.
int TenthOfWordNet()
{
    return int(WordNetWords().size() / 10);
}

void BM_OursListOpen(benchmark::State& state, int n)
{
    TListFixture& f = FixtureOfSize<TListFixture>(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.OursOpen());
}
void BM_QListViewOpen(benchmark::State& state, int n)
{
    TListFixture& f = FixtureOfSize<TListFixture>(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.PeerOpen());
}
// One iteration is a full round of 1,000 look-ups with their paints, so the reported time is for
// the round and not for one look-up.
void BM_OursListSearch(benchmark::State& state, int n)
{
    TListFixture& f = FixtureOfSize<TListFixture>(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.OursSearch());
}
void BM_QListViewSearch(benchmark::State& state, int n)
{
    TListFixture& f = FixtureOfSize<TListFixture>(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.PeerSearch());
}

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("ved_bench");
    for (const int n : { kSmall, kLarge }) {
        RegisterSized("BM_OursFinder", n, BM_OursFinder);
        RegisterSized("BM_SQLiteFinder", n, BM_SQLiteFinder);
    }
    // Loads WordNet before registration, because the size becomes part of the benchmark names.
    const int tenth = TenthOfWordNet();
    for (const int n : { 0, tenth }) {
        RegisterSized("BM_OursListOpen", n, BM_OursListOpen);
        RegisterSized("BM_QListViewOpen", n, BM_QListViewOpen);
        RegisterSized("BM_OursListSearch", n, BM_OursListSearch);
        RegisterSized("BM_QListViewSearch", n, BM_QListViewSearch);
    }
    // Building the fixtures here keeps it out of the timed runs, and a failed comparison ends the
    // program before any result is printed.
    for (const int n : { kSmall, kLarge })
        FixtureOfSize<TFinderFixture>(n);
    std::printf("Finder: \"%s\" among %d and %d made-up headwords; %lld found of %d. Thesaurus: %lld WordNet words "
                "(size 0) and %d; %d look-ups a round. Peers: SQLite %s with SQLITE_OPEN_NOMUTEX, mmap_size 1 GiB, a "
                "prepared statement and one read transaction; QListView with uniform item sizes over a QStringListModel "
                "and a QHash for the look-ups.\n",
        qPrintable(kWord), kSmall, kLarge, static_cast<long long>(FixtureOfSize<TFinderFixture>(kSmall).PeerRound().size()),
        kSmall, static_cast<long long>(WordNetWords().size()), tenth, kLookups, SQLITE_VERSION);
    for (const int n : { 0, tenth })
        FixtureOfSize<TListFixture>(n);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to give the same ending as the registered names, or the ratios below would not find
    // their times.
    const std::string t = "/" + std::to_string(tenth);
    for (const char* size : { "/5000", "/50000" })
        reporter.PrintRatio((std::string("BM_OursFinder") + size).c_str(), (std::string("BM_SQLiteFinder") + size).c_str(),
            "whole-word finder beside SQLite instr, goal <= 1");
    for (const std::string& size : { std::string("/0"), t }) {
        reporter.PrintRatio(("BM_OursListOpen" + size).c_str(), ("BM_QListViewOpen" + size).c_str(),
            "opening the thesaurus list beside QListView, goal <= 1");
        reporter.PrintRatio(("BM_OursListSearch" + size).c_str(), ("BM_QListViewSearch" + size).c_str(),
            "searching the thesaurus list beside QListView, goal <= 1");
    }
    // The larger size comes first, so 10 means that the time grows in step with the words, and
    // less means that it grows more slowly.
    reporter.PrintRatio("BM_OursFinder/50000", "BM_OursFinder/5000", "growth at 10x the headwords, ours");
    reporter.PrintRatio("BM_SQLiteFinder/50000", "BM_SQLiteFinder/5000", "growth at 10x the headwords, SQLite");
    reporter.PrintRatio("BM_OursListOpen/0", ("BM_OursListOpen" + t).c_str(), "growth at 10x the words, ours");
    reporter.PrintRatio("BM_QListViewOpen/0", ("BM_QListViewOpen" + t).c_str(), "growth at 10x the words, QListView");
    // The shown frames go while the application is still there.
    for (const int n : { kSmall, kLarge }) {
        // The frame goes before the data object it was built over, the same order as in the
        // fixture's own destruction.
        FixtureOfSize<TFinderFixture>(n).Frame.reset();
        FixtureOfSize<TFinderFixture>(n).Data.reset();
    }
    benchmark::Shutdown();
    return 0;
}
