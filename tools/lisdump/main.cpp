// lisdump FILE: prints a listening course's "Listen.dat" or a unit file (".lis"), told apart by
// their magic.
//
//   course NAME levels=N
//   level I NAME picture=P button=B at X,Y
//   skin buttons=S parts=ORIENT tasks=ORIENT content=STYLE tile=MODE highlight=0|1 ...
//   slot I picture=P at X,Y                 (each slot with a picture)
//   contents folder=F style=S descriptions=0|1 help=0|1 list=L,T,R,B font="NAME" SIZE ...
//
//   unit TITLE version=V parts=P tasks=T picture=WIDTHxHEIGHT|none
//   vocabulary LINE                         (one line each)
//   part I index=N "NAME" tasks=A,B,...
//   task I at POS size SIZE id=ID "NAME" button=B media=0|1 help=H
//     BLOCK pos=P size=S [outside]          (each block of non-zero size)
//
// A file that is neither gets one line on stderr and exit status 1.
#include "imaging/DibObject.h"
#include "modules/courses/listening/LisCourseFile.h"
#include "modules/courses/listening/LisData.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Writes the bytes by length as UTF-8, so the output does not depend on the locale and a zero
// character in a name does not cut the line short.
void Line(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), stdout);
    std::fputc('\n', stdout);
}

