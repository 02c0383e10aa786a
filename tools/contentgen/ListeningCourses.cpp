/*
 * Turns the TSV sources of the listening courses into the files a server offers: unit files, a zip
 * and a cover for each course, and a list of the courses. The sources are read first; then a
 * course is put together in a temporary folder, which is packed into its zip, while its unit files
 * are also served singly. Within a unit the dialogue is spoken first, because that step sets the
 * times which the script and link worksheets write into their links. Content travels as byte
 * arrays: an empty exercise means failure, an empty recording just means no sound.
 */
#include "ListeningCourses.h"

#include "DemoExercises.h"
#include "DemoSounds.h"
#include "LessonText.h"
#include "ListeningSkins.h"
#include "TsvRows.h"

#include "exercises/ComplexFormat.h"
#include "exercises/ExercisePackage.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "imaging/LargeImage.h"
#include "imaging/ResourcePackWriter.h"
#include "modules/courses/listening/LisCourseFile.h"
#include "modules/courses/listening/LisData.h"
#include "platform/SaveFile.h"
#include "platform/speech/Speech.h"
#include "shell/Common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// Folder ties the course to its rows in the unit and extra tables and also names its folder, zip
// and cover.
struct TCourseRow {
    QString Folder;
    QString Name;
    QStringList Levels;
};

// File is the key to the unit's dialogue and tasks and the name of its .lis file. Where set to
// "archive" puts a copy into the zip too, and Desc selects the form in which Description is
// stored.
struct TUnitRow {
    QString Course;
    int Level { 1 };
    QString Unit;
    QString Title;
    QString File;
    QString Where;
    QString Desc;
    QString Description;
    QString Parts;
    QString Vocabulary;
};

// Start and End are milliseconds within the recording of the whole dialogue. They stay 0 until
// DialogueSound sets them.
struct TLine {
    QString Speaker;
    QString English;
    QString Vietnamese;
    int Start { 0 };
    int End { 0 };
};

// Content is "links" or a "kind:file" text for TextPackage. Sound, Script and Explain say whether
// the task also gets the dialogue's recording, its script and its translation.
struct TTaskRowSource {
    QString ID;
    QString Name;
    int Button { 0 };
    bool Media { false };
    bool Sound { false };
    QString Content;
    bool Script { false };
    bool Explain { false };
};

// A dash stands for an empty column.
QString Column(const QStringList& cols, int i)
{
    // A column the row lacks reads as empty, so a short row and a dash come to the same.
    const QString c = cols.value(i).trimmed();
    return c == u"-" ? QString() : c;
}

