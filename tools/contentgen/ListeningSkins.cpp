/*
 * Paints the pictures of a listening course in code and fills in the page layout that refers to
 * them. A palette chosen by course name feeds small drawing helpers; BuildListeningSkin stores
 * their results in the resource pack under fixed numbers, then writes the same numbers with their
 * positions into the course data. The picture functions after it share the palette and helpers but
 * touch no pack: they return encoded bytes or an image to the caller. Positions are in page units
 * while most pictures are sized in pixels at kScale per unit, so a button's size and its spacing
 * have to be changed together.
 */
#include "ListeningSkins.h"

#include "imaging/DibObject.h"
#include "imaging/ResourcePackWriter.h"
#include "modules/courses/listening/LisCourseFile.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <numbers>

namespace {

// Skin pictures are stored at twice the page's units.
constexpr int kScale = 2;
// Page units, not pixels: the layout rectangles use them directly, and Page multiplies them by
// kScale, giving 1600 by 1040 pixels.
constexpr int kPageW = 800;
constexpr int kPageH = 520;
constexpr int kTopBand = 64;
constexpr int kBottomBand = 56;
// Has to stay below the bottom of the unit title, which BuildListeningSkin puts at 116 or 152
// depending on the course.
constexpr int kContentsTopMargin = 160;

// Picture numbers in "Listen.rsf".
enum : std::uint16_t {
    picBackground = 1, picLeft, picRight, picBack, picDone, picKey, picRedo, picPlay, picStop, picCloseExtra,
    picVocabulary, picScript, picMain, picHelp, picAutoRepeat, picHighlight, picPrevTask, picNextTask, picRemove,
    picContentsHelp, picHelpPicture, picOpen, picDownload, picContentsBackground, picExLeft, picExRight,
    picLeftShadow, picRightShadow,
    // Bases of numbered runs: the index of a level, part or task is added to them. The single
    // pictures before them end at 28, and each run has ten numbers before the next base, so an
    // eleventh level would give its book name number 40, the first level button's.
    picBookName = 30, picLevelButton = 40, picPart = 50, picTask = 60,
};

constexpr int kParts = 3;
constexpr int kTaskGlyphs = 3;

// A new QImage holds uninitialised memory, so the fill is needed wherever the drawing leaves
// pixels untouched, such as the corners around a round button.
QImage NewImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Render hints belong to the painter, not the image, so each new painter needs this call. Strip
// and Shadow do without it because they only fill whole rectangles.
void Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// Sized in pixels rather than points, so the lettering keeps its proportion to the picture
// whatever the screen resolution. The fraction is cut off: 26.88 becomes 26. Where the family is
// not installed Qt substitutes another, and text widths change with it.
QFont Font(double pixels, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

// Text as large as fits the box, at most pixels high.
void FitText(QPainter& p, const QRectF& r, const QString& text, QColor c, double pixels, Qt::Alignment align = Qt::AlignCenter,
    bool bold = true)
{
    QFont f = Font(pixels, bold);
    // Shrinks one pixel at a time until the single line fits the width, stopping at 8 pixels even
    // if it is still too wide. Height is not measured, so callers pass a size that suits the box
    // height.
    while (f.pixelSize() > 8 && QFontMetricsF(f).horizontalAdvance(text) > r.width())
        f.setPixelSize(f.pixelSize() - 1);
    // The font and pen stay changed after the call; a caller that goes on drawing has to set its
    // own again.
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, int(align), text);
}

// The margins are in picture pixels, not page units, and become the cap insets, the border that
// keeps its size when the picture is stretched. Left out, they are zero.
bool AddImage(TResourcePackWriter& pack, int id, const QImage& image, const QMargins& margins = {})
{
    TDibObject dib;
    dib.AssignBitmap(image);
    dib.SetCapInsets(margins);
    return pack.SetImage(id, dib, 100);
}

// The counterpart of AddImage for pictures that stay out of the resource pack: the encoded bytes
// go back to the caller.
QByteArray DexOf(const QImage& image)
{
    TDibObject dib;
    dib.AssignBitmap(image);
    return dib.SaveDexToBytes(100);
}

// The symbols of the round buttons, drawn into r.
void Symbol(QPainter& p, const QRectF& r, const QString& name, QColor c)
{
    // Turns fractions of the box into points, from 0, 0 at the top left to 1, 1 at the bottom
    // right, so one drawing serves the 80, 72 and 48 pixel buttons.
    const auto at = [&](double x, double y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    // The stroke grows with the symbol. An 80 pixel button has a disc of 72, a symbol box of 59.2
    // and so a stroke of about 5.4 pixels.
    QPen pen(c, r.width() / 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    // The names are matched exactly and there is no final else: a name without a branch draws
    // nothing and leaves a plain disc. A new entry in the button tables of BuildListeningSkin
    // needs a branch here.
    if (name == u"play") {
        path.moveTo(at(0.36, 0.26));
        path.lineTo(at(0.74, 0.5));
        path.lineTo(at(0.36, 0.74));
        path.closeSubpath();
        p.fillPath(path, c);
    } else if (name == u"stop") {
        p.fillRect(QRectF(at(0.3, 0.3), at(0.7, 0.7)), c);
    } else if (name == u"back" || name == u"prev" || name == u"next") {
        // "back" and "prev" share the arrow with its tip at the left, 0.36; "next" has the tip at
        // the right, 0.64.
        const bool right = name == u"next";
        const double a = right ? 0.38 : 0.62, b = right ? 0.64 : 0.36;
        p.drawPolyline(QPolygonF({ at(a, 0.26), at(b, 0.5), at(a, 0.74) }));
    } else if (name == u"repeat") {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This
        // one runs from 60 to 340 degrees, and the arrowhead filled next sits at its 60 degree
        // end.
        p.drawArc(QRectF(at(0.24, 0.24), at(0.76, 0.76)), 60 * 16, 280 * 16);
        path.moveTo(at(0.74, 0.18));
        path.lineTo(at(0.8, 0.42));
        path.lineTo(at(0.56, 0.36));
        path.closeSubpath();
        p.fillPath(path, c);
    } else if (name == u"highlight") {
        p.drawLine(at(0.26, 0.7), at(0.74, 0.7));
        p.fillRect(QRectF(at(0.26, 0.3), at(0.74, 0.56)), QColor(c.red(), c.green(), c.blue(), 110));
        p.drawLine(at(0.26, 0.44), at(0.74, 0.44));
    } else if (name == u"words") {
        FitText(p, QRectF(at(0.12, 0.2), at(0.88, 0.8)), QStringLiteral("Aa"), c, r.height() * 0.5);
    } else if (name == u"script") {
        for (double y : { 0.32, 0.46, 0.6 })
            p.drawLine(at(0.26, y), at(0.74, y));
        p.drawLine(at(0.26, 0.74), at(0.54, 0.74));
    } else if (name == u"main") {
        p.drawRect(QRectF(at(0.26, 0.28), at(0.74, 0.72)));
        p.drawLine(at(0.36, 0.44), at(0.64, 0.44));
        p.drawLine(at(0.36, 0.58), at(0.56, 0.58));
    } else if (name == u"help") {
        FitText(p, QRectF(at(0.1, 0.12), at(0.9, 0.88)), QStringLiteral("?"), c, r.height() * 0.62);
    } else if (name == u"close") {
        p.drawLine(at(0.32, 0.32), at(0.68, 0.68));
        p.drawLine(at(0.68, 0.32), at(0.32, 0.68));
    } else if (name == u"listen") {
        p.drawArc(QRectF(at(0.24, 0.22), at(0.76, 0.74)), 0, 180 * 16);
        p.fillRect(QRectF(at(0.2, 0.5), at(0.34, 0.76)), c);
        p.fillRect(QRectF(at(0.66, 0.5), at(0.8, 0.76)), c);
    } else if (name == u"write") {
        p.drawLine(at(0.3, 0.72), at(0.68, 0.3));
        p.drawLine(at(0.26, 0.78), at(0.3, 0.72));
        p.drawLine(at(0.24, 0.8), at(0.76, 0.8));
    }
}

// A round button face on the band: a disc in the accent with the symbol in the paper colour.
QImage RoundButton(const TLisLook& look, const QString& symbol, int size = 80)
{
    QImage image = NewImage(size, size);
    QPainter p(&image);
    Prepare(p);
    // The outline is 3 pixels wide and centred on the disc's edge, so it reaches 1.5 pixels
    // outward; the inset of 4 keeps it from being cut off at the image border.
    const QRectF r(4, 4, size - 8, size - 8);
    p.setPen(QPen(look.Paper, 3));
    p.setBrush(look.Accent);
    p.drawEllipse(r);
    Symbol(p, r.adjusted(size * 0.08, size * 0.08, -size * 0.08, -size * 0.08), symbol, look.Paper);
    return image;
}

// A pill with a caption.
QImage PillButton(QColor fill, QColor text, const QString& caption, int w, int h)
{
    QImage image = NewImage(w, h);
    QPainter p(&image);
    Prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A radius of half the height makes the ends full half circles. For a height of 64 it is 30,
    // and the caption box below starts 25.6 pixels in, clear of most of the curve.
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), (h - 4) / 2.0, (h - 4) / 2.0);
    FitText(p, QRectF(h * 0.4, 0, w - h * 0.8, h), caption, text, h * 0.42);
    return image;
}

// The unit page or the contents page: paper with a top and a bottom band, margins wide enough for
// the bands, so that only the paper stretches.
QImage Page(const TLisLook& look, const QString& title, bool contents)
{
    const int w = kPageW * kScale, h = kPageH * kScale;
    QImage image = NewImage(w, h);
    QPainter p(&image);
    Prepare(p);
    QPainterPath page;
    page.addRoundedRect(QRectF(0, 0, w, h), 24, 24);
    p.fillPath(page, look.Paper);
    // From here on drawing is cut to the rounded page; without the clip the square bands would
    // fill the transparent corners.
    p.setClipPath(page);
    QLinearGradient band(0, 0, 0, kTopBand * kScale);
    band.setColorAt(0, look.Band.lighter(118));
    band.setColorAt(1, look.Band);
    p.fillRect(QRectF(0, 0, w, kTopBand * kScale), band);
    p.fillRect(QRectF(0, h - kBottomBand * kScale, w, kBottomBand * kScale), look.Band);
    // The accent line covers pixels 128 to 134, just under the top band. The cap inset set in
    // BuildListeningSkin is 136, so the line is not stretched with the paper.
    p.fillRect(QRectF(0, kTopBand * kScale, w, 6), look.Accent);
    if (contents) {
        // The course name in the header; the contents page does not stretch.
        FitText(p, QRectF(48, 0, w - 240, kTopBand * kScale), title, look.Paper, 56, Qt::AlignLeft | Qt::AlignVCenter);
        // A faint ruled column behind the unit list.
        p.setPen(QPen(QColor(look.Ink.red(), look.Ink.green(), look.Ink.blue(), 30), 2));
        // At 384 units the rule falls between the unit list, which ends at 372, and the title and
        // description, which start at 400. It stops 12 units short of each band.
        p.drawLine(QPointF(384 * kScale, (kTopBand + 12) * kScale), QPointF(384 * kScale, h - (kBottomBand + 12) * kScale));
    }
    return image;
}

// A side picture of a tile mode: vertical, with a top and a bottom band of the page's bands.
QImage Side(const TLisLook& look, int width, bool mirrored)
{
    // Drawn in page units without kScale, so the band heights below are not multiplied either.
    const int h = kPageH;
    QImage image = NewImage(width, h);
    QPainter p(&image);
    Prepare(p);
    QLinearGradient g(0, 0, width, 0);
    // The darker end lies on the outer edge: the left one for the left picture, the right one when
    // mirrored.
    g.setColorAt(mirrored ? 1 : 0, look.Side.darker(115));
    g.setColorAt(mirrored ? 0 : 1, look.Side);
    p.fillRect(image.rect(), g);
    p.fillRect(QRectF(0, 0, width, kTopBand), look.Band.darker(112));
    p.fillRect(QRectF(0, h - kBottomBand, width, kBottomBand), look.Band.darker(112));
    // A small motif in the middle band, so that its stretching shows.
    p.setPen(QPen(look.Side.lighter(120), 2));
    // Circles are centred from 88 down to 448, 36 apart, which makes eleven and keeps them between
    // the two bands.
    for (int y = kTopBand + 24; y < h - kBottomBand - 12; y += 36)
        p.drawEllipse(QPointF(width / 2.0, y), width * 0.18, width * 0.18);
    return image;
}

// An inner strip beside the main area (tile modes 4 and 5): a pillar.
QImage Strip(const TLisLook& look, bool right)
{
    QImage image = NewImage(24, kPageH);
    QPainter p(&image);
    QLinearGradient g(0, 0, 24, 0);
    // The accent end faces the main area: the right edge of the left strip and the left edge of
    // the right one.
    g.setColorAt(right ? 1 : 0, look.Band.darker(140));
    g.setColorAt(right ? 0 : 1, look.Accent);
    p.fillRect(image.rect(), g);
    return image;
}

QImage Shadow(bool right)
{
    QImage image = NewImage(16, 64);
    QPainter p(&image);
    QLinearGradient g(0, 0, 16, 0);
    // Both stops are black and only the opacity changes. The left shadow is darkest at its right
    // edge, the right shadow at its left edge.
    g.setColorAt(right ? 0 : 1, QColor(0, 0, 0, 90));
    g.setColorAt(right ? 1 : 0, QColor(0, 0, 0, 0));
    p.fillRect(image.rect(), g);
    return image;
}

// The help card of the contents page.
QImage HelpCard(const TLisLook& look)
{
    QImage image = NewImage(1000, 640);
    QPainter p(&image);
    Prepare(p);
    p.setPen(QPen(look.Band, 6));
    p.setBrush(look.Paper);
    p.drawRoundedRect(QRectF(3, 3, 994, 634), 28, 28);
    FitText(p, QRectF(40, 24, 920, 80), QStringLiteral("Cách học một bài nghe"), look.Band, 48);
    const QString steps[] = {
        QStringLiteral("1. Chọn cấp độ và chọn một bài trong danh sách."),
        QStringLiteral("2. Bài chưa có thì bấm tải về; bài đã có thì bấm mở."),
        QStringLiteral("3. Nghe đoạn hội thoại, làm bài tập rồi bấm DONE để chấm điểm."),
        QStringLiteral("4. Bấm vào từng câu trong lời thoại để nghe lại câu đó."),
        QStringLiteral("Bấm vào bất kỳ chỗ nào để đóng."),
    };
    double y = 140;
    for (const QString& s : steps) {
        // The closing line is told from the steps by its first letter: the steps begin with a
        // digit, so only this one begins with B and gets the accent colour. Rewording the texts
        // has to keep that difference.
        FitText(p, QRectF(60, y, 880, 64), s, s.startsWith(u'B') ? look.Accent : look.Ink, 34,
            Qt::AlignLeft | Qt::AlignVCenter, false);
        y += 88;
    }
    return image;
}

// Replaces the whole slot. A picture placed without coordinates gets position 0, 0, also when the
// slot held another one before.
void Place(TListeningPicSlot& slot, std::uint16_t picture, int x = 0, int y = 0)
{
    slot = { picture, x, y };
}

} // namespace

