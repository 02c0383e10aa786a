/*
 * Checks how TODFObj holds a TODFFile behind stored settings: an alias that supplies the folder, a
 * table name, an index name, an open mode and a share mode. The usual path is to store the
 * settings, call SetActive(true), then look at Active(), ODF() and LastError(). While a table is
 * open, changing a setting such as the file name or a mode closes it and opens it again, so a
 * pointer taken from ODF() earlier must not be used afterwards. The tests work on real files in
 * the fixture's folder, and sharing is observed by opening the same file a second time.
 */
#include "foundation/ODFObj.h"

#include "ODFFileTestSupport.h"
#include "foundation/ODFIndex.h"

#include <QDir>

namespace {

class ODFObjTest : public ODFFileTestBase {
protected:
    // Physical order is pear, apple, fig, while index order is apple, fig, pear. The tests tell
    // the two apart by this: record 2 without an index is apple, and record 3 through the index is
    // pear.
    void SetUp() override
    {
        FAlias.SetPath(FDir.path());
        FWords = dictionaryTable(u"words.odf"_qs, { u"pear"_qs, u"apple"_qs, u"fig"_qs });
    }

    // A second opener that asks for the file to itself.
    bool exclusiveOpenerGetsIn() const
    {
        // The second table is a temporary, freed at the end of the statement, so the probe leaves
        // no lock behind for the next check.
        return TODFFile::Create(FWords, odfReadOnly | odfShareExclusive)->State() == 0;
    }

    // Builds words.idx on Word, alphabetical.
    QString wordIndex()
    {
        // The table used for indexing is freed on return; only the index file remains for the
        // object under test to pick up.
        const QString idx = path(u"words.idx"_qs);
        auto t = TODFFile::Create(FWords, odfReadOnly);
        EXPECT_EQ(t->IndexOn(u"Word", idx, 0), 0);
        return idx;
    }

    // Reads the current record and dereferences ODF() unchecked, so call it only while a table is
    // open.
    static QString word(TODFObj& obj) { return obj.ODF()->GetStringValue(u"Word"); }

