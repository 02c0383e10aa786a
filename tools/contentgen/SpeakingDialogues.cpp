/*
 * Builds the speaking dialogues from tab-separated sources, one dialogue file and one thumbnail
 * for each, and a list of them all. ReadDialogue fills a TDialogueSource, from which the document,
 * the sound, the picture and the character strip are made. BuildDocument and SpeakLines fill
 * different fields of one shared vector of line records: the first the text ranges, the second the
 * speaker numbers and times. Both must therefore have run before WriteDialogSoundBlock joins the
 * records to the MP3.
 */
#include "SpeakingDialogues.h"

#include "DemoSounds.h"
#include "LessonText.h"
#include "TsvRows.h"

#include "foundation/Cp1252.h"
#include "imaging/DibObject.h"
#include "modules/courses/speaking/DialogSoundBlock.h"
#include "modules/courses/speaking/SpeakDialogFile.h"
#include "platform/SaveFile.h"
#include "platform/speech/Speech.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <map>
#include <vector>

namespace {

constexpr int kPauseMs = 350;
constexpr int kFrame = 96;
constexpr int kPictureWidth = 480;
constexpr int kPictureHeight = 300;

// Roles keeps the order of the voice rows, which decides each role's number in the sound block and
// its figure in the strip. Variants gives the speech variant by role name, and Lines holds pairs
// of role and spoken text in speaking order.
struct TDialogueSource {
    QString Title;
    QString Picture;
    QStringList Roles;
    std::map<QString, QString> Variants;
    std::vector<std::pair<QString, QString>> Lines;
};

// Accepts rows by key and exact column count; anything else, a blank key included, ends in an
// error with path and line number. A line row is taken only if its role is already known, so voice
// rows must come before the lines that use them.
bool ReadDialogue(const QString& path, TDialogueSource& d, QString& error)
{
    return ForEachTsvRow(path, error, [&](const QStringList& cols, int lineNo) {
        const QString key = cols.value(0);
        if (key == u"title" && cols.size() == 2) {
            d.Title = cols[1];
        } else if (key == u"picture" && cols.size() == 2) {
            d.Picture = cols[1];
        } else if (key == u"voice" && cols.size() == 3) {
            d.Roles << cols[1];
            d.Variants[cols[1]] = cols[2];
        } else if (key == u"line" && cols.size() == 3 && d.Roles.contains(cols[1])) {
            d.Lines.emplace_back(cols[1], cols[2]);
        } else {
            error = QStringLiteral("%1:%2: expected title, picture, voice or line of a known role").arg(path).arg(lineNo);
            return false;
        }
        return true;
    });
}

// The conversation as a document, "Name: text" a paragraph, the name in bold; and where each
// line lies in it.
QByteArray BuildDocument(const TDialogueSource& d, std::vector<TDialogSoundInfo>& lines)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t body = LessonFormat(doc, u"Times New Roman", 14, 0, 0);
    const std::uint8_t name = LessonFormat(doc, u"Arial", 13, caBold, 0x8A4A1E);
    const std::uint8_t para = LessonParagraph(doc, 0, 0, 6);
    TDocumentText t(doc);
    for (std::size_t i = 0; i < d.Lines.size(); ++i) {
        const auto& [speaker, text] = d.Lines[i];
        t.Paragraph(para);
        // Taken after the paragraph is begun and before its runs are added, so it is the offset of
        // the speaker's name.
        const int start = int(doc.TextLength());
        const QString head = speaker + QStringLiteral(": ");
        t.Run(head, name);
        t.Run(text, body);
        TDialogSoundInfo& info = lines[i];
        // The title range spans the name and the spoken text, the text range the spoken text
        // alone. For "Anna" saying "Hello." at offset 0, the head "Anna: " has 6 characters, so
        // the title range is 0 with length 12 and the text range 6 with length 6.
        info.dsiTitleStart = std::uint16_t(start);
        info.dsiTitleLen = std::uint16_t(head.size() + text.size());
        info.dsiTextStart = std::uint16_t(start + head.size());
        info.dsiTextLen = std::uint16_t(text.size());
    }
    t.Finish();
    return PackedLessonDocument(doc);
}

