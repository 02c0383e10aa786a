/*
 * Builds the pronunciation units from a tab-separated table: an index of thumbnails, then one
 * packed table a unit with two sounds, a tracker page and an exercise. ReadUnits checks the whole
 * table before anything is written. For each unit SpeakAll must run first, because it fills in the
 * times that UnitPage and SentenceExercise write into their regions. The page's times refer to the
 * "MainSound" memo and the exercise's to "Sound", so each picture has to be saved beside the sound
 * made from the same list.
 */
#include "PronunciationUnits.h"

#include "DataFiles.h"
#include "DemoSounds.h"
#include "exercises/ExercisePackage.h"
#include "exercises/TrackerModel.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "imaging/DibObject.h"
#include "platform/speech/Speech.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <vector>

namespace {

// One line of units.tsv. Words1 belong to Sound1 and Words2 to Sound2; the page shows three words
// of each.
struct TUnitSource {
    int Number { 0 };
    QString Sound1, Sound2, Note1, Note2;
    QStringList Words1, Words2, Sentences;
};

// A text and its stretch in the joined recording, in milliseconds. The caller sets just Text;
// Start and End stay 0 until SpeakAll has run.
struct TSpoken {
    QString Text;
    int Start { 0 };
    int End { 0 };
};

const QColor kNavy(0x22, 0x3A, 0x5E);
const QColor kCream(0xFB, 0xF4, 0xE6);
// Blue stands for the first sound and orange for the second on a unit's page; the thumbnails use
// blue for odd units and orange for even ones.
const QColor kBlue(0x2E, 0x6D, 0xB4);
const QColor kOrange(0xD9, 0x6A, 0x12);
const QColor kInk(0x2A, 0x2A, 0x33);

// Sized in pixels, not points, so that the text keeps its proportion to the fixed boxes whatever
// the resolution of the paint device.
QFont Face(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Fills units in file order, skipping blank lines and lines that begin with #. It stops at the
// first bad line with error set; units may then already hold the lines before it.
bool ReadUnits(const QString& source, std::vector<TUnitSource>& units, QString& error)
{
    QFile f(source + QStringLiteral("/pronunciation/units.tsv"));
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(f.fileName());
        return false;
    }
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList c = line.split(u'\t');
        if (c.size() != 8) {
            error = QStringLiteral("units.tsv: eight columns expected in \"%1\"").arg(line);
            return false;
        }
        TUnitSource u;
        u.Number = c[0].toInt();
        u.Sound1 = c[1];
        u.Sound2 = c[2];
        u.Note1 = c[3];
        u.Note2 = c[4];
        u.Words1 = c[5].split(u',');
        u.Words2 = c[6].split(u',');
        u.Sentences = c[7].trimmed().split(u'|');
        // The numbers must run without a gap from 1, so that record n of the index and the file
        // numbered n are the same unit. A number that does not parse reads as 0 and is refused
        // here too.
        if (u.Number != int(units.size()) + 1) {
            error = QStringLiteral("units.tsv: units must run 1, 2, 3 ...");
            return false;
        }
        units.push_back(u);
    }
    return true;
}

// The texts spoken one after another with a pause between, as MP3, each text's stretch.
QByteArray SpeakAll(std::vector<TSpoken>& texts)
{
    std::vector<std::int16_t> all;
    // Used for the pauses until a spoken text brings its own rate. The times and the MP3 agree as
    // long as all the texts come at one rate, because the samples are joined without resampling.
    int rate = 22050;
    for (TSpoken& t : texts) {
        const TSpeechSound s = SpeakToBuffer(t.Text);
        if (s.SampleRate > 0)
            rate = s.SampleRate;
        // Three tenths of a second of silence before each text, the first included. At 22050
        // samples a second that is 6615 samples, so the first text starts at 300 ms; if it lasts
        // one second it ends at 1300 and the next starts at 1600.
        all.insert(all.end(), std::size_t(rate) * 3 / 10, 0);
        // The position is taken after the pause and before the speech is added, so playing a
        // stretch begins with the voice. The product is formed in 64 bits, since a long list times
        // 1000 would not fit in 32.
        t.Start = int(qint64(all.size()) * 1000 / rate);
        all.insert(all.end(), s.Samples.begin(), s.Samples.end());
        t.End = int(qint64(all.size()) * 1000 / rate);
    }
    // Half a second of silence after the last text, outside every stretch.
    all.insert(all.end(), std::size_t(rate) / 2, 0);
    return EncodeMp3(all, rate, 1);
}

