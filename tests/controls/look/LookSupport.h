#pragma once
// The demo content that the look tests build their screens with, made once for the run: the Data
// folder that contentgen writes, its bitmap fonts registered with the font manager (four faces of
// Charter, one of Lithograph), and the GUI pack; and the shots each test leaves in KY_TEST_SHOTS,
// named for the screen scale they were taken at.

#include "UiTestSupport.h"

#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

namespace look {

// Null when contentgen failed (its message is printed).
class TDemoContent {
public:
    static TDemoContent* Get();
    QString Path(const QString& file) const;
    TOrvResourceFile& Gui() { return *FGui; }
    std::unique_ptr<TDibObject> Picture(int id) { return FGui->GetDibObject(id); }

private:
    TDemoContent() = default;
    bool Make();

    QString FDir;
    std::unique_ptr<TOrvResourceFile> FGui;
};

// The demo face "Charter" at the given size, drawn with the bitmap fonts.
QFont Charter(int points = 22);
// Gives w a plain white ground (a palette, not a style sheet, which its children would take up).
void WhiteGround(QWidget& w);

// What w shows, saved as NAME-xSCALE.
QImage Shoot(QWidget& w, const QString& name);

// What w draws itself, on a transparent ground (no background of its own or of its parents).
QImage Alone(QWidget& w);
// The box of what w draws itself (its pixels more than half opaque), in its own pixels.
QRect InkOf(QWidget& w);

// Relative luminance contrast of two colours (1 ... 21), as WCAG counts it.
double Contrast(const QColor& a, const QColor& b);

// The darkest and the lightest pixel of r (in the image's own pixels).
QColor Darkest(const QImage& image, const QRect& r);

// The rows of r, in the image's own pixels, that hold a pixel darker than the limit.
struct TInkRows {
    int Top { -1 };
    int Bottom { -1 };
    bool Empty() const { return Top < 0; }
    int Height() const { return Empty() ? 0 : Bottom - Top + 1; }
};
TInkRows InkRows(const QImage& image, const QRect& r, int limit = 128);
// The columns likewise.
TInkRows InkColumns(const QImage& image, const QRect& r, int limit = 128);

} // namespace look