// A file that cannot be opened gives an empty text and sets error; TextPackage stops on the empty
// text.
QString ExerciseText(const QString& source, const QString& name, QString& error)
{
    QFile f(source + QStringLiteral("/listening/exercises/") + name);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(f.fileName());
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// Joins exercise data with its instruction in both languages. The callers choose the style number
// together with the kind of data: 1, 2, 3 and 5 for the text kinds, 7 for worksheets.
QByteArray Package(std::uint8_t style, std::uint32_t option, const QByteArray& data, const QString& instruction,
    const QString& vietnamese)
{
    TExercisePackage p;
    p.Style = style;
    p.Option = option;
    p.Data = data;
    p.Request = RequestDocument(instruction, vietnamese);
    return exercises::WriteExercisePackage(p);
}

// An exercise package of a text kind from "kind:file".
QByteArray TextPackage(const QString& source, const QString& spec, QString& error)
{
    // "qa:unit1.txt" splits at position 2 into the kind "qa" and the file "unit1.txt". The file is
    // read before the kind is looked at, so a missing file is reported ahead of an unknown kind.
    const qsizetype colon = spec.indexOf(u':');
    const QString kind = spec.left(colon);
    const QString text = ExerciseText(source, spec.mid(colon + 1), error);
    if (text.isEmpty())
        return {};
    const QByteArray data = exercises::PackageData(text);
    if (kind == u"qa")
        return Package(2, 0, data, QStringLiteral("Listen and choose the best answer."), QStringLiteral("Nghe và chọn đáp án đúng nhất."));
    if (kind == u"filling")
        return Package(1, 0, data, QStringLiteral("Listen and fill in the gaps."), QStringLiteral("Nghe và điền vào chỗ trống."));
    if (kind == u"checker")
        return Package(3, 2, data, QStringLiteral("Is each sentence true or false?"), QStringLiteral("Mỗi câu đúng hay sai?"));
    if (kind == u"matcher")
        return Package(5, 0, data, QStringLiteral("Join each word to its meaning."), QStringLiteral("Nối mỗi từ với nghĩa của nó."));
    error = QStringLiteral("unknown exercise kind %1").arg(kind);
    return {};
}

// A worksheet of one line of text each, the complex exercise's track items over them.
QByteArray SheetPackage(const QString& course, const QStringList& lines, const QStringList& links,
    const QString& instruction, const QString& vietnamese)
{
    // The picture and the click areas are both laid out from these sizes; changing them for one
    // alone would shift the areas off their text.
    constexpr int kWidth = 740;
    constexpr int kLine = 40;
    TLargeImage sheet(1024);
    sheet.SplitFromBitmap(ListeningScriptSheet(course, lines, kWidth, kLine));
    std::vector<TComplexItemRecord> items;
    // One index reads both lists, so links needs an entry for each line, if only an empty one.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!links[i].isEmpty())
            items.push_back({ 0, QRect(8, 12 + int(i) * kLine, kWidth - 16, kLine), 0, links[i] });
    }
    return Package(7, 1u << 30, exercises::WriteComplexBuffer(QStringLiteral("DejaVu Sans"), 14, 0, 1, &sheet, items, 85),
        instruction, vietnamese);
}

// The script: every line with its time, so that the line spoken lights up and a click plays it.
QByteArray ScriptPackage(const QString& course, const std::vector<TLine>& dialogue)
{
    QStringList lines, links;
    for (std::size_t i = 0; i < dialogue.size(); ++i) {
        lines << dialogue[i].Speaker + QStringLiteral(":  ") + dialogue[i].English;
        links << QStringLiteral("Line %1:%2-%3").arg(i + 1).arg(dialogue[i].Start).arg(dialogue[i].End);
    }
    return SheetPackage(course, lines, links, QStringLiteral("Read the script. Click a line to hear it again."),
        QStringLiteral("Đọc lời thoại. Bấm vào một câu để nghe lại."));
}

// The links of a worksheet: a sound range a dialogue line, the two extra exercises, a reference
// and an empty link.
QByteArray LinksPackage(const QString& course, const std::vector<TLine>& dialogue)
{
    QStringList lines, links;
    // At most three dialogue lines are taken and four fixed ones follow, so a dialogue of five
    // lines gives a worksheet of seven.
    for (std::size_t i = 0; i < dialogue.size() && i < 3; ++i) {
        lines << QStringLiteral("▶  Line %1 — %2").arg(i + 1).arg(dialogue[i].English);
        links << QStringLiteral("Line %1:%2-%3").arg(i + 1).arg(dialogue[i].Start).arg(dialogue[i].End);
    }
    lines << QStringLiteral("More practice: true or false ▸") << QStringLiteral("More practice: choose the answer ▸")
          << QStringLiteral("Note: the speakers are Tom and Lan.") << QStringLiteral("(This line links nowhere.)");
    // One link for each of the four lines above, in the same order. The last is "||" and not an
    // empty text, so SheetPackage still makes an item for it.
    links << QStringLiteral("^^1") << QStringLiteral("^^2") << QStringLiteral(">>note") << QStringLiteral("||");
    return SheetPackage(course, lines, links, QStringLiteral("Click a line to hear it, or open more practice."),
        QStringLiteral("Bấm vào một câu để nghe, hoặc mở bài luyện thêm."));
}