// Each line in its role's voice, a pause after it; the lines' times are measured as they join.
bool SpeakLines(const TDialogueSource& d, std::vector<TDialogSoundInfo>& lines, QByteArray& mp3, QString& error)
{
    std::vector<std::int16_t> samples;
    int rate = 0;
    for (std::size_t i = 0; i < d.Lines.size(); ++i) {
        const auto& [speaker, text] = d.Lines[i];
        TSpeechVoice voice;
        // at() finds every speaker, because ReadDialogue adds a role to Roles and Variants
        // together and refuses lines of other roles.
        voice.Variant = d.Variants.at(speaker);
        const TSpeechSound sound = SpeakToBuffer(text, voice);
        // All lines are joined in one buffer with one sample rate, so a line at another rate would
        // play at the wrong speed and is refused. A rate of 0 means that no line has been spoken
        // yet.
        if (sound.Samples.empty() || (rate != 0 && sound.SampleRate != rate)) {
            error = QStringLiteral("espeak-ng cannot speak \"%1\" in %2").arg(text, voice.Spec());
            return false;
        }
        rate = sound.SampleRate;
        TDialogSoundInfo& info = lines[i];
        // Speaker numbers start at 1, in the order of the voice rows.
        info.dsiID = std::uint16_t(d.Roles.indexOf(speaker) + 1);
        StringToAnsiArray(speaker + u':', info.dsiTitle, 25);
        // Times come from the whole sample count, so rounding does not add up over the lines. At
        // 22050 Hz a first line of 44100 samples runs from 0 to 2000 ms; the pause adds 7717
        // samples and the next line starts at 2349 ms. The 64-bit product matters: in 32 bits it
        // would overflow after about 97 seconds.
        info.dsiSoundStart = std::uint32_t(std::int64_t(samples.size()) * 1000 / rate);
        samples.insert(samples.end(), sound.Samples.begin(), sound.Samples.end());
        info.dsiSoundEnd = std::uint32_t(std::int64_t(samples.size()) * 1000 / rate);
        // The pause lies after the measured end, so it belongs to no line; the last line gets one
        // too.
        samples.insert(samples.end(), std::size_t(rate * kPauseMs / 1000), 0);
    }
    mp3 = EncodeMp3(samples, rate, 1);
    if (mp3.isEmpty())
        error = QStringLiteral("LAME refused the dialogue \"%1\"").arg(d.Title);
    return !mp3.isEmpty();
}

// The colours repeat after three roles, so a fourth role wears the first one's shirt again.
QColor Shirt(int role)
{
    const QColor colours[] = { QColor(0xD9, 0x4F, 0x3D), QColor(0x2F, 0x7F, 0xC8), QColor(0x3A, 0x9A, 0x5C) };
    return colours[role % 3];
}