// Encodes in memory. The format has to be named, because a buffer has no file name to take it
// from.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return bytes;
}

// A mouth seen from the front: wide and flat for a spread sound, round for a rounded one, open
// by the sound's opening.
void DrawMouth(QPainter& p, const QPointF& c, double width, double open, bool round)
{
    // A round mouth is drawn at 55 percent of the width: 54 becomes 29.7.
    const double w = round ? width * 0.55 : width;
    QPainterPath lips;
    lips.addEllipse(c, w / 2, open / 2 + 7);
    QPainterPath inside;
    inside.addEllipse(c, w / 2 - 6, open / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x4B, 0x4B));
    // The lips are a ring, 7 pixels thick above and below and 6 at the corners, with the dark
    // inside painted separately.
    p.drawPath(lips.subtracted(inside));
    p.setBrush(QColor(0x5A, 0x1E, 0x22));
    p.drawPath(inside);
    // Upper teeth.
    p.setBrush(Qt::white);
    // A third of the opening high but at most 8 pixels: 4 for an opening of 12, 8 for one of 34.
    p.drawRect(QRectF(c.x() - w / 4, c.y() - open / 2, w / 2, std::min(open / 3, 8.0)));
}

struct TMouth {
    double Open;
    bool Round;
};

// How wide open and how round each sound's mouth is.
TMouth MouthOf(const QString& sound)
{
    // The names are matched whole, length mark included, so "iː" is found but "i" is not. The
    // first number is the opening in pixels of the page.
    static const std::pair<const char16_t*, TMouth> shapes[] = { { u"iː", { 8, false } }, { u"ɪ", { 14, false } },
        { u"æ", { 30, false } }, { u"e", { 20, false } }, { u"ʌ", { 22, false } }, { u"ɑː", { 34, false } },
        { u"uː", { 12, true } }, { u"ʊ", { 16, true } }, { u"θ", { 12, false } }, { u"ð", { 12, false } },
        { u"s", { 6, false } }, { u"ʃ", { 10, true } }, { u"l", { 16, false } }, { u"r", { 14, true } },
        { u"v", { 8, false } }, { u"w", { 12, true } } };
    for (const auto& [name, mouth] : shapes)
        if (sound == QStringView(name))
            return mouth;
    // A sound without an entry gets a half-open, unrounded mouth, so a new sound in the table
    // still draws.
    return { 16, false };
}

