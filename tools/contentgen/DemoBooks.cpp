/*
 * Turns a table of books and their plain text files into packed book tables and, for a server
 * folder, also into loose covers, thumbnails, introductions and a catalogue. WriteDemoBooks reads
 * the whole list first, then takes the books one at a time: the cover is drawn, and FillBook
 * stores it with the introduction and the chapters. BuildDocument lays out a chapter and notes
 * where its sentences start; SpeakChapter needs those positions to tie the sound to the text.
 * Failures travel up as false with a message in error, and files written before the failure stay
 * listed in made.
 */
#include "DemoBooks.h"

#include "DataFiles.h"
#include "DemoSounds.h"
#include "LessonText.h"
#include "TsvRows.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/SentenceList.h"
#include "imaging/BitmapCodecs.h"
#include "platform/SaveFile.h"
#include "platform/speech/Speech.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// Stored colours are 0x00BBGGRR.
// Black, which the preview's dark page turns white.
constexpr std::uint32_t kInk = 0x000000;
// Blue sits in the high byte: 0x5A3010 is red 0x10, green 0x30, blue 0x5A, a dark blue. Read as
// RRGGBB it would be brown.
constexpr std::uint32_t kHeading = 0x5A3010;
constexpr std::uint32_t kSoft = 0x605040;
constexpr QSize kCoverSize(420, 640);
// A box to fit into, not the exact size: a 420 x 640 cover scaled with its proportions kept comes
// out 98 x 150.
constexpr QSize kThumbSize(100, 150);
constexpr std::uint16_t kCoverQuality = 88;
// A breath between two sentences of an audio book.
constexpr int kPauseMs = 300;

// The demo's file names: ASCII letters and digits, so they pass any name rule.
bool IsPlainBookName(const QString& name)
{
    // isLetterOrNumber alone accepts letters of other scripts, so the test below 128 is needed
    // too. An empty name is refused first, because all_of is true for an empty range.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
}

// One bracketed part of a book's text: a chapter, or the introduction, whose Title stays empty.
struct TSection {
    QString Title;
    QStringList Paragraphs;
};

// ReadBooks fills this by position, so a change in the order of the fields must be made there as
// well. File is a bare name: the folder and the ending are added for each file read or written.
struct TDemoBook {
    QString File;
    QString Title;
    bool Audio { false };
    bool OnServer { false };
    QColor Colour;
    QString Motif;
    TSection Words;
    std::vector<TSection> Chapters;
};

// Reads one book's text: a line in square brackets opens a section, and each other line that is
// not blank is a whole paragraph of the section open at that point. [Words] is the introduction;
// other titles start a chapter, even when the same title comes twice.
bool ReadBookText(const QString& path, TDemoBook& book, QString& error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    // Points into book. push_back may move the chapters, so the pointer is taken anew after each
    // one.
    TSection* current = nullptr;
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString title = line.mid(1, line.size() - 2);
            // A second [Words] section adds its paragraphs to the first.
            if (title == u"Words") {
                current = &book.Words;
            } else {
                book.Chapters.push_back({ title, {} });
                current = &book.Chapters.back();
            }
            continue;
        }
        if (!current) {
            error = QStringLiteral("%1: text before the first section").arg(path);
            return false;
        }
        current->Paragraphs << line;
    }
    // An introduction is optional, a chapter is not.
    if (book.Chapters.empty()) {
        error = QStringLiteral("%1: a book without chapters").arg(path);
        return false;
    }
    return true;
}

// Reads books.tsv and, for each row, the text file named in its first column. A book joins the
// list only once its text has been read.
bool ReadBooks(const QString& source, std::vector<TDemoBook>& books, QString& error)
{
    const QString folder = source + QStringLiteral("/books");
    return ForEachTsvRow(folder + QStringLiteral("/books.tsv"), error, [&](const QStringList& cols, int lineNo) {
        if (cols.size() != 6 || !IsPlainBookName(cols[0])) {
            error = QStringLiteral("books.tsv:%1: expected FILE<tab>TITLE<tab>KIND<tab>WHERE<tab>COLOUR<tab>MOTIF").arg(lineNo);
            return false;
        }
        // Only the exact values "A" and "server" set the two flags; other text in those columns
        // gives a book without sound, or a device book.
        TDemoBook book { cols[0], cols[1], cols[2] == u"A", cols[3] == u"server", QColor::fromString(cols[4]), cols[5], {}, {} };
        if (!ReadBookText(folder + u'/' + book.File + QStringLiteral(".txt"), book, error))
            return false;
        books.push_back(std::move(book));
        return true;
    });
}

