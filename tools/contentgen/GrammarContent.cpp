/*
 * Builds the grammar section's tables: picture menus, article lists, exercises, beginners' lessons
 * and, when a server folder is given, the lessons' spoken sentences. WriteGrammarContent runs the
 * writers in order and stops at the first that fails, with the reason passed back through error. A
 * writer describes its fields in a TODFStructure and gives WritePackedTable a callback that
 * appends the records. Lessons are read once into a vector that both the lesson and the sentence
 * writer walk in the same order, because links in the lesson documents carry sentence numbers that
 * count the sound records. ABCLessonMenuData is a separate entry that reads the same lesson source
 * and returns only a menu.
 */
#include "GrammarContent.h"

#include "DataFiles.h"
#include "DemoExams.h"
#include "DemoExercises.h"
#include "DemoSounds.h"
#include "GrammarLessons.h"
#include "LessonText.h"
#include "TsvRows.h"

#include "exercises/ExercisePackage.h"
#include "exercises/TrackerModel.h"
#include "foundation/Cp1252.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "imaging/DibObject.h"
#include "richtext/engine/HyperLinks.h"
#include "platform/speech/Speech.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr int kMenuWidth = 322;
// The distance from one bar's top to the next; the bar itself is 8 shorter, which leaves the gap
// between rows.
constexpr int kRow = 54;

// Text is painted on the bar, while ID is what its hot region carries.
struct TMenuRow {
    QString Text;
    QString ID;
};

// A picture menu: one rounded bar a row, each a hot region carrying its ID.
QByteArray MenuBuffer(const QString& title, const std::vector<TMenuRow>& rows)
{
    // 56 for the heading, one step for each row and 12 below: three rows give 56 + 162 + 12 = 230.
    const int h = 56 + int(rows.size()) * kRow + 12;
    QImage page(kMenuWidth, h, QImage::Format_ARGB32_Premultiplied);
    page.fill(QColor(0xD4, 0xF0, 0xDF));
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont head(QStringLiteral("DejaVu Sans"));
    head.setPixelSize(18);
    head.setBold(true);
    p.setFont(head);
    p.setPen(QColor(0x26, 0x54, 0x3E));
    p.drawText(QRect(12, 8, kMenuWidth - 24, 40), Qt::AlignVCenter | Qt::AlignLeft, title);
    // The model has the page's size, so a bar's pixel rectangle can serve unchanged as its hot
    // region.
    TTrackerModel m(QRectF(0, 0, kMenuWidth, h));
    std::vector<std::pair<QRect, QString>> regions;
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPixelSize(15);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // This one rectangle is used both for painting and for the region, so a change to the
        // layout moves the two together. Row 1 starts at 56, row 2 at 110.
        const QRect bar(10, 56 + int(i) * kRow, kMenuWidth - 20, kRow - 8);
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xF3, 0xFA, 0xEE));
        p.drawRoundedRect(bar, 8, 8);
        p.setBrush(QColor(0x3E, 0x7A, 0x4E));
        p.drawEllipse(QRectF(bar.left() + 10, bar.center().y() - 13, 26, 26));
        p.setPen(Qt::white);
        face.setBold(true);
        p.setFont(face);
        p.drawText(QRectF(bar.left() + 10, bar.center().y() - 13, 26, 26), Qt::AlignCenter, QString::number(i + 1));
        face.setBold(false);
        p.setFont(face);
        p.setPen(QColor(0x20, 0x30, 0x28));
        // The left inset of 46 clears the number's circle, which takes 10 to 36 of the bar.
        // Without a wrap flag the text stays on one line, so long titles need a wider menu.
        p.drawText(bar.adjusted(46, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, rows[i].Text);
        regions.push_back({ bar, rows[i].ID });
    }
    // Painting has to be finished before the page is handed on as a bitmap.
    p.end();
    TDibObject dib;
    dib.AssignBitmap(page);
    m.SetImage(dib);
    for (const auto& [r, id] : regions)
        m.AddItem(r, id);
    return m.GetDataBuffer(90);
}