// Gives the four edges as stored, in the order left, top, right, bottom; no width or height is
// worked out.
QString Rect(const TLisRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

QString Point(QPoint p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// Always at least eight hex digits, padded with zeros: 0xFF prints as $000000ff.
QString Colour(std::uint32_t c)
{
    return QStringLiteral("$%1").arg(c, 8, 16, QLatin1Char('0'));
}

// Prints the levels, then the skin, then the contents page. Lines that begin with two spaces
// continue the record above them.
void DumpCourse(const TListeningCourseData& c)
{
    Line(QStringLiteral("course %1 levels=%2").arg(c.Name).arg(c.Levels.size()));
    for (std::size_t i = 0; i < c.Levels.size(); ++i) {
        const TListeningLevelItem& l = c.Levels[i];
        // Levels are numbered from 1 here, while the slots below are numbered from 0.
        Line(QStringLiteral("level %1 %2 picture=%3 button=%4 at %5")
                 .arg(i + 1).arg(l.lvName).arg(l.lvPicture).arg(l.lvButton).arg(Point(l.lvButtonPos)));
    }
    const TListeningItemInfo& g = c.GUIInfo;
    Line(QStringLiteral("skin buttons=%1 parts=%2 tasks=%3 content=%4 tile=%5 highlight=%6 region1=%7 region3=%8")
             .arg(g.liButtonStyle).arg(g.liMainButtonOrient).arg(g.liSubButtonOrient).arg(g.liContentStyle)
             .arg(g.liTileMode).arg(int(g.liEnableHighlight)).arg(g.liRegion1).arg(g.liRegion3));
    // Passing all the strings in one arg() call fills the placeholders in a single pass, so a "%3"
    // inside a hint is printed as it is and not replaced.
    Line(QStringLiteral("  script=\"%1\" dictation=\"%2\" taskregion=%3 mediabar=%4 content=%5 subcontent=%6")
             .arg(g.liScriptButtonHint, g.liDictationButtonHint, Rect(g.liTaskButtonRegion), Rect(g.liMediaBar),
                 Rect(g.liContent), Rect(g.liSubContent)));
    Line(QStringLiteral("  unit=%1 book=%2 partname=%3 control=%4 vocabulary=%5 script=%6 interval=%7")
             .arg(Point(g.liUnitPos), Point(g.liBookPos), Point(g.liPartNamePos), Colour(g.liControlColor),
                 Colour(g.liVocabularyColor), Colour(g.liScriptColor), Colour(g.liIntervalColor)));
    for (int i = 0; i < ListeningPicSlotCount; ++i) {
        const TListeningPicSlot& s = g.Slot(i);
        // Picture 0 means an empty slot. The printed number is still the slot's index, so gaps
        // show: with pictures in slots 0 and 3, the lines are slot 0 and slot 3.
        if (s.Picture != 0)
            Line(QStringLiteral("slot %1 picture=%2 at %3,%4").arg(i).arg(s.Picture).arg(s.X).arg(s.Y));
    }
    const TListeningContentGUI& t = c.GUIContent;
    Line(QStringLiteral("contents folder=%1 colour=%2 style=%3 descriptions=%4 help=%5 levelalign=%6")
             .arg(t.lcFolder, Colour(t.lcColor)).arg(t.lcStyle).arg(int(t.lcHasDescriptions)).arg(int(t.lcHasHelp))
             .arg(t.lcLevelButtonAlign));
    Line(QStringLiteral("  list=%1 desc=%2 title=%3 open=%4 remove=%5 help=%6 indicator=%7 progress=%8")
             .arg(Rect(t.lcListRegion), Rect(t.lcDescRegion), Rect(t.lcTitleRegion), Point(t.lcOpenButton),
                 Point(t.lcRemoveButton), Point(t.lcHelpButton), Rect(t.lcIndicator), Rect(t.lcProgress)));
    // Each arg() call fills the lowest placeholders still left, as many as it has values. The
    // calls must therefore stay in the order of the format: name %1, size %2, two colours %3 and
    // %4, and so on up to %9.
    Line(QStringLiteral("  listfont=\"%1\" %2 %3 label=%4 lines=%5 %6 titlefont=\"%7\" %8 %9")
             .arg(t.lcListFontname).arg(t.lcListFontSize).arg(Colour(t.lcListFontColor), Colour(t.lcListLabelColor))
             .arg(int(t.lcShowLine)).arg(Colour(t.lcLineColor), t.lcTitleFontname).arg(t.lcTitleFontSize)
             .arg(Colour(t.lcTitleFontColor)));
}

// Opens the unit again by its path. The version is passed in because main has already read it from
// the header.
void DumpUnit(const QString& path, std::uint32_t version)
{
    TListeningUnitItem unit;
    unit.OpenUnit(path);
    const TDibObject* picture = unit.TitleImage();
    // The version prints in hex after a $ sign, and a unit without a title image shows
    // picture=none.
    Line(QStringLiteral("unit %1 version=$%2 parts=%3 tasks=%4 picture=%5")
             .arg(unit.Title()).arg(version, 0, 16).arg(unit.PartCount()).arg(unit.TaskCount())
             .arg(picture ? QStringLiteral("%1x%2").arg(picture->Width()).arg(picture->Height()) : QStringLiteral("none")));
    if (!unit.Vocabulary().isEmpty()) {
        // Splitting at \n and trimming also drops the \r of Windows line ends. Blank lines inside
        // the vocabulary still print, as a bare "vocabulary".
        for (const QString& line : unit.Vocabulary().split(u'\n'))
            Line(QStringLiteral("vocabulary ") + line.trimmed());
    }
    for (int i = 0; i < unit.PartCount(); ++i) {
        const TListeningPartItem& part = *unit.GetParts(i);
        QStringList tasks;
        for (std::int32_t t : part.Tasks())
            tasks << QString::number(t);
        // Shows both the position in the list and the index the part itself stores, since the two
        // need not agree. A part without tasks ends in an empty "tasks=".
        Line(QStringLiteral("part %1 index=%2 \"%3\" tasks=%4").arg(i).arg(part.PartIndex()).arg(part.PartName(), tasks.join(u',')));
    }
    for (int i = 0; i < unit.TaskCount(); ++i) {
        const TListeningTaskItem& task = *unit.GetTasks(i);
        // The table entry and the task share the index i: position and size come from the table,
        // the rest from the task. The table must have an entry for every task counted.
        const TListeningTaskItemInfoObject& entry = unit.TaskTable()[std::size_t(i)];
        Line(QStringLiteral("task %1 at %2 size %3 id=%4 \"%5\" button=%6 media=%7 help=%8")
                 .arg(i).arg(entry.ltiPosition).arg(entry.ltiSize).arg(task.ID(), task.TaskName()).arg(task.Button())
                 .arg(int(task.UseMedia())).arg(task.HelpIndex()));
        const TListeningTaskInfo& info = task.Info();
        // Pairs each printed name with a pointer into info, so one loop can treat all the blocks
        // alike. The pointers are used within this pass of the loop, while info is alive.
        const std::pair<const char*, const TListeningTaskItemInfo*> blocks[] = { { "namepic", &info.NamePic },
            { "namesound", &info.NameSound }, { "content", &info.Content }, { "subcontent", &info.SubContent },
            { "dictation", &info.Dictation }, { "sound", &info.Sound }, { "explain", &info.Explain } };
        for (const auto& [name, block] : blocks) {
            // A block of size 0 is left out. One that BlockInRecord rejects is still printed, with
            // a mark, for example "sound pos=120 size=40 outside".
            if (block->Size != 0)
                Line(QStringLiteral("  %1 pos=%2 size=%3%4").arg(QLatin1String(name)).arg(block->Position).arg(block->Size)
                         .arg(task.BlockInRecord(*block) ? QString() : QStringLiteral(" outside")));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication, which picks its platform plugin when constructed. A
    // non-empty value from the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after QGuiApplication has taken its own options out of argc and argv, so "lisdump
    // -platform minimal FILE" still leaves one argument.
    if (argc != 2) {
        std::fprintf(stderr, "usage: lisdump FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "lisdump: cannot open %s\n", argv[1]);
        return 1;
    }
    // Tries the unit header first; a file that fails this test is then read as course data.
    if (const Result<TListeningUnitHeader> unit = ReadListeningUnitHeader(file)) {
        // DumpUnit works from the path, so this handle is no longer needed.
        file.close();
        DumpUnit(path, unit->Version);
        return 0;
    }
    // The header attempt may have moved the read position. Without going back, readAll would
    // return just the rest of the file and the course reader would miss its start.
    file.seek(0);
    const QByteArray bytes = file.readAll();
    const Result<TListeningCourseData> course = ReadListeningCourse(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
    if (!course) {
        // The reason shown is the course reader's; the one from the unit header attempt is not
        // kept.
        std::fprintf(stderr, "lisdump: %s is neither a unit file nor a course data file (%s)\n", argv[1],
            course.error().Text.toUtf8().constData());
        return 1;
    }
    DumpCourse(*course);
    return 0;
}