// Does not fail on an unknown course: any name other than "starter" gets the second palette.
// BuildListeningSkin does its own check of the name first.
TLisLook ListeningLook(const QString& course)
{
    if (course == u"starter")
        return { QColor(0xFF, 0xF8, 0xEE), QColor(0xB4, 0x54, 0x1E), QColor(0x2B, 0x23, 0x1C), QColor(0x2E, 0x6F, 0xA5),
            QColor(0xE9, 0xC9, 0xA6) };
    return { QColor(0xF7, 0xF3, 0xE8), QColor(0x2E, 0x5E, 0x4E), QColor(0x1F, 0x2D, 0x2A), QColor(0xD4, 0x8A, 0x1C),
        QColor(0x9D, 0xB8, 0xA8) };
}

// Needs data.Name set beforehand, because the contents page has it painted in. An unknown course
// returns false before anything is changed. If a picture cannot be added the result is also false,
// but the pack and data.Levels may then be partly filled, so the caller should drop both.
bool BuildListeningSkin(const QString& course, const QStringList& levels, TListeningCourseData& data,
    TResourcePackWriter& pack)
{
    const bool everyday = course == u"everyday";
    if (!everyday && course != u"starter")
        return false;
    const TLisLook look = ListeningLook(course);
    // In pixels, 40 at the sides, 136 at the top and 120 at the bottom. That covers the 24 pixel
    // corners, the 128 pixel band with its 6 pixel line, and the bottom band of 112.
    const QMargins bands(40, (kTopBand + 4) * kScale, 40, (kBottomBand + 4) * kScale);
    // A contents page that grows in height keeps its controls at the top when they lie above half
    // the top margin: the margin reaches past the unit title, so only the bottom bar moves down.
    const QMargins contentsBands(40, kContentsTopMargin * kScale, 40, (kBottomBand + 4) * kScale);
    // The chain stops at the first picture that fails, and the "ok = ok &&" steps further down
    // then add nothing more.
    bool ok = AddImage(pack, picBackground, Page(look, data.Name, false), bands)
        && AddImage(pack, picContentsBackground, Page(look, data.Name, true), contentsBands)
        && AddImage(pack, picLeft, Side(look, 96, false)) && AddImage(pack, picRight, Side(look, 96, true))
        && AddImage(pack, picExLeft, Strip(look, false)) && AddImage(pack, picExRight, Strip(look, true))
        && AddImage(pack, picLeftShadow, Shadow(false)) && AddImage(pack, picRightShadow, Shadow(true))
        && AddImage(pack, picHelpPicture, HelpCard(look));
    // The symbol texts are the names that Symbol compares with. The two help buttons look alike
    // but have separate numbers, so each has its own slot.
    const struct {
        std::uint16_t id;
        const char* symbol;
    } round[] = { { picBack, "back" }, { picPlay, "play" }, { picStop, "stop" }, { picAutoRepeat, "repeat" },
        { picHighlight, "highlight" }, { picVocabulary, "words" }, { picScript, "script" }, { picMain, "main" },
        { picHelp, "help" }, { picContentsHelp, "help" }, { picCloseExtra, "close" } };
    for (const auto& b : round)
        ok = ok && AddImage(pack, b.id, RoundButton(look, QString::fromLatin1(b.symbol)));
    // At 48 pixels these are 24 units wide, against 40 for the round buttons above.
    ok = ok && AddImage(pack, picPrevTask, RoundButton(look, QStringLiteral("prev"), 48))
        && AddImage(pack, picNextTask, RoundButton(look, QStringLiteral("next"), 48));
    const struct {
        std::uint16_t id;
        const char* caption;
        bool accent;
    } pills[] = { { picDone, "DONE", true }, { picKey, "KEY", false }, { picRedo, "REDO", false },
        { picOpen, "OPEN", true }, { picDownload, "DOWNLOAD", true }, { picRemove, "REMOVE", false } };
    for (const auto& b : pills) {
        // The wide pills are 100 units across: Open starts at 400 and Remove at 510, which leaves
        // 10 between them. The narrow ones are 52 units and are placed 54 apart.
        const bool wide = b.id == picOpen || b.id == picDownload || b.id == picRemove;
        ok = ok && AddImage(pack, b.id, PillButton(b.accent ? look.Accent : look.Band.lighter(130), look.Paper,
                                            QString::fromLatin1(b.caption), wide ? 200 : 104, 64));
    }
    // These get numbers 50 to 52, and the layout names only the first. Each is 88 units wide, so
    // three need 264, which fits between their start at 16 and the task buttons at 300.
    for (int i = 0; i < kParts; ++i)
        ok = ok && AddImage(pack, picPart + i, PillButton(look.Band, look.Paper, QStringLiteral("PART %1").arg(i + 1), 176, 56));
    const char* tasks[kTaskGlyphs] = { "listen", "write", "words" };
    // Numbers 60 to 62. At 72 pixels a button is 36 units high, exactly the height of the task
    // button region, 76 to 112.
    for (int i = 0; i < kTaskGlyphs; ++i)
        ok = ok && AddImage(pack, picTask + i, RoundButton(look, QString::fromLatin1(tasks[i]), 72));
    // Levels left in data from an earlier call would otherwise stay in front of the new ones.
    data.Levels.clear();
    for (qsizetype i = 0; i < levels.size(); ++i) {
        TListeningLevelItem level;
        level.lvName = levels[i];
        // Book names take numbers from 30 and buttons from 40, so the list may hold at most ten
        // levels before the two runs meet.
        level.lvPicture = std::uint16_t(picBookName + i);
        level.lvButton = std::uint16_t(picLevelButton + i);
        // A button is 112 units wide in steps of 128. The sixth starts at 664 and ends at 776; a
        // seventh would start at 792 and run off the 800 unit page.
        level.lvButtonPos = QPoint(24 + int(i) * 128, 76);
        QImage book = NewImage(360, 64);
        {
            // The inner block ends the painter before the finished picture is handed to AddImage.
            QPainter p(&book);
            Prepare(p);
            p.setPen(Qt::NoPen);
            p.setBrush(look.Paper);
            p.drawRoundedRect(QRectF(2, 6, 356, 52), 12, 12);
            // The level name is inserted last, so a percent sign in it is not taken for a
            // placeholder.
            FitText(p, QRectF(16, 6, 328, 52), QStringLiteral("LEVEL %1 · %2").arg(i + 1).arg(levels[i]).toUpper(), look.Band, 26);
        }
        ok = ok && AddImage(pack, level.lvPicture, book)
            && AddImage(pack, level.lvButton, PillButton(look.Band, look.Paper, QStringLiteral("LEVEL %1").arg(i + 1), 224, 64));
        data.Levels.push_back(level);
    }
    if (!ok)
        return false;

    TListeningItemInfo& g = data.GUIInfo;
    // Clears what data held before, so slots that are not placed below keep their initial value.
    // In the everyday course these include the strips and shadows.
    g = {};
    g.liButtonStyle = everyday ? 1 : 0;
    g.liMainButtonOrient = 0;
    g.liSubButtonOrient = 0;
    g.liContentStyle = everyday ? 1 : 2;
    g.liScriptButtonHint = QStringLiteral("Audio script");
    g.liDictationButtonHint = QStringLiteral("Fill the blanks");
    auto& s = g.liPictures;
    Place(s[lis_slot::Background], picBackground);
    Place(s[lis_slot::LeftSide], picLeft);
    Place(s[lis_slot::RightSide], picRight);
    Place(s[lis_slot::Back], picBack, 12, 12);
    // The round buttons are 40 units wide and stand 44 apart. From 474 they reach down to 514,
    // inside the bottom band, which runs from 464 to 520.
    Place(s[lis_slot::Play], picPlay, 16, 474);
    Place(s[lis_slot::Stop], picStop, 60, 474);
    Place(s[lis_slot::AutoRepeat], picAutoRepeat, 104, 474);
    Place(s[lis_slot::Highlight], picHighlight, 148, 474);
    Place(s[lis_slot::Vocabulary], picVocabulary, 448, 474);
    Place(s[lis_slot::Script], picScript, 492, 474);
    Place(s[lis_slot::Main], picMain, 536, 474);
    Place(s[lis_slot::Help], picHelp, 580, 474);
    Place(s[lis_slot::Done], picDone, 632, 476);
    Place(s[lis_slot::Key], picKey, 686, 476);
    Place(s[lis_slot::Redo], picRedo, 740, 476);
    Place(s[lis_slot::CloseExtra], picCloseExtra);
    Place(s[lis_slot::FirstPart], picPart, 16, 78);
    Place(s[lis_slot::FirstTask], picTask);
    Place(s[lis_slot::PrevTask], picPrevTask);
    Place(s[lis_slot::NextTask], picNextTask);
    Place(s[lis_slot::Remove], picRemove);
    Place(s[lis_slot::ContentsHelp], picContentsHelp);
    Place(s[lis_slot::ContentsHelpPicture], picHelpPicture);
    Place(s[lis_slot::Open], picOpen);
    Place(s[lis_slot::Download], picDownload);
    Place(s[lis_slot::ContentsBackground], picContentsBackground);
    // The strips and shadows are in the pack for both courses, but only the starter layout uses
    // them. This goes with tile mode 4 set below, so the two choices have to change together.
    if (!everyday) {
        Place(s[lis_slot::ExLeft], picExLeft);
        Place(s[lis_slot::ExRight], picExRight);
        Place(s[lis_slot::LeftShadow], picLeftShadow);
        Place(s[lis_slot::RightShadow], picRightShadow);
    }
    g.liRegion1 = kTopBand;
    g.liRegion3 = kBottomBand;
    // The part buttons take the left of the second row in the course with parts.
    g.liTaskButtonRegion = everyday ? TLisRect { 300, 76, 784, 112 } : TLisRect { 16, 76, 784, 112 };
    g.liTileMode = everyday ? 2 : 4;
    // Clears the Back button, which starts at 12 and is 40 units wide, so ends at 52.
    g.liUnitPos = QPoint(64, 16);
    // Right of half the page, so the book name keeps its distance from the right edge.
    g.liBookPos = QPoint(596, 16);
    g.liPartNamePos = QPoint(16, 116);
    // Fills the gap in the bottom row between Highlight, which ends at 188, and Vocabulary, which
    // starts at 448.
    g.liMediaBar = { 196, 486, 436, 502 };
    // Ends at 464, the top edge of the bottom band: 520 less 56. The sub content takes the same
    // rectangle, so both need the same edit.
    g.liContent = { 16, 146, 784, 464 };
    g.liSubContent = { 16, 146, 784, 464 };
    g.liControlColor = 0x4E5E2E;
    // These numbers hold palette colours with the bytes in reverse order, blue first: D4 8A 1C
    // from ListeningLook becomes 0x1C8AD4, and 2E 6F A5 becomes 0xA56F2E. They are separate
    // copies, so a palette change has to be repeated here.
    g.liVocabularyColor = everyday ? 0x1C8AD4 : 0xA56F2E;
    g.liScriptColor = everyday ? 0x4E5E2E : 0x1E54B4;
    g.liEnableHighlight = true;
    g.liIntervalColor = everyday ? 0x4E5E2E : 0x1E54B4;

    TListeningContentGUI& c = data.GUIContent;
    c = {};
    c.lcFolder = course;
    c.lcColor = everyday ? 0x3A3324 : 0x5A7DA0;
    c.lcStyle = everyday ? 1 : 0;
    c.lcHasDescriptions = true;
    c.lcHasHelp = true;
    // At 116 the list and title start below the level buttons, which span 76 to 108. The title
    // ends 36 lower, at 152 or 116, and so stays inside the 160 unit margin that keeps its height.
    const int top = everyday ? 116 : 80;
    c.lcListRegion = { 24, top, 372, 456 };
    c.lcTitleRegion = { 400, top, 776, top + 36 };
    c.lcDescRegion = { 400, top + 42, 776, 440 };
    c.lcLevelButtonAlign = 0;
    c.lcOpenButton = QPoint(400, 470);
    c.lcRemoveButton = QPoint(510, 470);
    c.lcHelpButton = QPoint(748, 16);
    c.lcIndicator = { 620, 474, 652, 506 };
    // Lies just under the Open and Remove buttons, which start at 470 and are 32 units high, so
    // end at 502.
    c.lcProgress = { 400, 504, 640, 510 };
    c.lcListFontname = QStringLiteral("Swis721 Cn BT");
    c.lcListFontSize = 15;
    c.lcListFontColor = 0x2A2D1F;
    c.lcListLabelColor = everyday ? 0x1C6AB4 : 0xA56F2E;
    c.lcShowLine = true;
    c.lcLineColor = 0xC8D2D8;
    c.lcTitleFontname = QStringLiteral("Myriad Condense");
    c.lcTitleFontSize = 20;
    c.lcTitleFontColor = 0x2A2D1F;
    c.lcTitleLabelColor = everyday ? 0x1C6AB4 : 0xA56F2E;
    return true;
}