// A sentence ends at ".", "!" or "?" (and a closing quote) before a space and a capital or an
// opening quote; "asks Lan." after a quoted question stays with it.
QStringList Sentences(const QString& paragraph)
{
    // start is where the open sentence begins. The spaces between two sentences belong to neither,
    // so the pieces joined together are shorter than the paragraph.
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        const QChar c = paragraph[i];
        if (c != u'.' && c != u'!' && c != u'?')
            continue;
        qsizetype end = i + 1;
        if (end < paragraph.size() && paragraph[end] == u'"')
            ++end;
        // The mark has to be followed by a space or the end: "3.5" is not cut, and of "..." only
        // the last dot can end a sentence.
        if (end < paragraph.size() && paragraph[end] != u' ')
            continue;
        qsizetype next = end;
        while (next < paragraph.size() && paragraph[next] == u' ')
            ++next;
        // A digit is not upper case, so "at 5. 10 boats" stays in one piece.
        if (next < paragraph.size() && !paragraph[next].isUpper() && paragraph[next] != u'"')
            continue;
        out << paragraph.mid(start, end - start);
        start = next;
        // The loop's ++i then lands on the first character of the next sentence.
        i = next - 1;
    }
    // Text without a closing mark, such as a chapter title, still comes out as a sentence.
    if (start < paragraph.size())
        out << paragraph.mid(start);
    return out;
}

// A sentence of the text with where it is spoken.
struct TSpokenSentence {
    // Counted in characters from the start of the document, not of the paragraph.
    int TextStart { 0 };
    QString Text;
};

// Stream is the saved document, left empty when saving fails. Sentences follows the order of the
// text, which is also the order of speech.
struct TBuiltDocument {
    QByteArray Stream;
    std::vector<TSpokenSentence> Sentences;
};

// A chapter or an introduction as a document: its title as a heading, then the paragraphs.
TBuiltDocument BuildDocument(const TSection& section, bool heading)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t title = LessonFormat(doc, u"Arial", 18, caBold, kHeading);
    const std::uint8_t body = LessonFormat(doc, u"Cambria", 14, 0, kInk);
    const std::uint8_t note = LessonFormat(doc, u"Cambria", 13, caItalic, kSoft);
    const std::uint8_t titlePara = LessonParagraph(doc, 1, 0, 12);
    const std::uint8_t bodyPara = LessonParagraph(doc, [](TParaFormat& p) {
        p.ptAlign = 3;
        p.ptAfter = 8;
        p.ptIndent.inFirst = 0.25;
    });
    TBuiltDocument built;
    TDocumentText t(doc);
    // Adds text in one format and notes its sentences. The length of the document is read before
    // t.Run makes it longer, so it is the offset of the first character of the new text.
    const auto run = [&](const QString& text, std::uint8_t format) {
        const int at = int(doc.TextLength());
        qsizetype from = 0;
        for (const QString& sentence : Sentences(text)) {
            // Searching on from the end of the last match gives repeated sentences their own
            // places: in "No. No. Yes." they start at 0, 4 and 8.
            from = text.indexOf(sentence, from);
            built.Sentences.push_back({ at + int(from), sentence });
            from += sentence.size();
        }
        t.Run(text, format);
    };
    // The title goes through run as well, so an audio chapter begins by reading its title aloud.
    if (heading) {
        t.Paragraph(titlePara, 1);
        run(section.Title, title);
    }
    for (qsizetype i = 0; i < section.Paragraphs.size(); ++i) {
        t.Paragraph(bodyPara, 3);
        // An introduction opens with a line about the book, set apart.
        run(section.Paragraphs[i], !heading && i == 0 ? note : body);
    }
    t.Finish();
    QBuffer buffer(&built.Stream);
    buffer.open(QIODevice::WriteOnly);
    // An empty stream is how FillBook learns that the document could not be saved.
    if (!doc.EditorBuffer().SaveToStream(&buffer))
        built.Stream.clear();
    return built;
}

