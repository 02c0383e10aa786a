/*
 * Builds a one-page grammar lesson that holds a picture, a sound, an equation, a large initial, a
 * note, a drawn line and a link, and saves it as one document. BuildLesson writes the text first
 * and keeps the positions it passes, then adds the objects. Numbers tie the two together: the text
 * leaves places for objects 1 to 3, and the objects added later carry the same numbers.
 */
#include "DemoDocument.h"

#include "DemoSounds.h"
#include "LessonText.h"

#include "equations/Equation.h"
#include "richtext/engine/CaptionObject.h"
#include "richtext/engine/DrawingObj.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/EquationObj.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/ParagraphItem.h"
#include "richtext/engine/SoundObject.h"
#include "richtext/engine/TextObject.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace {

// Stored colours are 0x00BBGGRR.
constexpr std::uint32_t kNavy = 0x803010;
// Red is in the low byte here: 0xC0, with 0x20 each of green and blue.
constexpr std::uint32_t kRed = 0x2020C0;
constexpr std::uint32_t kGreen = 0x208020;

// An apple: a red body with a shine, a brown stem and a green leaf.
QByteArray ApplePicture()
{
    QImage image(160, 150, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    // The outline starts and ends in the dip at the top, (80, 40), and its halves mirror each
    // other about x = 80, so a change on one side needs its match on the other.
    body.moveTo(80, 40);
    body.cubicTo(40, 10, 5, 50, 20, 95);
    body.cubicTo(32, 135, 62, 148, 80, 132);
    body.cubicTo(98, 148, 128, 135, 140, 95);
    body.cubicTo(155, 50, 120, 10, 80, 40);
    QLinearGradient shade(30, 30, 130, 140);
    shade.setColorAt(0, QColor(0xE8, 0x3A, 0x2E));
    shade.setColorAt(1, QColor(0xA8, 0x16, 0x1C));
    p.fillPath(body, shade);
    p.setBrush(QColor(255, 255, 255, 110));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(38, 52, 22, 34));
    p.setPen(QPen(QColor(0x6B, 0x42, 0x1C), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(80, 42), QPointF(88, 12));
    QPainterPath leaf;
    leaf.moveTo(90, 22);
    leaf.cubicTo(105, 2, 132, 6, 138, 14);
    leaf.cubicTo(124, 32, 104, 34, 90, 22);
    p.fillPath(leaf, QColor(0x3D, 0x9A, 0x3A));
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // PNG keeps the transparent ground around the apple.
    image.save(&buffer, "PNG");
    return png;
}

// A view, not a copy: the array has to live as long as the span is used. A temporary passed here
// lasts to the end of its statement.
std::span<const std::byte> BytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

// a² + b² = c², the demo equation in its text form.
const QString kPythagoras = QStringLiteral(
    "0018001100100010001a001800100010001100110011001000100012002100078404992001000243002160011001100100010001b00"
    "1800100010001100110011001000100012002100078404992001000261002160011001100100010001c0018001000100011001100110"
    "01000100012");

bool BuildLesson(TEditorInfo& doc, QString& error)
{
    // The numbers stand for formats kept by the document; GetFormatItem later turns title and body
    // back into full formats.
    const std::uint8_t body = LessonFormat(doc, u"Times New Roman", 14, 0, 0);
    const std::uint8_t title = LessonFormat(doc, u"Arial", 20, caBold, kNavy);
    const std::uint8_t example = LessonFormat(doc, u"Times New Roman", 14, caBold, kRed);
    const std::uint8_t english = LessonFormat(doc, u"Times New Roman", 14, caItalic, kGreen);
    const std::uint8_t centred = LessonParagraph(doc, [](TParaFormat& p) {
        p.ptAlign = 1;
        // The title stands clear of the top of the page.
        p.ptBefore = 6;
        p.ptAfter = 6;
    });
    const std::uint8_t plain = LessonParagraph(doc, 3, 0, 4);
    const std::uint8_t indented = LessonParagraph(doc, 0, 0.4, 4);

    TDocumentText t(doc);
    t.Run(QStringLiteral("Mạo từ a và an"), title);
    // Here a paragraph gets its format when it ends, after its runs.
    t.EndParagraph(centred, 1);
    // Taken before the rule is written, so it is the position of its first character. The word
    // starts as "rticle" because the large "A" added below is its first letter.
    const std::uint32_t ruleAt = doc.TextLength();
    t.Run(QStringLiteral("rticle – mạo từ – đứng trước danh từ đếm được số ít. Dùng "), body);
    t.Run(QStringLiteral("an"), example);
    t.Run(QStringLiteral(" trước một nguyên âm, dùng "), body);
    t.Run(QStringLiteral("a"), example);
    t.Run(QStringLiteral(" trước một phụ âm."), body);
    t.EndParagraph(plain, 3);
    // The start of "an apple", used twice: as the anchor of the note and as the start of the link.
    const std::uint32_t appleAt = doc.TextLength();
    t.Run(QStringLiteral("an apple"), english);
    t.Run(QStringLiteral(" – một quả táo "), body);
    // Holds the place of the picture; 2 and 3 further on are the sound and the equation.
    t.Object(1);
    t.Run(QStringLiteral("  Nghe: "), body);
    t.Object(2);
    t.EndParagraph(indented, 0);
    t.Run(QStringLiteral("a book, a cat, an egg, an hour"), english);
    t.EndParagraph(indented, 0);
    t.Run(QStringLiteral("Một ví dụ ngoài ngữ pháp, định lý Pythagoras: "), body);
    t.Object(3);
    t.EndDocument(plain, 3);

    TEditorObjects& objects = doc.Objects();
    TObjectInfo rec;
    rec.SetIDText(u"apple.png");
    objects.Add(std::make_unique<TImageObj>(&doc, 1, rec, BytesOf(ApplePicture())));
    const std::vector<std::int16_t> tone = ToneSamples(0.5, 660, 22050, 1, 0.3);
    // 22050 and 1 stand in both calls and must change together, or the wave would describe its
    // samples wrongly.
    const QByteArray wave = WavePcm16(tone, 22050, 1);
    rec.SetIDText(u"apple.wav");
    objects.Add(std::make_unique<TSoundObject>(&doc, 2, rec, BytesOf(wave)));
    auto equation = std::make_unique<TEquation>();
    int index = 0;
    // If the text form cannot be read, the lesson is given up before a file is written.
    if (!equation->ImportFrom(kPythagoras, index)) {
        error = QStringLiteral("the demo equation does not read");
        return false;
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(14);
    objects.Add(std::make_unique<TFEEquationObj>(&doc, 3, std::move(equation), font));

    // A large initial "A" beginning the rule, anchored at its paragraph.
    TCaptionInfo letter;
    letter.ciText = u'A';
    letter.ciFormat = doc.Fonts().GetFormatItem(title)->Format();
    // Changed in the letter's own format, so the title keeps its size while the letter shares its
    // typeface, weight and colour.
    letter.ciFormat.ftHeight = 40;
    letter.ciTransparent = true;
    TObjectInfo capRec;
    capRec.oiAnchorAt = ruleAt;
    objects.Add(std::make_unique<TCaptionObject>(&doc, 4, capRec, letter));
    TTextInfo note;
    note.tiFormat = doc.Fonts().GetFormatItem(body)->Format();
    note.tiFormat.ftHeight = 11;
    note.tiFill = true;
    // With blue in the high byte this is red 0xFF, green 0xF4, blue 0xD8, a pale cream; the frame,
    // 0x2080E0, is orange.
    note.tiBackground = 0xD8F4FF;
    note.tiFrame = 1;
    note.tiFrameColor = 0x2080E0;
    note.tiAlignment = 0;
    TObjectInfo noteRec;
    noteRec.oiWidth = 190;
    noteRec.oiHeight = 70;
    noteRec.oiAnchorAt = appleAt;
    auto box = std::make_unique<TTextObject>(&doc, 5, noteRec, note, QStringLiteral("Mẹo: đọc to từng ví dụ và nghe lại âm thanh."));
    // Set before the move, since box is empty after it.
    box->Info.oiLayout = 1;
    objects.Add(std::move(box));
    // The line runs from 150 to 450, centred on the page width of 600.
    TDrawingInfo rule;
    rule.diStyle = 0;
    rule.diWidth = 2;
    rule.diLineColor = kNavy;
    // A rule under the title: anchored at the title's line, below the space before it and its 20
    // points.
    auto line = std::make_unique<TDrawingObj>(&doc, 6, TIntRect { 150, 0, 450, 1 }, rule, TObjectInfo {});
    // Depends on the title's ptBefore and size; a change to either has to be carried over here.
    line->Info.oiMargins.omTop = 32;
    objects.Add(std::move(line));

    // "an apple" has 8 characters, so the link ends with the phrase; a longer phrase needs a new
    // number.
    doc.Links().SetHyperLinkAt(std::int32_t(appleAt), std::int32_t(appleAt + 8),
        u"https://dictionary.cambridge.org/dictionary/english/apple", 0, u"");
    return true;
}

} // namespace

// Builds the lesson in memory first, so a failure there leaves no file behind; the path joins made
// only after the save.
bool WriteDemoDocument(const QString& data, QStringList& made, QString& error)
{
    TEditorInfo lesson(nullptr, QRectF(0, 0, 600, 800));
    if (!BuildLesson(lesson, error))
        return false;
    const QString demo = data + QStringLiteral("/Demo.etf");
    if (const Result<void> saved = lesson.EditorBuffer().SaveToFile(demo); !saved) {
        error = saved.error().Text;
        return false;
    }
    made << demo;
    return true;
}