// Chapters of the advanced units, by record number of "Grammars.oda".
struct TChapter {
    const char* Title;
    std::vector<int> Records;
};
// Record numbers start at 1, and 1 to 12 each stand in exactly one chapter. When moving a unit,
// take it out of its old chapter, or it will appear in two menus. The order here is also the order
// of the menu rows.
const std::vector<TChapter>& Chapters()
{
    static const std::vector<TChapter> chapters = {
        { "Verbs and tenses", { 1, 4, 5, 6, 7 } },
        { "Nouns and articles", { 2, 8, 10 } },
        { "Adjectives, modals and sentences", { 3, 9, 11, 12 } },
    };
    return chapters;
}

// The first record holds the chapter menu and the following ones hold the chapters' unit menus in
// order. Chapter IDs count from 1, so ID "1" names the chapter whose menu is in the second record.
bool WriteMenus(const QString& data, QStringList& made, QString& error)
{
    const QStringList titles = GrammarUnitTitles();
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftMemo, u"Menu", 0, 0);
    QTemporaryDir work;
    return WritePackedTable(QStringLiteral("GramMenu.oda"), std::move(structure), data, work,
        [&](TODFFile& t) {
            std::vector<TMenuRow> main;
            for (std::size_t k = 0; k < Chapters().size(); ++k)
                main.push_back({ QString::fromLatin1(Chapters()[k].Title), QString::number(k + 1) });
            // AppendBlank comes first because the memo is saved to the record it creates. A
            // nonzero result from SaveToMemo counts as failure, hence the comparison with 0.
            if (!t.AppendBlank() || t.SaveToMemo(u"Menu", MenuBuffer(QStringLiteral("Chapters"), main), msData) != 0)
                return false;
            for (const TChapter& c : Chapters()) {
                std::vector<TMenuRow> rows;
                for (int r : c.Records) {
                    // Records count from 1 and the list from 0. For a number past the end, value
                    // gives an empty string, so the row would read just "Unit 13: ".
                    QString title = titles.value(r - 1);
                    // These marks belong to the stored title; the menu paints plain text and would
                    // show them as letters.
                    title.remove(QStringLiteral("~M")).remove(QStringLiteral("~N"));
                    rows.push_back({ QStringLiteral("Unit %1: %2").arg(r).arg(title), QString::number(r) });
                }
                if (!t.AppendBlank() || t.SaveToMemo(u"Menu", MenuBuffer(QString::fromLatin1(c.Title), rows), msData) != 0)
                    return false;
            }
            return true;
        },
        made, error);
}

// The source is read to its end before the table is begun, so a malformed row fails without
// starting a table.
bool WriteArticles(const QString& source, const QString& data, QStringList& made, QString& error)
{
    struct TArticle {
        QString Name;
        QStringList Lines;
    };
    std::vector<TArticle> articles;
    const QString path = source + QStringLiteral("/grammar/articles.tsv");
    if (!ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
            if (cols.size() == 2 && cols[0] == u"A") {
                articles.push_back({ cols[1], {} });
                return true;
            }
            if (cols.size() == 2 && cols[0] == u"I" && !articles.empty()) {
                articles.back().Lines << cols[1];
                return true;
            }
            error = QStringLiteral("%1:%2: expected A or I and one column").arg(path).arg(lineNo);
            return false;
        }))
        return false;
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Article", 80, 0);
    structure->Add(ftMemo, u"Items", 0, 0);
    QTemporaryDir work;
    return WritePackedTable(QStringLiteral("GramSeek.oda"), std::move(structure), data, work,
        [&](TODFFile& t) {
            for (const TArticle& a : articles) {
                // An article without lines still gets its record, with an empty text as its items.
                if (!t.AppendBlank() || t.SaveToMemo(u"Items", EncodeCp1252(a.Lines.join(QStringLiteral("\r\n"))), msData) != 0)
                    return false;
                t.SetFs(u"Article", EncodeCp1252(a.Name));
            }
            return true;
        },
        made, error);
}

// How many exercises each unit record has: one unit none, one seven (the seventh is not shown).
int ExercisesOfUnit(int unit)
{
    if (unit == 12)
        return 0;
    if (unit == 3)
        return 7;
    // The remainder makes the number vary between 2 and 6: unit 4 has 6, unit 5 has 2. With the
    // two special units, the twelve give 45 records.
    return 2 + unit % 5;
}