// The chapter read aloud, sentence by sentence, and where each sentence lies in time and text.
bool SpeakChapter(const std::vector<TSpokenSentence>& sentences, QByteArray& mp3, QByteArray& list)
{
    // The samples of the whole chapter, in one channel. Their count so far is the clock for the
    // sentence times.
    std::vector<std::int16_t> samples;
    int rate = 0;
    TSentenceList spoken;
    for (const TSpokenSentence& s : sentences) {
        const TSpeechSound sound = SpeakToBuffer(s.Text);
        // The first sentence sets the rate. The chapter becomes a single sound with one rate, so a
        // later sentence at another rate cannot be joined to it.
        if (sound.Samples.empty() || (rate != 0 && sound.SampleRate != rate))
            return false;
        rate = sound.SampleRate;
        auto item = std::make_unique<TWaveSentence>();
        // Times are in milliseconds and come from the total sample count, so rounding does not add
        // up from sentence to sentence. At 22050 samples a second, a first sentence of 11025
        // samples runs from 0 to 500; the pause adds 6615, and the second starts at 17640 * 1000 /
        // 22050 = 800. The 64-bit product is needed: 32 bits would overflow after about 97
        // seconds.
        item->WaveStart = std::uint32_t(std::int64_t(samples.size()) * 1000 / rate);
        samples.insert(samples.end(), sound.Samples.begin(), sound.Samples.end());
        item->WaveEnd = std::uint32_t(std::int64_t(samples.size()) * 1000 / rate);
        // The list takes positions and lengths as 16-bit numbers, so a chapter has to stay below
        // 65536 characters.
        item->TextStart = std::uint16_t(s.TextStart);
        item->TextLen = std::uint16_t(s.Text.size());
        spoken.Add(std::move(item));
        // Added after WaveEnd is set, so the silence belongs to no sentence.
        samples.insert(samples.end(), std::size_t(rate * kPauseMs / 1000), 0);
    }
    mp3 = EncodeMp3(samples, rate, 1);
    // SaveToMemory writes into memory given to it, so the array gets its full size first, after
    // the last sentence has been added.
    list = QByteArray(qsizetype(spoken.Size()), '\0');
    return !mp3.isEmpty() && spoken.SaveToMemory(std::as_writable_bytes(std::span(list.data(), std::size_t(list.size()))));
}

