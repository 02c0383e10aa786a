/*
 * Checks PlanUpdate, which turns an archive's entry list into ordered unpack steps or refuses the
 * list as a whole. File builds the entries in memory, so no zip has to be written. Two tests look
 * at accepted lists, with folders kept and flattened, and two at refused ones.
 */
#include "updater/UpdatePlan.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TZipEntry File(const QString& name, qint64 size = 10)
{
    TZipEntry e;
    e.Name = name;
    e.Size = size;
    return e;
}

TEST(UpdatePlan, EntriesKeepTheirFoldersAndTheProgramGoesLast)
{
    const Result<std::vector<TUnpackStep>> plan = PlanUpdate({ File(u"KYVARNEL"_qs), File(u"Data/"_qs, 0),
        File(u"Data/QA_A.oda"_qs), File(u"Data/kyvupdator"_qs), File(u"Data/Fonts/Seravek.ttf"_qs) });
    ASSERT_TRUE(plan) << plan.error().Text.toStdString();
    QStringList paths;
    for (const TUnpackStep& s : *plan)
        paths << s.Path;
    // Input order is kept except for the program, which moves from first to last; the folder entry
    // "Data/" loses its slash.
    EXPECT_EQ(paths, QStringList({ u"Data"_qs, u"Data/QA_A.oda"_qs, u"Data/kyvupdator"_qs, u"Data/Fonts/Seravek.ttf"_qs, u"KYVARNEL"_qs }));
    EXPECT_TRUE(plan->front().Folder);
    // Index points into the list given to PlanUpdate: KYVARNEL was entry 0 there, though its step
    // comes last.
    EXPECT_EQ(plan->back().Index, 0);
}

TEST(UpdatePlan, WithoutFoldersEntriesGoUnderTheirBaseNames)
{
    const Result<std::vector<TUnpackStep>> plan = PlanUpdate({ File(u"Data/QA_A.oda"_qs), File(u"KYVARNEL"_qs) }, EUnpackFolders::Flatten);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->at(0).Path, u"QA_A.oda"_qs);
}

TEST(UpdatePlan, AnyEscapingOrStrangeEntryRefusesTheWholeArchive)
{
    // Both paths are ordinary ones, so only the flag can cause the refusal.
    TZipEntry link = File(u"Data/link"_qs);
    link.Symlink = true;
    TZipEntry locked = File(u"Data/locked.oda"_qs);
    locked.Encrypted = true;
    struct Case {
        const char* name;
        TZipEntry bad;
    };
    const Case cases[] = {
        { "absolute", File(u"/etc/passwd"_qs) },
        { "a .. segment", File(u"Data/../../outside"_qs) },
        { "a leading ..", File(u"../outside"_qs) },
        { "a drive", File(u"C:/Windows/win.ini"_qs) },
        { "a drive-relative name", File(u"C:win.ini"_qs) },
        { "a backslash", File(u"Data\\QA_A.oda"_qs) },
        { "a backslash to climb", File(u"..\\outside"_qs) },
        { "a link", link },
        { "an encrypted entry", locked },
        { "an empty segment", File(u"Data//QA_A.oda"_qs) },
        { "a control character", File(u"Data/a\nb"_qs) },
        { "the same path twice", File(u"Data/QA_B.oda"_qs) },
        { "a name that is a file and a folder", File(u"Data/QA_B.oda/x"_qs) },
        { "a size past the limit", File(u"Data/huge"_qs, UpdateLimits.MaxTotalSize) },
        { "a negative size", File(u"Data/odd"_qs, -1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The neighbours matter: QA_B.oda is what the duplicate and the file-and-folder entries
        // collide with, and the two 10-byte files carry the size case 20 bytes past MaxTotalSize.
        const Result<std::vector<TUnpackStep>> plan = PlanUpdate({ File(u"Data/QA_B.oda"_qs), c.bad, File(u"KYVARNEL"_qs) });
        ASSERT_FALSE(plan);
        EXPECT_EQ(plan.error().Code, TReadError::Refused);
    }
}

TEST(UpdatePlan, AnArchiveWithoutFilesIsRefused)
{
    EXPECT_FALSE(PlanUpdate({}));
    EXPECT_FALSE(PlanUpdate({ File(u"Data/"_qs, 0) }));
    std::vector<TZipEntry> many(std::size_t(UpdateLimits.MaxEntries + 1), File(u"x"_qs));
    EXPECT_FALSE(PlanUpdate(many));
}

} // namespace
