// Committing one added word to a vocabulary notebook, the notebook screen's path (append, meaning
// memo, flush, both files synced to the disk), beside SQLite inserting one row in its own
// transaction with a rollback journal and synchronous FULL (prepared statement, no mutex, mmap),
// at 2,000 words and at 10x. Each figure is the median of the repetitions, run interleaved.
#include "BenchSupport.h"

#include "foundation/ODFFile.h"
#include "modules/words/VocNotebook.h"

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>

namespace {

// The folder is made under the working directory, not the system's temporary one, which may be
// held in memory, where a sync costs next to nothing. Both sides put their files here, so they
// sync to the same file system.
const QDir& Folder()
{
    static QTemporaryDir temporary(QDir::currentPath() + QStringLiteral("/notebook-bench-XXXXXX"));
    static const QDir dir(temporary.path());
    return dir;
}

QString Meaning(int i)
{
    return QStringLiteral("nghĩa của từ thứ %1, một lời giải thích ngắn").arg(i);
}

// A notebook of n words, open as the notebook screen holds it.
struct TNotebook {
    explicit TNotebook(int n)
    {
        const QString path = Folder().filePath(QStringLiteral("words-%1.odf").arg(n));
        if (!CreateVocabularyFile(path))
            std::abort();
        Table = TODFFile::Create(path, odfReadWrite | odfShareExclusive);
        for (int i = 0; i < n; ++i)
            if (!AppendVocabularyWord(*Table, TODFDate { 2026, 12, 1 }, QStringLiteral("word%1").arg(i), Meaning(i)))
                std::abort();
        // Committed once after the fill, so the first timed commit does not carry the n words
        // written here.
        if (!CommitNotebook(*Table))
            std::abort();
    }
    std::unique_ptr<TODFFile> Table;
    // Words added since the fill; kept with the table, not the loop, so a later run on the same
    // notebook goes on with new words.
    int Next { 0 };
};

struct TDatabase {
    explicit TDatabase(int n)
    {
        const std::string path = Folder().filePath(QStringLiteral("words-%1.db").arg(n)).toStdString();
        if (sqlite3_open_v2(path.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            std::abort();
        Exec("PRAGMA journal_mode=DELETE");
        Exec("PRAGMA synchronous=FULL");
        Exec("PRAGMA mmap_size=268435456");
        Exec("CREATE TABLE words (date INTEGER, word TEXT, meaning TEXT)");
        if (sqlite3_prepare_v2(Db, "INSERT INTO words VALUES (?, ?, ?)", -1, &Insert, nullptr) != SQLITE_OK)
            std::abort();
        // One transaction for the whole fill; otherwise each of the n rows would wait for its own
        // syncs.
        Exec("BEGIN");
        for (int i = 0; i < n; ++i)
            Add(i);
        Exec("COMMIT");
    }
    ~TDatabase()
    {
        // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while one is still
        // open, and the connection would stay behind.
        sqlite3_finalize(Insert);
        sqlite3_close(Db);
    }
    void Exec(const char* sql)
    {
        if (sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
    }
    void Add(int i)
    {
        const QByteArray word = QStringLiteral("word%1").arg(i).toUtf8();
        const QByteArray meaning = Meaning(i).toUtf8();
        sqlite3_bind_int(Insert, 1, 20261228);
        // SQLITE_TRANSIENT has SQLite take its own copy, as the bindings outlast this call and the
        // byte arrays do not.
        sqlite3_bind_text(Insert, 2, word.constData(), int(word.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(Insert, 3, meaning.constData(), int(meaning.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(Insert) != SQLITE_DONE)
            std::abort();
        // Without the reset the next call's binds would fail with SQLITE_MISUSE.
        sqlite3_reset(Insert);
    }
    sqlite3* Db { nullptr };
    sqlite3_stmt* Insert { nullptr };
    int Next { 0 };
};

void OursCommitWord(benchmark::State& state, int n)
{
    TNotebook& book = FixtureOfSize<TNotebook>(n);
    for (auto _ : state) {
        // The fill used 0 to n - 1, so at n = 2000 the first timed word is word2000, then
        // word2001. The text is built inside the timed loop on both sides, so its cost falls on
        // each.
        const int i = n + book.Next++;
        if (!AppendVocabularyWord(*book.Table, TODFDate { 2026, 12, 28 }, QStringLiteral("word%1").arg(i), Meaning(i))
            || !CommitNotebook(*book.Table))
            std::abort();
    }
}

void SqliteInsertRow(benchmark::State& state, int n)
{
    TDatabase& db = FixtureOfSize<TDatabase>(n);
    for (auto _ : state) {
        // Autocommit: the row is its own transaction.
        db.Add(n + db.Next++);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The ratios below find results by name and size, as in "BM_SqliteInsertRow/2000", so a size
    // changed here must change there too.
    for (int n : { 2000, 20000 }) {
        RegisterSized("BM_NotebookCommitWord", n, OursCommitWord);
        RegisterSized("BM_SqliteInsertRow", n, SqliteInsertRow);
    }
    InitializeInterleaved(argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const char* peer = "SQLite: journal_mode DELETE, synchronous FULL, NOMUTEX, mmap, prepared, a row its own transaction";
    reporter.PrintRatio("BM_NotebookCommitWord/2000", "BM_SqliteInsertRow/2000", peer);
    reporter.PrintRatio("BM_NotebookCommitWord/20000", "BM_SqliteInsertRow/20000", "the same at 10x the words");
    // Ours against itself: a figure near 1 means a commit costs the same however many words the
    // notebook holds.
    reporter.PrintRatio("BM_NotebookCommitWord/20000", "BM_NotebookCommitWord/2000", "growth at 10x the words");
    return 0;
}