// One figure a role: hair, face and shirt in the role's colour.
QByteArray CharacterStrip(int roles)
{
    // The figures stand side by side in square frames, two roles giving a strip of 192 x 96;
    // everything drawn for role i is offset by x, the left edge of its frame.
    QImage strip(kFrame * roles, kFrame, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor hair[] = { QColor(0x2B, 0x1D, 0x14), QColor(0x6B, 0x42, 0x20), QColor(0x1A, 0x1A, 0x22) };
    for (int i = 0; i < roles; ++i) {
        const double x = kFrame * i;
        p.setBrush(Shirt(i));
        p.drawRoundedRect(QRectF(x + 18, 58, 60, 38), 16, 16);
        p.setBrush(QColor(0xF2, 0xC9, 0xA0));
        p.drawRect(QRectF(x + 42, 50, 12, 12));
        p.drawEllipse(QRectF(x + 28, 14, 40, 42));
        p.setBrush(hair[i % 3]);
        QPainterPath cap;
        cap.moveTo(x + 27, 36);
        cap.cubicTo(x + 24, 4, x + 72, 4, x + 69, 36);
        cap.cubicTo(x + 62, 22, x + 40, 20, x + 27, 36);
        p.drawPath(cap);
        p.setBrush(QColor(0x30, 0x24, 0x20));
        p.drawEllipse(QRectF(x + 38, 32, 5, 6));
        p.drawEllipse(QRectF(x + 53, 32, 5, 6));
        p.setPen(QPen(QColor(0xA0, 0x50, 0x40), 2));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock; from
        // 200 degrees over 140 the arc passes the bottom of the ellipse and makes a smile.
        p.drawArc(QRectF(x + 40, 38, 16, 10), 200 * 16, 140 * 16);
        // Without this the next figure would be outlined in the mouth's colour.
        p.setPen(Qt::NoPen);
    }
    p.end();
    TDibObject dib;
    dib.AssignBitmap(strip);
    // The frame count must equal the number of figures drawn, or the cuts would not fall on
    // multiples of kFrame.
    dib.CreateFrames(roles, true);
    return dib.SaveDexToBytes(100);
}

// The dialogue's place, drawn in a few shapes.
QByteArray Picture(const TDialogueSource& d)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool outside = d.Picture == u"street" || d.Picture == u"park";
    // A new QImage has undefined pixels, so this fill has to cover the whole picture before the
    // ground and the shapes are drawn.
    p.fillRect(image.rect(), outside ? QColor(0xA8, 0xD8, 0xF0) : QColor(0xF3, 0xE4, 0xCC));
    p.fillRect(QRectF(0, 210, kPictureWidth, 90), outside ? QColor(0x8C, 0xC0, 0x6A) : QColor(0xC8, 0xA0, 0x78));
    p.setPen(Qt::NoPen);
    if (d.Picture == u"cafe") {
        p.setBrush(QColor(0x8A, 0x5A, 0x3C));
        p.drawRect(QRectF(120, 190, 240, 14));
        p.drawRect(QRectF(230, 204, 20, 70));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(170, 160, 34, 30), 6, 6);
        p.drawRoundedRect(QRectF(280, 160, 34, 30), 6, 6);
        p.setBrush(QColor(0xE8, 0x9A, 0x4C));
        p.drawEllipse(QRectF(226, 168, 30, 22));
    } else if (d.Picture == u"street") {
        const QColor walls[] = { QColor(0xE0, 0x8A, 0x60), QColor(0xF0, 0xC8, 0x60), QColor(0x90, 0xA8, 0xC8) };
        for (int i = 0; i < 3; ++i) {
            p.setBrush(walls[i]);
            // Each house starts 20 lower and is 20 shorter than the one before, so all three stand
            // on y = 210, where the ground begins.
            p.drawRect(QRectF(40 + i * 150, 70 + i * 20, 120, 140 - i * 20));
            p.setBrush(QColor(0xFF, 0xFF, 0xFF, 200));
            for (int w = 0; w < 2; ++w)
                p.drawRect(QRectF(60 + i * 150 + w * 50, 100 + i * 20, 28, 24));
        }
        p.setBrush(QColor(0x70, 0x70, 0x78));
        p.drawRect(QRectF(0, 240, kPictureWidth, 30));
    } else if (d.Picture == u"park") {
        p.setBrush(QColor(0xFF, 0xD8, 0x50));
        p.drawEllipse(QRectF(380, 30, 60, 60));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(QColor(0x7A, 0x50, 0x30));
            p.drawRect(QRectF(70 + i * 140, 140, 14, 80));
            p.setBrush(QColor(0x3E, 0x8E, 0x48));
            // The crown is centred on its trunk: for the first tree 37 + 40 and 70 + 7 both give
            // 77.
            p.drawEllipse(QRectF(37 + i * 140, 70, 80, 90));
        }
    } else if (d.Picture == u"shop") {
        const QColor shirts[] = { QColor(0x30, 0x70, 0xC8), QColor(0xD0, 0x50, 0x50), QColor(0x50, 0xA0, 0x70) };
        p.setBrush(QColor(0x99, 0x99, 0xA0));
        p.drawRect(QRectF(60, 70, 360, 6));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(shirts[i]);
            p.drawRoundedRect(QRectF(90 + i * 110, 80, 80, 100), 10, 10);
        }
    } else if (d.Picture == u"clinic") {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(150, 50, 180, 140), 12, 12);
        p.setBrush(QColor(0xD8, 0x30, 0x30));
        p.drawRect(QRectF(222, 80, 36, 80));
        p.drawRect(QRectF(200, 102, 80, 36));
    } else {
        // A house, drawn for any picture name not matched above, an empty one included; an unknown
        // name is no error and gets the indoor colours.
        p.setBrush(QColor(0xD0, 0x60, 0x48));
        p.drawPolygon(QPolygonF({ QPointF(130, 110), QPointF(240, 40), QPointF(350, 110) }));
        p.setBrush(QColor(0xF8, 0xF0, 0xE0));
        p.drawRect(QRectF(150, 110, 180, 100));
        p.setBrush(QColor(0x8A, 0x5A, 0x3C));
        p.drawRect(QRectF(222, 150, 36, 60));
    }
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 88);
    return jpeg;
}

