// eqdump FILE | --text TEXT [--png OUT] [--data FOLDER]: prints an equation file, or an equation
// in its text form, as a tree, and draws it to a PNG picture with the glyphs of the symbol table
// in FOLDER (by default the program's data folder).
// eqdump --sheet OUT [--data FOLDER]: draws one equation of every element kind, as the editor
// inserts it, on a sheet labelled with the kind codes.
#include "equations/Equation.h"
#include "equations/EquationTree.h"
#include "equations/InstallEquations.h"
#include "KindSheet.h"
#include "imaging/DibCanvas.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: eqdump FILE | --text TEXT [--png OUT] [--data FOLDER]\n"
                         "       eqdump --sheet OUT [--data FOLDER]\n");
    return 2;
}

// Draws the row at its own size on a white picture, two device pixels a unit.
bool DrawToPng(TEquation& row, const QFont& font, const QString& out)
{
    TDibCanvas canvas;
    canvas.SetScaleFactor(2);
    canvas.SetFont(font);
    const float size = float(font.pointSizeF() > 0 ? font.pointSizeF() : 14);
    row.SetFontSize(size);
    row.UpdateSpacing(canvas.SpaceWidth());
    row.SetBasePoint(QPointF(0, 0));
    row.Invalidate(canvas);
    const float margin = 8;
    const QRectF region = row.Region();
    canvas.SetCanvasSize(int(std::ceil((region.width() + 2 * margin) * 2)), int(std::ceil((region.height() + 2 * margin) * 2)));
    canvas.Bitmap()->fill(Qt::white);
    row.SetBasePoint(QPointF(margin - region.left(), margin - region.top()));
    row.Invalidate(canvas);
    if (!canvas.BeginScene())
        return false;
    row.Draw(canvas);
    canvas.EndScene();
    return canvas.Bitmap()->save(out, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString file, text, png, data, sheet;
    bool haveText = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == u"--png" || a == u"--data" || a == u"--text" || a == u"--sheet") && i + 1 >= args.size())
            return Usage();
        if (a == u"--sheet")
            sheet = args[++i];
        else if (a == u"--png")
            png = args[++i];
        else if (a == u"--data")
            data = args[++i];
        else if (a == u"--text") {
            text = args[++i];
            haveText = true;
        } else if (file.isEmpty() && !a.startsWith(u"--"))
            file = a;
        else
            return Usage();
    }
    if (!sheet.isEmpty()) {
        if (!file.isEmpty() || haveText || !png.isEmpty())
            return Usage();
        InstallEquations(data);
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSize(16);
        if (!DrawKindSheet(font, 2).save(sheet, "PNG")) {
            std::fprintf(stderr, "eqdump: cannot write %s\n", qPrintable(sheet));
            return 1;
        }
        std::printf("sheet of every kind: %s\n", qPrintable(sheet));
        return 0;
    }
    if (file.isEmpty() == !haveText)
        return Usage();
    InstallEquations(data);

    TEquation row;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    if (haveText) {
        int index = 0;
        const Result<void> read = row.ImportFrom(text, index);
        std::printf("text form: %d of %lld characters read\n", index, qlonglong(text.size()));
        if (!read)
            std::printf("damaged at character %lld: %s\n", qlonglong(read.error().Offset), qPrintable(read.error().Text));
    } else {
        QFile in(file);
        if (!in.exists()) {
            std::fprintf(stderr, "eqdump: %s does not exist\n", qPrintable(file));
            return 1;
        }
        QFont stored = font;
        if (const Result<void> read = row.LoadFromFile(file, &stored); !read) {
            std::fprintf(stderr, "eqdump: %s: %s\n", qPrintable(file), qPrintable(read.error().Text));
            if (row.Count() == 0)
                return 1;
        } else {
            font = stored;
        }
        std::printf("equation file: %lld bytes, font \"%s\" %d%s%s\n", qlonglong(in.size()), qPrintable(font.family()),
            font.pointSize(), font.bold() ? " bold" : "", font.italic() ? " italic" : "");
    }
    std::printf("declared size %u\n", row.GetSize());
    if (!png.isEmpty() && !DrawToPng(row, font, png)) {
        std::fprintf(stderr, "eqdump: cannot write %s\n", qPrintable(png));
        return 1;
    }
    std::fputs(qPrintable(EquationTree(row, png.isEmpty() ? TTreeGeometry::Without : TTreeGeometry::With)), stdout);
    return 0;
}
