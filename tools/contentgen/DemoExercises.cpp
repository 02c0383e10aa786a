/*
 * Paints the demo pictures in code and packs them, with the items that lie on them, into exercise
 * files. WriteDemoExercises makes the Exercises folder with the tracker and worksheet files;
 * WriteDemoPackages reads those two back and wraps them with a request document, so it has to run
 * second. Its other packages come from text sources or are built in memory. Regions, item
 * rectangles and button places are pixel positions typed to match the painting, so a shape that
 * moves needs its rectangle moved too.
 */
#include "DemoExercises.h"

#include "LessonText.h"

#include "exercises/ComplexFormat.h"
#include "exercises/ExercisePackage.h"
#include "exercises/PicMatch.h"
#include "exercises/Questioner.h"
#include "imaging/DibObject.h"
#include "exercises/TrackerFormat.h"
#include "imaging/LargeImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

namespace {

constexpr std::uint16_t Quality = 85;

struct TThing {
    const char* Text;
    QRect Region;
};

// A street, top to bottom, 600 x 1100: sky, houses, a road, a park.
QImage StreetScene(std::vector<TThing>& things)
{
    QImage image(600, 1100, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A new QImage holds undefined pixels, so the two bands must cover it completely: 420 + 680 =
    // 1100.
    p.fillRect(0, 0, 600, 420, QColor(150, 200, 245));
    p.fillRect(0, 420, 600, 680, QColor(120, 190, 100));
    p.setPen(Qt::NoPen);
    // The sun and a cloud.
    p.setBrush(QColor(255, 210, 40));
    p.drawEllipse(QRectF(450, 40, 100, 100));
    things.push_back({ "sun=the sun", QRect(450, 40, 100, 100) });
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(80 + i * 45, 70 - (i == 1 ? 20 : 0), 90, 60));
    // The region is the union of the three ellipses: they span x 80 to 170 + 90 = 260, and the
    // middle one, raised by 20, takes the top from 70 to 50, which gives 180 x 80.
    things.push_back({ "cloud", QRect(80, 50, 180, 80) });
    // A bird.
    p.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    // Arc angles are in sixteenths of a degree, so 180 * 16 draws the upper half of each ellipse.
    // The region adds 5 pixels at the left, right and top, which leaves room for the thick pen.
    p.drawArc(QRectF(320, 150, 40, 30), 0, 180 * 16);
    p.drawArc(QRectF(360, 150, 40, 30), 0, 180 * 16);
    things.push_back({ "bird", QRect(315, 145, 90, 30) });
    p.setPen(Qt::NoPen);
    // A house with its door and window.
    p.setBrush(QColor(200, 90, 60));
    p.drawPolygon(QPolygonF({ { 60, 300 }, { 190, 200 }, { 320, 300 } }));
    p.setBrush(QColor(240, 220, 180));
    p.drawRect(QRectF(80, 300, 220, 200));
    things.push_back({ "house=home", QRect(60, 200, 260, 300) });
    // The door and window are painted after the house, as later shapes cover earlier ones; their
    // regions lie wholly inside the house's.
    p.setBrush(QColor(120, 70, 40));
    p.drawRect(QRectF(170, 400, 50, 100));
    things.push_back({ "door", QRect(170, 400, 50, 100) });
    p.setBrush(QColor(130, 200, 240));
    p.drawRect(QRectF(100, 330, 50, 45));
    things.push_back({ "window", QRect(100, 330, 50, 45) });
    // A tree.
    p.setBrush(QColor(110, 75, 40));
    p.drawRect(QRectF(440, 340, 30, 160));
    p.setBrush(QColor(50, 140, 60));
    p.drawEllipse(QRectF(380, 230, 150, 150));
    things.push_back({ "tree", QRect(380, 230, 150, 270) });
    // The road and a car.
    p.setBrush(QColor(90, 90, 95));
    p.drawRect(QRectF(0, 540, 600, 160));
    p.setBrush(Qt::white);
    for (int x = 20; x < 600; x += 120)
        p.drawRect(QRectF(x, 615, 60, 10));
    things.push_back({ "road=street", QRect(0, 540, 600, 160) });
    p.setBrush(QColor(220, 40, 40));
    p.drawRoundedRect(QRectF(200, 570, 200, 70), 20, 20);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QRectF(225, 620, 40, 40));
    p.drawEllipse(QRectF(335, 620, 40, 40));
    // The wheels reach down to 620 + 40 = 660, so the region is 90 high although the body is only
    // 70.
    things.push_back({ "car", QRect(200, 570, 200, 90) });
    // The park: a dog, a cat and flowers.
    p.setBrush(QColor(160, 110, 60));
    p.drawEllipse(QRectF(80, 800, 140, 70));
    p.drawEllipse(QRectF(200, 770, 60, 55));
    things.push_back({ "dog", QRect(80, 770, 180, 100) });
    p.setBrush(QColor(90, 90, 90));
    p.drawEllipse(QRectF(380, 820, 90, 60));
    p.drawEllipse(QRectF(450, 790, 45, 45));
    things.push_back({ "cat", QRect(380, 790, 115, 90) });
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(240, 80 + i * 30, 150));
        p.drawEllipse(QRectF(100 + i * 90, 960, 40, 40));
        p.setBrush(QColor(255, 230, 60));
        p.drawEllipse(QRectF(112 + i * 90, 972, 16, 16));
    }
    // The last flower starts at 100 + 4 * 90 = 460 and is 40 wide, so the row ends at 500 and is
    // 400 wide.
    things.push_back({ "flowers=flower", QRect(100, 960, 400, 40) });
    // The painter must be finished before the image it paints on is handed out.
    p.end();
    return image;
}

