/*
 * Turns the chapter source into database tables, spoken sound and a clickable menu image. One pass
 * of ReadChapters builds the chapters in memory; WriteConversations then numbers the records,
 * writes three tables to the data folder and, when a server folder is given, two more that are
 * each zipped. Tables refer to one another by record number counted from 1, so the loops that
 * number records and the loops that append them must walk chapters and their lists in the same
 * order. ConversationMenuData reads the same source on its own and numbers its regions by chapter
 * position.
 */
#include "Conversations.h"

#include "DataFiles.h"
#include "DemoSounds.h"
#include "LessonText.h"
#include "TsvRows.h"

#include "exercises/TrackerModel.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "imaging/DibObject.h"
#include "modules/courses/speaking/DialogSoundBlock.h"
#include "platform/speech/Speech.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/engine/SoundObject.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <zip.h>

#include <vector>

namespace {

// Silence put after each line of a dialogue, the last one included.
constexpr int kPauseMs = 300;
// Stored colours (0x00BBGGRR).
constexpr std::uint32_t kInk = 0x302820;
constexpr std::uint32_t kNavy = 0x803010;
constexpr std::uint32_t kGrey = 0x707070;
// Read from the right for red, green, blue: red A0, green 4A, blue 1E, a rust tone.
constexpr std::uint32_t kBold = 0x1E4AA0;

struct TExample {
    QString English;
    QString Meaning;
};

struct TItem {
    QString Title;
    QString Text;
    std::vector<TExample> Examples;
};

// Roles and Variants run in parallel: the voice of Roles[n] is Variants[n]. The first half of each
// entry in Lines is a role name, looked up in Roles when the line is spoken.
struct TDialogue {
    QString Code;
    QString WDYT;
    QString Explain;
    QStringList Roles;
    QStringList Variants;
    std::vector<std::pair<QString, QString>> Lines;
};

struct TCompletion {
    QString Title;
    QString Line;
    QString Hint;
};

struct TChapter {
    QString Title;
    QString Theme;
    std::vector<TItem> Items;
    QString DlgQuest;
    std::vector<TDialogue> Dialogs;
    QString CompQuest;
    std::vector<TCompletion> Completions;
};

// Rows are stateful: each one attaches to the chapter, item or dialogue opened last above it. A
// row whose key, column count or position does not fit stops the reading with the path and line
// number in error, and chapters then holds what was read so far.
bool ReadChapters(const QString& source, std::vector<TChapter>& chapters, QString& error)
{
    const QString path = source + QStringLiteral("/conversations/chapters.tsv");
    return ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        const QString key = cols.value(0);
        // Looked up afresh for each row, because a push_back into chapters or Dialogs may move the
        // elements and leave older pointers dangling. A new chapter has no dialogue yet, so voice
        // and line rows are refused until a dialog row comes.
        TChapter* c = chapters.empty() ? nullptr : &chapters.back();
        TDialogue* d = c && !c->Dialogs.empty() ? &c->Dialogs.back() : nullptr;
        if (key == u"chapter" && cols.size() == 3) {
            // The braces fill the struct by position, so a field added to TChapter, TItem or
            // TDialogue must keep the order used in these rows.
            chapters.push_back({ cols[1], cols[2], {}, {}, {}, {}, {} });
        } else if (c && key == u"item" && cols.size() == 3) {
            c->Items.push_back({ cols[1], cols[2], {} });
        } else if (c && !c->Items.empty() && key == u"example" && cols.size() == 3) {
            c->Items.back().Examples.push_back({ cols[1], cols[2] });
        } else if (c && key == u"dlgquest" && cols.size() == 2) {
            c->DlgQuest = cols[1];
        } else if (c && key == u"dialog" && cols.size() >= 3) {
            // The explanation is an optional fourth column; value(3) gives an empty string when it
            // is absent, and the dialogue table then leaves out the Explain memo.
            c->Dialogs.push_back({ cols[1], cols[2], cols.value(3), {}, {}, {} });
        } else if (d && key == u"voice" && cols.size() == 3) {
            d->Roles << cols[1];
            d->Variants << cols[2];
        } else if (d && key == u"line" && cols.size() == 3 && d->Roles.contains(cols[1])) {
            // The speaker must already have a voice row in this dialogue. DialogueSound relies on
            // that when it uses the role's index to pick the variant.
            d->Lines.emplace_back(cols[1], cols[2]);
        } else if (c && key == u"compquest" && cols.size() == 2) {
            c->CompQuest = cols[1];
        } else if (c && key == u"complete" && cols.size() == 4) {
            c->Completions.push_back({ cols[1], cols[2], cols[3] });
        } else {
            error = QStringLiteral("%1:%2: a row of an unknown key or in the wrong place").arg(path).arg(lineNo);
            return false;
        }
        return true;
    });
}

