/*
 * Runs TKyListeningManager against course folders built in a temporary directory. Each test lays
 * out folders with MakeCourseFolder, constructs the manager on the parent path and calls
 * GetListeningList before it asks for counts, names or indexes. An index is a position in that
 * list, so it follows folder order and shifts when a course is removed.
 */
#include "LisTestSupport.h"

#include "modules/courses/listening/LisCommon.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ListeningManager, NoFolderMeansNoCourses)
{
    QTemporaryDir dir;
    // The "Listenings" subfolder is not created, so the scan has to cope with a missing path. With
    // an empty list, index 0 is already out of range: the name comes back empty, the record as an
    // empty optional, and a search gives -1.
    TKyListeningManager manager(dir.filePath(QStringLiteral("Listenings")));
    manager.GetListeningList();
    EXPECT_EQ(manager.ListeningCount(), 0);
    EXPECT_TRUE(manager.GetListeningNames(0).isEmpty());
    EXPECT_FALSE(manager.GetListenings(0).has_value());
    EXPECT_EQ(manager.FindListening(QStringLiteral("x")), -1);
}

TEST(ListeningManager, ListsCourseFoldersByNameAndFindsIgnoringCase)
{
    QTemporaryDir dir;
    // The folder that sorts last is created first, so creation order would put the wrong course at
    // index 0.
    MakeCourseFolder(dir.path(), QStringLiteral("b-second"), QStringLiteral("Daily English"));
    MakeCourseFolder(dir.path(), QStringLiteral("a-first"), QStringLiteral("DAILY english"));
    // Not courses: a wrong-case magic, a missing file, a short data file, a hidden stage.
    const QString wrongCase = MakeCourseFolder(dir.path(), QStringLiteral("c"), QStringLiteral("Wrong case"));
    // ReadWrite keeps the rest of the file, so just its first eight bytes change. WriteOnly would
    // truncate it, and the folder could then be turned down for its length instead of its magic.
    QFile dat(QDir(wrongCase).filePath(QStringLiteral("Listen.dat")));
    dat.open(QIODevice::ReadWrite);
    dat.write("ORVLSIFF");
    dat.close();
    QFile::remove(QDir(MakeCourseFolder(dir.path(), QStringLiteral("d"), QStringLiteral("No pack"))).filePath(QStringLiteral("Listen.rsf")));
    QFile::resize(QDir(MakeCourseFolder(dir.path(), QStringLiteral("e"), QStringLiteral("Short"))).filePath(QStringLiteral("Listen.dat")), 111);
    MakeCourseFolder(dir.path(), QStringLiteral(".stage"), QStringLiteral("Stage"));

    TKyListeningManager manager(dir.path());
    manager.GetListeningList();
    // Asserted, because GetListenings(1) is dereferenced below and needs a second course.
    ASSERT_EQ(manager.ListeningCount(), 2);
    EXPECT_EQ(manager.GetListeningNames(0), QStringLiteral("DAILY english"));
    EXPECT_EQ(manager.GetListenings(1)->lisFolder, dir.filePath(QStringLiteral("b-second")));
    // Both courses match when case is ignored; the lower index is returned.
    EXPECT_EQ(manager.FindListening(QStringLiteral("daily ENGLISH")), 0);
    EXPECT_TRUE(manager.ListeningExists(QStringLiteral("Daily English")));
    EXPECT_FALSE(manager.ListeningExists(QStringLiteral("Wrong case")));
}

TEST(ListeningManager, RemovingMovesLaterCoursesDown)
{
    QTemporaryDir dir;
    const QString first = MakeCourseFolder(dir.path(), QStringLiteral("a"), QStringLiteral("Alpha"));
    MakeCourseFolder(dir.path(), QStringLiteral("b"), QStringLiteral("Beta"));
    QDir().mkpath(QDir(first).filePath(QStringLiteral("sub")));
    TKyListeningManager manager(dir.path());
    manager.GetListeningList();
    // The lower-case name still removes "Alpha", and "Beta" moves from index 1 to 0. An unknown
    // name, as with "Gamma" below, leaves the list unchanged.
    manager.RemoveListening(QStringLiteral("alpha"));
    EXPECT_EQ(manager.ListeningCount(), 1);
    EXPECT_EQ(manager.FindListening(QStringLiteral("Beta")), 0);
    // The files went; the folder stays while it holds a subfolder.
    EXPECT_FALSE(QFile::exists(QDir(first).filePath(QStringLiteral("Listen.dat"))));
    EXPECT_TRUE(QDir(first).exists());
    manager.RemoveListening(QStringLiteral("Gamma"));
    EXPECT_EQ(manager.ListeningCount(), 1);
}

} // namespace