// Draws the cover's picture inside r. A motif without a branch of its own gets the last one, three
// stalks with leaves, and no error.
void DrawMotif(QPainter& p, const QRectF& r, const QString& motif)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor light(255, 255, 255, 230);
    const QColor shade(255, 255, 255, 90);
    const double w = r.width();
    const double h = r.height();
    // Turns fractions of r into points, so a motif scales with its rectangle. In the cover's 280 x
    // 300 rectangle at (70, 250), at(0.5, 0.5) is (210, 400).
    const auto at = [&](double x, double y) { return QPointF(r.left() + x * w, r.top() + y * h); };
    p.setPen(Qt::NoPen);
    if (motif == u"lighthouse") {
        p.setBrush(shade);
        p.drawPolygon(QPolygonF({ at(0.5, 0.28), at(0.05, 0.1), at(0.05, 0.22) }));
        p.drawPolygon(QPolygonF({ at(0.5, 0.28), at(0.95, 0.1), at(0.95, 0.22) }));
        p.setBrush(light);
        p.drawPolygon(QPolygonF({ at(0.42, 0.35), at(0.58, 0.35), at(0.64, 0.85), at(0.36, 0.85) }));
        p.drawRect(QRectF(at(0.42, 0.22), at(0.58, 0.33)));
        p.drawPolygon(QPolygonF({ at(0.4, 0.22), at(0.5, 0.13), at(0.6, 0.22) }));
        p.setBrush(QColor(0xF5, 0xC0, 0x40));
        p.drawRect(QRectF(at(0.45, 0.24), at(0.55, 0.31)));
        p.setBrush(shade);
        p.drawEllipse(QRectF(at(0.1, 0.82), at(0.9, 0.98)));
    } else if (motif == u"basket") {
        p.setBrush(QColor(0xF5, 0xD0, 0x60));
        p.drawEllipse(QRectF(at(0.28, 0.3), at(0.46, 0.48)));
        p.setBrush(QColor(0xE0, 0x40, 0x30));
        p.drawEllipse(QRectF(at(0.44, 0.26), at(0.62, 0.44)));
        p.setBrush(QColor(0x60, 0xB0, 0x40));
        p.drawEllipse(QRectF(at(0.58, 0.32), at(0.74, 0.48)));
        // The basket comes after the fruit and hides its lower edge: the fruit reaches down to
        // 0.48 or 0.44, the rim is at 0.45.
        p.setBrush(light);
        p.drawPolygon(QPolygonF({ at(0.18, 0.45), at(0.82, 0.45), at(0.72, 0.85), at(0.28, 0.85) }));
        p.setPen(QPen(shade, w * 0.025));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse, the handle.
        p.drawArc(QRectF(at(0.26, 0.12), at(0.74, 0.78)), 0, 180 * 16);
    } else if (motif == u"fox") {
        p.setBrush(light);
        p.drawPolygon(QPolygonF({ at(0.2, 0.25), at(0.38, 0.42), at(0.5, 0.75), at(0.62, 0.42), at(0.8, 0.25),
            at(0.7, 0.5), at(0.5, 0.85), at(0.3, 0.5) }));
        p.setBrush(QColor(0x30, 0x20, 0x10));
        // Both radii are taken from the width; with one from the height the eyes would not be
        // round.
        p.drawEllipse(at(0.42, 0.5), w * 0.025, w * 0.025);
        p.drawEllipse(at(0.58, 0.5), w * 0.025, w * 0.025);
        p.drawEllipse(at(0.5, 0.78), w * 0.03, w * 0.025);
    } else if (motif == u"tree") {
        p.setBrush(QColor(0x8a, 0x60, 0x40));
        p.drawRect(QRectF(at(0.46, 0.55), at(0.54, 0.88)));
        p.setBrush(light);
        p.drawEllipse(QRectF(at(0.22, 0.18), at(0.78, 0.62)));
        p.setBrush(shade);
        p.drawEllipse(QRectF(at(0.15, 0.38), at(0.5, 0.66)));
        p.drawEllipse(QRectF(at(0.5, 0.36), at(0.85, 0.64)));
    } else if (motif == u"letter") {
        p.setBrush(light);
        p.drawRect(QRectF(at(0.15, 0.3), at(0.85, 0.75)));
        p.setPen(QPen(QColor(0, 0, 0, 70), w * 0.015));
        p.drawLine(at(0.15, 0.3), at(0.5, 0.56));
        p.drawLine(at(0.85, 0.3), at(0.5, 0.56));
        // The flap lines needed a pen; without this the seal would get an outline too.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD0, 0x40, 0x40));
        p.drawEllipse(at(0.5, 0.56), w * 0.05, w * 0.05);
    } else {
        p.setPen(QPen(light, w * 0.03, Qt::SolidLine, Qt::RoundCap));
        for (double x : { 0.3, 0.5, 0.7 }) {
            p.drawLine(at(x, 0.85), at(x, 0.35));
            for (double y : { 0.38, 0.48, 0.58 }) {
                p.drawLine(at(x, y + 0.06), at(x - 0.06, y));
                p.drawLine(at(x, y + 0.06), at(x + 0.06, y));
            }
        }
    }
    p.restore();
}