    // A fixture member, so it outlives the TODFObj locals of the test bodies, which keep a pointer
    // to it.
    TPathAlias FAlias;
    QString FWords;
};

TEST_F(ODFObjTest, StartsInactiveWithDefaults)
{
    TODFObj obj;
    EXPECT_FALSE(obj.Active());
    EXPECT_EQ(obj.ODF(), nullptr);
    EXPECT_EQ(obj.Alias(), nullptr);
    EXPECT_TRUE(obj.Filename().isEmpty());
    EXPECT_TRUE(obj.IndexFilename().isEmpty());
    EXPECT_EQ(obj.OpenMode(), omRead);
    EXPECT_EQ(obj.ShareMode(), osCompat);
    EXPECT_FALSE(obj.IndexInMemory());
    EXPECT_EQ(obj.LastError().Code, TReadError::None);
}

TEST_F(ODFObjTest, OpensByAliasWithOnlyTheFileNamePart)
{
    TODFObj obj;
    obj.SetAlias(&FAlias);
    // The alias has to be set first: it makes SetFilename drop the folder, so C:\Data need not
    // exist. Without an alias the full text would be kept, as the next test shows.
    obj.SetFilename(u"C:\\Data\\words.odf"_qs);
    EXPECT_EQ(obj.Filename(), u"words.odf"_qs);
    obj.SetActive(true);
    ASSERT_TRUE(obj.Active());
    ASSERT_NE(obj.ODF(), nullptr);
    EXPECT_EQ(obj.ODF()->Reccount(), 3u);
    EXPECT_TRUE(obj.ODF()->ReadOnly());
    // No index is set, so position 2 is the second record as written.
    obj.ODF()->Go(2);
    EXPECT_EQ(word(obj), u"apple"_qs);
    EXPECT_EQ(obj.LastError().Code, TReadError::None);
}

TEST_F(ODFObjTest, WithoutAliasTheNameIsOpenedAsGiven)
{
    TODFObj obj;
    obj.SetFilename(FWords);
    EXPECT_EQ(obj.Filename(), FWords);
    obj.SetActive(true);
    EXPECT_TRUE(obj.Active());
    obj.SetActive(false);
    EXPECT_FALSE(obj.Active());
    EXPECT_EQ(obj.ODF(), nullptr);
}

TEST_F(ODFObjTest, TablesThatCannotOpenLeaveItInactive)
{
    // The file exists and has 600 bytes, so opening fails on its content and not because it is
    // absent.
    writeFile(path(u"junk.odf"_qs), QByteArray(600, 'x'));
    // A table whose memo file is gone refuses every operation.
    dictionaryTable(u"nomemo.odf"_qs, { u"one"_qs });
    // Asserting the removal also proves that the table had a memo file; otherwise this case would
    // test nothing.
    ASSERT_TRUE(QFile::remove(path(u"nomemo.odm"_qs)));
    struct Case {
        QString name;
        const char* why; // in LastError; none when nothing was tried
    };
    const Case cases[] = {
        { u"missing.odf"_qs, "no such table file" },
        { u"junk.odf"_qs, "not a table" },
        { u"nomemo.odf"_qs, "memo file is missing" },
        { QString(), nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A fresh object for each case, so an error left by the case before cannot satisfy the
        // checks.
        TODFObj obj;
        obj.SetAlias(&FAlias);
        obj.SetFilename(c.name);
        obj.SetActive(true);
        EXPECT_FALSE(obj.Active());
        EXPECT_EQ(obj.ODF(), nullptr);
        if (c.why) {
            EXPECT_NE(obj.LastError().Code, TReadError::None);
            EXPECT_TRUE(obj.LastError().Text.contains(QLatin1String(c.why))) << obj.LastError().Text.toStdString();
        } else {
            EXPECT_EQ(obj.LastError().Code, TReadError::None);
        }
    }
    // A later opening that succeeds forgets the reason.
    TODFObj obj;
    obj.SetAlias(&FAlias);
    obj.SetFilename(u"missing.odf"_qs);
    obj.SetActive(true);
    ASSERT_NE(obj.LastError().Code, TReadError::None);
    // The object is inactive after the failure, so this only stores the name; SetActive below does
    // the opening and resets the error.
    obj.SetFilename(u"words.odf"_qs);
    obj.SetActive(true);
    EXPECT_TRUE(obj.Active());
    EXPECT_EQ(obj.LastError().Code, TReadError::None);
}

TEST_F(ODFObjTest, ChangingTheFilenameReopensAndEmptyCloses)
{
    dictionaryTable(u"colours.odf"_qs, { u"red"_qs, u"green"_qs });
    TODFObj obj;
    obj.SetAlias(&FAlias);
    obj.SetFilename(u"words.odf"_qs);
    obj.SetActive(true);
    // The object is active, so the new name is opened at once. A count of 2 instead of 3 shows
    // which table is open.
    obj.SetFilename(u"colours.odf"_qs);
    ASSERT_TRUE(obj.Active());
    EXPECT_EQ(obj.ODF()->Reccount(), 2u);
    obj.SetFilename(QString());
    EXPECT_FALSE(obj.Active());
    EXPECT_EQ(obj.ODF(), nullptr);
    // Inactive, a new name is only stored.
    obj.SetFilename(u"words.odf"_qs);
    EXPECT_FALSE(obj.Active());
}

TEST_F(ODFObjTest, ANewAliasReducesTheNameAndReopensThere)
{
    QTemporaryDir other;
    {
        // A table of the same name with a single blank record, so the count tells the folders
        // apart: 1 here, 3 in the fixture's folder. The block frees it before the object opens the
        // file.
        auto t = TODFFile::CreateNew(other.filePath(u"words.odf"_qs), dictionary());
        ASSERT_TRUE(t->AppendBlank());
    }
    TPathAlias second;
    second.SetPath(other.path());

    TODFObj obj;
    obj.SetFilename(FWords);
    obj.SetActive(true);
    ASSERT_TRUE(obj.Active());
    // No such index file exists, and a missing index gives a Reccount of 0. That is why the check
    // below uses FullReccount, which counts the record regardless of the index.
    obj.SetIndexFilename(u"Indexes\\words.idx"_qs);
    // Setting an alias cuts the stored table name to words.odf but leaves the folder in the index
    // name, then reopens in the alias's folder.
    obj.SetAlias(&second);
    EXPECT_EQ(obj.Filename(), u"words.odf"_qs);
    EXPECT_EQ(obj.IndexFilename(), u"Indexes\\words.idx"_qs);
    ASSERT_TRUE(obj.Active());
    EXPECT_EQ(obj.ODF()->FullReccount(), 1u); // the table of the second folder
    // Dropping the alias reopens nothing.
    TODFFile* const open = obj.ODF();
    obj.SetAlias(nullptr);
    EXPECT_EQ(obj.ODF(), open);
    EXPECT_EQ(obj.Alias(), nullptr);
}

TEST_F(ODFObjTest, FreeingTheAliasClearsTheReferenceAndKeepsTheTable)
{
    // Puts back the current folder also when an assertion leaves early.
    struct CurrentFolder {
        ~CurrentFolder() { QDir::setCurrent(Saved); }
        // Taken when the object is built, so it must be declared before the first change of the
        // current folder.
        QString Saved { QDir::currentPath() };
    } const restore;
    QTemporaryDir elsewhere;
    TODFObj obj;
    {
        // Lives in the inner block only: it is destroyed while the object still refers to it and
        // has the table open.
        TPathAlias alias;
        alias.SetPath(FDir.path());
        obj.SetAlias(&alias);
        obj.SetFilename(u"words.odf"_qs);
        obj.SetActive(true);
        ASSERT_TRUE(obj.Active());
    }
    EXPECT_EQ(obj.Alias(), nullptr);
    EXPECT_TRUE(obj.Active());
    EXPECT_EQ(obj.ODF()->Reccount(), 3u);

    // Reopened, the bare name is looked for in the current folder.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // The new mode forces a reopen. The name is now bare and the current folder is empty, so the
    // opening fails and the object ends inactive, but it keeps its name for the later
    // SetActive(true).
    obj.SetOpenMode(omReadWrite);
    EXPECT_FALSE(obj.Active());
    ASSERT_TRUE(QDir::setCurrent(FDir.path()));
    obj.SetActive(true);
    EXPECT_TRUE(obj.Active());
}

TEST_F(ODFObjTest, OpenModeReopensAndLosesThePosition)
{
    TODFObj obj;
    obj.SetAlias(&FAlias);
    obj.SetFilename(u"words.odf"_qs);
    obj.SetActive(true);
    // Moves off record 1, so that RecNo() being 1 after the reopen proves the position was not
    // carried over.
    obj.ODF()->Go(3);
    obj.SetOpenMode(omReadWrite);
    ASSERT_TRUE(obj.Active());
    EXPECT_FALSE(obj.ODF()->ReadOnly());
    EXPECT_EQ(obj.ODF()->RecNo(), 1u);
    // Changes record 1 from pear to plum without a Flush; the next mode change has to save it.
    obj.ODF()->SetStringValue(u"Word", u"plum"_qs);
    obj.SetOpenMode(omRead);
    ASSERT_TRUE(obj.Active());
    EXPECT_TRUE(obj.ODF()->ReadOnly());
    EXPECT_EQ(word(obj), u"plum"_qs); // the old table wrote its record back when it was freed
}

TEST_F(ODFObjTest, APackedTableEndsReadOnly)
{
    {
        // The source table is closed at the end of the block, before the packed file is opened.
        auto t = TODFFile::Create(FWords, odfReadOnly);
        ASSERT_TRUE(t->CreateArchive(path(u"words.oda"_qs)));
    }
    TODFObj obj;
    obj.SetAlias(&FAlias);
    obj.SetFilename(u"words.oda"_qs);
    obj.SetActive(true);
    ASSERT_TRUE(obj.Active());
    // The reopen succeeds although a packed table cannot be written, and OpenMode() then reports
    // omRead, the mode in effect and not the one asked for.
    obj.SetOpenMode(omReadWrite);
    ASSERT_TRUE(obj.Active());
    EXPECT_TRUE(obj.ODF()->Archived());
    EXPECT_EQ(obj.OpenMode(), omRead);
    EXPECT_EQ(obj.ODF()->Reccount(), 3u);
}

TEST_F(ODFObjTest, ShareModeReachesTheFileAndReopens)
{
    const struct {
        TODFShareMode share;
        // What exclusiveOpenerGetsIn() must give while the object holds the table with this share
        // mode.
        bool othersGetIn;
    } cases[] = {
        { osCompat, true },
        { osExclusive, false },
        { osDenyWrite, false },
        { osDenyRead, false },
        { osDenyNone, true },
    };
    TODFObj obj;
    obj.SetAlias(&FAlias);
    obj.SetFilename(u"words.odf"_qs);
    obj.SetActive(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.share));
        // The table stays open from case to case, so a new mode reaches the file only through a
        // reopen.
        obj.SetShareMode(c.share);
        ASSERT_TRUE(obj.Active());
        EXPECT_EQ(obj.ShareMode(), c.share);
        EXPECT_EQ(exclusiveOpenerGetsIn(), c.othersGetIn);
    }
}

