/*
 * Tables of cases fix how a folder built from a path and a sub-path is joined with file names. Two
 * kinds of names are kept apart: the program's own names are joined as they stand, while names
 * from outside are refused unless every segment is plain. The usual order is SetPath, then
 * setSubPath, then a comparison of Path, Folder, GetFullPath or ResolveOutsideName. Only the
 * resulting text is compared, so the folders named in the cases need not exist. The last two tests
 * check free functions that cut a file name out of a path and judge a single name.
 */
#include "foundation/PathAlias.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PathAliasTest, StartsInTheProgramsFolder)
{
    // Without an application object there is no program folder to ask for.
    std::unique_ptr<QCoreApplication> app;
    // Qt allows one QCoreApplication per process, so one is made only if the test runner has none.
    // argc and argv are static because QCoreApplication refers to them for as long as it lives.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "foundation_tests";
        static char* argv[] = { name, nullptr };
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // /proc/self/exe links to the running binary on Linux, so the expectation does not come from
    // the code under test. Sections 0 to -2 leave out the last element: /opt/x/tests gives /opt/x,
    // and the added slash closes the folder.
    const QString expected = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2) + u'/';
    EXPECT_EQ(TPathAlias::GetDefaultPath(), expected);
    TPathAlias alias;
    EXPECT_EQ(alias.Path(), expected);
    EXPECT_EQ(alias.SubPath(), QString());
    EXPECT_EQ(alias.GetFullPath(u"a.odf"_qs), expected + u"a.odf"_qs);
}

// storedPath is what Path() returns after SetPath, with "/" delimiters and a closing one. There is
// no such field for the sub-path because SubPath() returns it exactly as given, backslashes
// included.
struct FolderCase {
    const char* name;
    QString path;
    QString subPath;
    QString storedPath;
    QString folder;
    QString fullPath; // of "a.odf"
};

TEST(PathAliasTest, JoinsPathSubPathAndName)
{
    // Folder and GetFullPath differ for a sub-path with a leading delimiter: "\Data" below C:/App/
    // gives the folder C:/App/Data, but the full path keeps both slashes, C:/App//Data/a.odf. An
    // empty path gets no closing delimiter, since that would turn a relative folder into one at
    // the root.
    const FolderCase cases[] = {
        { "windows folders", u"C:\\App\\"_qs, u"Data"_qs, u"C:/App/"_qs, u"C:/App/Data"_qs, u"C:/App/Data/a.odf"_qs },
        { "sub-path with a leading delimiter is appended as text", u"C:\\App\\"_qs, u"\\Data"_qs, u"C:/App/"_qs,
            u"C:/App/Data"_qs, u"C:/App//Data/a.odf"_qs },
        { "path gets its delimiter", u"C:\\Work"_qs, QString(), u"C:/Work/"_qs, u"C:/Work/"_qs, u"C:/Work/a.odf"_qs },
        { "sub-path keeps its own delimiter", u"/srv/ky"_qs, u"Data/"_qs, u"/srv/ky/"_qs, u"/srv/ky/Data/"_qs,
            u"/srv/ky/Data/a.odf"_qs },
        { "nested sub-path", u"/srv/ky/"_qs, u"Data\\Sounds"_qs, u"/srv/ky/"_qs, u"/srv/ky/Data/Sounds"_qs,
            u"/srv/ky/Data/Sounds/a.odf"_qs },
        { "no path: the sub-path alone, relative", QString(), u"Data"_qs, QString(), u"Data"_qs, u"Data/a.odf"_qs },
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPathAlias alias;
        // A new alias starts with the program's folder, so the row without a path must set the
        // empty one explicitly.
        alias.SetPath(c.path);
        alias.setSubPath(c.subPath);
        EXPECT_EQ(alias.Path(), c.storedPath);
        EXPECT_EQ(alias.SubPath(), c.subPath);
        EXPECT_EQ(alias.Folder(), c.folder);
        EXPECT_EQ(alias.GetFullPath(u"a.odf"_qs), c.fullPath);
    }
}

TEST(PathAliasTest, FullPathTakesTheProgramsOwnNamesAsTheyAre)
{
    TPathAlias alias;
    alias.SetPath(u"/srv/ky"_qs);
    alias.setSubPath(u"Data"_qs);
    // Stored names were written with "\" delimiters.
    EXPECT_EQ(alias.GetFullPath(u"Sounds\\hello.wav"_qs), u"/srv/ky/Data/Sounds/hello.wav");
    // An empty name gives the folder with a closing delimiter.
    EXPECT_EQ(alias.GetFullPath(QString()), u"/srv/ky/Data/");
}

