#include "EquationPictures.h"

#include "equations/EQSimpleItems.h"
#include "equations/EquationModel.h"
#include "equations/EquationPalettes.h"
#include "imaging/DibCanvas.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <functional>

namespace {

constexpr float kScale = 2;
// Stored colours (0x00BBGGRR): the elements, the palette that inserts nothing (its buttons read as
// unavailable), and the two colour icons.
constexpr std::uint32_t kInk = 0x202020;
constexpr std::uint32_t kUnavailable = 0xABA39A;
constexpr std::uint32_t kSymbolRed = 0x1F1FB0;
constexpr std::uint32_t kTextBlue = 0xB04F1F;
const QColor kPlaceholder(0x3d, 0x63, 0xa0);
constexpr float kLargestPoints = 20;

// Gives the text runs below row, depth first, the texts in turn.
void FillRuns(TEquation& row, const QStringList& texts, int& next)
{
    for (int i = 0; i < row.Count() && next < texts.size(); ++i) {
        TEquationItem* e = row.Items(i);
        if (e->ItemStyle() == 1)
            e->SetExpression(texts[next++]);
        for (int r = 0; r < e->Count(); ++r)
            FillRuns(*e->Items(r), texts, next);
    }
}

// One element inserted as the palette does, its places left as they come or filled with texts.
std::unique_ptr<TEquationModel> Inserted(const TPaletteEntry& e, const QStringList& texts = {})
{
    auto model = std::make_unique<TEquationModel>();
    model->AddItem(e.Kind, e.Para1, e.Para2, e.Para3);
    int next = 0;
    FillRuns(*model->Equation(), texts, next);
    return model;
}

// A row of text runs and scripts written as "ax|^2|+b": "|" separates the parts, "^" and "_"
// begin a superscript and a subscript.
std::unique_ptr<TEquationModel> Written(const QString& parts)
{
    auto model = std::make_unique<TEquationModel>();
    for (const QString& part : parts.split(u'|')) {
        std::unique_ptr<TEquationItem> item;
        QString text = part;
        if (part.startsWith(u'^'))
            item = std::make_unique<TEQSimpleSuperscript>();
        else if (part.startsWith(u'_'))
            item = std::make_unique<TEQSimpleSubscript>();
        if (item) {
            auto run = std::make_unique<TEQSimpleExpression>();
            run->SetExpression(text.mid(1));
            item->AddToRow(0, std::move(run));
        } else {
            auto run = std::make_unique<TEQSimpleExpression>();
            run->SetExpression(text);
            item = std::move(run);
        }
        model->Add(std::move(item));
    }
    return model;
}

// The row drawn at points, its base line starting at base (logical units) of a picture of size
// pixels; empty places show as the designer shows them, as dotted boxes.
QImage Render(TEquation& row, float points, QSize size, QPointF base)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    std::unique_ptr<TDibCanvas> dc = TDibCanvas::CreateFromBitmap(&image);
    dc->SetScaleFactor(kScale);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    dc->SetFont(font);
    row.UpdateSpacing(dc->SpaceWidth());
    row.SetFontSize(points);
    row.SetBasePoint(base);
    row.Invalidate(*dc);
    row.SetDrawRegionEvent([&](TEquationItem*, const QRectF& r) {
        QPainter* p = dc->Canvas();
        if (!p)
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(QPen(kPlaceholder, 1.4, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        const QRectF box(r.left() * kScale, r.top() * kScale, r.width() * kScale, r.height() * kScale);
        p->drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
        p->restore();
    });
    if (dc->BeginScene()) {
        row.Draw(*dc);
        dc->EndScene();
    }
    return image;
}

// The box of the pixels that show, null for none.
QRect InkBox(const QImage& image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The row as large as fits the cell (at most kLargestPoints), measured by what it draws (glyphs
// reach beyond their elements' boxes), in the middle of the cell.
QImage DrawCell(TEquation& row, QSize cell, std::uint32_t ink)
{
    QImage image(cell, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (row.Count() == 0)
        return image;
    row.SetColor(ink);
    row.SetTextColor(ink);
    const QSize scratch = cell * 4;
    const QPointF base(scratch.width() / kScale / 8, scratch.height() / kScale / 2);
    // Four logical units clear of each edge, so nothing touches a button's plate.
    const int room = std::min(cell.width(), cell.height()) - 16;
    float points = kLargestPoints;
    QImage drawn;
    QRect box;
    for (int pass = 0; pass < 6; ++pass) {
        drawn = Render(row, points, scratch, base);
        box = InkBox(drawn);
        if (box.isNull())
            return image;
        if (box.width() <= room && box.height() <= room)
            break;
        points = float(points * std::min(double(room) / box.width(), double(room) / box.height()) * 0.97);
    }
    QPainter p(&image);
    p.drawImage(QPoint((cell.width() - box.width()) / 2, (cell.height() - box.height()) / 2), drawn, box);
    return image;
}

struct TCellMaker {
    QString Frame;
    std::function<std::unique_ptr<TEquationModel>()> Make;
    std::uint32_t Ink { kInk };
};

QImage Strip(const std::vector<TCellMaker>& cells, QSize cell, std::vector<QString>& frames)
{
    QImage strip(cell.width() * int(cells.size()), cell.height(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::unique_ptr<TEquationModel> model = cells[i].Make();
        p.drawImage(int(i) * cell.width(), 0, DrawCell(*model->Equation(), cell, cells[i].Ink));
        frames.push_back(cells[i].Frame);
    }
    return strip;
}

std::vector<TCellMaker> PaletteCells(const TEquationPalette& palette)
{
    std::vector<TCellMaker> cells;
    // The polynomials' buttons insert nothing; they show the forms of the palette's name, greyed.
    static const QStringList polynomials { u"ax|+b"_qs, u"ax|^2|+bx+c"_qs, u"x|^2"_qs, u"x|^3"_qs,
        u"(a+b)|^2"_qs, u"(a\u2212b)|^2"_qs, u"a|^2|\u2212b|^2"_qs, u"x|^n"_qs, u"x|^2|+y|^2"_qs, u"P(x)"_qs,
        u"a|_n|x|^n"_qs, u"x|^3|+x|^2|+x+1"_qs };
    for (std::size_t tag = 0; tag < palette.Entries.size(); ++tag) {
        const TPaletteEntry e = palette.Entries[tag];
        const QString frame = QStringLiteral("tag %1").arg(tag);
        if (palette.Id == TEquationPaletteId::Polys && tag < std::size_t(polynomials.size()))
            cells.push_back({ frame, [p = polynomials[qsizetype(tag)]] { return Written(p); }, kUnavailable });
        else
            cells.push_back({ frame, [e] { return e.Inserts() ? Inserted(e) : std::make_unique<TEquationModel>(); } });
    }
    return cells;
}

// The palette buttons: one filled-in element of each palette.
std::vector<TCellMaker> PaletteButtonCells()
{
    constexpr auto sym = [](std::uint8_t code) { return TPaletteEntry { 10, code }; };
    const auto two = [](TPaletteEntry a, TPaletteEntry b) {
        return [a, b] {
            auto model = Inserted(a);
            model->AddItem(b.Kind, b.Para1, b.Para2, b.Para3);
            return model;
        };
    };
    return {
        { u"Texts"_qs, [] { return Inserted({ 1 }, { u"abc"_qs }); } },
        { u"Symbols"_qs, two(sym(97), sym(98)) },
        { u"Signs"_qs, two(sym(177), sym(185)) },
        { u"Fractions"_qs, [] { return Inserted({ 2 }, { u"a"_qs, u"b"_qs }); } },
        { u"Sums"_qs, [] { return Inserted({ 5 }, { u"x"_qs }); } },
        { u"Brackets"_qs, [] { return Inserted({ 11, 1 }, { u"x"_qs }); } },
        { u"Polynomials"_qs, [] { return Written(u"ax|^2|+b"_qs); } },
        { u"Sets"_qs, two(sym(204), sym(206)) },
        { u"Special characters"_qs, two(sym(68), sym(209)) },
        { u"Arrows"_qs, [] { return Inserted({ 10, 174 }); } },
        { u"Special arrows"_qs, [] { return Inserted({ 24, 1, 1 }, { u"k"_qs }); } },
    };
}

} // namespace

QImage DrawEquationPictures(const QString& name, QSize cell, std::vector<QString>& frames)
{
    frames.clear();
    for (const TEquationPalette& palette : EquationPalettes())
        if (name == palette.Name)
            return Strip(PaletteCells(palette), cell, frames);
    if (name == u"palettes")
        return Strip(PaletteButtonCells(), cell, frames);
    if (name == u"colors") {
        return Strip({ { u"symbol colour"_qs, [] { return Inserted({ 10, 97 }); }, kSymbolRed },
                         { u"text colour"_qs, [] { return Inserted({ 1 }, { u"ab"_qs }); }, kTextBlue } },
            cell, frames);
    }
    if (name == u"editor") {
        QImage image = Strip({ { u"editor"_qs, [] { return Inserted({ 3 }, { u"x"_qs }); } } }, cell, frames);
        frames.clear();
        return image;
    }
    return {};
}
