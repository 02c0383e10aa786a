/*
 * Builds the twelve grammar units and stores each as one record with two packed lesson documents.
 * Units() makes the text; for each unit FillGrammarTable has UnitDocument lay out a fresh document
 * through BuildUnit and pack it, once with the examples' translations and once without. BuildUnit
 * first gets its format and paragraph numbers, then writes the text with numbered places for
 * pictures, and last adds the objects those numbers refer to. GrammarUnitTitles walks the same
 * list, so its order matches the records.
 */
#include "GrammarLessons.h"

#include "LessonText.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ImageObj.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <functional>
#include <vector>

namespace {

// Stored colours are 0x00BBGGRR.
constexpr std::uint32_t kNavy = 0x803010;
// Blue is the high byte and red the low one, so 0x2020C0 is red 0xC0 with green and blue 0x20.
// QColor takes red first: kNavy, 0x803010, is the QColor(0x10, 0x30, 0x80) of the part marks.
constexpr std::uint32_t kRed = 0x2020C0;
constexpr std::uint32_t kGreen = 0x207020;
constexpr std::uint32_t kBlue = 0xC06020;
constexpr std::uint32_t kGrey = 0x505050;
constexpr std::uint32_t kHeadingShade = 0xFAEEDD;
constexpr std::uint32_t kNoteShade = 0xD8F4FF;

struct TExample {
    QString English;
    QString Vietnamese;
};

// One unit as plain data, before any layout. Units() fills the long units by position in braces,
// so a field added in the middle would shift every such list. A unit without a table leaves Table
// empty.
struct TUnit {
    // Stored in the table as these 8-bit characters and read as Latin-1 by GrammarUnitTitles, so
    // Vietnamese letters belong in Heading and not here.
    const char* Title { "" };
    // Runs from 1 without gaps, since BuildUnit works out the links to the following units from
    // it.
    int Number { 0 };
    QString Heading;
    QString Intro;
    QString TableTitle;
    std::vector<QStringList> Table; // the first row is the header
    QString RulesTitle;
    QStringList Rules;
    std::vector<TExample> Examples;
    QString Note;
    // Draws in fixed pixels on the 240 by 130 canvas of PictureBytes. It must be set, because
    // calling an empty std::function throws.
    std::function<void(QPainter&)> Picture;
    // The table's second and third columns, in inches: each table's own, so that its three
    // columns fit one of the two columns the screen lays a page in, its text shown two points
    // larger and the stops scaled with it.
    std::array<double, 2> TableStops { 1.9, 3.1 };
};

// Runs a drawing on a small canvas and returns it as PNG bytes, the form BuildUnit gives to the
// image object. The Draw functions count on this canvas size: their labels end at 126 to 128, just
// inside the bottom edge.
QByteArray PictureBytes(const std::function<void(QPainter&)>& draw)
{
    QImage image(240, 130, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn; the Draw
    // functions paint no background of their own.
    image.fill(QColor(0xFF, 0xFF, 0xFF));
    {
        // The inner block ends the painter before the image is saved, so that all drawing is
        // finished by then.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Sets its own font and pen on p and does not put them back, so a drawing calls it last or sets
// its pen again afterwards.
void DrawLabel(QPainter& p, const QRectF& r, const QString& text)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x30, 0x60));
    p.drawText(r, Qt::AlignCenter, text);
}

// A clock at seven and a rising sun: things done every day.
void DrawEveryDay(QPainter& p)
{
    p.setPen(QPen(QColor(0x30, 0x40, 0x70), 4));
    p.setBrush(QColor(0xF4, 0xF6, 0xFF));
    p.drawEllipse(QPointF(70, 58), 44, 44);
    p.setPen(QPen(QColor(0x30, 0x40, 0x70), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 58), QPointF(70, 28));
    p.drawLine(QPointF(70, 58), QPointF(52, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF5, 0xA6, 0x23));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 and
    // 180 * 16 give the upper half of a circle centred on (180, 80).
    p.drawPie(QRectF(140, 40, 80, 80), 0, 180 * 16);
    p.setPen(QPen(QColor(0xF5, 0xA6, 0x23), 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i <= 4; ++i) {
        // Five rays fan out at 20, 55, 90, 125 and 160 degrees, each from 46 to 58 pixels from the
        // sun's centre, which keeps them clear of its edge at 40.
        const QLineF ray = QLineF::fromPolar(58, 20 + 35 * i).translated(180, 80);
        p.drawLine(QLineF::fromPolar(46, 20 + 35 * i).translated(180, 80).p2(), ray.p2());
    }
    DrawLabel(p, QRectF(0, 106, 240, 22), QStringLiteral("every day"));
}

// An apple beside a book: "an" before a vowel sound, "a" before a consonant.
void DrawAppleAndBook(QPainter& p)
{
    QPainterPath body;
    body.moveTo(60, 30);
    body.cubicTo(30, 8, 4, 38, 15, 70);
    body.cubicTo(24, 100, 46, 108, 60, 96);
    body.cubicTo(74, 108, 96, 100, 105, 70);
    body.cubicTo(116, 38, 90, 8, 60, 30);
    p.fillPath(body, QColor(0xD8, 0x2E, 0x26));
    p.setPen(QPen(QColor(0x6B, 0x42, 0x1C), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(60, 32), QPointF(66, 10));
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 3));
    p.setBrush(QColor(0x3A, 0x6E, 0xC8));
    p.drawRoundedRect(QRectF(140, 18, 70, 86), 4, 4);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 3));
    p.drawLine(QPointF(152, 18), QPointF(152, 104));
    DrawLabel(p, QRectF(0, 106, 120, 22), QStringLiteral("an apple"));
    DrawLabel(p, QRectF(120, 106, 120, 22), QStringLiteral("a book"));
}