// Paints the full-size cover, from which both the JPEG and the thumbnail are made. The parts are
// placed in fixed pixels for kCoverSize.
QImage DrawCover(const TDemoBook& book)
{
    QImage cover(kCoverSize, QImage::Format_RGB32);
    QPainter p(&cover);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(kCoverSize));
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, book.Colour.lighter(125));
    fill.setColorAt(1, book.Colour.darker(135));
    // A new QImage holds undefined pixels, so the gradient has to cover the whole picture before
    // the rest is drawn.
    p.fillRect(r, fill);
    // A band down the left edge, where a bound book bends.
    p.fillRect(QRectF(0, 0, 18, r.height()), QColor(0, 0, 0, 50));
    DrawMotif(p, QRectF(70, 250, 280, 300), book.Motif);
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setBold(true);
    title.setPixelSize(40);
    p.setFont(title);
    p.setPen(Qt::white);
    // The title wraps in a box from 56 to 226, above the motif, which takes 250 to 550; the line
    // at the foot starts at 570.
    p.drawText(QRectF(36, 56, r.width() - 72, 170), Qt::AlignCenter | Qt::TextWordWrap, book.Title);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(17);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 210));
    p.drawText(QRectF(0, r.height() - 70, r.width(), 30), Qt::AlignCenter,
        book.Audio ? QStringLiteral("KYVARNIA AUDIO BOOKS") : QStringLiteral("KYVARNIA BOOKS"));
    return cover;
}

// FillBook sets these fields by name, so the two must change together. It writes Sound and Sents
// only for an audio book, the same condition that adds them here.
std::unique_ptr<TODFStructure> BookFields(bool audio)
{
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftByte, u"Code", 0, 0);
    structure->Add(ftUnicode, u"Title", 80, 0);
    structure->Add(ftMemo, u"Contents", 0, 0);
    structure->Add(ftMemo, u"Words", 0, 0);
    structure->Add(ftByte, u"Level", 0, 0);
    if (audio) {
        structure->Add(ftMemo, u"Sound", 0, 0);
        structure->Add(ftMemo, u"Sents", 0, 0);
    }
    return structure;
}

// The first record stands for the book: its title, the cover in Contents and the introduction in
// Words. One record follows for each chapter, with the compressed document in Contents.
bool FillBook(TODFFile& table, const TDemoBook& book, const QByteArray& coverJpeg, QString& error)
{
    const auto fail = [&](const QString& why) {
        error = QStringLiteral("%1: %2").arg(book.File, why);
        return false;
    };
    if (!table.AppendBlank())
        return fail(QStringLiteral("cannot add the book record"));
    table.SetFu(u"Title", book.Title);
    // SaveToMemo gives 0 for success. The JPEG is stored as it is, since compressing it again
    // would gain little.
    if (table.SaveToMemo(u"Contents", coverJpeg, msJpeg) != 0)
        return fail(QStringLiteral("cannot store the cover"));
    if (!book.Words.Paragraphs.isEmpty()) {
        const TBuiltDocument intro = BuildDocument(book.Words, false);
        if (intro.Stream.isEmpty() || table.SaveToMemo(u"Words", ZCompressBuffer(intro.Stream), msCFText) != 0)
            return fail(QStringLiteral("cannot store the introduction"));
    }
    for (std::size_t i = 0; i < book.Chapters.size(); ++i) {
        const TBuiltDocument chapter = BuildDocument(book.Chapters[i], true);
        if (chapter.Stream.isEmpty() || !table.AppendBlank())
            return fail(QStringLiteral("cannot add chapter %1").arg(i + 1));
        // Chapters count from 1 in a byte, which leaves room for 255.
        table.SetFb(u"Code", std::uint8_t(i + 1));
        table.SetFu(u"Title", book.Chapters[i].Title);
        table.SetFb(u"Level", 0);
        if (table.SaveToMemo(u"Contents", ZCompressBuffer(chapter.Stream), msCFText) != 0)
            return fail(QStringLiteral("cannot store chapter %1").arg(i + 1));
        if (!book.Audio)
            continue;
        QByteArray mp3, sentences;
        if (!SpeakChapter(chapter.Sentences, mp3, sentences))
            return fail(QStringLiteral("espeak-ng gives no speech (scripts/deps.sh installs it)"));
        if (table.SaveToMemo(u"Sound", mp3, msMp3) != 0 || table.SaveToMemo(u"Sents", sentences, msData) != 0)
            return fail(QStringLiteral("cannot store the sound of chapter %1").arg(i + 1));
    }
    return true;
}

