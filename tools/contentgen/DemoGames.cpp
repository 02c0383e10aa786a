/*
 * Builds scenes from a line-based text and saves three of them as .gmf files, with their pictures
 * painted in code. Control runs from WriteGameScenes through BuildGameScene to
 * BuildSceneFromGameText, which has readGameText parse the whole text into a TGameText before it
 * makes a scene. readLines expands the includes first, so the parser sees one flat list of lines.
 * Pictures are asked for by name through a callback, here gamePicture. A failure puts its reason
 * in error and travels up as false or null.
 */
#include "DemoGames.h"

#include "GardenPictures.h"
#include "SceneText.h"

#include "imaging/DGContext.h"
#include "scene/model/Macro.h"
#include "scene/model/Scene.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

QImage canvas(int w, int h, const std::function<void(QPainter&)>& paint)
{
    return PaintedPicture(w, h, paint);
}

// A rounded plate with a soft shadow below it.
QImage plate(int w, int h, const QColor& fill, const QColor& edge, double radius)
{
    return canvas(w, h, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawRoundedRect(QRectF(4, 6, w - 8, h - 8), radius, radius);
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, fill.lighter(108));
        g.setColorAt(1, fill);
        p.setBrush(g);
        p.setPen(QPen(edge, 3));
        // The face ends 4 pixels left of the shadow's right edge and 8 above its bottom, so the
        // shadow shows right and below. Half of the 3 pixel pen falls outside the rectangle; the
        // inset of 2 keeps it inside the picture.
        p.drawRoundedRect(QRectF(2, 2, w - 10, h - 12), radius, radius);
    });
}

// A round button with a white sign drawn by sign.
QImage roundButton(const QColor& colour, const std::function<void(QPainter&)>& sign)
{
    // The face is centred on (43, 43) with radius 40, the shadow on (46, 48), so a sign is laid
    // out around (43, 43) and not around the picture's middle.
    return canvas(90, 90, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QRectF(6, 8, 80, 80));
        p.setBrush(colour);
        p.drawEllipse(QRectF(3, 3, 80, 80));
        p.setBrush(Qt::white);
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        sign(p);
    });
}

QImage arrow(bool right)
{
    return roundButton(QColor(0x2C, 0x7B, 0xB6), [right](QPainter& p) {
        QPainterPath path;
        // d mirrors the triangle about x = 43: the right arrow has its base at 31 and its tip at
        // 57, the left one its base at 55 and its tip at 29.
        const double d = right ? 1 : -1;
        path.moveTo(43 - 12 * d, 23);
        path.lineTo(43 + 14 * d, 43);
        path.lineTo(43 - 12 * d, 63);
        path.closeSubpath();
        p.drawPath(path);
    });
}

QImage speaker()
{
    return roundButton(QColor(0xE0, 0x7A, 0x1F), [](QPainter& p) {
        QPainterPath cone;
        cone.moveTo(24, 36);
        cone.lineTo(34, 36);
        cone.lineTo(46, 24);
        cone.lineTo(46, 62);
        cone.lineTo(34, 50);
        cone.lineTo(24, 50);
        cone.closeSubpath();
        p.drawPath(cone);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree from three o'clock, so both waves run from 50
        // degrees below to 50 above it.
        p.drawArc(QRectF(40, 29, 20, 28), -50 * 16, 100 * 16);
        p.drawArc(QRectF(40, 21, 32, 44), -50 * 16, 100 * 16);
    });
}

// The games' board: a calm slate-blue gradient with a paler band where the cards lie.
QImage board()
{
    return canvas(1280, 600, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 600);
        g.setColorAt(0, QColor(0x3A, 0x5F, 0x7D));
        g.setColorAt(1, QColor(0x24, 0x3E, 0x55));
        p.fillRect(QRect(0, 0, 1280, 600), g);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 18));
        // Plain arithmetic scatters the circles, so the board looks the same on each run: i = 10
        // gives x 1030, y 50 and radius 60.
        for (int i = 0; i < 14; ++i)
            p.drawEllipse(QPointF(60 + i * 97, 40 + (i * 53) % 520), 30 + (i * 7) % 40, 30 + (i * 7) % 40);
    });
}

// The box only: the game draws its caret after the typed text.
QImage typingBox()
{
    return canvas(600, 110, [](QPainter& p) {
        p.setPen(QPen(QColor(0x9A, 0xB4, 0xC8), 3));
        p.setBrush(QColor(0xFA, 0xFB, 0xFC));
        p.drawRoundedRect(QRectF(2, 2, 596, 106), 18, 18);
    });
}

QImage gamePicture(const QString& name)
{
    if (name == u"board")
        return board();
    if (name == u"card")
        return plate(520, 300, QColor(0xFF, 0xF8, 0xE8), QColor(0xD9, 0xB8, 0x6A), 26);
    // The four tile plates share size and radius and differ only in colour, so one laid over
    // another covers it exactly.
    if (name == u"tile")
        return plate(340, 80, QColor(0xFF, 0xF8, 0xE8), QColor(0xD9, 0xB8, 0x6A), 18);
    if (name == u"tileword")
        return plate(340, 80, QColor(0xE6, 0xF2, 0xFB), QColor(0x6F, 0xA8, 0xD6), 18);
    // The matching game's signs over a tile: the word picked, a meaning that is not its pair.
    if (name == u"tilepicked")
        return plate(340, 80, QColor(0xFF, 0xE0, 0x8A), QColor(0xE0, 0x8A, 0x00), 18);
    if (name == u"tilewrong")
        return plate(340, 80, QColor(0xFC, 0xD9, 0xD6), QColor(0xC6, 0x28, 0x28), 18);
    if (name == u"prev")
        return arrow(false);
    if (name == u"next")
        return arrow(true);
    if (name == u"speaker")
        return speaker();
    if (name == u"typing")
        return typingBox();
    return QImage();
}