bool WriteExercises(const QString& source, const QString& data, QStringList& made, QString& error)
{
    // A file that cannot be opened reads as an empty string, so the check below treats missing and
    // empty sources alike.
    const auto read = [&](const char* name) {
        QFile f(source + QStringLiteral("/exercises/") + QString::fromLatin1(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString filling = read("filling.txt");
    const QString choice = read("multiple-choice.txt");
    if (filling.isEmpty() || choice.isEmpty()) {
        error = QStringLiteral("cannot read the exercise sources");
        return false;
    }
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"ID", 12, 0);
    structure->Add(ftMemo, u"Content", 0, 0);
    QTemporaryDir work;
    return WritePackedTable(QStringLiteral("GramExer.oda"), std::move(structure), data, work,
        [&](TODFFile& t) {
            for (int unit = 1; unit <= 12; ++unit) {
                for (int n = 1; n <= ExercisesOfUnit(unit); ++n) {
                    TExercisePackage p;
                    // Odd numbers are gap filling and even ones multiple choice. Style, data and
                    // request must follow the same flag, or the instruction would not fit the
                    // exercise. Unit 5 thus gets one of each kind.
                    const bool fill = n % 2 == 1;
                    p.Style = fill ? 1 : 2;
                    p.Data = exercises::PackageData(fill ? filling : choice);
                    p.Request = fill ? RequestDocument(QStringLiteral("Fill in the gaps."), QStringLiteral("Điền vào chỗ trống."))
                                     : RequestDocument(QStringLiteral("Choose the best answer."), QStringLiteral("Chọn đáp án đúng nhất."));
                    if (!t.AppendBlank() || t.SaveToMemo(u"Content", exercises::WriteExercisePackage(p), msData) != 0)
                        return false;
                    // The unit is padded to three digits: unit 3, exercise 7 becomes "003-7". The
                    // padding makes the IDs sort by unit, so that 010 comes after 009.
                    t.SetFs(u"ID", QStringLiteral("%1-%2").arg(unit, 3, 10, QChar(u'0')).arg(n).toLatin1());
                }
            }
            return true;
        },
        made, error);
}

// The order of Sentences fixes their numbers in the sound table. In Paragraphs a star switches
// bold on and off; the first of Notes is set as a heading. Words and Notes may be empty.
struct TLesson {
    QString Title;
    QStringList Paragraphs;
    QStringList Sentences;
    QStringList Words;
    QStringList Notes;
};

// Adds to lessons without clearing it, so callers pass an empty vector. Every row after an L row
// belongs to that lesson until the next L, and the kinds may be mixed because they go to separate
// lists.
bool ReadLessons(const QString& source, std::vector<TLesson>& lessons, QString& error)
{
    const QString path = source + QStringLiteral("/grammar/beginners.tsv");
    return ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        if (cols.size() == 2 && cols[0] == u"L") {
            lessons.push_back({ cols[1], {}, {}, {}, {} });
            return true;
        }
        if (cols.size() == 2 && !lessons.empty()) {
            TLesson& l = lessons.back();
            // An unknown letter leaves the pointer null and falls through to the error below, as
            // does a row before the first lesson.
            QStringList* to = cols[0] == u"P" ? &l.Paragraphs
                : cols[0] == u"S"             ? &l.Sentences
                : cols[0] == u"W"             ? &l.Words
                : cols[0] == u"N"             ? &l.Notes
                                              : nullptr;
            if (to) {
                *to << cols[1];
                return true;
            }
        }
        error = QStringLiteral("%1:%2: expected L, P, S, W or N and one column").arg(path).arg(lineNo);
        return false;
    });
}

// Turns a title such as "~BTo be~b" into "To be" for menus and headings. The lesson table keeps
// the title with its marks.
QString PlainTitle(QString title)
{
    for (const char* mark : { "~B", "~b", "~M", "~m", "~N", "~n" })
        title.remove(QString::fromLatin1(mark));
    return title;
}

