// exdump FILE: prints an exercise buffer or an exercise package as lines, for people and for tests.
//
//   package style=N option=0xHEX data=N request=N request-type=N template=0|1   (then its exercise)
//   text LINE                      (the lines of a text kind's exercise, one each)
//   complex magic=OrvDF total=N picture=N items=N style=N font=NAME size=N tiles=N scale=N
//   picmatch version=N items=N buttons=N scale=N
//   questioner version=N items=N buttons=N questions=N scale=N button-text-color=0xHEX
//   button N rect=X,Y,W,H frames=N own-picture=0|1 text=TEXT
//   question N answers=N picture=WxH sounds=N,N text=TEXT   (then "answer N text=TEXT" lines)
//   tracker magic=15585260 total=N picture=N background=N orientation=vertical items=N form=1 tiles=N background-tiles=N scale=N
//   tracker-old magic=15580891 items=N
//   picture WxH tiles=N            (and "background WxH tiles=N" for a tracker with one)
//   tile N rect=X,Y,W,H
//   item N kind=KIND rect=LEFT,TOP,RIGHT,BOTTOM data=N text=TEXT
//
// NAME and TEXT have \t, \n, \r, \\ and spaces escaped (space as \s). A file that is no exercise
// buffer gets one line on stderr saying why and exit status 1; wrong arguments status 2.
#include "exercises/ComplexFormat.h"
#include "exercises/ExercisePackage.h"
#include "exercises/PicMatch.h"
#include "exercises/Questioner.h"
#include "exercises/TrackerFormat.h"
#include "foundation/ByteStream.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