// Three towers of growing height: tall, taller, the tallest.
void DrawTowers(QPainter& p)
{
    const QColor colours[] = { QColor(0x7F, 0xB3, 0xE0), QColor(0x3F, 0x86, 0xC8), QColor(0x1B, 0x4F, 0x9A) };
    for (int i = 0; i < 3; ++i) {
        // The heights are 30, 62 and 94. Taking each from 100 puts the tops at 70, 38 and 6, so
        // the towers stand on one ground line and the tallest stays inside the image.
        const double h = 30 + 32 * i;
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawRect(QRectF(22 + 75 * i, 100 - h, 46, h));
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x30, 0x60));
    const char* labels[] = { "tall", "taller", "the tallest" };
    // The label boxes are centred at 45, 120 and 195, the middles of the towers. They are 100 wide
    // at steps of 75, so neighbouring boxes overlap by 25, which gives the longest label room.
    for (int i = 0; i < 3; ++i)
        p.drawText(QRectF(75 * i - 5, 104, 100, 22), Qt::AlignCenter, QString::fromLatin1(labels[i]));
}

// Builds the whole list anew at each call, in number order, which is also the record order. Three
// units are written out in full with a table; nine shorter ones follow from a compact list.
std::vector<TUnit> Units()
{
    std::vector<TUnit> units;
    // The braces fill TUnit's fields in their declared order. This list ends at the picture, so
    // the table keeps the default stops of 1.9 and 3.1 inches.
    units.push_back({ "Present simple", 1, QStringLiteral("Thì hiện tại đơn (Present simple)"),
        QStringLiteral("Thì hiện tại đơn diễn tả một thói quen, một việc lặp đi lặp lại hoặc một sự thật "
                       "luôn đúng. Với chủ ngữ ngôi thứ ba số ít (he, she, it), động từ thêm -s hoặc -es."),
        QStringLiteral("Cách chia động từ"),
        { { QStringLiteral("Chủ ngữ"), QStringLiteral("Khẳng định"), QStringLiteral("Phủ định") },
            { QStringLiteral("I / You / We / They"), QStringLiteral("play"), QStringLiteral("do not play") },
            { QStringLiteral("He / She / It"), QStringLiteral("plays"), QStringLiteral("does not play") } },
        QStringLiteral("Khi nào dùng"),
        { QStringLiteral("Thói quen hằng ngày: đi kèm always, usually, often, every day."),
            QStringLiteral("Sự thật hiển nhiên, chân lý: mặt trời mọc ở hướng đông."),
            QStringLiteral("Lịch trình cố định: giờ tàu chạy, giờ học bắt đầu.") },
        { { QStringLiteral("She gets up at seven every day."), QStringLiteral("Cô ấy thức dậy lúc bảy giờ mỗi ngày.") },
            { QStringLiteral("Water boils at 100 degrees."), QStringLiteral("Nước sôi ở 100 độ.") },
            { QStringLiteral("The train leaves at nine."), QStringLiteral("Tàu khởi hành lúc chín giờ.") } },
        QStringLiteral("Lưu ý: động từ tận cùng bằng -o, -s, -sh, -ch, -x thêm -es: goes, watches, fixes."),
        DrawEveryDay });
    units.push_back({ "Articles a, an, the", 2, QStringLiteral("Mạo từ a, an và the (Articles)"),
        QStringLiteral("Mạo từ đứng trước danh từ. A và an dùng cho danh từ đếm được số ít, nói đến một vật "
                       "chưa xác định; the dùng khi người nghe đã biết vật được nói đến."),
        QStringLiteral("Chọn mạo từ"),
        { { QStringLiteral("Mạo từ"), QStringLiteral("Đứng trước"), QStringLiteral("Ví dụ") },
            { QStringLiteral("a"), QStringLiteral("phụ âm"), QStringLiteral("a book, a university") },
            { QStringLiteral("an"), QStringLiteral("nguyên âm"), QStringLiteral("an apple, an hour") },
            { QStringLiteral("the"), QStringLiteral("vật đã xác định"), QStringLiteral("the sun, the book") } },
        QStringLiteral("Ghi nhớ"),
        { QStringLiteral("Chọn a hay an theo âm đầu, không theo chữ cái đầu: an hour, a university."),
            QStringLiteral("Dùng the cho vật duy nhất: the sun, the moon, the world."),
            QStringLiteral("Không dùng mạo từ trước danh từ số nhiều nói chung: Cats like fish.") },
        { { QStringLiteral("I have an apple and a book."), QStringLiteral("Tôi có một quả táo và một quyển sách.") },
            { QStringLiteral("The book is on the table."), QStringLiteral("Quyển sách ở trên bàn.") },
            { QStringLiteral("She is an English teacher."), QStringLiteral("Cô ấy là một giáo viên tiếng Anh.") } },
        QStringLiteral("Lưu ý: trước tên môn học, bữa ăn và ngôn ngữ thường không dùng mạo từ: I like English."),
        DrawAppleAndBook, { 1.0, 2.4 } });
    units.push_back({ "Comparatives and superlatives", 3, QStringLiteral("So sánh hơn và so sánh nhất"),
        QStringLiteral("Tính từ ngắn thêm -er để so sánh hơn và -est để so sánh nhất; tính từ dài dùng more "
                       "và the most. Sau so sánh hơn dùng than."),
        QStringLiteral("Các dạng so sánh"),
        { { QStringLiteral("Tính từ"), QStringLiteral("So sánh hơn"), QStringLiteral("So sánh nhất") },
            { QStringLiteral("tall"), QStringLiteral("taller"), QStringLiteral("the tallest") },
            { QStringLiteral("big"), QStringLiteral("bigger"), QStringLiteral("the biggest") },
            { QStringLiteral("beautiful"), QStringLiteral("more beautiful"), QStringLiteral("the most beautiful") },
            { QStringLiteral("good"), QStringLiteral("better"), QStringLiteral("the best") } },
        QStringLiteral("Quy tắc"),
        { QStringLiteral("Tính từ một âm tiết: thêm -er, -est (tall, taller, the tallest)."),
            QStringLiteral("Tận cùng bằng một nguyên âm và một phụ âm: gấp đôi phụ âm (big, bigger)."),
            QStringLiteral("Tính từ hai âm tiết trở lên: more, the most (more beautiful)."),
            QStringLiteral("Bất quy tắc: good, better, the best; bad, worse, the worst.") },
        { { QStringLiteral("My brother is taller than me."), QStringLiteral("Anh tôi cao hơn tôi.") },
            { QStringLiteral("This is the biggest city in Vietnam."), QStringLiteral("Đây là thành phố lớn nhất Việt Nam.") },
            { QStringLiteral("Her idea is better than mine."), QStringLiteral("Ý của cô ấy hay hơn ý của tôi.") } },
        QStringLiteral("Lưu ý: so sánh nhất luôn đi với the: the tallest, the most beautiful."),
        DrawTowers, { 1.2, 2.6 } });
    // Shorter units: a title, an explanation, rules and examples.
    const std::function<void(QPainter&)> pictures[] = { DrawEveryDay, DrawAppleAndBook, DrawTowers };
    // The compact form of a short unit, kept as UTF-16 literals. The initializer lists refer to
    // arrays that live only as long as this local, so the loop below copies their text into
    // QStrings before the function returns.
    const struct {
        const char* Title;
        const char16_t* Heading;
        const char16_t* Intro;
        std::initializer_list<const char16_t*> Rules;
        std::initializer_list<std::pair<const char16_t*, const char16_t*>> Examples;
    } brief[] = {
        { "Present continuous", u"Thì hiện tại tiếp diễn (Present continuous)",
            u"Diễn tả việc đang xảy ra lúc nói: am / is / are + động từ thêm -ing.",
            { u"Dùng với now, at the moment, right now.", u"Không dùng với động từ chỉ trạng thái: know, like, want." },
            { { u"She is reading a book now.", u"Bây giờ cô ấy đang đọc sách." }, { u"They are playing football.", u"Họ đang chơi bóng đá." } } },
        { "Past simple", u"Thì quá khứ đơn (Past simple)",
            u"Diễn tả việc đã xảy ra và kết thúc trong quá khứ: động từ thêm -ed hoặc dạng bất quy tắc.",
            { u"Đi với yesterday, last week, ago.", u"Câu hỏi và phủ định dùng did + động từ nguyên mẫu." },
            { { u"We visited Hue last summer.", u"Mùa hè năm ngoái chúng tôi đã đến Huế." }, { u"He didn't go to school yesterday.", u"Hôm qua anh ấy không đi học." } } },
        { "~MPresent perfect~M", u"Thì hiện tại hoàn thành (Present perfect)",
            u"Nối quá khứ với hiện tại: have / has + quá khứ phân từ.",
            { u"Đi với already, yet, ever, never, since, for.", u"Không dùng với thời điểm xác định trong quá khứ." },
            { { u"I have lived here since 2015.", u"Tôi sống ở đây từ năm 2015." }, { u"Have you ever seen snow?", u"Bạn đã bao giờ thấy tuyết chưa?" } } },
        { "The future with will and going to", u"Tương lai với will và be going to",
            u"Will cho quyết định lúc nói và dự đoán; be going to cho dự định đã có.",
            { u"Will + động từ nguyên mẫu cho mọi ngôi.", u"Be going to khi đã có dấu hiệu: Look at the clouds!" },
            { { u"I will help you.", u"Tôi sẽ giúp bạn." }, { u"It is going to rain.", u"Trời sắp mưa." } } },
        { "Countable and uncountable nouns", u"Danh từ đếm được và không đếm được",
            u"Danh từ đếm được có số nhiều; danh từ không đếm được dùng với much, a little, some.",
            { u"Many, a few đi với danh từ đếm được.", u"Much, a little đi với danh từ không đếm được." },
            { { u"How many apples do you want?", u"Bạn muốn bao nhiêu quả táo?" }, { u"There is a little milk.", u"Còn một ít sữa." } } },
        { "Modal verbs can and must", u"Động từ khuyết thiếu can và must",
            u"Can nói về khả năng và xin phép; must nói về sự bắt buộc.",
            { u"Sau can, must là động từ nguyên mẫu không to.", u"Mustn't: cấm; don't have to: không cần." },
            { { u"She can swim very well.", u"Cô ấy bơi rất giỏi." }, { u"You must wear a helmet.", u"Bạn phải đội mũ bảo hiểm." } } },
        { "Prepositions of time", u"Giới từ chỉ thời gian: in, on, at",
            u"At cho giờ, on cho ngày, in cho tháng, năm và buổi.",
            { u"At seven o'clock, at night.", u"On Monday, on 2 September; in May, in 2020, in the morning." },
            { { u"The class starts at eight.", u"Lớp học bắt đầu lúc tám giờ." }, { u"My birthday is in June.", u"Sinh nhật tôi vào tháng Sáu." } } },
        { "The passive voice", u"Câu bị động (The passive voice)",
            u"Be + quá khứ phân từ, khi người làm không quan trọng hoặc không biết.",
            { u"Thì của be theo thì của câu chủ động.", u"Người làm, nếu cần, đứng sau by." },
            { { u"Rice is grown in the Mekong Delta.", u"Lúa được trồng ở đồng bằng sông Cửu Long." }, { u"The bridge was built in 1990.", u"Cây cầu được xây năm 1990." } } },
        { "Conditional sentences", u"Câu điều kiện loại 1 và loại 2",
            u"Loại 1 cho việc có thể xảy ra; loại 2 cho việc không có thật ở hiện tại.",
            { u"Loại 1: If + hiện tại đơn, will + động từ.", u"Loại 2: If + quá khứ đơn, would + động từ." },
            { { u"If it rains, we will stay at home.", u"Nếu trời mưa, chúng tôi sẽ ở nhà." }, { u"If I were you, I would study harder.", u"Nếu tôi là bạn, tôi sẽ học chăm hơn." } } },
    };
    // The numbers go on from the three long units, so the nine entries become units 4 to 12.
    int number = 4;
    for (const auto& b : brief) {
        TUnit u;
        u.Title = b.Title;
        u.Number = number;
        u.Heading = QString::fromUtf16(b.Heading);
        u.Intro = QString::fromUtf16(b.Intro);
        u.RulesTitle = QStringLiteral("Quy tắc");
        for (const char16_t* r : b.Rules)
            u.Rules << QString::fromUtf16(r);
        for (const auto& [en, vi] : b.Examples)
            u.Examples.push_back({ QString::fromUtf16(en), QString::fromUtf16(vi) });
        u.Note = QStringLiteral("Lưu ý: xem lại các ví dụ và đặt thêm câu của riêng bạn.");
        // The three drawings are shared in turn: unit 4 gives 4 % 3 = 1, the apple and book, unit
        // 5 the towers and unit 6 the clock and sun.
        u.Picture = pictures[number % 3];
        units.push_back(std::move(u));
        ++number;
    }
    return units;
}