TEST_F(ODFObjTest, FreesItsTableWithItselfAndItsOwner)
{
    auto owner = std::make_unique<QObject>();
    // The QObject parent owns the object, so it must not be deleted here, and the pointer is dead
    // after owner.reset().
    auto* obj = new TODFObj(owner.get());
    obj->SetShareMode(osExclusive);
    obj->SetFilename(FWords);
    obj->SetActive(true);
    ASSERT_TRUE(obj->Active());
    EXPECT_FALSE(exclusiveOpenerGetsIn());
    owner.reset();
    EXPECT_TRUE(exclusiveOpenerGetsIn());
}

TEST_F(ODFObjTest, SetsTheIndexAtOpeningAndAtOnce)
{
    wordIndex();
    TODFObj obj;
    obj.SetAlias(&FAlias);
    obj.SetFilename(u"words.odf"_qs);
    obj.SetIndexFilename(u"C:\\Elsewhere\\words.idx"_qs);
    EXPECT_EQ(obj.IndexFilename(), u"words.idx"_qs);
    obj.SetActive(true);
    ASSERT_TRUE(obj.Active());
    EXPECT_TRUE(obj.ODF()->Indexing());
    // Opening lands on the first record in index order, apple; without the index it would be pear.
    EXPECT_EQ(word(obj), u"apple"_qs);

    // An empty name keeps the index that is set.
    obj.SetIndexFilename(QString());
    // Position 3 is pear by the index but fig by record number, so this shows the index is still
    // in use.
    obj.ODF()->Go(3);
    EXPECT_EQ(word(obj), u"pear"_qs);

    // A missing index file gives an empty index; the table stays open.
    obj.SetIndexFilename(u"gone.idx"_qs);
    EXPECT_TRUE(obj.Active());
    EXPECT_EQ(obj.ODF()->Reccount(), 0u);
    obj.SetIndexFilename(u"words.idx"_qs);
    EXPECT_EQ(obj.ODF()->Reccount(), 3u);
}