// Text with "[words]" written bold, the rest in the body format.
void MarkedRun(TDocumentText& t, const QString& text, std::uint8_t body, std::uint8_t bold)
{
    // "Say [hello] now" gives "Say " in body, "hello" in bold and " now" in body; the brackets are
    // dropped. An empty text writes no run at all.
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'[', at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open);
        // Without a complete pair ahead, the rest goes out as it stands, so an unclosed "[" stays
        // visible in the text.
        if (open < 0 || close < 0) {
            t.Run(text.mid(at), body);
            return;
        }
        if (open > at)
            t.Run(text.mid(at, open - at), body);
        t.Run(text.mid(open + 1, close - open - 1), bold);
        at = close + 1;
    }
}

// One paragraph of marked text as a packed lesson document; it serves the two quests of a chapter
// and the WDYT and Explain texts of a dialogue.
QByteArray TextDocument(const QString& text)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t body = LessonFormat(doc, u"Segoe UI", 12, 0, kInk);
    const std::uint8_t bold = LessonFormat(doc, u"Segoe UI", 12, caBold, kBold);
    const std::uint8_t para = LessonParagraph(doc, 0, 0, 4);
    TDocumentText t(doc);
    t.Paragraph(para);
    MarkedRun(t, text, body, bold);
    t.Finish();
    return PackedLessonDocument(doc);
}

// The item's explanation, then its examples, each with a sound object that names its sentence.
QByteArray ItemDocument(const TItem& item, int firstSentence)
{
    // Formats and paragraph styles are registered in the document first, and the runs then name
    // them by the small numbers returned here.
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t heading = LessonFormat(doc, u"Arial", 16, caBold, kNavy);
    const std::uint8_t body = LessonFormat(doc, u"Times New Roman", 14, 0, kInk);
    const std::uint8_t bold = LessonFormat(doc, u"Times New Roman", 14, caBold, kBold);
    const std::uint8_t english = LessonFormat(doc, u"Arial", 13, 0, kNavy);
    const std::uint8_t meaning = LessonFormat(doc, u"Times New Roman", 13, caItalic, kGrey);
    const std::uint8_t para = LessonParagraph(doc, 0, 0, 8);
    const std::uint8_t indented = LessonParagraph(doc, 0, 0.3, 2);
    TDocumentText t(doc);
    t.Paragraph(para);
    t.Run(item.Title, heading);
    t.Paragraph(para);
    MarkedRun(t, item.Text, body, bold);
    t.Paragraph(para);
    t.Run(QStringLiteral("Ví dụ:"), bold);
    // Object numbers start again at 1 in each document, while the sentence numbers run on through
    // all items.
    std::uint8_t id = 1;
    for (const TExample& e : item.Examples) {
        t.Paragraph(indented);
        t.Run(e.English + u' ', english);
        TObjectInfo rec;
        rec.oiLink = true;
        // The link's text is the sentence's record number in CNSSents.oda. With firstSentence 4
        // and three examples the objects carry "4", "5" and "6". The sound object itself gets an
        // empty span, since the audio lives in that other table.
        rec.SetIDText(QString::number(firstSentence + id - 1));
        doc.Objects().Add(std::make_unique<TSoundObject>(&doc, id, rec, std::span<const std::byte>()));
        t.Object(id);
        ++id;
        t.Paragraph(indented);
        t.Run(e.Meaning, meaning);
    }
    t.Finish();
    return PackedLessonDocument(doc);
}

