// The picture browser's category filter beside SQLite: over an illustrations table of 100,000
// records (and the 10,000 the browser is built for) with the browser's fields (a word, a picture
// and a meanings memo, a sound position and the category bits), packed in word order as the
// downloaded database is, ours walks the table in its order and writes every position whose
// "Attr" shares a bit with "Animals" into an in-memory filter (BuildCategoryFilter, the path
// SetCategory takes); SQLite selects the same rows' ids with the bit test on the same column in
// word order (SELECT rowid ... WHERE attr & ? != 0 ORDER BY word, through an index on word). The
// counts are checked equal. The goal: ours no slower.
#include "TableBenchRows.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFilter.h"
#include "foundation/ODFFormat.h"
#include "modules/words/VocPicBrowseFrm.h"

#include <cstdlib>

namespace {

using namespace tablebench;

// The sizes are this bench's own: the growth lines compare 100,000 records with 10,000.
[[maybe_unused]] const bool kSizes = [] {
    setenv("TABLE_BENCH_ROWS", "100000", 0);
    return true;
}();

constexpr std::uint32_t kAnimals = 101894;
// The category bits of the picture browser, and none.
constexpr std::uint32_t kBits[] = { 0, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536 };

struct TPictureRow {
    std::string Word;
    std::uint32_t Attr;
};

const std::vector<TPictureRow>& Pictures(int rows)
{
    static std::map<int, std::vector<TPictureRow>> made;
    std::vector<TPictureRow>& out = made[rows];
    if (out.empty()) {
        std::mt19937 rng(rows);
        for (int i = 0; i < rows; ++i) {
            std::string word(8, 'a');
            for (char& c : word)
                c = char('a' + rng() % 26);
            out.push_back({ word, kBits[rng() % std::size(kBits)] });
        }
    }
    return out;
}

QString PicturesPath(int rows) { return Folder().filePath(QStringLiteral("pictures-%1.oda").arg(rows)); }
std::string PicturesDatabase(int rows) { return Folder().filePath(QStringLiteral("pictures-%1.db").arg(rows)).toStdString(); }

void EnsurePictures(int rows)
{
    static std::map<int, bool> done;
    if (done[rows])
        return;
    done[rows] = true;
    const QByteArray picture(512, 'p');
    const QByteArray meanings(128, 'm');
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"Word", 60, 0);
    s->Add(ftMemo, u"Picture", 0, 0);
    s->Add(ftMemo, u"Meanings", 0, 0);
    s->Add(ftLongInt, u"SoundPos", 0, 0);
    s->Add(ftLongInt, u"Attr", 0, 0);
    s->UpdatePosition();
    const QString work = Folder().filePath(QStringLiteral("pictures-%1.odf").arg(rows));
    auto t = TODFFile::CreateNew(work, std::move(s));
    for (const TPictureRow& r : Pictures(rows)) {
        if (!t->AppendBlank())
            std::abort();
        t->SetFs(u"Word", QByteArray::fromStdString(r.Word));
        t->SetFl(u"Attr", std::int32_t(r.Attr));
        if (t->SaveToMemo(u"Picture", picture, msDex) != 0 || t->SaveToMemo(u"Meanings", meanings, msCFText) != 0)
            std::abort();
    }
    if (!t->Flush() || t->IndexOn(u"Word", Folder().filePath(QStringLiteral("pictures-%1.idx").arg(rows)), 0) != 0
        || !t->CreateArchive(PicturesPath(rows)))
        std::abort();

    std::remove(PicturesDatabase(rows).c_str());
    sqlite3* db = OpenDatabase(PicturesDatabase(rows));
    Exec(db, "CREATE TABLE pictures(word TEXT, picture BLOB, meanings BLOB, soundpos INTEGER, attr INTEGER)");
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = Prepare(db, "INSERT INTO pictures VALUES (?, ?, ?, 0, ?)");
    for (const TPictureRow& r : Pictures(rows)) {
        sqlite3_bind_text(insert, 1, r.Word.data(), int(r.Word.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 2, picture.constData(), int(picture.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 3, meanings.constData(), int(meanings.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert, 4, r.Attr);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    Exec(db, "CREATE INDEX pictures_word ON pictures(word)");
    Exec(db, "ANALYZE");
    sqlite3_close(db);
}

std::map<int, std::uint32_t>& Counts()
{
    static std::map<int, std::uint32_t> counts;
    return counts;
}

void Check(int rows, std::uint32_t count)
{
    std::uint32_t& seen = Counts()[rows];
    if (seen != 0 && seen != count) {
        std::fprintf(stderr, "%d records: the two sides chose different rows (%u, %u)\n", rows, seen, count);
        std::abort();
    }
    seen = count;
}

double OdfFilter(int rows)
{
    EnsurePictures(rows);
    auto t = TODFFile::Create(PicturesPath(rows), odfReadOnly | odfShareDenyWrite);
    if (t->State() != 0)
        std::abort();
    std::unique_ptr<TODFFilter> filter;
    const double seconds = Timed([&] { filter = BuildCategoryFilter(*t, kAnimals); });
    Check(rows, filter->Count());
    return seconds;
}

double SqliteFilter(int rows)
{
    EnsurePictures(rows);
    sqlite3* db = OpenDatabase(PicturesDatabase(rows));
    Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
    Exec(db, "BEGIN");
    sqlite3_stmt* select = Prepare(db, "SELECT rowid FROM pictures INDEXED BY pictures_word WHERE attr & ?1 != 0 ORDER BY word");
    std::vector<std::int64_t> ids;
    const double seconds = Timed([&] {
        sqlite3_bind_int64(select, 1, kAnimals);
        while (sqlite3_step(select) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(select, 0));
        sqlite3_reset(select);
    });
    sqlite3_finalize(select);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    Check(rows, std::uint32_t(ids.size()));
    return seconds;
}

void BM_CategoryFilter(benchmark::State& state)
{
    for (auto _ : state) {
        TFigure f = Measure("category filter (Animals)", "SELECT rowid ... WHERE attr & ? != 0 ORDER BY word", 1.0,
            OdfFilter, SqliteFilter);
        char line[200];
        std::snprintf(line, sizeof line, "at %d records: ours %.5f s, peer %.5f s, %.2fx the peer's speed", TenthRows(),
            f.Tenth.Ours, f.Tenth.Peer, f.Tenth.Peer / f.Tenth.Ours);
        Notes().push_back(line);
        Report(state, std::move(f));
    }
}

const TSummaryAtExit Summary;

} // namespace

BENCHMARK(BM_CategoryFilter)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