TEST(PathAliasTest, WithoutAFolderNamesExpandAgainstTheCurrentFolder)
{
    TPathAlias alias;
    // Setting a real path first shows that an empty path replaces the earlier one and is not
    // ignored.
    alias.SetPath(u"/srv"_qs);
    alias.SetPath(QString());
    EXPECT_EQ(alias.Path(), QString());
    const QString cwd = QDir::currentPath();
    EXPECT_EQ(alias.GetFullPath(u"a.odf"_qs), cwd + u"/a.odf"_qs);
    // Segments are folded here: x\..\a.odf becomes x/../a.odf and then a.odf below the current
    // folder. An absolute name, as in the next check, does not get the current folder put in
    // front.
    EXPECT_EQ(alias.GetFullPath(u"x\\..\\a.odf"_qs), cwd + u"/a.odf"_qs);
    EXPECT_EQ(alias.GetFullPath(u"/etc/a.odf"_qs), u"/etc/a.odf");
}

TEST(PathAliasTest, SettingTheSamePathChangesNothing)
{
    TPathAlias alias;
    alias.SetPath(u"/srv/ky/"_qs);
    alias.SetPath(u"/srv/ky/"_qs);
    EXPECT_EQ(alias.Path(), u"/srv/ky/");
    // Equal texts are compared exactly: another spelling of the folder is stored anew.
    alias.SetPath(u"\\srv\\ky"_qs);
    EXPECT_EQ(alias.Path(), u"/srv/ky/");
}

TEST(PathAliasTest, AliasesNestThroughTheirFolders)
{
    TPathAlias data;
    data.SetPath(u"/srv/ky"_qs);
    data.setSubPath(u"Data"_qs);
    TPathAlias books;
    // Folder() ends in "Data" without a delimiter, and SetPath adds the one the nested alias needs
    // before its own sub-path.
    books.SetPath(data.Folder());
    books.setSubPath(u"Books\\Level 1"_qs);
    EXPECT_EQ(books.Path(), u"/srv/ky/Data/");
    EXPECT_EQ(books.Folder(), u"/srv/ky/Data/Books/Level 1");
    EXPECT_EQ(books.GetFullPath(u"b.oda"_qs), u"/srv/ky/Data/Books/Level 1/b.oda");
}

struct OutsideCase {
    const char* name;
    QString given;
    QString inside; // expected path below the folder; empty when refused
};