// The conversation, "Name: text" a paragraph, the name in bold; and where each line lies.
QByteArray DialogueDocument(const TDialogue& d, std::vector<TDialogSoundInfo>& lines)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t body = LessonFormat(doc, u"Times New Roman", 15, 0, kInk);
    const std::uint8_t name = LessonFormat(doc, u"Arial", 14, caBold, kNavy);
    const std::uint8_t para = LessonParagraph(doc, 0, 0, 8);
    TDocumentText t(doc);
    for (std::size_t i = 0; i < d.Lines.size(); ++i) {
        const auto& [speaker, text] = d.Lines[i];
        t.Paragraph(para);
        // Taken after the paragraph is opened and before its runs are written, so it is the
        // position of the name's first character.
        const int start = int(doc.TextLength());
        const QString head = speaker + QStringLiteral(": ");
        t.Run(head, name);
        t.Run(text, body);
        // The title span covers name and text together, the text span the words alone. For "Anna"
        // saying "Hi!" at position 0, the head "Anna: " has 6 characters: title start 0 and length
        // 9, text start 6 and length 3. The fields are 16 bits wide, so a conversation must stay
        // below 65536 characters.
        lines[i].dsiTitleStart = std::uint16_t(start);
        lines[i].dsiTitleLen = std::uint16_t(head.size() + text.size());
        lines[i].dsiTextStart = std::uint16_t(start + head.size());
        lines[i].dsiTextLen = std::uint16_t(text.size());
    }
    t.Finish();
    return PackedLessonDocument(doc);
}

// Empty samples count as failure; the message names both the text and the voice, so a wrong
// variant in the source can be found.
bool Speak(const QString& text, const QString& variant, TSpeechSound& sound, QString& error)
{
    TSpeechVoice voice;
    voice.Variant = variant;
    sound = SpeakToBuffer(text, voice);
    if (sound.Samples.empty())
        error = QStringLiteral("espeak-ng cannot speak \"%1\" in %2").arg(text, voice.Spec());
    return !sound.Samples.empty();
}

// The dialogue's lines joined into one sound, a pause after each, the times measured as they join.
bool DialogueSound(const TDialogue& d, std::vector<TDialogSoundInfo>& lines, QByteArray& mp3, QString& error)
{
    std::vector<std::int16_t> samples;
    // Zero means that no line has been spoken yet; the first line sets the rate.
    int rate = 0;
    for (std::size_t i = 0; i < d.Lines.size(); ++i) {
        const qsizetype role = d.Roles.indexOf(d.Lines[i].first);
        TSpeechSound sound;
        if (!Speak(d.Lines[i].second, d.Variants[role], sound, error))
            return false;
        // All samples end up in one stream with one rate, so a line at another rate would play at
        // the wrong speed and falsify the times after it.
        if (rate != 0 && sound.SampleRate != rate) {
            error = QStringLiteral("espeak-ng changed its rate within \"%1\"").arg(d.Code);
            return false;
        }
        rate = sound.SampleRate;
        // Speakers are numbered from 1 in the order of their voice rows.
        lines[i].dsiID = std::uint16_t(role + 1);
        StringToAnsiArray(d.Lines[i].first + u':', lines[i].dsiTitle, 25);
        // Times are in milliseconds, computed from the total sample count each time, so rounding
        // does not add up from line to line. At 22050 Hz a first line of 44100 samples runs from 0
        // to 2000; the pause adds 6615 samples and the second line starts at 50715 * 1000 / 22050
        // = 2300. The 64-bit product keeps long dialogues from overflowing.
        lines[i].dsiSoundStart = std::uint32_t(std::int64_t(samples.size()) * 1000 / rate);
        samples.insert(samples.end(), sound.Samples.begin(), sound.Samples.end());
        // Measured before the silence is appended, so the pause belongs to no line.
        lines[i].dsiSoundEnd = std::uint32_t(std::int64_t(samples.size()) * 1000 / rate);
        samples.insert(samples.end(), std::size_t(rate * kPauseMs / 1000), 0);
    }
    mp3 = EncodeMp3(samples, rate, 1);
    if (mp3.isEmpty())
        error = QStringLiteral("LAME refused the dialogue \"%1\"").arg(d.Code);
    return !mp3.isEmpty();
}

