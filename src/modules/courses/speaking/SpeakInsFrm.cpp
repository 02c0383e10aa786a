/*
 * Builds two document columns, loads their texts from the data object's instructions table and
 * places them by the width of the page. On a wide page they stand side by side and a click on a
 * heading does nothing; on a narrow one they overlap, and a click slides both so that they change
 * places. FCurrentDoc holds the column in front, and a resize places both columns anew from it,
 * which also ends a slide that is still running.
 */
#include "modules/courses/speaking/SpeakInsFrm.h"

#include "controls/Theme.h"
#include "controls/FormParts.h"
#include "foundation/ODFObj.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {


// A column's heading: its title over the Vietnamese line; a click reaches the page.
class TColumnHeading : public QWidget {
public:
    TColumnHeading(QWidget* parent, const QString& title, const QString& sub, std::function<void()> click)
        : QWidget(parent)
        , FClick(std::move(click))
    {
        setCursor(Qt::PointingHandCursor);
        FTitle = NewShellLabel(this, title, u"MyriadProCond", 26, theme::speaking::InstructionsTitleInk.Q(), true);
        FTitle->setAlignment(Qt::AlignCenter);
        FSub = NewShellLabel(this, sub, u"MyriadProCond", 18, theme::speaking::InstructionsSubInk.Q());
        FSub->setAlignment(Qt::AlignCenter);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        FTitle->setGeometry(0, 4, width(), 36);
        FSub->setGeometry(0, 40, width(), 26);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), theme::speaking::InstructionsGround.Q().darker(120));
        p.fillRect(QRectF(8, height() - 1, width() - 16, 1), theme::speaking::InstructionsRule.Q(110));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            FClick();
    }

private:
    std::function<void()> FClick;
    QLabel* FTitle;
    QLabel* FSub;
};

} // namespace

TKySpeakInsFrm::TKySpeakInsFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("SpeakInsFrm"));
    resize(768, 574);
    panInstructs = new QWidget(this);
    panInstructs->setObjectName(QStringLiteral("panInstructs"));
    panInstructs->setAutoFillBackground(true);
    QPalette palette = panInstructs->palette();
    palette.setColor(QPalette::Window, theme::speaking::InstructionsGround.Q());
    panInstructs->setPalette(palette);
    layoutInstruction = NewColumn(0, QStringLiteral("Instructions"), QStringLiteral("(Hướng dẫn)"), Layout3, docInstruction);
    layoutTips = NewColumn(1, QStringLiteral("5 Rules for Speaking Fluency"), QStringLiteral("(5 quy tắc để nói lưu loát)"),
        Layout4, docTips);
    const auto mover = [](QWidget* w) { return [w](float y) { w->move(w->x(), int(std::lround(y))); }; };
    const auto reader = [](QWidget* w) { return [w] { return float(w->y()); }; };
    aniInstructs = std::make_unique<TFloatAnimation>(this, mover(layoutInstruction), reader(layoutInstruction));
    aniTips = std::make_unique<TFloatAnimation>(this, mover(layoutTips), reader(layoutTips));
    for (TFloatAnimation* a : { aniInstructs.get(), aniTips.get() }) {
        a->Duration = 0.2f;
        // The run starts at the y that the reader gives, which is why HeadingClick sets a
        // StopValue and no StartValue.
        a->StartFromCurrent = true;
    }

    TKyDataObj* data = FContext.Data;
    if (TODFObj* table = data ? data->odfInstructions : nullptr) {
        // The table is active just for the two loads. Without a data object or a table both loads
        // are skipped, and the page still comes up with its headings.
        table->SetActive(true);
        LoadEditorFromMemo(table, 4, docInstruction, QStringLiteral("Content"));
        LoadEditorFromMemo(table, 5, docTips, QStringLiteral("Content"));
        table->SetActive(false);
    }
    // Tests find the parts by their member names.
    NameParts({
        { panInstructs, "panInstructs" },
        { layoutInstruction, "layoutInstruction" },
        { layoutTips, "layoutTips" },
        { Layout3, "Layout3" },
        { Layout4, "Layout4" },
        { docInstruction, "docInstruction" },
        { docTips, "docTips" },
    });
}

// Defined here because the header only declares TFloatAnimation, and unique_ptr needs the whole
// type to delete it. As members, the animations go before the base class deletes the columns their
// lambdas point to.
TKySpeakInsFrm::~TKySpeakInsFrm() = default;