TEST(PathAliasTest, OutsideNamesStayInsideTheFolder)
{
    // The rows add up to a rule for each segment: it is not empty, does not begin with a dot or a
    // dash, and holds no colon or control character. Bad names are refused and not repaired, so
    // Books\..\a.odf fails although it would end up inside the folder. Dots elsewhere are
    // harmless, as in a..b or x...
    const OutsideCase cases[] = {
        { "bare name", u"a.odf"_qs, u"a.odf"_qs },
        { "sub-folder with backslash", u"Books\\b.oda"_qs, u"Books/b.oda"_qs },
        { "sub-folder with slash", u"Books/Level 1/b.oda"_qs, u"Books/Level 1/b.oda"_qs },
        { "current-folder segment", u"./Books/b.oda"_qs, QString() },
        { "doubled delimiters", u"Books//\\b.oda"_qs, QString() },
        { "dots inside names", u"a..b/b..c/x..."_qs, u"a..b/b..c/x..."_qs },
        { "a segment that starts with dots", u"Books/..a"_qs, QString() },
        { "an option inside", u"Books/-rf"_qs, QString() },
        { "a trailing delimiter", u"Books/"_qs, QString() },
        { "Vietnamese name", u"Từ điển.odf"_qs, u"Từ điển.odf"_qs },
        { "empty", QString(), QString() },
        { "absolute", u"/etc/passwd"_qs, QString() },
        { "absolute with backslash", u"\\etc\\passwd"_qs, QString() },
        { "network path", u"\\\\server\\share\\a.odf"_qs, QString() },
        { "parent", u".."_qs, QString() },
        { "parent first", u"../a.odf"_qs, QString() },
        { "parent with backslash", u"..\\..\\a.odf"_qs, QString() },
        { "parent deeper in", u"Books/../../a.odf"_qs, QString() },
        { "parent that would stay inside", u"Books\\..\\a.odf"_qs, QString() },
        { "parent at the end", u"Books/.."_qs, QString() },
        { "drive letter", u"C:\\a.odf"_qs, QString() },
        { "drive-relative", u"C:a.odf"_qs, QString() },
        { "stream name", u"a.odf:hidden"_qs, QString() },
        { "zero character", u"a.odf"_qs + QChar(0) + u".txt"_qs, QString() },
        { "line break", u"a\nb.odf"_qs, QString() },
        { "only dots and delimiters", u"./\\."_qs, QString() },
        { "only a dot", u"."_qs, QString() },
    };
    TPathAlias alias;
    alias.SetPath(u"/srv/ky"_qs);
    alias.setSubPath(u"Data"_qs);
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The predicate and the resolver must give the same verdict for each row, so a change to
        // one needs the matching change to the other.
        EXPECT_EQ(IsPlainSubPath(c.given), !c.inside.isEmpty());
        const Result<QString> r = alias.ResolveOutsideName(c.given);
        if (c.inside.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, that is when r does
            // hold a value. The same holds for error() in the assertion below.
            EXPECT_FALSE(r.ok()) << r.value().toStdString();
            if (!r.ok()) {
                EXPECT_FALSE(r.error().Text.isEmpty());
            }
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error().Text.toStdString();
        EXPECT_EQ(r.value(), u"/srv/ky/Data/"_qs + c.inside);
        // Cleaning the path folds any dot segments, so this would catch a result that starts with
        // the right folder but climbs out of it later.
        EXPECT_TRUE(QDir::cleanPath(r.value()).startsWith(u"/srv/ky/Data/"));
    }
}

TEST(PathAliasTest, OutsideNamesWithoutAFolderStayInTheCurrentFolder)
{
    TPathAlias alias;
    // With no folder set the current folder takes its place, and the rules for outside names apply
    // just the same.
    alias.SetPath(QString());
    const Result<QString> r = alias.ResolveOutsideName(u"Books\\b.oda"_qs);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), QDir::currentPath() + u"/Books/b.oda"_qs);
    EXPECT_FALSE(alias.ResolveOutsideName(u"../b.oda"_qs).ok());
}

TEST(PathAliasTest, FileNamePartDropsFoldersAndDrive)
{
    // The part begins after the last delimiter or drive colon: C:Words.odf gives Words.odf, and a
    // text that ends in a delimiter gives an empty part.
    const struct {
        QString given;
        QString part;
    } cases[] = {
        { u"C:\\Data\\Words.odf"_qs, u"Words.odf"_qs },
        { u"Data/Books/b.oda"_qs, u"b.oda"_qs },
        { u"C:Words.odf"_qs, u"Words.odf"_qs },
        { u"Words.odf"_qs, u"Words.odf"_qs },
        { u"Data\\"_qs, QString() },
        { QString(), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(FileNamePart(c.given), c.part);
    }
}

} // namespace

TEST(PathAliasTest, PlainNamesAreOneElementWithNothingThatSteersAPath)
{
    struct Case {
        const char* name;
        QString given;
        bool plain;
    };
    // This is stricter than IsPlainSubPath: a delimiter anywhere fails, while Books/b.oda is a
    // valid sub-path. A leading dot or dash fails, but both are accepted further in.
    const Case cases[] = {
        { "file", u"EDS01.oda"_qs, true },
        { "Vietnamese letters and spaces", u"Bài học 1.oda"_qs, true },
        { "dash inside", u"a-b.zip"_qs, true },
        { "dot inside and at the end", u"a.b."_qs, true },
        { "empty", QString(), false },
        { "dot", u"."_qs, false },
        { "parent", u".."_qs, false },
        { "hidden", u".download"_qs, false },
        { "option", u"-x.zip"_qs, false },
        { "folder", u"a/b"_qs, false },
        { "backslash", u"a\\b"_qs, false },
        { "absolute", u"/etc"_qs, false },
        { "drive", u"C:x"_qs, false },
        { "stream", u"a.oda:x"_qs, false },
        { "line break", u"a\nb"_qs, false },
        { "zero", u"a"_qs + QChar(0), false },
        { "delete character", u"a"_qs + QChar(0x7f), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainName(c.given), c.plain);
    }
}