// A scene of the chapter's theme in a few shapes.
QByteArray ChapterPicture(const QString& theme, int number)
{
    QImage image(480, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skies[] = { QColor(0xF3, 0xE4, 0xCC), QColor(0xA8, 0xD8, 0xF0), QColor(0xBF, 0xE6, 0xF5), QColor(0xF6, 0xDD, 0xE4) };
    // A new QImage holds uninitialised pixels; this fill covers the whole picture before anything
    // else is drawn.
    p.fillRect(image.rect(), skies[(number - 1) % 4]);
    p.fillRect(QRectF(0, 220, 480, 80), theme == u"park" ? QColor(0x8C, 0xC0, 0x6A) : QColor(0xC8, 0xA0, 0x78));
    p.setPen(Qt::NoPen);
    // Two people talking, with a speech bubble each.
    const QColor shirts[] = { QColor(0xD9, 0x4F, 0x3D), QColor(0x2F, 0x7F, 0xC8) };
    for (int i = 0; i < 2; ++i) {
        const double x = 150 + i * 150;
        p.setBrush(shirts[i]);
        p.drawRoundedRect(QRectF(x - 30, 150, 60, 90), 20, 20);
        p.setBrush(QColor(0xF2, 0xC9, 0xA0));
        p.drawEllipse(QRectF(x - 24, 96, 48, 52));
        p.setBrush(Qt::white);
        // The shift by i * 60 turns the bubbles outwards: the left one spans x 90 to 160 beside
        // the head centred at 150, the right one 300 to 370 beside the head at 300.
        p.drawRoundedRect(QRectF(x - 60 + i * 60, 30, 70, 44), 14, 14);
    }
    if (theme == u"cafe" || theme == u"street") {
        p.setBrush(QColor(0x8A, 0x5A, 0x3C));
        p.drawRect(QRectF(170, 200, 140, 12));
    } else if (theme == u"park") {
        p.setBrush(QColor(0x3E, 0x8E, 0x48));
        p.drawEllipse(QRectF(20, 90, 90, 110));
        p.drawEllipse(QRectF(380, 80, 90, 120));
    } else {
        p.setBrush(QColor(0x99, 0x99, 0xA0));
        p.drawRect(QRectF(20, 60, 80, 6));
        p.drawRect(QRectF(380, 60, 80, 6));
    }
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 88);
    return jpeg;
}

// The completion's data text for the filling control: a title, the other speaker's line and a
// wide blank for the learner, with the hint in colour.
QString CompletionText(const TCompletion& c)
{
    // The three-argument arg() replaces all places in one pass, so a "%1" inside a title or hint
    // is left alone. The spaces between the two # signs are part of the text and make the blank
    // wide.
    return QStringLiteral("`%1`\r~A:~ %2\r~B:~ #                                        #\r(%3)\r").arg(c.Title, c.Line, c.Hint);
}

QByteArray PackedUnicode(const QString& text)
{
    // utf16() ends with a zero and size() leaves it out, hence the + 1: "Hi" gives 6 bytes before
    // compression.
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    return ZCompressBuffer(bytes);
}