using TGameObject = TSceneObjectSource;

// The parsed text before a scene exists. The default size is that of the board picture, and a
// "scene" line replaces it; the vectors keep the order of the text.
struct TGameText {
    int Width { 1280 };
    int Height { 600 };
    std::vector<std::pair<int, QString>> SceneScripts;
    std::vector<std::pair<QString, QString>> Procedures;
    std::vector<TGameObject> Objects;
};

// The lines of FILE with every "include" line replaced by the lines of the file it names.
bool readLines(const QString& path, QStringList& lines, QString& error, int depth = 0)
{
    QFile file(path);
    // The depth limit ends a circle of includes: the first file has depth 0, and includes may nest
    // four deep below it.
    if (depth > 4 || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (raw.startsWith(u"include ")) {
            // The name is relative to the folder of the including file. As this runs before
            // parsing, an include may also stand inside a script block; it must start its line
            // without indentation.
            if (!readLines(QFileInfo(path).dir().filePath(raw.mid(8).trimmed()), lines, error, depth + 1))
                return false;
        } else {
            lines << raw;
        }
    }
    return true;
}

bool readGameText(const QString& path, TGameText& game, QString& error)
{
    QStringList lines;
    if (!readLines(path, lines, error))
        return false;
    // The block that "on", "script" or "proc" opened, up to its "end".
    const auto block = [&lines](qsizetype& i) {
        QStringList body;
        // i is the caller's own index and stops on the "end" line, so the main loop goes on behind
        // the block. Body lines are taken untrimmed, with blank and "#" lines among them.
        for (++i; i < lines.size() && lines[i].trimmed() != u"end"; ++i)
            body << lines[i];
        return body.join(u"\r\n"_qs);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (line.startsWith(u"scene ")) {
            game.Width = parts.value(1).toInt();
            game.Height = parts.value(2).toInt();
        } else if (line.startsWith(u"object ")) {
            game.Objects.push_back(TGameObject { parts.value(1).toInt(), parts.value(2), {}, {}, {}, {} });
        } else if (line.startsWith(u"script ")) {
            const int kind = parts.value(1).toInt();
            game.SceneScripts.emplace_back(kind, block(i));
        } else if (line.startsWith(u"proc ")) {
            // Cut from the line and not taken from parts, as a declaration may hold spaces.
            const QString declaration = line.mid(5);
            game.Procedures.emplace_back(declaration, block(i));
        } else if (game.Objects.empty()) {
            // The lines tested below belong to the newest object, and back() on an empty vector is
            // undefined, so this test must stay ahead of them.
            error = QStringLiteral("%1: \"%2\" before the first object").arg(path, line);
            return false;
        } else if (line.startsWith(u"on ")) {
            const int kind = parts.value(1).toInt();
            game.Objects.back().Scripts.emplace_back(kind, block(i));
        } else if (line.startsWith(u"Table:")) {
            // "Table:" and "Row:" have to be tested before the general colon test, which would
            // take them for properties. The text behind the colon is kept as it is, a leading
            // space included.
            game.Objects.back().TableHeader = line.mid(6);
        } else if (line.startsWith(u"Row:")) {
            game.Objects.back().TableRows << line.mid(4);
        } else if (line.contains(u':')) {
            game.Objects.back().Properties += line + u'\r';
        } else {
            error = QStringLiteral("%1: \"%2\" is no line of a game").arg(path, line);
            return false;
        }
    }
    return true;
}

} // namespace

std::unique_ptr<TDGScene> BuildGameScene(const QString& source, const QString& name, QString& error)
{
    return BuildSceneFromGameText(source + QStringLiteral("/scenes/games/") + name + QStringLiteral(".txt"), &gamePicture, error);
}

std::unique_ptr<TDGScene> BuildSceneFromGameText(const QString& path, const std::function<QImage(const QString&)>& picture,
    QString& error)
{
    TGameText game;
    if (!readGameText(path, game, error))
        return nullptr;
    auto scene = std::make_unique<TDGScene>(TCanvasQuality::HighQuality);
    scene->SetDibAttr(game.Width, game.Height);
    scene->SetViewTo(game.Width, game.Height);
    if (!SetSceneScripts(*scene, game.SceneScripts, path, error))
        return nullptr;
    for (const auto& [declaration, body] : game.Procedures) {
        TProcedureInfo* proc = scene->ScriptHost().Procedures().AddProcedure(declaration);
        if (!proc) {
            error = QStringLiteral("%1: \"%2\" is no procedure").arg(path, declaration);
            return nullptr;
        }
        proc->piMacro = ParseMacroText(body, 1);
    }
    QHash<QString, int> pictures;
    for (const TGameObject& src : game.Objects)
        if (!AddSceneObject(*scene, src, picture, pictures, path, error))
            return nullptr;
    return scene;
}

bool WriteGameScenes(const QString& source, const QString& data, QStringList& made, QString& error)
{
    for (const char* name : { "Learning", "Matching", "Retyping" }) {
        std::unique_ptr<TDGScene> scene = BuildGameScene(source, QLatin1StringView(name), error);
        if (!scene)
            return false;
        const QString path = data + u'/' + QLatin1StringView(name) + QStringLiteral(".gmf");
        if (!scene->SaveToFile(path)) {
            error = QStringLiteral("cannot write %1: %2").arg(path, scene->LastError().Text);
            return false;
        }
        // Listed only once saved; when a later game fails, the files already written stay in made
        // and on disk.
        made << path;
    }
    return true;
}