// Speaker A is a man's voice, speaker B a woman's.
TSpeechVoice VoiceOf(const QString& speaker)
{
    // A speaker other than "B" gets the first voice, whatever the name.
    return { QStringLiteral("en-us"), speaker == u"B" ? QStringLiteral("f3") : QStringLiteral("m3") };
}

// The dialogue spoken line by line with a pause between, as MP3, each line's start and end.
QByteArray DialogueSound(std::vector<TLine>& lines)
{
    std::vector<std::int16_t> all;
    // Holds until a spoken line brings its own rate, and keeps the divisions below valid when no
    // speech comes back.
    int rate = 22050;
    for (TLine& line : lines) {
        const TSpeechSound s = SpeakToBuffer(line.English, VoiceOf(line.Speaker));
        if (s.SampleRate > 0)
            rate = s.SampleRate;
        // Silence of 0.3 s goes before each line, the first included. At 22050 samples a second
        // that is 6615 samples, so the first line starts at 300 ms; if it has 44100 samples it
        // ends at 2300 and the next starts at 2600.
        all.insert(all.end(), std::size_t(rate) * 3 / 10, 0);
        // The product is made in 64 bits: in 32 it would overflow past 2,147,483 samples, about 97
        // seconds at a rate of 22050.
        line.Start = int(qint64(all.size()) * 1000 / rate);
        all.insert(all.end(), s.Samples.begin(), s.Samples.end());
        line.End = int(qint64(all.size()) * 1000 / rate);
    }
    // Half a second of silence closes the recording and lies outside the last line's range.
    all.insert(all.end(), std::size_t(rate) / 2, 0);
    return EncodeMp3(all, rate, 1);
}

// An empty result means that nothing was spoken. The callers then leave the sound memo out and
// carry on.
QByteArray SpokenMp3(const QString& text)
{
    const TSpeechSound s = SpeakToBuffer(text);
    return s.Samples.empty() ? QByteArray() : EncodeMp3(s.Samples, s.SampleRate, 1);
}

// The translation of a dialogue, as the compressed document a task's explanation holds.
QByteArray Translation(const std::vector<TLine>& dialogue)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t title = LessonFormat(doc, u"Arial", 16, caBold, 0x4E5E2E);
    const std::uint8_t english = LessonFormat(doc, u"Times New Roman", 14, caBold, 0x202020);
    const std::uint8_t vietnamese = LessonFormat(doc, u"Times New Roman", 14, caItalic, 0x207020);
    const std::uint8_t para = LessonParagraph(doc, 0, 0.2, 6);
    TDocumentText t(doc);
    t.Run(QStringLiteral("Bản dịch"), title);
    t.EndParagraph(para, 0);
    // Closes the English lines, while para closes the title and the translations, so a line and
    // its translation can be spaced differently from one pair and the next.
    const std::uint8_t line = LessonParagraph(doc, 0, 0.2, 0);
    for (std::size_t i = 0; i < dialogue.size(); ++i) {
        t.Run(dialogue[i].Speaker + QStringLiteral(": ") + dialogue[i].English, english);
        t.EndParagraph(line, 0);
        t.Run(dialogue[i].Vietnamese, vietnamese);
        // The last translation is closed by EndDocument after the loop, so it gets no paragraph
        // end here.
        if (i + 1 < dialogue.size())
            t.EndParagraph(para, 0);
    }
    t.EndDocument(para, 0);
    return PackedLessonDocument(doc);
}

QByteArray DescriptionDocument(const QString& title, const QString& text)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t heading = LessonFormat(doc, u"Arial", 18, caBold, 0x4E5E2E);
    const std::uint8_t body = LessonFormat(doc, u"Times New Roman", 15, 0, 0x303030);
    const std::uint8_t para = LessonParagraph(doc, 0, 0, 8);
    TDocumentText t(doc);
    t.Run(title, heading);
    t.EndParagraph(para, 0);
    t.Run(text, body);
    t.EndDocument(para, 0);
    return PackedLessonDocument(doc);
}