TEST_F(ODFObjTest, IndexInMemoryTakesEffectAtTheNextIndex)
{
    wordIndex();
    TODFObj obj;
    obj.SetAlias(&FAlias);
    obj.SetOpenMode(omReadWrite);
    obj.SetFilename(u"words.odf"_qs);
    obj.SetIndexFilename(u"words.idx"_qs);
    obj.SetActive(true);
    ASSERT_TRUE(obj.Active());
    // Only an index in memory follows inserted records.
    EXPECT_FALSE(obj.ODF()->InsertBlank());
    // The flag alone does not convert the index already loaded, so InsertBlank is still refused.
    obj.setIndexInMemory(true);
    EXPECT_FALSE(obj.ODF()->InsertBlank());
    // The empty name leaves the index in place; naming words.idx after it loads the file again,
    // this time into memory.
    obj.SetIndexFilename(QString());
    obj.SetIndexFilename(u"words.idx"_qs);
    EXPECT_TRUE(obj.ODF()->InsertBlank());
    // So does a reopen.
    obj.SetShareMode(osDenyWrite);
    ASSERT_TRUE(obj.Active());
    EXPECT_TRUE(obj.ODF()->InsertBlank());
}

TEST_F(ODFObjTest, HandsItsEventsToEveryTableItOpens)
{
    int indexed = 0;
    int compared = 0;
    int near = 0;
    TODFObj obj;
    // Called once for each record while the index is built, hence 3. It leaves the index entry
    // untouched.
    obj.setOnStringIndex([&](TODFFile&, const QString& field, TIdxRec&) {
        EXPECT_EQ(field, u"Word"_qs);
        ++indexed;
    });
    obj.SetAlias(&FAlias);
    obj.SetFilename(u"words.odf"_qs);
    obj.SetActive(true);
    ASSERT_TRUE(obj.Active());
    EXPECT_EQ(obj.ODF()->IndexOn(u"Word", path(u"built.idx"_qs), 0), 0);
    EXPECT_EQ(indexed, 3);

    // Set while open: reaches the open table, and the next one after a reopen.
    obj.setOnStrComp([&](TODFFile&, const QString&, const QString&, int& result) {
        ++compared;
        result = 0;
    });
    obj.setOnStrNearComp([&](TODFFile&, const QString&, const QString&, int, int&) { ++near; });
    obj.setOnNumberIndex([](TODFFile&, const QString&, TIdxRecNum&) { });
    obj.SetOpenMode(omReadWrite);
    ASSERT_TRUE(obj.Active());
    TODFFile& t = *obj.ODF();
    // OnStringIndex was set before the first opening and the others while open; the reopened table
    // must carry all four.
    ASSERT_TRUE(t.OnStrComp && t.OnStrNearComp && t.OnNumberIndex && t.OnStringIndex);
    // Starts at 1, so the 0 found below can only come from the OnStrComp handler; the near handler
    // leaves the result alone.
    int result = 1;
    t.OnStrComp(t, u"a"_qs, u"b"_qs, result);
    t.OnStrNearComp(t, u"a"_qs, u"b"_qs, 1, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(compared, 1);
    EXPECT_EQ(near, 1);

    // Cleared while open: cleared on the table too.
    obj.setOnStrComp({});
    EXPECT_FALSE(obj.ODF()->OnStrComp);
}

TEST_F(ODFObjTest, TakesOverAGivenTable)
{
    TODFObj obj;
    obj.setODF(TODFFile::Create(FWords, odfReadOnly));
    EXPECT_TRUE(obj.Active());
    EXPECT_EQ(obj.ODF()->Reccount(), 3u);
    EXPECT_TRUE(obj.Filename().isEmpty());

    // Its own table handed back changes nothing and is not owned twice.
    obj.setODF(std::unique_ptr<TODFFile>(obj.ODF()));
    EXPECT_TRUE(obj.Active());

    // A table that failed to open is still kept, so ODF() is not null while Active() is false.
    // After a failed SetActive(true), by contrast, ODF() is null.
    obj.setODF(TODFFile::Create(path(u"missing.odf"_qs), odfReadOnly));
    EXPECT_FALSE(obj.Active());
    ASSERT_NE(obj.ODF(), nullptr);
    EXPECT_EQ(obj.ODF()->State(), -1);

    obj.setODF(nullptr);
    EXPECT_FALSE(obj.Active());
    EXPECT_EQ(obj.ODF(), nullptr);
}

} // namespace