// A part mark: the letter in a disc, kept as a picture whose text is the letter.
QByteArray PartLetterPicture(QChar letter)
{
    QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
    // Transparent, unlike the white ground of PictureBytes, so that the page shows through in the
    // corners outside the disc.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x30, 0x80));
        p.drawEllipse(QRectF(1, 1, 28, 28));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(17);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 30, 30), Qt::AlignCenter, QString(letter));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A view, not a copy: the array must outlive the span and stay unchanged while the span is in use.
std::span<const std::byte> BytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

// One unit's document; the examples' translations only when withTranslations.
void BuildUnit(TEditorInfo& doc, const TUnit& unit, bool withTranslations)
{
    // The runs below name their format by the numbers returned here, so the formats are set up
    // before the text. They are made for this doc, and so are asked for afresh for each document.
    const std::uint8_t body = LessonFormat(doc, u"Times New Roman", 14, 0, 0);
    const std::uint8_t heading = LessonFormat(doc, u"Arial", 20, caBold, kNavy);
    const std::uint8_t subheading = LessonFormat(doc, u"Arial", 15, caBold, kBlue);
    const std::uint8_t tableHead = LessonFormat(doc, u"Arial", 13, caBold, kNavy);
    const std::uint8_t tableCell = LessonFormat(doc, u"Times New Roman", 14, 0, kGrey);
    const std::uint8_t example = LessonFormat(doc, u"Times New Roman", 14, caBold, kRed);
    const std::uint8_t translation = LessonFormat(doc, u"Times New Roman", 14, caItalic, kGreen);
    const std::uint8_t note = LessonFormat(doc, u"Times New Roman", 13, caItalic, kNavy);

    const std::uint8_t headingPara = LessonParagraph(doc, [](TParaFormat& p) {
        p.ptAlign = 1;
        // The band stands clear of the top of the page it heads.
        p.ptBefore = 6;
        p.ptAfter = 10;
        p.ptShading = kHeadingShade;
        p.ptBorder.btBottom.beStyle = 2;
        p.ptBorder.btBottom.beColor = kNavy;
    });
    const std::uint8_t textPara = LessonParagraph(doc, 3, 0, 6);
    const std::uint8_t subPara = LessonParagraph(doc, [](TParaFormat& p) {
        p.ptBefore = 6;
        p.ptAfter = 4;
    });
    // Three columns need only two stops, as the first cell starts at the indent. With stops of 1.0
    // and 2.4 the row "an", "nguyên âm", "an apple, an hour" has its second cell at the first stop
    // and its third at the second.
    const std::uint8_t tablePara = LessonParagraph(doc, [&unit](TParaFormat& p) {
        p.ptIndent.inLeft = 0.2;
        p.ptAfter = 2;
        ResetTabStops(p.ptTabs);
        // Left-aligned: a justified row that wrapped would spread its last cell.
        p.ptAlign = 0;
        AddTabStop(p.ptTabs, unit.TableStops[0], 0, 0);
        AddTabStop(p.ptTabs, unit.TableStops[1], 0, 0);
    });
    const std::uint8_t bulletPara = LessonParagraph(doc, [](TParaFormat& p) {
        p.ptIndent.inLeft = 0.5;
        p.ptAfter = 3;
        p.ptBullet.blPresent = 1;
        p.ptBullet.blChar = 183;
        p.ptBullet.blSize = 12;
        p.ptBullet.blColor = kBlue;
        p.ptBullet.blHanging = 1;
        p.ptBullet.blIndent = 0.3;
    });
    const std::uint8_t examplePara = LessonParagraph(doc, 0, 0.3, 3);
    const std::uint8_t picturePara = LessonParagraph(doc, 1, 0, 6);
    const std::uint8_t notePara = LessonParagraph(doc, [](TParaFormat& p) {
        p.ptAlign = 0;
        p.ptBefore = 6;
        p.ptIndent.inLeft = 0.1;
        p.ptIndent.inRight = 0.1;
        p.ptShading = kNoteShade;
        // The four edges are set alike through pointers into p, so the note gets a closed frame.
        for (TBorderEdge* e : { &p.ptBorder.btLeft, &p.ptBorder.btTop, &p.ptBorder.btRight, &p.ptBorder.btBottom }) {
            e->beStyle = 0x21; // a 1-pixel line with the shadow mark
            e->beColor = 0xE08020;
        }
    });

    // Parts A, B and C are marked by objects 2, 3 and 4 whose text is their letter.
    const auto part = [&](TDocumentText& text, int index) {
        // Index 0, 1 or 2 gives object 2, 3 or 4, which the loop at the end of BuildUnit fills
        // with A, B or C; the two sums must stay the same. The space keeps the letter apart from
        // the text after it.
        text.Object(std::uint8_t(2 + index));
        text.Run(QStringLiteral(" "), subheading);
    };
    TDocumentText t(doc);
    t.Run(unit.Heading, heading);
    t.EndParagraph(headingPara, 1);
    part(t, 0);
    t.Run(unit.Intro, body);
    t.EndParagraph(textPara, 3);
    // Only the three long units have a table. For the others the title is skipped here and the
    // loop below makes no pass, so part A runs straight on into part B.
    if (!unit.Table.empty()) {
        t.Run(unit.TableTitle, subheading);
        t.EndParagraph(subPara, 0);
    }
    for (std::size_t r = 0; r < unit.Table.size(); ++r) {
        // A row is one paragraph, its cells parted by tabs that reach the stops of tablePara.
        t.Run(unit.Table[r].join(u'\t'), r == 0 ? tableHead : tableCell);
        t.EndParagraph(tablePara, 0);
    }
    part(t, 1);
    t.Run(unit.RulesTitle, subheading);
    t.EndParagraph(subPara, 0);
    for (const QString& rule : unit.Rules) {
        t.Run(rule, body);
        t.EndParagraph(bulletPara, 0);
    }
    part(t, 2);
    t.Run(QStringLiteral("Ví dụ"), subheading);
    t.EndParagraph(subPara, 0);
    for (const TExample& e : unit.Examples) {
        t.Run(e.English, example);
        // The one difference between the two documents: without translations the paragraph ends
        // after the English sentence.
        if (withTranslations)
            t.Run(QStringLiteral(" – ") + e.Vietnamese, translation);
        t.EndParagraph(examplePara, 0);
    }
    t.Object(1);
    t.EndParagraph(picturePara, 1);
    t.Run(unit.Note, note);
    t.EndParagraph(notePara, 0);
    // Links to the next unit and to part B of the one after it ("12", "12b").
    const int next = unit.Number % 12 + 1;
    // The links wrap round at the end: unit 11 leads to 12 and 1, unit 12 to 1 and 2. The 12 is
    // the number of units that Units() makes and must change with it, or links would name a
    // missing unit or pass over a new one.
    const int after = next % 12 + 1;
    t.Run(QStringLiteral("Xem thêm: "), body);
    const auto link = [&](const QString& caption, const QString& target) { t.Link(caption, subheading, target, 0); };
    link(QStringLiteral("Unit %1").arg(next), QString::number(next));
    t.Run(QStringLiteral(", "), body);
    link(QStringLiteral("Unit %1, phần B").arg(after), QStringLiteral("%1b").arg(after));
    t.EndDocument(textPara, 0);

    TObjectInfo rec;
    rec.SetIDText(u"picture.png");
    // The PNG bytes are a temporary that lives to the end of this statement, so the span from
    // BytesOf is valid while the object is being made but not afterwards.
    doc.Objects().Add(std::make_unique<TImageObj>(&doc, 1, rec, BytesOf(PictureBytes(unit.Picture))));
    for (int i = 0; i < 3; ++i) {
        const QChar letter(u'A' + i);
        TObjectInfo mark;
        mark.SetIDText(QString(letter));
        doc.Objects().Add(std::make_unique<TImageObj>(&doc, std::uint8_t(2 + i), mark, BytesOf(PartLetterPicture(letter))));
    }
}