// A lesson's document: its explanation (words between * in bold) and its sentences, each a link
// carrying the sentence's number from firstSentence on.
QByteArray LessonDocument(const TLesson& lesson, int number, int firstSentence)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t body = LessonFormat(doc, u"Arial", 14, 0, 0x303030);
    const std::uint8_t bold = LessonFormat(doc, u"Arial", 14, caBold, 0x803010);
    const std::uint8_t heading = LessonFormat(doc, u"Arial", 18, caBold, 0x1C3C8C);
    const std::uint8_t sentence = LessonFormat(doc, u"Arial", 15, caBold, 0x2020C0);
    const std::uint8_t para = LessonParagraph(doc, 0, 0, 8);
    const std::uint8_t example = LessonParagraph(doc, 0, 0.3, 6);
    TDocumentText t(doc);
    t.Run(QStringLiteral("Lesson %1: %2").arg(number).arg(PlainTitle(lesson.Title)), heading);
    t.EndParagraph(para, 0);
    for (const QString& text : lesson.Paragraphs) {
        // Pieces at odd positions stood between stars: "a *b* c" splits into "a ", "b" and " c",
        // and only "b" is bold. A leading star gives an empty first piece, which is skipped but
        // still counted, so the alternation holds.
        const QStringList pieces = text.split(u'*');
        for (qsizetype i = 0; i < pieces.size(); ++i)
            if (!pieces[i].isEmpty())
                t.Run(pieces[i], i % 2 ? bold : body);
        t.EndParagraph(para, 0);
    }
    t.Run(QStringLiteral("Ví dụ (bấm vào câu để nghe đọc):"), body);
    t.EndParagraph(para, 0);
    for (qsizetype i = 0; i < lesson.Sentences.size(); ++i) {
        // With firstSentence 4, the lesson's first two links carry 4 and 5.
        t.Link(QStringLiteral("▶ ") + lesson.Sentences[i], sentence, {}, firstSentence + int(i));
        if (i + 1 < lesson.Sentences.size())
            t.EndParagraph(example, 0);
        else
            t.EndDocument(example, 0);
    }
    return PackedLessonDocument(doc);
}

// Needs at least one note, since the document is ended by the last pass of the loop; WriteLessons
// checks this before calling.
QByteArray NotesDocument(const QStringList& notes)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 400, 600));
    const std::uint8_t head = LessonFormat(doc, u"Arial", 14, caBold, 0x1C3C8C);
    const std::uint8_t body = LessonFormat(doc, u"Arial", 11, 0, 0x202020);
    const std::uint8_t para = LessonParagraph(doc, 0, 0, 6);
    TDocumentText t(doc);
    for (qsizetype i = 0; i < notes.size(); ++i) {
        t.Run(notes[i], i == 0 ? head : body);
        if (i + 1 < notes.size())
            t.EndParagraph(para, 0);
        else
            t.EndDocument(para, 0);
    }
    return PackedLessonDocument(doc);
}

// Gives the text's UTF-16 units in the machine's byte order, followed by a two-byte zero: "ab"
// becomes 6 bytes. The bytes are copied, so the result does not depend on text staying alive.
QByteArray Utf16Text(const QString& text)
{
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    bytes.append(2, '\0');
    return bytes;
}

bool WriteLessons(const std::vector<TLesson>& lessons, const QString& data, QStringList& made, QString& error)
{
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Title", 120, 0);
    structure->Add(ftByte, u"Lesson", 0, 0);
    structure->Add(ftMemo, u"Content", 0, 0);
    structure->Add(ftMemo, u"VocList", 0, 0);
    structure->Add(ftMemo, u"Vocabulary", 0, 0);
    QTemporaryDir work;
    return WritePackedTable(QStringLiteral("ABCGrams.oda"), std::move(structure), data, work,
        [&](TODFFile& t) {
            // Runs on across lessons instead of restarting: if lesson 1 has three sentences,
            // lesson 2 starts at 4. It advances only after the lesson's document is built, because
            // the document needs the number of its own first sentence.
            int sentence = 1;
            for (std::size_t i = 0; i < lessons.size(); ++i) {
                const TLesson& l = lessons[i];
                const QByteArray content = LessonDocument(l, int(i + 1), sentence);
                sentence += int(l.Sentences.size());
                if (content.isEmpty() || !t.AppendBlank() || t.SaveToMemo(u"Content", content, msCFText) != 0)
                    return false;
                t.SetFs(u"Title", EncodeCp1252(l.Title));
                // The field is a single byte, so it can number lessons up to 255.
                t.SetFb(u"Lesson", std::uint8_t(i + 1));
                // The word list is plain UTF-16 text, while the notes are a formatted document.
                // When either is empty, its memo is left unwritten and the record still counts as
                // complete.
                if (!l.Words.isEmpty() && t.SaveToMemo(u"VocList", Utf16Text(l.Words.join(QStringLiteral("\r\n"))), msUnicode) != 0)
                    return false;
                if (!l.Notes.isEmpty() && t.SaveToMemo(u"Vocabulary", NotesDocument(l.Notes), msCFText) != 0)
                    return false;
            }
            return true;
        },
        made, error);
}