// The closing zero is stored with the text: "Hi" takes 6 bytes.
QByteArray WideMemo(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}

// The five files are read in turn and the first failure ends the chain. Dialogues and tasks are
// grouped by unit file and extras by course folder, with the rows of a group in source order. A
// missing column reads as empty and a number that cannot be read as 0.
bool ReadSources(const QString& source, std::vector<TCourseRow>& courses, std::vector<TUnitRow>& units,
    std::map<QString, std::vector<TLine>>& dialogues, std::map<QString, std::vector<TTaskRowSource>>& tasks,
    std::map<QString, QStringList>& extras, QString& error)
{
    const QString folder = source + QStringLiteral("/listening/");
    return ForEachTsvRow(folder + QStringLiteral("courses.tsv"), error,
               [&](const QStringList& c, int) {
                   // Levels are parted by a bar: "A|B|C" gives three.
                   courses.push_back({ c.value(0), c.value(1), c.value(2).split(u'|') });
                   return true;
               })
        && ForEachTsvRow(folder + QStringLiteral("units.tsv"), error,
            [&](const QStringList& c, int) {
                units.push_back({ c.value(0), c.value(1).toInt(), Column(c, 2), c.value(3), Column(c, 4), Column(c, 5),
                    Column(c, 6), Column(c, 7), Column(c, 8), Column(c, 9) });
                return true;
            })
        && ForEachTsvRow(folder + QStringLiteral("dialogues.tsv"), error,
            [&](const QStringList& c, int) {
                // Three texts are given, so Start and End keep their default of 0.
                dialogues[c.value(0)].push_back({ c.value(1), c.value(2), c.value(3) });
                return true;
            })
        && ForEachTsvRow(folder + QStringLiteral("tasks.tsv"), error,
            [&](const QStringList& c, int) {
                tasks[c.value(0)].push_back({ c.value(1), c.value(2), c.value(3).toInt(), c.value(4) == u"1",
                    c.value(5) == u"dialogue", c.value(6), c.value(7) == u"1", c.value(8) == u"1" });
                return true;
            })
        && ForEachTsvRow(folder + QStringLiteral("extra.tsv"), error, [&](const QStringList& c, int) {
               extras[c.value(0)] << c.value(1);
               return true;
           });
}

// A table made in work and packed into target.
bool PackTable(const QString& target, const QString& work, std::unique_ptr<TODFStructure> structure,
    const std::function<bool(TODFFile&)>& fill)
{
    // "Listen.oda" is built as "Listen-table.odf" and "Extra.oda" as "Extra-table.odf", so both
    // can use the same work folder.
    const QString temp = QDir(work).filePath(QFileInfo(target).completeBaseName() + QStringLiteral("-table.odf"));
    auto table = TODFFile::CreateNew(temp, std::move(structure));
    // The order matters: the rows are filled in and flushed before the table is packed. The first
    // step that fails gives false, and the caller supplies the message.
    return table->State() == 0 && fill(*table) && table->Flush() && table->CreateArchive(target);
}