QByteArray UnitDocument(const TUnit& unit, bool withTranslations)
{
    // Each call starts from a new document, so the full and the brief version share nothing but
    // the unit. Only the packed bytes leave this function.
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    BuildUnit(doc, unit, withTranslations);
    return PackedLessonDocument(doc);
}

} // namespace


// FillGrammarTable writes by these names, so a rename has to be made in both functions. Only Unit
// is given a width, 120, which the titles have to fit.
std::unique_ptr<TODFStructure> GrammarTableFields()
{
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Unit", 120, 0);
    structure->Add(ftByte, u"UnitNum", 0, 0);
    structure->Add(ftMemo, u"Content", 0, 0);
    structure->Add(ftMemo, u"Brief", 0, 0);
    return structure;
}

// Index i is the title of the record that FillGrammarTable appends in the same place, since both
// walk Units() in order. Titles come back with any marks inside them, such as those round "Present
// perfect".
QStringList GrammarUnitTitles()
{
    QStringList titles;
    for (const TUnit& unit : Units())
        titles << QString::fromLatin1(unit.Title);
    return titles;
}

// Appends twelve records, one a unit, and stops at the first failure. Records appended before that
// are not taken back, so false means an incomplete table.
bool FillGrammarTable(TODFFile& table)
{
    for (const TUnit& unit : Units()) {
        const QByteArray content = UnitDocument(unit, true);
        const QByteArray brief = UnitDocument(unit, false);
        // Both documents are made and tested before a record is appended, so one that cannot be
        // packed adds no half-filled record. The order of the tests matters: AppendBlank runs only
        // when both documents are there.
        if (content.isEmpty() || brief.isEmpty() || !table.AppendBlank())
            return false;
        table.SetFs(u"Unit", QByteArray(unit.Title));
        table.SetFb(u"UnitNum", std::uint8_t(unit.Number));
        // Any result but 0 counts as a failure, and a failed Content stops Brief from being tried.
        if (table.SaveToMemo(u"Content", content, msCFText) != 0 || table.SaveToMemo(u"Brief", brief, msCFText) != 0)
            return false;
    }
    return true;
}