// The tracker page, 768 x 186: each sound's card with its mouth, symbol and note, its three words
// as regions that play them, and the "units" region.
QByteArray UnitPage(const TUnitSource& u, const std::vector<TSpoken>& words)
{
    // Expects words to hold the first sound's three words and then the second's three, already
    // timed: word i of a side is entry side * 3 + i.
    constexpr int kW = 768, kH = 186;
    QImage page(kW, kH, QImage::Format_ARGB32_Premultiplied);
    page.fill(kCream);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    std::vector<std::pair<QRect, QString>> regions;
    const QString sounds[2] = { u.Sound1, u.Sound2 };
    const QString notes[2] = { u.Note1, u.Note2 };
    const QStringList lists[2] = { u.Words1, u.Words2 };
    const QColor colours[2] = { kBlue, kOrange };
    for (int side = 0; side < 2; ++side) {
        // The cards start at 8 and 384 and are 368 wide, which leaves 8 pixels between them.
        const int x0 = 8 + side * 376;
        const QRectF card(x0, 8, 368, 170);
        p.setPen(QPen(colours[side], 2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(card, 10, 10);
        // The face and its mouth.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF6, 0xD9, 0xB8));
        p.drawEllipse(QRectF(x0 + 12, 22, 100, 110));
        const TMouth m = MouthOf(sounds[side]);
        DrawMouth(p, QPointF(x0 + 62, 100), 54, m.Open, m.Round);
        p.setBrush(kInk);
        p.drawEllipse(QRectF(x0 + 40, 56, 8, 8));
        p.drawEllipse(QRectF(x0 + 76, 56, 8, 8));
        // The symbol and what the mouth does.
        p.setPen(colours[side]);
        p.setFont(Face(34, true));
        p.drawText(QRectF(x0 + 120, 16, 120, 46), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("/%1/").arg(sounds[side]));
        // This region plays the sound's whole list, from the start of its first word to the end of
        // its third. It ends at x0 + 242, short of the word boxes at x0 + 250, so the regions do
        // not overlap.
        regions.push_back({ QRect(x0 + 12, 16, 230, 120), QStringLiteral("/%1/:%2-%3").arg(sounds[side])
                .arg(words[std::size_t(side * 3)].Start).arg(words[std::size_t(side * 3 + 2)].End) });
        p.setPen(kInk);
        p.setFont(Face(12));
        p.drawText(QRectF(x0 + 14, 138, 350, 34), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, notes[side]);
        // The words, each a region that plays it.
        for (int i = 0; i < 3; ++i) {
            const QRectF box(x0 + 250, 20 + i * 38, 108, 32);
            p.setPen(QPen(colours[side], 1.5));
            p.setBrush(colours[side].lighter(185));
            p.drawRoundedRect(box, 6, 6);
            p.setPen(kInk);
            p.setFont(Face(17, true));
            p.drawText(box, Qt::AlignCenter, lists[side].value(i));
            const TSpoken& w = words[std::size_t(side * 3 + i)];
            // The region's text carries its time in milliseconds after the colon: a word spoken
            // from 300 to 1300 gives "word:300-1300".
            regions.push_back({ box.toRect(), QStringLiteral("%1:%2-%3").arg(w.Text).arg(w.Start).arg(w.End) });
        }
    }
    // The way back to the units, in the corner of the second card.
    const QRectF back(kW - 124, 138, 104, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawRoundedRect(back, 6, 6);
    p.setPen(Qt::white);
    p.setFont(Face(13, true));
    p.drawText(back, Qt::AlignCenter, QStringLiteral("☰  Units"));
    // This region has a name and no time, unlike the others on the page.
    regions.push_back({ back.toRect(), QStringLiteral("units") });
    // The painting is ended before the image is handed on, so that no painter still holds it.
    p.end();

    TTrackerModel m(QRectF(0, 0, kW, kH));
    TDibObject dib;
    dib.AssignBitmap(page);
    m.SetImage(dib);
    for (const auto& [r, text] : regions)
        m.AddItem(r, text);
    return m.GetDataBuffer(90);
}

// The exercise: the sentences as lines of a sheet, each a region timed in "Sound".
QByteArray SentenceExercise(const std::vector<TSpoken>& sentences)
{
    constexpr int kW = 768, kLine = 54;
    // The sheet grows with the list: 12 pixels above and below and 54 a sentence, so five
    // sentences make 294.
    const int h = 24 + int(sentences.size()) * kLine;
    QImage sheet(kW, h, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    TTrackerModel m(QRectF(0, 0, kW, h));
    std::vector<std::pair<QRect, QString>> regions;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        // Each line is 46 high in a step of 54, which keeps 8 pixels clear between neighbouring
        // regions.
        const QRect line(16, 12 + int(i) * kLine, kW - 32, kLine - 8);
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(0xF3, 0xF6, 0xFA) : QColor(0xFB, 0xF4, 0xE6));
        p.drawRoundedRect(line, 8, 8);
        p.setPen(kBlue);
        p.setFont(Face(18, true));
        p.drawText(line.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1.").arg(i + 1));
        p.setPen(kInk);
        p.setFont(Face(19));
        p.drawText(line.adjusted(50, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, sentences[i].Text);
        // Regions are named S1, S2 and so on, matching the numbers drawn on the sheet, with the
        // sentence's stretch after the colon.
        regions.push_back({ line, QStringLiteral("S%1:%2-%3").arg(i + 1).arg(sentences[i].Start).arg(sentences[i].End) });
    }
    p.end();
    TDibObject dib;
    dib.AssignBitmap(sheet);
    m.SetImage(dib);
    for (const auto& [r, text] : regions)
        m.AddItem(r, text);
    TExercisePackage pkg;
    pkg.Style = 8;
    pkg.Data = m.GetDataBuffer(90);
    return exercises::WriteExercisePackage(pkg);
}

QImage Thumbnail(const TUnitSource& u)
{
    // Drawn at twice the tile's size.
    QImage t(500, 160, QImage::Format_RGB32);
    t.fill(Qt::white);
    QPainter p(&t);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRect(0, 0, 150, 160), u.Number % 2 ? kBlue : kOrange);
    p.setPen(Qt::white);
    p.setFont(Face(26, true));
    p.drawText(QRect(0, 12, 150, 40), Qt::AlignCenter, QStringLiteral("UNIT"));
    p.setFont(Face(64, true));
    p.drawText(QRect(0, 50, 150, 96), Qt::AlignCenter, QString::number(u.Number));
    p.setPen(kInk);
    p.setFont(Face(48, true));
    p.drawText(QRect(170, 14, 320, 76), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("/%1/  /%2/").arg(u.Sound1, u.Sound2));
    p.setPen(QColor(0x55, 0x5F, 0x6B));
    p.setFont(Face(26));
    // The first word of each list serves as the unit's sample pair; value(0) gives an empty text
    // when a list is empty.
    p.drawText(QRect(170, 94, 320, 50), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("%1 – %2").arg(u.Words1.value(0), u.Words2.value(0)));
    return t;
}

} // namespace

// Writes the index first and then the unit files, and stops at the first failure; unit files
// finished before it are not taken back here.
bool WritePronunciationUnits(const QString& source, const QString& data, const QString& server, QStringList& made,
    QString& error)
{
    std::vector<TUnitSource> units;
    if (!ReadUnits(source, units, error))
        return false;
    QTemporaryDir work;
    QFile::remove(QDir(data).filePath(QStringLiteral("Pronuncs.oda")));
    auto index = std::make_unique<TODFStructure>();
    index->Add(ftMemo, u"Thumbnail", 0, 0);
    if (!WritePackedTable(QStringLiteral("Pronuncs.oda"), std::move(index), data, work,
            [&units](TODFFile& t) {
                // One record a unit, in the order of the units; SaveToMemo returns 0 on success.
                for (const TUnitSource& u : units)
                    if (!t.AppendBlank() || t.SaveToMemo(u"Thumbnail", Png(Thumbnail(u)), msPng) != 0)
                        return false;
                return true;
            },
            made, error))
        return false;
    // Without a server folder just the index is made, which counts as success, and no speech is
    // produced.
    if (server.isEmpty())
        return true;
    const QString folder = server + QStringLiteral("/OrvApps/Kyvel/Pronunciations");
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    for (const TUnitSource& u : units) {
        std::vector<TSpoken> words;
        // The first sound's words go in before the second's, the order by which UnitPage finds
        // them.
        for (const QStringList& list : { u.Words1, u.Words2 })
            for (const QString& w : list)
                words.push_back({ w.trimmed() });
        std::vector<TSpoken> sentences;
        for (const QString& s : u.Sentences)
            sentences.push_back({ s.trimmed() });
        const QByteArray mainSound = SpeakAll(words);
        const QByteArray sound = SpeakAll(sentences);
        const QByteArray page = UnitPage(u, words);
        const QByteArray exercise = SentenceExercise(sentences);
        auto s = std::make_unique<TODFStructure>();
        for (const char16_t* f : { u"MainSound", u"Sound", u"Unit", u"Exercise" })
            s->Add(ftMemo, QString::fromUtf16(f), 0, 0);
        // The number is padded to three digits: unit 7 becomes Pron007.oda.
        const QString name = QStringLiteral("Pron%1.oda").arg(u.Number, 3, 10, QLatin1Char('0'));
        if (!WritePackedTable(name, std::move(s), folder, work,
                [&](TODFFile& t) {
                    // The unit is a single record with four memos, and the first save that fails
                    // ends the chain.
                    return t.AppendBlank() && t.SaveToMemo(u"MainSound", mainSound, msMp3) == 0
                        && t.SaveToMemo(u"Sound", sound, msMp3) == 0 && t.SaveToMemo(u"Unit", page, msData) == 0
                        && t.SaveToMemo(u"Exercise", exercise, msData) == 0;
                },
                made, error))
            return false;
    }
    return true;
}
