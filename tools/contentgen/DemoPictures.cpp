/*
 * Paints eight small pictures in code and stores them with their words in a new table, then saves
 * three of them as ordinary picture files. Each picture is a background colour and a painting
 * function, which Drawn turns into an image for both uses. The table is finished and flushed
 * first, so a failure among the picture files leaves it complete.
 */
#include "DemoPictures.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "imaging/DibObject.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <span>

namespace {

// The painters below place their shapes by fixed numbers within this size, so a new size means new
// coordinates.
constexpr int PictureWidth = 240;
constexpr int PictureHeight = 180;
// JPEG with its alpha plane: the form most pictures of the program's tables take.
constexpr std::uint16_t PictureQuality = 90;

// Word is both the text stored in the table and the key by which WritePictureFiles finds a
// picture. Sky fills the image before Draw paints over it.
struct TDemoPicture {
    const char* Word;
    QColor Sky;
    std::function<void(QPainter&)> Draw;
};

void Apple(QPainter& p)
{
    p.setBrush(QColor(200, 30, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(62, 50, 60, 100));
    p.drawEllipse(QRectF(108, 50, 60, 100));
    p.setBrush(QColor(110, 70, 30));
    p.drawRect(QRectF(112, 28, 8, 30));
    p.setBrush(QColor(60, 160, 60));
    p.drawEllipse(QRectF(122, 26, 40, 18));
}

void Book(QPainter& p)
{
    p.setPen(QPen(QColor(60, 40, 20), 3));
    p.setBrush(QColor(250, 248, 235));
    p.drawPolygon(QPolygonF({ { 40, 50 }, { 120, 40 }, { 120, 150 }, { 40, 160 } }));
    p.drawPolygon(QPolygonF({ { 120, 40 }, { 200, 50 }, { 200, 160 }, { 120, 150 } }));
    p.setPen(QPen(QColor(150, 150, 170), 2));
    // Each line of text rises or falls by 7 pixels, close to the slant of the page edges, and the
    // right page mirrors the left about x = 120.
    for (int i = 0; i < 5; ++i) {
        p.drawLine(QPointF(52, 70 + i * 16), QPointF(110, 63 + i * 16));
        p.drawLine(QPointF(130, 63 + i * 16), QPointF(188, 70 + i * 16));
    }
}

void Umbrella(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 200));
    // Angles are in sixteenths of a degree, counted from three o'clock against the clock, so this
    // is the upper half of the ellipse. Its centre (120, 90) is where the stick begins.
    p.drawPie(QRectF(40, 30, 160, 120), 0, 180 * 16);
    p.setPen(QPen(QColor(50, 50, 50), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(120, 90), QPointF(120, 150));
    p.setBrush(Qt::NoBrush);
    // The lower half of a small ellipse, starting at (120, 150) where the stick ends, makes the
    // handle.
    p.drawArc(QRectF(120, 140, 24, 20), 180 * 16, 180 * 16);
}

void Window(QPainter& p)
{
    p.setPen(QPen(QColor(120, 80, 40), 8));
    p.setBrush(QColor(170, 215, 250));
    p.drawRect(QRectF(60, 30, 120, 120));
    p.drawLine(QPointF(120, 30), QPointF(120, 150));
    p.drawLine(QPointF(60, 90), QPointF(180, 90));
}

void Island(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 110, 190));
    p.drawRect(QRectF(0, 120, PictureWidth, 60));
    p.setBrush(QColor(235, 205, 130));
    // The flat side of this half ellipse lies at y = 130, below the sea's top edge at 120, so the
    // sand seems to stand in the water.
    p.drawChord(QRectF(50, 100, 140, 60), 0, 180 * 16);
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(114, 60, 10, 70));
    p.setBrush(QColor(40, 150, 60));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QRectF(84 + i * 18 - 10, 48 + (i % 2) * 8, 44, 18));
}

void Night(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 240, 170));
    QPainterPath moon;
    moon.addEllipse(QRectF(70, 40, 90, 90));
    QPainterPath bite;
    bite.addEllipse(QRectF(95, 28, 90, 90));
    // Cutting one circle out of the other leaves a crescent with the sky showing through, whatever
    // colour it has.
    p.drawPath(moon.subtracted(bite));
    for (const QPointF c : { QPointF(40, 40), QPointF(190, 50), QPointF(170, 140), QPointF(60, 150), QPointF(210, 110) })
        p.drawEllipse(c, 3, 3);
}

void River(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 170, 80));
    p.drawRect(QRectF(0, 60, PictureWidth, 120));
    QPainterPath river;
    river.moveTo(90, 60);
    // The outline goes down the left bank and back up the right one. The river is 40 pixels wide
    // at the top and 70 at the bottom, which brings the lower end nearer.
    river.cubicTo(60, 100, 160, 120, 100, 180);
    river.lineTo(170, 180);
    river.cubicTo(220, 120, 110, 100, 130, 60);
    river.closeSubpath();
    p.setBrush(QColor(50, 120, 210));
    p.drawPath(river);
}