// AHeading and AView refer to the caller's fields and are filled here. ADoc travels in the
// heading's callback and comes back to HeadingClick as the number of the clicked column.
QWidget* TKySpeakInsFrm::NewColumn(int ADoc, const QString& ATitle, const QString& ASub, QWidget*& AHeading, TDocumentView*& AView)
{
    auto* column = new QWidget(panInstructs);
    column->setObjectName(ADoc == 0 ? QStringLiteral("layoutInstruction") : QStringLiteral("layoutTips"));
    column->setAutoFillBackground(true);
    column->setPalette(panInstructs->palette());
    AHeading = new TColumnHeading(column, ATitle, ASub, [this, ADoc] { HeadingClick(ADoc); });
    AView = new TDocumentView(column);
    AView->SetEnableSelecting(false);
    AView->SetOptions(0);
    AView->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { DocumentFont(f); });
    TDocumentView* view = AView;
    AView->OnRecolor = [view](QObject*) { ScaleDocumentParagraphs(*view); };
    return column;
}

void TKySpeakInsFrm::DocumentFont(TCharFormatHelper& AFormat)
{
    if (AFormat.ftFaceName == QStringLiteral("Arial Black")) {
        AFormat.ftFaceName = QStringLiteral("MyriadProCond");
        AFormat.ftHeight = 14;
        AFormat.ftColor = 65535;
    }
    AdjustDocumentFont(AFormat);
}

void TKySpeakInsFrm::Place(QWidget* AColumn, int X, int Y, int W, int H)
{
    AColumn->setGeometry(X, Y, W, H);
    const auto children = AColumn->children();
    for (QObject* child : children) {
        // The view is tested first, because the second branch takes whatever widget is left and
        // gives it the heading's strip. A column 374 wide and 574 high gets a view of 358 by 502.
        if (auto* doc = dynamic_cast<TDocumentView*>(child))
            doc->setGeometry(8, HeadingHeight, std::max(0, W - 16), std::max(0, H - HeadingHeight));
        else if (auto* w = dynamic_cast<QWidget*>(child))
            w->setGeometry(0, 0, W, HeadingHeight);
    }
}

void TKySpeakInsFrm::ArrangeColumns()
{
    const int W = panInstructs->width(), H = panInstructs->height();
    // A running slide would go on moving a column after it was placed, so both are stopped first.
    aniInstructs->StopAtCurrent();
    aniTips->StopAtCurrent();
    // Two columns need a width above 720: at 768 each is 374 wide, and the second starts at 394
    // and ends at the right edge. At exactly 720 the narrow layout is used.
    if (W / 2.0 > 360) {
        const int w = (W - 20) / 2;
        Place(layoutInstruction, 0, 0, w, H);
        Place(layoutTips, w + 20, 0, w, H);
        FDisplayBoth = true;
        return;
    }
    QWidget* front = FCurrentDoc == 0 ? layoutInstruction : layoutTips;
    QWidget* back = FCurrentDoc == 0 ? layoutTips : layoutInstruction;
    // Both columns are as high as the page less one heading. At 574 that is 502, so the front one
    // ends where the heading of the back one begins, and the rest of the back one lies below the
    // page.
    Place(front, 0, 0, W, H - HeadingHeight);
    Place(back, 0, H - HeadingHeight, W, H - HeadingHeight);
    back->raise();
    FDisplayBoth = false;
}

void TKySpeakInsFrm::HeadingClick(int ADoc)
{
    if (FDisplayBoth || ADoc == FCurrentDoc)
        return;
    const float H = float(panInstructs->height());
    TFloatAnimation* clicked = ADoc == 0 ? aniInstructs.get() : aniTips.get();
    TFloatAnimation* other = ADoc == 0 ? aniTips.get() : aniInstructs.get();
    // At a height of 574 the clicked column goes to 0 and the other to 502, the same places that
    // ArrangeColumns gives for the new FCurrentDoc.
    clicked->StopValue = 0;
    other->StopValue = H - HeadingHeight;
    clicked->Start();
    other->Start();
    // The column going down lies over the one coming up, so its heading stays in sight.
    (ADoc == 0 ? layoutTips : layoutInstruction)->raise();
    FCurrentDoc = ADoc;
}

void TKySpeakInsFrm::resizeEvent(QResizeEvent*)
{
    panInstructs->setGeometry(rect());
    ArrangeColumns();
}