// A worksheet of 600 x 900 with the prompts printed; the items lie over it.
QImage Worksheet()
{
    QImage image(600, 900, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(255, 253, 244));
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The item rectangles in WriteDemoExercises lie on the words and gaps as this font and pixel
    // size place them; another font would shift the words from under them.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(17);
    p.setFont(font);
    p.setPen(QColor(40, 40, 60));
    // y is the text baseline. The runs of spaces leave the gaps that items cover, so they also set
    // where the next word falls.
    const struct {
        int y;
        const char16_t* text;
    } lines[] = {
        { 40, u"Listen and read:  Good morning, class!" },
        { 90, u"1. She                          to school every day." },
        { 140, u"2. Tick the animals:          dog           pen" },
        { 190, u"3. The sky is" },
        { 240, u"4. Write about your family:" },
        { 350, u"5. Underline the verb:   Birds  sing  loudly." },
        { 400, u"6. Join:   apple                                  quả táo" },
        { 450, u"7. Put in order:" },
        { 620, u"8. Choose:" },
        { 790, u"9. Drag the picture of the sun here:" },
    };
    for (const auto& l : lines)
        p.drawText(30, l.y, QString::fromUtf16(l.text));
    p.setPen(QPen(QColor(190, 200, 220), 1));
    for (int y = 60; y < 900; y += 50)
        p.drawLine(20, y, 580, y);
    p.setPen(QPen(QColor(150, 150, 160), 1, Qt::DashLine));
    // The same rectangle as the "sun" item, the last in WriteDemoExercises; change both together.
    p.drawRect(380, 760, 120, 80);
    p.end();
    return image;
}

// The settings of an embedded arranger or block: font-name length, name, size, bold, colours and
// numbers in fields of fixed width.
QString ArrangerText()
{
    // The leading 011 counts the characters of "DejaVu Sans", space included, so another font name
    // needs another count. The three sentences are split by line breaks, and the list after the
    // backslash has one number for each.
    return QStringLiteral("011DejaVu Sans012000000000000001001000000128001015915696013331456")
        + QStringLiteral("I get up.\nI have breakfast.\nI go to school.\\1,2,3");
}

QString QAText()
{
    // The 2 after the question fits banana, the second of the three answers, counted from 1.
    return QStringLiteral("011DejaVu Sans012000000000000001001000000128040")
        + QStringLiteral("Which one is a fruit?\\2\\\r\ncarrot\r\nbanana\r\nbread\\");
}