// The path joins made only after the save has succeeded.
bool WriteFile(const QString& path, const QByteArray& bytes, QStringList& made, QString& error)
{
    if (const Result<void> saved = SaveWholeFile(path, bytes); !saved) {
        error = saved.error().Text;
        return false;
    }
    made << path;
    return true;
}

// Kilobytes are rounded up, so 1 byte is "1 KB" and 1025 bytes are "2 KB"; from 1048576 bytes on
// the text has megabytes with one decimal, 1572864 bytes being "1.5 MB".
QString SizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

} // namespace

bool WriteDemoBooks(const QString& source, const QString& data, const QString& server, QStringList& made, QString& error)
{
    std::vector<TDemoBook> books;
    if (!ReadBooks(source, books, error))
        return false;
    // Checked before a folder is made, and needed even when the list has no audio book.
    if (!SpeechAvailable()) {
        error = QStringLiteral("espeak-ng is not available for the audio books (scripts/deps.sh installs it)");
        return false;
    }
    QTemporaryDir work;
    // absolutePath drops the last part of the path: "/out/Data" gives "/out/Books". With a slash
    // at its end, data would itself be taken as the parent.
    const QString device = QFileInfo(data).absolutePath() + QStringLiteral("/Books");
    const QString remote = server.isEmpty() ? QString() : server + QStringLiteral("/OrvApps/Kyvel/Books");
    if (!work.isValid() || !QDir().mkpath(device) || (!remote.isEmpty() && !QDir().mkpath(remote))) {
        error = QStringLiteral("cannot create the books folders");
        return false;
    }
    QStringList catalogue;
    for (const TDemoBook& book : books) {
        // Without a server folder these books are skipped, though their texts have already been
        // read and must be in order.
        if (book.OnServer && remote.isEmpty())
            continue;
        const QImage cover = DrawCover(book);
        const QByteArray coverJpeg = BitmapToJpegStream(cover, kCoverQuality);
        const QString folder = book.OnServer ? remote : device;
        QString fillError;
        if (!WritePackedTable(book.File + QStringLiteral(".oda"), BookFields(book.Audio), folder, work,
                [&](TODFFile& table) { return FillBook(table, book, coverJpeg, fillError); }, made, error)) {
            // The message from FillBook names the book and the step that failed, so it replaces
            // the general one.
            if (!fillError.isEmpty())
                error = fillError;
            return false;
        }
        if (!book.OnServer)
            continue;
        const QImage thumb = cover.scaled(kThumbSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The loose introduction is the plain stream; the copy inside the table is compressed.
        const TBuiltDocument intro = BuildDocument(book.Words, false);
        if (!WriteFile(remote + u'/' + book.File + QStringLiteral(".jpg"), coverJpeg, made, error)
            || !WriteFile(remote + u'/' + book.File + QStringLiteral("_tb.jpg"), BitmapToJpegStream(thumb, kCoverQuality), made, error)
            || !WriteFile(remote + u'/' + book.File + QStringLiteral(".pfd"), intro.Stream, made, error))
            return false;
        // The size can only be read now that the packed table is in place.
        const qint64 size = QFileInfo(remote + u'/' + book.File + QStringLiteral(".oda")).size();
        // Title, kind, file name and size, parted by backslashes, so a title must not contain one.
        catalogue << QStringList { book.Title, book.Audio ? QStringLiteral("A") : QStringLiteral("N"), book.File, SizeText(size) }.join(u'\\');
    }
    // Written last, so the list names only books whose files are already there. Titles of server
    // books have to stay within Latin-1 to survive the conversion.
    if (!remote.isEmpty())
        return WriteFile(remote + QStringLiteral("/Books.list"), (catalogue.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(), made, error);
    return true;
}