// Works on the UTF-8 bytes one at a time. Each escaped character is a single ASCII byte, and the
// bytes of a longer UTF-8 sequence are all 0x80 or above, so other scripts pass through unchanged.
// With spaces turned into \s, a value stays one word on its line: "a b" prints as a\sb.
QByteArray Escaped(const QString& text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case ' ': out += "\\s"; break;
        // The backslash is doubled so that a literal backslash followed by t in the text (printed
        // \\t) stays distinct from a real tab (printed \t).
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Returns the exit status for a bad file, so a dumper can end with "return Fail(...)" and main
// passes the value on.
int Fail(const QByteArray& what)
{
    std::fprintf(stderr, "exdump: %s\n", what.constData());
    return 1;
}

// The kind code is the index into the table, so the order of the names must follow the codes: 0
// gives diTrack, 10 gives diQA, and 11 or more gives "unknown".
const char* ComplexKind(std::uint8_t kind)
{
    static const char* const kNames[] = { "diTrack", "diEdit", "diCheck", "diList", "diSpace", "diMulti",
        "diUnderline", "diLeftConnect", "diRightConnect", "diArranger", "diQA" };
    return kind < std::size(kNames) ? kNames[kind] : "unknown";
}

// A null picture prints nothing, which lets callers pass an optional picture without testing it
// first. The first word of the line is the caller's, so a tracker's two pictures can be told
// apart.
void PrintPicture(const char* what, const TLargeImage* picture)
{
    if (!picture)
        return;
    std::printf("%s %dx%d tiles=%d\n", what, picture->Width(), picture->Height(), int(picture->SubImageCount()));
    for (std::size_t i = 0; i < picture->List.size(); ++i) {
        const QRect r = picture->List[i]->Region;
        std::printf("tile %zu rect=%d,%d,%d,%d\n", i, r.x(), r.y(), r.width(), r.height());
    }
}

// Prints edges, not a size as the tile and button lines do. The right and bottom come from the
// exercises helpers because QRect::right() yields left + width - 1, for example 14 for left 10 and
// width 5. The line is left open for the caller to finish.
void PrintRegion(const QRect& r)
{
    std::printf("rect=%d,%d,%d,%d", r.left(), r.top(), exercises::RegionRight(r), exercises::RegionBottom(r));
}

// Prints a complex exercise from the parsed data, apart from the total, which is taken straight
// from the raw bytes.
int DumpComplex(std::span<const std::byte> data)
{
    auto read = exercises::ReadComplexBuffer(data);
    if (!read)
        return Fail("not a complex exercise: " + read.error().Text.toUtf8() + " (offset "
            + QByteArray::number(qlonglong(read.error().Offset)) + ")");
    const TComplexData& c = read.value();
    // A second reader fetches the total from the four bytes at offset 6, behind the five letters
    // of the magic and one more byte. It runs after ReadComplexBuffer has accepted the buffer.
    TByteReader head(data);
    head.skip(6);
    const std::uint32_t total = head.u32();
    std::printf("complex magic=%s total=%u picture=%u items=%zu style=%d font=%s size=%d tiles=%d scale=%d\n",
        c.OlderMagic ? "WUXDF" : "OrvDF", total, c.PictureSize, c.Items.size(), int(c.Style),
        Escaped(c.FontName).constData(), c.FontSize, int(c.TileCount), c.Scale);
    PrintPicture("picture", c.Picture.get());
    for (std::size_t i = 0; i < c.Items.size(); ++i) {
        const TComplexItemRecord& item = c.Items[i];
        std::printf("item %zu kind=%s ", i, ComplexKind(item.Kind));
        PrintRegion(item.Region);
        std::printf(" data=%d text=%s\n", item.Data, Escaped(item.Text).constData());
    }
    return 0;
}

// Handles both tracker forms. They differ in the heading line; the picture and item lines below
// are shared.
int DumpTracker(std::span<const std::byte> data)
{
    auto read = exercises::ReadTrackerBuffer(data);
    if (!read)
        return Fail("not a tracker exercise: " + read.error().Text.toUtf8() + " (offset "
            + QByteArray::number(qlonglong(read.error().Offset)) + ")");
    const TTrackerData& t = read.value();
    if (t.OldForm) {
        std::printf("tracker-old magic=%u items=%zu\n", TrackerOldMagic, t.Items.size());
    } else {
        // The total is read from the raw buffer again, from the four bytes that follow the
        // four-byte magic.
        TByteReader head(data);
        head.skip(4);
        const std::uint32_t total = head.u32();
        std::printf("tracker magic=%u total=%u picture=%u background=%u orientation=%s items=%zu form=1 tiles=%d "
                    "background-tiles=%d scale=%d\n",
            TrackerMagic, total, t.PictureSize, t.BackgroundSize, t.Horizontal ? "horizontal" : "vertical",
            t.Items.size(), int(t.PictureTiles), int(t.BackgroundTiles), t.Scale);
    }
    PrintPicture("picture", t.Picture.get());
    // Background is null when the tracker has none, and then no line appears.
    PrintPicture("background", t.Background.get());
    for (std::size_t i = 0; i < t.Items.size(); ++i) {
        std::printf("item %zu kind=tracker ", i);
        PrintRegion(t.Items[i].Region);
        // data=0 is a constant that keeps these lines in the same shape as the item lines of the
        // other exercise kinds.
        std::printf(" data=0 text=%s\n", Escaped(t.Items[i].Text).constData());
    }
    return 0;
}

// Serves the picture matcher and the questioner, whose models are both passed as a
// TExerComplexModel. Going through Record() gives the same record type that DumpComplex prints, so
// the item lines agree.
void PrintItems(const TExerComplexModel& m)
{
    for (int i = 0; i < m.ItemCount(); ++i) {
        const TComplexItemRecord item = m.GetItem(i)->Record();
        std::printf("item %d kind=%s ", i, ComplexKind(item.Kind));
        PrintRegion(item.Region);
        std::printf(" data=%d text=%s\n", item.Data, Escaped(item.Text).constData());
    }
}

// The rect here is position and size, unlike an item's. own-picture is 1 when the button's info
// states a picture size above zero.
void PrintButton(int i, const TExerPicMatchButton& b)
{
    const QRect r = b.Region();
    std::printf("button %d rect=%d,%d,%d,%d frames=%d own-picture=%d text=%s\n", i, r.x(), r.y(), r.width(),
        r.height(), int(b.ButtonInfo().pbiFrames), b.ButtonInfo().pbiDibSize > 0 ? 1 : 0, Escaped(b.Text()).constData());
}

// Loads the buffer into the exercise model itself instead of a plain reader, so the
// QGuiApplication made in main must already exist. When loading fails, the reason is taken from
// the model's LastError().
int DumpPicMatch(std::span<const std::byte> data)
{
    TExerPicMatchModel m(QRectF(0, 0, 400, 300));
    if (!m.SetDataBuffer(data))
        return Fail("not a picture matcher: " + m.LastError().Text.toUtf8());
    std::printf("picmatch version=%d items=%d buttons=%d scale=%d\n", m.OldVersion() ? 2 : 3, m.ItemCount(),
        m.ButtonCount(), int(m.PictureScale()));
    PrintPicture("picture", m.Picture());
    PrintItems(m);
    for (int i = 0; i < m.ButtonCount(); ++i)
        PrintButton(i, *m.GetButton(i));
    return 0;
}

// Same path as DumpPicMatch, with the questions and their answers added after the buttons.
int DumpQuestioner(std::span<const std::byte> data)
{
    TExerQuestionerModel m(QRectF(0, 0, 400, 300));
    if (!m.SetDataBuffer(data))
        return Fail("not a questioner: " + m.LastError().Text.toUtf8());
    // The colour is padded to six hex digits, so 0xFF prints as 0x0000FF.
    std::printf("questioner version=%d items=%d buttons=%d questions=%d scale=%d button-text-color=0x%06X\n",
        m.OldVersion() ? 2 : 3, m.ItemCount(), m.ButtonCount(), m.QuestionCount(), int(m.PictureScale()),
        unsigned(m.ButtonTextColor));
    PrintPicture("picture", m.Picture());
    PrintItems(m);
    for (int i = 0; i < m.ButtonCount(); ++i)
        PrintButton(i, *m.GetButton(i));
    for (int i = 0; i < m.QuestionCount(); ++i) {
        const TExerQuestionItem& q = *m.GetQuestion(i);
        // The number printed is the question's own ItemIndex, not the loop counter, so it can
        // differ from the position in the list. Answers are counted from 0 again for each
        // question.
        std::printf("question %d answers=%d picture=%dx%d sounds=%u,%u text=%s\n", q.ItemIndex, int(q.Answers.size()),
            q.Picture.width(), q.Picture.height(), q.QuesSound, q.AnsSound, Escaped(q.Question).constData());
        for (int a = 0; a < q.Answers.size(); ++a)
            std::printf("answer %d text=%s\n", a, Escaped(q.Answers[a]).constData());
    }
    return 0;
}

// Declared ahead because the two functions call each other: DumpBuffer recognises a package, and
// DumpPackage hands the exercise inside back to DumpBuffer.
int DumpBuffer(std::span<const std::byte> data);

int DumpPackage(std::span<const std::byte> data)
{
    auto read = exercises::ReadExercisePackage(data);
    if (!read)
        return Fail("not an exercise package: " + read.error().Text.toUtf8());
    const TExercisePackage& p = read.value();
    // This line is already on stdout before the exercise inside is looked at, so it stays there
    // even when that exercise is refused and the status is 1.
    std::printf("package style=%d option=0x%08X data=%lld request=%lld request-type=%d template=%d\n", int(p.Style),
        p.Option, qlonglong(p.Data.size()), qlonglong(p.Request.size()), int(p.RequestType), p.RequestTemplate ? 1 : 0);
    // Styles 1 to 6 hold plain text; any other style holds a buffer with its own magic.
    if (p.Style >= 1 && p.Style <= 6) {
        // \r\n comes first in the pattern so that a Windows line end counts as one break: "a\r\nb"
        // gives two lines, not three. Empty lines are kept, so a break at the very end adds an
        // empty text line.
        for (const QString& line : exercises::PackageText(p.Data).split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            std::printf("text %s\n", Escaped(line).constData());
        return 0;
    }
    return DumpBuffer(std::as_bytes(std::span(p.Data.constData(), std::size_t(p.Data.size()))));
}

// Chooses the dumper from the first bytes, trying the text magics, then the numeric tracker
// magics, then the zlib byte.
int DumpBuffer(std::span<const std::byte> data)
{
    // Copies at most six bytes, so a shorter or empty file is handled too.
    const QByteArray head = QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(std::min<std::size_t>(data.size(), 6)));
    // Cuts at the first zero byte and ignores case: J, u, e, 0 becomes "JUE". A five-letter name
    // therefore matches only if a zero byte or the end of the data follows it; six letters in a
    // row match none.
    const QByteArray magic = QByteArray(head.constData(), int(qstrnlen(head.constData(), std::size_t(head.size())))).toUpper();
    // Compares the uncut head, so case matters here and the sixth byte may be anything.
    if (head.startsWith("OrvDF") || head.startsWith("WUXDF"))
        return DumpComplex(data);
    if (magic == "WUXPM" || magic == "ORVPM" || magic == "QOZPM")
        return DumpPicMatch(data);
    if (magic == "JUE" || magic == "WUXQE" || magic == "QOZQE")
        return DumpQuestioner(data);
    TByteReader r(data);
    const std::uint32_t m = r.u32();
    // With fewer than four bytes the read fails, and ok() keeps its result from being compared.
    if (r.ok() && (m == TrackerMagic || m == TrackerOldMagic))
        return DumpTracker(data);
    // A zlib stream of the default level starts with 0x78.
    if (!data.empty() && std::uint8_t(data[0]) == 0x78)
        return DumpPackage(data);
    return Fail("not an exercise buffer: unknown magic");
}

} // namespace

// Exit status is 2 for wrong arguments, 1 for a file that cannot be opened or recognised, and 0
// after a full dump.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: exdump FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return Fail("cannot open: " + file.errorString().toUtf8());
    // The spans passed down point into this array, so it must outlive the DumpBuffer call.
    const QByteArray bytes = file.readAll();
    // The models that read picture matchers and questioners measure with platform fonts.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable has to be set before it. A
    // value the user has set is kept, and offscreen lets the tool run without a display.
    QGuiApplication app(argc, argv);
    return DumpBuffer(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
}