void Cat(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 150, 50));
    p.drawEllipse(QRectF(70, 50, 100, 90));
    // The ears mirror each other about x = 120, the middle of the head.
    p.drawPolygon(QPolygonF({ { 76, 80 }, { 84, 30 }, { 110, 56 } }));
    p.drawPolygon(QPolygonF({ { 164, 80 }, { 156, 30 }, { 130, 56 } }));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QRectF(98, 80, 10, 14));
    p.drawEllipse(QRectF(132, 80, 10, 14));
    p.setPen(QPen(QColor(30, 30, 30), 2));
    for (int i = -1; i <= 1; ++i) {
        p.drawLine(QPointF(110, 110), QPointF(60, 105 + i * 8));
        p.drawLine(QPointF(130, 110), QPointF(180, 105 + i * 8));
    }
}

QImage Drawn(const TDemoPicture& picture)
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill must come before any painting.
    image.fill(picture.Sky);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    picture.Draw(p);
    // The painter has to let go of the image before it is handed out.
    p.end();
    return image;
}

// A few of them as the picture files a user inserts into a document: two at their own size (PNG
// and BMP) and one as a large photo (JPEG), which the picture dialog fits into its preview.
bool WritePictureFiles(const QString& data, std::span<const TDemoPicture> pictures, QStringList& made, QString& error)
{
    const QString folder = data + QStringLiteral("/Pictures");
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const auto find = [&](const char* word) -> const TDemoPicture& {
        for (const TDemoPicture& p : pictures)
            if (qstrcmp(p.Word, word) == 0)
                return p;
        // An unknown word yields the first picture, so the span must not be empty.
        return pictures.front();
    };
    struct TFile {
        const char* Word;
        const char* Name;
        double Scale;
    };
    // The scale 8/3 turns 240 x 180 into 640 x 480.
    const TFile files[] = { { "apple", "apple.png", 1 }, { "cat", "cat.bmp", 1 }, { "island", "island.jpg", 8.0 / 3 } };
    for (const TFile& f : files) {
        QImage image = Drawn(find(f.Word));
        if (f.Scale != 1)
            image = image.scaled(QSize(int(PictureWidth * f.Scale), int(PictureHeight * f.Scale)), Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation);
        const QString path = folder + u'/' + QString::fromLatin1(f.Name);
        // The backgrounds are opaque, so dropping the alpha channel loses nothing. save picks the
        // file format from the name's ending.
        if (!image.convertToFormat(QImage::Format_RGB32).save(path)) {
            error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        made << path;
    }
    return true;
}

} // namespace

bool WriteDemoPictures(const QString& data, QStringList& made, QString& error)
{
    const TDemoPicture pictures[] = {
        { "apple", QColor(255, 244, 230), Apple },
        { "book", QColor(235, 240, 255), Book },
        { "cat", QColor(235, 250, 235), Cat },
        { "island", QColor(190, 225, 250), Island },
        { "night", QColor(20, 30, 70), Night },
        { "river", QColor(200, 230, 250), River },
        { "umbrella", QColor(250, 250, 230), Umbrella },
        { "window", QColor(245, 235, 225), Window },
    };

    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Word", 40, 0);
    structure->Add(ftMemo, u"Picture", 0, 0);
    // Called once both fields are in the structure and before the table is created from it.
    structure->UpdatePosition();
    const QString tablePath = data + QStringLiteral("/DemoPictures.odf");
    auto table = TODFFile::CreateNew(tablePath, std::move(structure));
    if (table->State() != 0) {
        error = QStringLiteral("cannot create %1").arg(tablePath);
        return false;
    }
    for (const TDemoPicture& picture : pictures) {
        TDibObject dib;
        dib.AssignBitmap(Drawn(picture));
        const QByteArray dex = dib.SaveDexToBytes(PictureQuality);
        // The blank record must exist before the word and the picture are put into it. An empty
        // dex means the picture could not be encoded.
        if (dex.isEmpty() || !table->AppendBlank()) {
            error = QStringLiteral("cannot write %1").arg(tablePath);
            return false;
        }
        table->SetFs(u"Word", EncodeCp1252(QString::fromLatin1(picture.Word)));
        // Here 0 means success, unlike AppendBlank and Flush, which return true.
        if (table->SaveToMemo(u"Picture", dex, msDex) != 0) {
            error = QStringLiteral("cannot write a memo of %1").arg(tablePath);
            return false;
        }
    }
    if (!table->Flush()) {
        error = QStringLiteral("cannot write %1").arg(tablePath);
        return false;
    }
    // The memo file with the pictures lies beside the table under the same name, so both are
    // listed.
    made << tablePath << QString(tablePath).replace(QStringLiteral(".odf"), QStringLiteral(".odm"));
    return WritePictureFiles(data, pictures, made, error);
}