// The tile's picture of the dialogues page: the dialogue's picture at twice the tile's 140 x 88.
QByteArray Thumbnail(const QByteArray& picture)
{
    // Expanding keeps the proportions and fills the tile: 480 x 300 becomes 176 high and slightly
    // wider than 280, and the centred copy below trims the excess width.
    const QImage image = QImage::fromData(picture).scaled(280, 176, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QImage tile = image.copy((image.width() - 280) / 2, (image.height() - 176) / 2, 280, 176);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "JPEG", 85);
    return jpeg;
}

// The style codes of the list, in turn: the capitals A and E pick the tile's style picture.
const char* const kStyleCodes[] = { "AE", "A", "E", "N" };

} // namespace

bool WriteSpeakingDialogues(const QString& source, const QString& server, QStringList& made, QString& error)
{
    const QDir folder(source + QStringLiteral("/speaking/dialogues"));
    const QString target = server + QStringLiteral("/OrvApps/Kyvel/Speaking");
    if (!QDir().mkpath(target)) {
        error = QStringLiteral("cannot create %1").arg(target);
        return false;
    }
    QStringList list;
    // Sorted by name, so the order of the list and the style code of each dialogue stay the same
    // from run to run.
    for (const QString& name : folder.entryList({ QStringLiteral("*.tsv") }, QDir::Files, QDir::Name)) {
        TDialogueSource d;
        if (!ReadDialogue(folder.filePath(name), d, error))
            return false;
        // Sized before the two builders run, since they write to lines[i] by index and do not add
        // elements.
        std::vector<TDialogSoundInfo> lines(d.Lines.size());
        TSpeakDialogFile file;
        file.Title = d.Title;
        file.Document = BuildDocument(d, lines);
        QByteArray sound;
        if (file.Document.isEmpty() || !SpeakLines(d, lines, sound, error)) {
            // SpeakLines sets its own message, while BuildDocument only returns an empty document;
            // an error still empty here therefore means that the document failed. This relies on
            // the caller passing error in empty.
            if (error.isEmpty())
                error = QStringLiteral("cannot write the document of %1").arg(name);
            return false;
        }
        file.Sound = WriteDialogSoundBlock(sound, lines);
        file.Picture = Picture(d);
        file.HasCharacters = true;
        file.Characters = CharacterStrip(int(d.Roles.size()));
        const QString path = target + u'/' + QFileInfo(name).completeBaseName() + QStringLiteral(".ksd");
        if (const Result<void> saved = SaveWholeFile(path, WriteSpeakDialog(file)); !saved) {
            error = saved.error().Text;
            return false;
        }
        made << path;
        const QString thumbnail = target + u'/' + QFileInfo(name).completeBaseName() + QStringLiteral(".jpg");
        if (const Result<void> saved = SaveWholeFile(thumbnail, Thumbnail(file.Picture)); !saved) {
            error = saved.error().Text;
            return false;
        }
        made << thumbnail;
        // The list's length before the append picks the code, so the fifth dialogue starts again
        // with "AE". A third dialogue titled "At the Shop" in 03.ksd gives the entry E\At the
        // Shop\03.ksd.
        list << QStringLiteral("%1\\%2\\%3").arg(QString::fromLatin1(kStyleCodes[list.size() % 4]), d.Title, QFileInfo(path).fileName());
    }
    // The server's list of the dialogues page, 8-bit text.
    const QString listPath = target + QStringLiteral("/Dialogs.list");
    if (const Result<void> saved = SaveWholeFile(listPath, EncodeCp1252(list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))); !saved) {
        error = saved.error().Text;
        return false;
    }
    made << listPath;
    return true;
}