bool WriteZip(const QString& path, const QString& folder, const QStringList& names)
{
    int err = 0;
    // Truncating starts from an empty archive, so entries of an earlier zip at this path do not
    // survive.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    for (const QString& name : names) {
        // libzip reads the file when the archive is closed, not here, so the folder has to exist
        // until then. Start 0 and length -1 take the whole file.
        zip_source_t* src = zip_source_file(z, QFile::encodeName(QDir(folder).filePath(name)).constData(), 0, -1);
        if (!src || zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            // A source belongs to the archive only after it has been added, so on failure it is
            // freed here; freeing a null source does nothing. Discarding then drops the archive
            // without writing it.
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    // The zip is written at this point, so this result decides whether it was made.
    return zip_close(z) == 0;
}

// One unit file, from a task table and a unit table made for it.
bool WriteUnit(const QString& source, const TCourseRow& course, const TUnitRow& unit, std::vector<TLine>& dialogue,
    const std::vector<TTaskRowSource>& rows, const QString& work, const QString& target, QString& error)
{
    // Has to come before the task loop: it sets the times in dialogue that LinksPackage and
    // ScriptPackage read.
    const QByteArray sound = DialogueSound(dialogue);
    auto tasks = TODFFile::CreateNew(QDir(work).filePath(unit.File + QStringLiteral("-tasks.odf")), ListeningTaskTableFields());
    for (const TTaskRowSource& row : rows) {
        QByteArray content;
        if (row.Content == u"links")
            content = LinksPackage(course.Folder, dialogue);
        else
            content = TextPackage(source, row.Content, error);
        // The content is made before the record is appended, so a task whose exercise fails adds
        // no blank row.
        if (content.isEmpty() || !tasks->AppendBlank())
            return false;
        tasks->SetStringValue(u"ID", row.ID);
        tasks->SetStringValue(u"Name", row.Name);
        tasks->SetFw(u"Button", std::uint16_t(row.Button));
        tasks->SetFlog(u"UseMedia", row.Media);
        const QByteArray namePic = ListeningTaskNamePicture(course.Folder, row.Name);
        const QByteArray nameSound = SpokenMp3(row.Name);
        // The content and the picture of the name are stored for each task; the other memos depend
        // on the row's flags. A name that gives no speech leaves its memo out, while a result
        // other than 0 from a save ends the unit.
        if (tasks->SaveToMemo(u"Content", content, msData) != 0 || tasks->SaveToMemo(u"NamePic", namePic, msDex) != 0
            || (!nameSound.isEmpty() && tasks->SaveToMemo(u"NameSound", nameSound, msMp3) != 0)
            || (row.Sound && tasks->SaveToMemo(u"Sound", sound, msMp3) != 0)
            || (row.Script && tasks->SaveToMemo(u"SubContent", ScriptPackage(course.Folder, dialogue), msData) != 0)
            || (row.Explain && tasks->SaveToMemo(u"Exp", Translation(dialogue), msCFText) != 0)) {
            error = QStringLiteral("cannot write the tasks of %1").arg(unit.File);
            return false;
        }
    }
    auto units = TODFFile::CreateNew(QDir(work).filePath(unit.File + QStringLiteral("-unit.odf")), ListeningUnitTableFields());
    // A single backslash anywhere in the column sets this flag, which is handed to the writer of
    // the unit file.
    const bool parts = unit.Parts.contains(u'\\');
    if (!tasks->Flush() || !units->AppendBlank()) {
        error = QStringLiteral("cannot write the tables of %1").arg(unit.File);
        return false;
    }
    units->SetStringValue(u"Title", unit.Title);
    // unit is const, so the replacement works on a copy. "hello|goodbye" becomes two lines.
    units->SaveToMemo(u"Vocs", WideMemo(QString(unit.Vocabulary).replace(u'|', QStringLiteral("\r\n"))), msUnicode);
    units->SaveToMemo(u"UnitPic", ListeningTitlePicture(course.Folder, unit.Title), msDex);
    units->SaveToMemo(u"Tasks", QString(unit.Parts).replace(u'|', QStringLiteral("\r\n")).toLatin1(), msText);
    units->Flush();
    TListeningUnitItem writer;
    if (!writer.SaveToFile(target, *units, *tasks, parts)) {
        error = QStringLiteral("cannot write %1").arg(target);
        return false;
    }
    return true;
}

// The two maps are not const for two reasons: looking up a unit without rows adds an empty entry,
// and speaking a dialogue writes the times into its lines.
bool WriteCourse(const QString& source, const TCourseRow& course, const std::vector<TUnitRow>& units,
    std::map<QString, std::vector<TLine>>& dialogues, std::map<QString, std::vector<TTaskRowSource>>& tasks,
    const QStringList& extras, const QString& listenings, QStringList& made, QString& error)
{
    // Deleted with its contents when the function returns, so whatever is to last must be packed
    // or saved elsewhere before then.
    QTemporaryDir work;
    // What goes into the zip is collected here, while unitFolder takes the unit files that are
    // served singly.
    const QString dir = QDir(work.path()).filePath(course.Folder);
    const QString unitFolder = QDir(listenings).filePath(course.Folder);
    if (!work.isValid() || !QDir().mkpath(dir) || !QDir().mkpath(unitFolder)) {
        error = QStringLiteral("cannot make the folders of %1").arg(course.Folder);
        return false;
    }
    TListeningCourseData data;
    data.Name = course.Name;
    TResourcePackWriter pack;
    // Fills both data and pack, which are then saved as "Listen.dat" and "Listen.rsf".
    if (!BuildListeningSkin(course.Folder, course.Levels, data, pack)) {
        error = QStringLiteral("cannot write the skin of %1: %2").arg(course.Folder, error);
        return false;
    }
    // The second file is saved only if the first succeeded, so saved holds the first error that
    // occurred.
    Result<void> saved = pack.SaveToFile(QDir(dir).filePath(QStringLiteral("Listen.rsf")));
    if (saved)
        saved = SaveWholeFile(QDir(dir).filePath(QStringLiteral("Listen.dat")), WriteListeningCourse(data));
    if (!saved) {
        error = QStringLiteral("cannot write the skin of %1: %2").arg(course.Folder, saved.error().Text);
        return false;
    }
    // The names are set down early, but the two .oda files are made further down; they must be in
    // dir before WriteZip runs.
    QStringList archived { QStringLiteral("Listen.dat"), QStringLiteral("Listen.rsf"), QStringLiteral("Listen.oda"),
        QStringLiteral("Extra.oda") };

    // Pointers into units, which does not change meanwhile. They keep the source order for the
    // unit files and for the records of "Listen.oda" alike.
    std::vector<const TUnitRow*> rows;
    for (const TUnitRow& u : units) {
        if (u.Course == course.Folder)
            rows.push_back(&u);
    }
    for (const TUnitRow* u : rows) {
        // A unit without a file gets no .lis, but it still has its record in "Listen.oda".
        if (u->File.isEmpty())
            continue;
        const QString name = u->File + QStringLiteral(".lis");
        const QString served = QDir(unitFolder).filePath(name);
        if (!WriteUnit(source, course, *u, dialogues[u->File], tasks[u->File], work.path(), served, error))
            return false;
        made << served;
        // A copy and not a move, so the unit is in the zip and can also be fetched singly.
        if (u->Where == u"archive") {
            if (!QFile::copy(served, QDir(dir).filePath(name))) {
                error = QStringLiteral("cannot copy %1").arg(name);
                return false;
            }
            archived << name;
        }
    }

    auto list = std::make_unique<TODFStructure>();
    list->Add(ftByte, u"Level", 0, 0);
    list->Add(ftString, u"Unit", 20, 0);
    list->Add(ftUnicode, u"Title", 100, 0);
    list->Add(ftString, u"UnitFile", 40, 0);
    list->Add(ftMemo, u"Sound", 0, 0);
    list->Add(ftMemo, u"Desc", 0, 0);
    list->UpdatePosition();
    const bool listed = PackTable(QDir(dir).filePath(QStringLiteral("Listen.oda")), work.path(), std::move(list), [&](TODFFile& t) {
        for (const TUnitRow* u : rows) {
            if (!t.AppendBlank())
                return false;
            t.SetFb(u"Level", std::uint8_t(u->Level));
            t.SetStringValue(u"Unit", u->Unit);
            t.SetStringValue(u"Title", u->Title);
            t.SetStringValue(u"UnitFile", u->File);
            // Such a row keeps its level, title and file but gets no spoken title and no
            // description.
            if (u->Unit == u">>")
                continue;
            const QByteArray sound = SpokenMp3(u->Title);
            if (!sound.isEmpty() && t.SaveToMemo(u"Sound", sound, msMp3) != 0)
                return false;
            // "picture" stores the description as an image and "document" as formatted text; with
            // another value the memo is left out.
            if (u->Desc == u"picture"
                && t.SaveToMemo(u"Desc", ListeningDescriptionPicture(course.Folder, u->Title, u->Description), msDex) != 0)
                return false;
            if (u->Desc == u"document" && t.SaveToMemo(u"Desc", DescriptionDocument(u->Title, u->Description), msCFText) != 0)
                return false;
        }
        return true;
    });
    auto extra = std::make_unique<TODFStructure>();
    extra->Add(ftMemo, u"Content", 0, 0);
    extra->UpdatePosition();
    // Not tried when the list failed, so the one test of extraDone below covers both tables.
    const bool extraDone = listed && PackTable(QDir(dir).filePath(QStringLiteral("Extra.oda")), work.path(), std::move(extra), [&](TODFFile& t) {
        for (const QString& spec : extras) {
            // When the package is empty, the reason TextPackage left in error is carried into the
            // message below.
            const QByteArray package = TextPackage(source, spec, error);
            if (package.isEmpty() || !t.AppendBlank() || t.SaveToMemo(u"Content", package, msData) != 0)
                return false;
        }
        return true;
    });
    const QString zipPath = QDir(listenings).filePath(course.Folder + QStringLiteral(".zip"));
    const QString cover = QDir(listenings).filePath(course.Folder + QStringLiteral(".jpg"));
    // Runs after both tables and the unit copies are in dir, since the files named in archived are
    // taken from there.
    if (!extraDone || !WriteZip(zipPath, dir, archived)) {
        error = QStringLiteral("cannot write the course %1 %2").arg(course.Folder, error);
        return false;
    }
    // The cover is saved beside the zip, not in it.
    if (const Result<void> saved = SaveWholeFile(cover, ListeningCover(course.Folder, course.Name)); !saved) {
        error = QStringLiteral("cannot write the course %1 %2").arg(course.Folder, saved.error().Text);
        return false;
    }
    made << zipPath << cover;
    return true;
}

} // namespace