// Makes an archive with the one file under its bare name, without folders. An archive already at
// zipPath is replaced.
bool WriteZipOf(const QString& zipPath, const QString& file, QString& error)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // libzip reads the file when the archive is closed, not here, so it must still exist at
    // zip_close.
    zip_source_t* src = z ? zip_source_file(z, QFile::encodeName(file).constData(), 0, -1) : nullptr;
    if (!src || zip_file_add(z, QFileInfo(file).fileName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
        // A successful zip_file_add takes over the source; after a failure it still belongs to the
        // caller. zip_source_free accepts null, which covers the case where the archive did not
        // open.
        zip_source_free(src);
        if (z)
            zip_discard(z);
        error = QStringLiteral("cannot write %1").arg(zipPath);
        return false;
    }
    // The archive is actually written here, so errors in reading the file or writing the zip show
    // up at this call.
    if (zip_close(z) != 0) {
        error = QStringLiteral("cannot write %1").arg(zipPath);
        return false;
    }
    return true;
}

} // namespace

// The message from ReadChapters goes no further than this function; the caller sees an empty
// result for an unreadable source and for one without chapters.
QByteArray ConversationMenuData(const QString& source)
{
    std::vector<TChapter> chapters;
    QString error;
    if (!ReadChapters(source, chapters, error) || chapters.empty())
        return {};
    // A column 322 wide at twice its pixels; a bar a chapter.
    constexpr int kW = 644, kBar = 120, kTop = 96;
    // Three chapters give 96 + 3 * 120 + 24 = 480 pixels. The sheet grows with the list, so the
    // bars are not squeezed.
    const int h = kTop + int(chapters.size()) * kBar + 24;
    QImage sheet(kW, h, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont head(QStringLiteral("DejaVu Sans"));
    head.setPixelSize(34);
    head.setBold(true);
    p.setFont(head);
    p.setPen(QColor(0x22, 0x3A, 0x5E));
    p.drawText(QRectF(32, 0, kW - 64, kTop), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Chapters"));
    std::vector<std::pair<QRect, QString>> regions;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        // Each bar is 104 high within its step of 120, which leaves a gap of 16 that belongs to no
        // region.
        const QRect bar(24, kTop + int(i) * kBar, kW - 48, kBar - 16);
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(0xF3, 0xF6, 0xFA) : QColor(0xFB, 0xF4, 0xE6));
        p.drawRoundedRect(bar, 16, 16);
        p.setBrush(QColor(0x2A, 0x62, 0xA4));
        p.drawEllipse(QRectF(bar.left() + 20, bar.center().y() - 30, 60, 60));
        QFont n(QStringLiteral("DejaVu Sans"));
        n.setPixelSize(30);
        n.setBold(true);
        p.setFont(n);
        p.setPen(Qt::white);
        p.drawText(QRectF(bar.left() + 20, bar.center().y() - 30, 60, 60), Qt::AlignCenter, QString::number(i + 1));
        QFont t(QStringLiteral("DejaVu Sans"));
        t.setPixelSize(30);
        p.setFont(t);
        p.setPen(QColor(0x30, 0x28, 0x20));
        // The number's circle ends 80 from the bar's left edge, so the title starts at 100, clear
        // of it.
        p.drawText(bar.adjusted(100, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, chapters[i].Title);
        // The region is the same rectangle as the painted bar, so the clickable area and the
        // picture agree; its text is the chapter's number from 1, matching the order of records in
        // Convers.oda.
        regions.push_back({ bar, QString::number(i + 1) });
    }
    // Painting ends before the sheet is handed over as the tracker's image.
    p.end();
    TTrackerModel m(QRectF(0, 0, kW, h));
    TDibObject dib;
    dib.AssignBitmap(sheet);
    m.SetImage(dib);
    for (const auto& [r, text] : regions)
        m.AddItem(r, text);
    return m.GetDataBuffer(90);
}

bool WriteConversations(const QString& source, const QString& data, const QString& server, QStringList& made, QString& error)
{
    std::vector<TChapter> chapters;
    if (!ReadChapters(source, chapters, error))
        return false;
    // The folder and all that is staged in it are removed when this object goes out of scope, so
    // it has to outlive the tables and the zips made from it.
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("cannot make a work folder");
        return false;
    }
    // Records are numbered as they are written: items, sentences, dialogues and completions
    // through all chapters.
    struct TChapterRecords {
        QStringList Items;
        QStringList Dialogs;
        int Complete { 0 };
    };
    // Worked out before any table is written, because a chapter record already names its items,
    // dialogues and completions. The counters run on across chapters: with 2 and 3 items the lists
    // are "1,2" and "3,4,5".
    std::vector<TChapterRecords> records(chapters.size());
    int item = 0, dialog = 0, complete = 0;
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        for (std::size_t i = 0; i < chapters[c].Items.size(); ++i)
            records[c].Items << QString::number(++item);
        for (std::size_t i = 0; i < chapters[c].Dialogs.size(); ++i)
            records[c].Dialogs << QString::number(++dialog);
        // Completions are given by the first number alone. Chapters with 2 and 3 of them get 1 and
        // 3; a chapter without any gets the number the next completion will have.
        records[c].Complete = complete + 1;
        complete += int(chapters[c].Completions.size());
    }

    auto chapterFields = std::make_unique<TODFStructure>();
    chapterFields->Add(ftUnicode, u"Chapter", 60, 0);
    chapterFields->Add(ftMemo, u"Picture", 0, 0);
    chapterFields->Add(ftUnicode, u"Items", 100, 0);
    chapterFields->Add(ftMemo, u"DlgQuest", 0, 0);
    chapterFields->Add(ftUnicode, u"Dialogs", 100, 0);
    chapterFields->Add(ftMemo, u"CompQuest", 0, 0);
    chapterFields->Add(ftWord, u"Complete", 2, 0);
    // The row functions hold references to the locals here. That works because WritePackedTable
    // calls them before it returns.
    const auto chapterRows = [&](TODFFile& table) {
        for (std::size_t c = 0; c < chapters.size(); ++c) {
            const TChapter& ch = chapters[c];
            if (!table.AppendBlank())
                return false;
            table.SetStringValue(u"Chapter", ch.Title);
            table.SetStringValue(u"Items", records[c].Items.join(u','));
            table.SetStringValue(u"Dialogs", records[c].Dialogs.join(u','));
            table.SetFw(u"Complete", std::uint16_t(records[c].Complete));
            // SaveToMemo returns 0 on success, so any other value stops the table.
            if (table.SaveToMemo(u"Picture", ChapterPicture(ch.Theme, int(c + 1)), msJpeg) != 0
                || table.SaveToMemo(u"DlgQuest", TextDocument(ch.DlgQuest), msCFText) != 0
                || table.SaveToMemo(u"CompQuest", TextDocument(ch.CompQuest), msCFText) != 0)
                return false;
        }
        return true;
    };
    auto itemFields = std::make_unique<TODFStructure>();
    itemFields->Add(ftUnicode, u"Title", 100, 0);
    itemFields->Add(ftMemo, u"Content", 0, 0);
    const auto itemRows = [&](TODFFile& table) {
        // Number of the item's first sentence. It advances by the examples of each item, so items
        // with 3 and 2 examples start at 1 and 4; sentenceRows must append in this same order or
        // the sound links point to wrong records.
        int first = 1;
        for (const TChapter& ch : chapters) {
            for (const TItem& it : ch.Items) {
                if (!table.AppendBlank())
                    return false;
                table.SetStringValue(u"Title", it.Title);
                if (table.SaveToMemo(u"Content", ItemDocument(it, first), msCFText) != 0)
                    return false;
                first += int(it.Examples.size());
            }
        }
        return true;
    };
    auto completeFields = std::make_unique<TODFStructure>();
    completeFields->Add(ftMemo, u"Content", 0, 0);
    const auto completeRows = [&](TODFFile& table) {
        for (const TChapter& ch : chapters) {
            for (const TCompletion& co : ch.Completions) {
                if (!table.AppendBlank() || table.SaveToMemo(u"Content", PackedUnicode(CompletionText(co)), msCUText) != 0)
                    return false;
            }
        }
        return true;
    };
    if (!WritePackedTable(QStringLiteral("Convers.oda"), std::move(chapterFields), data, work, chapterRows, made, error)
        || !WritePackedTable(QStringLiteral("CNSItems.oda"), std::move(itemFields), data, work, itemRows, made, error)
        || !WritePackedTable(QStringLiteral("CNSComs.oda"), std::move(completeFields), data, work, completeRows, made, error))
        return false;
    // Without a server folder the work ends here, successfully, and no speech is made.
    if (server.isEmpty())
        return true;

    // The server's two archives, each holding its one table.
    auto sentenceFields = std::make_unique<TODFStructure>();
    sentenceFields->Add(ftMemo, u"Sound", 0, 0);
    // One record per example, none skipped, since the record's position is the number ItemDocument
    // stored in the link.
    const auto sentenceRows = [&](TODFFile& table) {
        for (const TChapter& ch : chapters) {
            for (const TItem& it : ch.Items) {
                for (const TExample& e : it.Examples) {
                    TSpeechSound sound;
                    if (!Speak(e.English, QStringLiteral("f2"), sound, error))
                        return false;
                    const QByteArray mp3 = EncodeMp3(sound.Samples, sound.SampleRate, 1);
                    if (mp3.isEmpty() || !table.AppendBlank() || table.SaveToMemo(u"Sound", mp3, msMp3) != 0)
                        return false;
                }
            }
        }
        return true;
    };
    auto dialogFields = std::make_unique<TODFStructure>();
    dialogFields->Add(ftUnicode, u"Code", 10, 0);
    dialogFields->Add(ftMemo, u"Dialog", 0, 0);
    dialogFields->Add(ftMemo, u"WDYT", 0, 0);
    dialogFields->Add(ftMemo, u"Explain", 0, 0);
    dialogFields->Add(ftMemo, u"Sounds", 0, 0);
    const auto dialogRows = [&](TODFFile& table) {
        for (const TChapter& ch : chapters) {
            for (const TDialogue& d : ch.Dialogs) {
                // One entry per line, filled in two steps: DialogueDocument sets the text
                // positions, DialogueSound the speaker and times. Both must be done before
                // WriteDialogSoundBlock packs the entries with the sound.
                std::vector<TDialogSoundInfo> lines(d.Lines.size());
                const QByteArray document = DialogueDocument(d, lines);
                QByteArray mp3;
                // The record is appended last, after document and sound have succeeded, so a
                // failure in either leaves no blank record behind.
                if (document.isEmpty() || !DialogueSound(d, lines, mp3, error) || !table.AppendBlank())
                    return false;
                table.SetStringValue(u"Code", d.Code);
                if (table.SaveToMemo(u"Dialog", document, msCFText) != 0
                    || table.SaveToMemo(u"WDYT", TextDocument(d.WDYT), msCFText) != 0
                    || (!d.Explain.isEmpty() && table.SaveToMemo(u"Explain", TextDocument(d.Explain), msCFText) != 0)
                    || table.SaveToMemo(u"Sounds", WriteDialogSoundBlock(mp3, lines), msData) != 0)
                    return false;
            }
        }
        return true;
    };
    const QString stage = work.filePath(QStringLiteral("server"));
    const QString target = server + QStringLiteral("/OrvApps/Kyvel");
    // The packed tables are an intermediate step, so their names are collected here and not in
    // made, which receives the zip paths.
    QStringList staged;
    if (!QDir().mkpath(stage) || !QDir().mkpath(target)) {
        error = QStringLiteral("cannot create %1").arg(target);
        return false;
    }
    if (!WritePackedTable(QStringLiteral("CNSSents.oda"), std::move(sentenceFields), stage, work, sentenceRows, staged, error)
        || !WritePackedTable(QStringLiteral("CNSDlgs.oda"), std::move(dialogFields), stage, work, dialogRows, staged, error))
        return false;
    for (const QString& name : { QStringLiteral("CNSSents"), QStringLiteral("CNSDlgs") }) {
        const QString zipPath = target + u'/' + name + QStringLiteral(".zip");
        // The table inside keeps its .oda name: CNSSents.zip holds CNSSents.oda.
        if (!WriteZipOf(zipPath, stage + u'/' + name + QStringLiteral(".oda"), error))
            return false;
        made << zipPath;
    }
    return true;
}