QByteArray ListeningCover(const QString& course, const QString& name)
{
    const TLisLook look = ListeningLook(course);
    // JPEG stores no transparency, so the cover is an opaque image filled completely before
    // drawing, unlike the skin pictures.
    QImage image(278, 364, QImage::Format_RGB32);
    image.fill(look.Band);
    QPainter p(&image);
    Prepare(p);
    p.fillRect(QRectF(0, 250, 278, 114), look.Paper);
    // Drawn after the paper panel, which starts at 250, so that it covers the seam between panel
    // and band.
    p.fillRect(QRectF(0, 246, 278, 6), look.Accent);
    // Headphones over two speech bubbles.
    p.setPen(QPen(look.Paper, 12, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(69, 40, 140, 140), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(look.Accent);
    // The ear pads come after the arc and cover its round ends, which lie at height 110.
    p.drawRoundedRect(QRectF(55, 105, 34, 70), 12, 12);
    p.drawRoundedRect(QRectF(189, 105, 34, 70), 12, 12);
    p.setBrush(look.Paper);
    p.drawEllipse(QRectF(100, 140, 44, 30));
    p.drawEllipse(QRectF(136, 120, 44, 30));
    FitText(p, QRectF(12, 256, 254, 100), name, look.Band, 34);
    // Ends painting before the image is read by save.
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 88);
    return jpeg;
}

QByteArray ListeningTitlePicture(const QString& course, const QString& title)
{
    const TLisLook look = ListeningLook(course);
    QImage image = NewImage(640, 64);
    QPainter p(&image);
    Prepare(p);
    // Only the letters are opaque and they have the paper colour, so the picture needs a darker
    // ground, such as the page's top band.
    FitText(p, QRectF(0, 0, 640, 64), title, look.Paper, 44, Qt::AlignLeft | Qt::AlignVCenter);
    p.end();
    return DexOf(image);
}

QByteArray ListeningTaskNamePicture(const QString& course, const QString& name)
{
    const TLisLook look = ListeningLook(course);
    QImage image = NewImage(480, 48);
    QPainter p(&image);
    Prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(look.Accent);
    p.drawRoundedRect(QRectF(0, 4, 12, 40), 4, 4);
    // Written in ink for a light ground. The text starts at 24, clear of the 12 pixel accent bar.
    FitText(p, QRectF(24, 0, 456, 48), name, look.Ink, 34, Qt::AlignLeft | Qt::AlignVCenter);
    p.end();
    return DexOf(image);
}

QByteArray ListeningDescriptionPicture(const QString& course, const QString& title, const QString& text)
{
    const TLisLook look = ListeningLook(course);
    // At two pixels per unit this is 372 by 450 units. The description region is 376 wide and at
    // most 318 high, from 122 to 440, so the width fits and the height has to scroll.
    QImage image = NewImage(744, 900);
    QPainter p(&image);
    Prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(look.Side.lighter(135));
    p.drawRoundedRect(QRectF(0, 0, 744, 900), 20, 20);
    FitText(p, QRectF(32, 24, 680, 64), title, look.Band, 44);
    // Set anew because FitText left its own font and pen. The text is drawn directly since FitText
    // measures one line and cannot wrap; it has 200 pixels of height at a fixed size, so it has to
    // be short.
    p.setFont(Font(30, false));
    // This pen stays in force for the figures and the bubble below and gives them a thin ink
    // outline.
    p.setPen(look.Ink);
    p.drawText(QRectF(40, 110, 664, 200), Qt::TextWordWrap | Qt::AlignHCenter, text);
    // Two people talking, tall enough that the description scrolls.
    for (int i = 0; i < 2; ++i) {
        const double x = 200 + i * 340;
        p.setBrush(i == 0 ? look.Band : look.Accent);
        p.drawEllipse(QPointF(x, 420), 56, 56);
        p.drawRoundedRect(QRectF(x - 80, 490, 160, 260), 60, 60);
    }
    p.setBrush(look.Paper);
    p.drawRoundedRect(QRectF(300, 300, 140, 70), 24, 24);
    FitText(p, QRectF(300, 300, 140, 70), QStringLiteral("Hi!"), look.Band, 34);
    p.end();
    return DexOf(image);
}

// Line i starts at 12 + i * lineHeight and the sheet adds 12 pixels above and below: ten lines of
// 40 make 424. A caller can find a line's area by the same sum. An empty list gives a blank sheet
// 24 pixels high. The width must exceed 32, the text's side margins.
QImage ListeningScriptSheet(const QString& course, const QStringList& lines, int width, int lineHeight)
{
    const TLisLook look = ListeningLook(course);
    QImage image(width, int(lines.size()) * lineHeight + 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(look.Paper.lighter(103));
    QPainter p(&image);
    Prepare(p);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double y = 12 + double(i) * lineHeight;
        // Shades the second, fourth and further even lines across the full width, before the text
        // so that it stays on top.
        if (i % 2 == 1)
            p.fillRect(QRectF(0, y, width, lineHeight), QColor(look.Side.red(), look.Side.green(), look.Side.blue(), 40));
        // Starts at half the line height; a line too long for the sheet is shrunk by itself, so
        // sizes can differ between lines.
        FitText(p, QRectF(16, y, width - 32, lineHeight), lines[i], look.Ink, lineHeight * 0.5,
            Qt::AlignLeft | Qt::AlignVCenter, false);
    }
    return image;
}