// The sentences spoken, one record each in order, zipped as the server offers them.
bool WriteSentences(const std::vector<TLesson>& lessons, const QString& server, QStringList& made, QString& error)
{
    // The table is built in a temporary folder because only its zip goes to the server; both
    // folders vanish when the function ends.
    QTemporaryDir folder;
    QTemporaryDir work;
    QStringList sentences;
    for (const TLesson& l : lessons)
        sentences << l.Sentences;
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftMemo, u"Sound", 0, 0);
    // Takes the table's entry in place of made, so the caller's list does not name a file that
    // exists only in the temporary folder.
    QStringList inner;
    if (!WritePackedTable(QStringLiteral("ABCSents.oda"), std::move(structure), folder.path(), work,
            [&](TODFFile& t) {
                for (const QString& s : sentences) {
                    const TSpeechSound sound = SpeakToBuffer(s);
                    const QByteArray mp3 = sound.Samples.empty() ? QByteArray() : EncodeMp3(sound.Samples, sound.SampleRate, 1);
                    // No samples and a failed encoding end up here alike. One silent sentence
                    // fails the whole table, as leaving out its record would shift the number of
                    // every later sentence and make links play the wrong sound.
                    if (mp3.isEmpty()) {
                        error = QStringLiteral("cannot speak \"%1\"").arg(s);
                        return false;
                    }
                    if (!t.AppendBlank() || t.SaveToMemo(u"Sound", mp3, msMp3) != 0)
                        return false;
                }
                return true;
            },
            inner, error))
        return false;
    QFile table(QDir(folder.path()).filePath(QStringLiteral("ABCSents.oda")));
    if (!table.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the sentence table");
        return false;
    }
    const QString target = server + QStringLiteral("/OrvApps/Kyvel");
    QDir().mkpath(target);
    return WriteZip(target + QStringLiteral("/ABCSents.zip"), QStringLiteral("ABCSents.oda"), table.readAll(), made, error);
}

} // namespace

// Returns an empty array when the lessons cannot be read, and the reason is dropped. The row IDs
// count from 1, like the Lesson field that WriteLessons stores.
QByteArray ABCLessonMenuData(const QString& source)
{
    std::vector<TLesson> lessons;
    QString error;
    if (!ReadLessons(source, lessons, error))
        return {};
    std::vector<TMenuRow> rows;
    for (std::size_t i = 0; i < lessons.size(); ++i)
        rows.push_back({ QStringLiteral("Lesson %1: %2").arg(i + 1).arg(PlainTitle(lessons[i].Title)), QString::number(i + 1) });
    return MenuBuffer(QStringLiteral("Lessons"), rows);
}

bool WriteGrammarContent(const QString& source, const QString& data, const QString& server, QStringList& made,
    QString& error)
{
    std::vector<TLesson> lessons;
    // ReadLessons has to stand before WriteLessons, as the vector is empty until then; the ||
    // chain keeps that order and skips the rest after a failure.
    if (!WriteMenus(data, made, error) || !WriteArticles(source, data, made, error)
        || !WriteExercises(source, data, made, error) || !ReadLessons(source, lessons, error)
        || !WriteLessons(lessons, data, made, error))
        return false;
    // An empty server path means success without speaking anything, so speech and MP3 encoding are
    // needed only when a server folder is given.
    return server.isEmpty() || WriteSentences(lessons, server, made, error);
}