// QSaveFile writes to a temporary file and replaces path only in commit(), so a failure on the way
// leaves an existing file as it was. Empty data is refused before opening, which turns an empty
// result from a writer into an error here.
bool Save(const QString& path, const QByteArray& data, QStringList& made, QString& error)
{
    QSaveFile f(path);
    if (data.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    made << path;
    return true;
}

// The questioner needs just the picture, so the list of things is dropped.
QImage StreetPicture()
{
    std::vector<TThing> things;
    return StreetScene(things);
}

} // namespace

// Lays out the instruction and its translation as two paragraphs of one editor document and
// returns its saved stream. Each run is written first and then closed with the paragraph format;
// the last one is closed by EndDocument instead. A failed save gives an empty array.
QByteArray RequestDocument(const QString& instruction, const QString& vietnamese)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t bold = LessonFormat(doc, u"Arial", 12, caBold, 0x802010);
    const std::uint8_t body = LessonFormat(doc, u"Arial", 11, caItalic, 0x404040);
    const std::uint8_t para = LessonParagraph(doc, 0, 0, 4);
    TDocumentText t(doc);
    t.Run(instruction, bold);
    t.EndParagraph(para, 0);
    t.Run(vietnamese, body);
    t.EndDocument(para, 0);
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    if (!doc.EditorBuffer().SaveToStream(&buffer))
        return {};
    return stream;
}