bool WriteListeningCourses(const QString& source, const QString& server, QStringList& made, QString& error)
{
    std::vector<TCourseRow> courses;
    std::vector<TUnitRow> units;
    std::map<QString, std::vector<TLine>> dialogues;
    std::map<QString, std::vector<TTaskRowSource>> tasks;
    std::map<QString, QStringList> extras;
    // The sources are read in full before a folder is made, so a bad row leaves the server folder
    // untouched.
    if (!ReadSources(source, courses, units, dialogues, tasks, extras, error))
        return false;
    const QString listenings = server + QStringLiteral("/OrvApps/Kyvel/Listenings");
    if (!QDir().mkpath(listenings)) {
        error = QStringLiteral("cannot create %1").arg(listenings);
        return false;
    }
    QStringList lines;
    for (const TCourseRow& course : courses) {
        // The first course that fails ends the run, so the list is written only when the courses
        // it names have been made.
        if (!WriteCourse(source, course, units, dialogues, tasks, extras[course.Folder], listenings, made, error))
            return false;
        // A line holds the name and the address of the zip, parted by a backslash. The lines
        // follow the order of the course table.
        lines << course.Name + u'\\' + GetServerUrl(QStringLiteral("Listenings/") + course.Folder + QStringLiteral(".zip"));
    }
    const QString list = QDir(listenings).filePath(QStringLiteral("ListeningList.list"));
    // UTF-8 with its mark; a list without one is read in the 8-bit code page.
    if (const Result<void> saved = SaveWholeFile(list, "\xEF\xBB\xBF" + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()); !saved) {
        error = saved.error().Text;
        return false;
    }
    made << list;
    return true;
}