namespace {

// Returns an empty string and sets error when the file cannot be opened; the text is read as
// UTF-8.
QString SourceText(const QString& source, const char* name, QString& error)
{
    QFile f(source + QStringLiteral("/exercises/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(f.fileName());
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// A picture with the three drop targets of the picture matcher, and a button of our own.
QImage SkyPicture()
{
    QImage image(480, 320, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, 480, 220, QColor(40, 50, 110));
    p.fillRect(0, 220, 480, 100, QColor(90, 160, 90));
    p.setPen(QPen(QColor(255, 255, 255, 160), 2, Qt::DashLine));
    // These boxes are repeated as the targets in WriteDemoPackages, in the same order: sun, moon,
    // star.
    for (int x : { 40, 190, 340 })
        p.drawRect(x, 60, 100, 40);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(40, 110, 100, 24), Qt::AlignCenter, QStringLiteral("mặt trời"));
    p.drawText(QRect(190, 110, 100, 24), Qt::AlignCenter, QStringLiteral("mặt trăng"));
    p.drawText(QRect(340, 110, 100, 24), Qt::AlignCenter, QStringLiteral("ngôi sao"));
    p.end();
    return image;
}

QImage NumberButton()
{
    QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
    // The background has to be cleared, since a new QImage is not transparent by itself but
    // undefined. Each disc is 28 wide and keeps 2 pixels from the edges of its 32-pixel half.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 50));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setBrush(QColor(230, 120, 40));
    p.drawEllipse(QRectF(34, 2, 28, 28));
    p.end();
    return image;
}

} // namespace

bool WriteDemoPackages(const QString& source, const QString& data, QStringList& made, QString& error)
{
    const QString folder = QDir(data).filePath(QStringLiteral("Exercises"));
    // The shared last step of all ten packages: adds the request document to the exercise bytes
    // and saves the result in the Exercises folder, which must already exist.
    const auto save = [&](const char* name, std::uint8_t style, std::uint32_t option, const QByteArray& exercise,
                          const QString& instruction, const QString& vietnamese) {
        TExercisePackage p;
        p.Style = style;
        p.Option = option;
        p.Data = exercise;
        p.Request = RequestDocument(instruction, vietnamese);
        return Save(QDir(folder).filePath(QString::fromLatin1(name)), exercises::WriteExercisePackage(p), made, error);
    };
    const auto text = [&](const char* name) { return exercises::PackageData(SourceText(source, name, error)); };
    const struct {
        const char* file;
        std::uint8_t style;
        std::uint32_t option;
        const char* source;
        const char* instruction;
        const char16_t* vietnamese;
    } texts[] = {
        { "Filling.exp", 1, 0, "filling.txt", "Fill in the gaps.", u"Điền vào chỗ trống." },
        { "MultipleChoice.exp", 2, 0, "multiple-choice.txt", "Choose the best answer.", u"Chọn đáp án đúng nhất." },
        { "Checker.exp", 3, 2, "checker.txt", "Is each sentence true or false?", u"Mỗi câu đúng hay sai?" },
        { "Arranger.exp", 4, 0, "arranger.txt", "Put the sentences in order.", u"Sắp xếp các câu theo thứ tự." },
        { "Matcher.exp", 5, 0, "matcher.txt", "Join each word to its meaning.", u"Nối mỗi từ với nghĩa của nó." },
        { "MultiCheck.exp", 6, 0, "multicheck.txt", "What is the word in bold?", u"Từ in đậm là loại từ gì?" },
    };
    for (const auto& t : texts) {
        // Two bytes or fewer count as no exercise, so such a package is not saved.
        const QByteArray exercise = text(t.source);
        if (exercise.size() <= 2 || !save(t.file, t.style, t.option, exercise, QString::fromLatin1(t.instruction),
                QString::fromUtf16(t.vietnamese)))
            return false;
    }
    // Reads back a file that WriteDemoExercises left in the folder; one that cannot be opened
    // yields an empty array.
    const auto file = [&](const char* name) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    if (!save("Complex.exp", 7, (1u << 30), file("DemoComplex.cpx"), QStringLiteral("Do the worksheet."),
            QStringLiteral("Làm bài tập trên trang.")))
        return false;
    if (!save("Tracker.exp", 8, (1u << 30) | 0x2060E0, file("DemoTracker.trk"), QStringLiteral("Touch the things in the street."),
            QStringLiteral("Chạm vào các vật trên đường phố.")))
        return false;

    // The picture matcher: three names to drop on the sky.
    TLargeImage sky(2048);
    sky.SplitFromBitmap(SkyPicture());
    using K = std::uint8_t;
    const std::vector<TComplexItemRecord> targets = { { K(4), QRect(40, 60, 100, 40), 0, QStringLiteral("sun") },
        { K(4), QRect(190, 60, 100, 40), 0, QStringLiteral("moon") },
        { K(4), QRect(340, 60, 100, 40), 0, QStringLiteral("star") } };
    // owned keeps the buttons alive while the plain pointers in buttons are passed to the writer,
    // so it must last until that call is done.
    std::vector<std::unique_ptr<TExerPicMatchButton>> owned;
    std::vector<TExerPicMatchButton*> buttons;
    int x = 60;
    // The order differs from the targets', so no word starts under its own box: star begins at x
    // 60, below the sun's box at 40 to 140. The step of 130 gives 60, 190 and 320.
    for (const char* name : { "star", "sun", "moon" }) {
        owned.push_back(std::make_unique<TExerPicMatchButton>(nullptr, nullptr, x, 250, QString::fromLatin1(name), false));
        owned.back()->TextColor = 0xFFFFFF;
        buttons.push_back(owned.back().get());
        x += 130;
    }
    if (!save("PictureMatcher.exp", 10, (1u << 30), exercises::WritePicMatchBuffer(&sky, 1, targets, buttons, Quality),
            QStringLiteral("Drag each word to its picture."), QStringLiteral("Kéo mỗi từ vào đúng hình.")))
        return false;

    // The questioner: the street with three numbered buttons.
    TLargeImage street(2048);
    street.SplitFromBitmap(StreetPicture());
    // Declared before the buttons that point at it, so it is destroyed after them.
    TDibObject button;
    button.AssignBitmap(NumberButton());
    std::vector<std::unique_ptr<TExerPicMatchButton>> numbered;
    std::vector<TExerPicMatchButton*> numbers;
    // Places on the painted street: the roof, the car and the dog, in the order of the questions
    // in asked. Button 1 at (200, 230) lies inside the roof, whose top is at (190, 200).
    const QPoint places[] = { { 200, 230 }, { 300, 600 }, { 150, 830 } };
    for (int i = 0; i < 3; ++i) {
        numbered.push_back(std::make_unique<TExerPicMatchButton>(
            nullptr, &button, places[i].x(), places[i].y(), QString::number(i + 1), false));
        numbers.push_back(numbered.back().get());
    }
    TExerQuestionList questions;
    const struct {
        const char* question;
        std::initializer_list<const char*> answers;
    } asked[] = { { "What colour is the roof?", { "It's red.", "red" } },
        { "What is on the road?", { "A car.", "a red car" } }, { "Which animal is brown?", { "The dog.", "dog" } } };
    for (const auto& a : asked) {
        auto q = std::make_unique<TExerQuestionItem>();
        q->Question = QString::fromLatin1(a.question);
        for (const char* answer : a.answers)
            q->AddAnswer(QString::fromLatin1(answer));
        questions.Add(std::move(q));
    }
    return save("Questioner.exp", 9, (1u << 30),
        exercises::WriteQuestionerBuffer(&street, 1, &button, 0xFFFFFF, {}, numbers, questions, Quality),
        QStringLiteral("Press a number and answer its question."),
        QStringLiteral("Bấm vào một số và trả lời câu hỏi."));
}

bool WriteDemoExercises(const QString& data, QStringList& made, QString& error)
{
    const QString folder = QDir(data).filePath(QStringLiteral("Exercises"));
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    std::vector<TThing> things;
    TLargeImage street(1024);
    // This call also fills things, so the loop over it must come after.
    street.SplitFromBitmap(StreetScene(things));
    std::vector<TTrackerItemRecord> marks;
    for (const TThing& t : things)
        marks.push_back({ t.Region, QString::fromUtf8(t.Text) });
    if (!Save(QDir(folder).filePath(QStringLiteral("DemoTracker.trk")),
            exercises::WriteTrackerBuffer(&street, nullptr, false, 1, marks, Quality), made, error))
        return false;

    using K = std::uint8_t;
    TLargeImage sheet(1024);
    sheet.SplitFromBitmap(Worksheet());
    // Each rectangle sits on the worksheet line it belongs to: question 1 has its baseline at 90,
    // and its item spans y 72 to 98. In question 2 the box after dog holds "1" and the one after
    // pen "0"; in question 5 the verb sing carries text while the box over Birds is empty; in
    // question 6 "apple" stands at both ends.
    const std::vector<TComplexItemRecord> items = {
        { K(0), QRect(170, 20, 270, 28), 0, QStringLiteral("hello:0-1800") },
        { K(1), QRect(95, 72, 160, 26), 0, QStringLiteral("goes\\walks") },
        { K(2), QRect(305, 120, 20, 20), 0, QStringLiteral("1") },
        { K(2), QRect(440, 120, 20, 20), 0, QStringLiteral("0") },
        { K(3), QRect(150, 172, 140, 26), 0, QStringLiteral("`blue\\green\\red") },
        { K(5), QRect(40, 255, 520, 70), (14 << 16) | 0, QStringLiteral("My family has four people.") },
        { K(6), QRect(290, 330, 44, 26), 0, QStringLiteral("sing") },
        { K(6), QRect(232, 330, 50, 26), 0, QString() },
        { K(7), QRect(100, 380, 60, 28), 0, QStringLiteral("apple") },
        { K(8), QRect(330, 380, 80, 28), 0, QStringLiteral("apple") },
        { K(9), QRect(40, 465, 520, 135), 0, ArrangerText() },
        { K(10), QRect(40, 635, 520, 130), 0, QAText() },
        { K(4), QRect(380, 760, 120, 80), 0, QStringLiteral("sun") },
    };
    return Save(QDir(folder).filePath(QStringLiteral("DemoComplex.cpx")),
        exercises::WriteComplexBuffer(QStringLiteral("DejaVu Sans"), 12, 0, 1, &sheet, items, Quality), made, error);
}
