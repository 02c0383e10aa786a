/*
 * Shows two documents, each in a column under a clickable heading, and chooses between two layouts
 * by the panel's width. On a wide panel the columns stand side by side and heading clicks do
 * nothing. On a narrow one they overlap, and a click slides one column up and the other down.
 * FCurrentDoc remembers the front column across resizes, while FDisplayBoth tells the click
 * handlers which layout is in force. The texts arrive in Setup, after the constructor has hooked
 * up the font callbacks.
 */
#include "modules/words/VocInstructsFrm.h"

#include "controls/AdvPanel.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "foundation/ODFObj.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/ScreenContext.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// A heading strip that takes clicks: the title, its Vietnamese line and a half-clear rule.
class THeading : public QWidget {
public:
    THeading(QWidget* parent, const QString& title, const QString& sub)
        : QWidget(parent)
    {
        setCursor(Qt::PointingHandCursor);
        FTitle = new TFxLabel(this);
        QFont f(QStringLiteral("MyriadProCond"));
        f.setPointSizeF(20);
        FTitle->SetFont(f);
        FTitle->SetFontColor(theme::TextOnDark.Stored());
        FTitle->SetWordWrap(false);
        FTitle->SetTextAlign(TTextAlign::Center);
        FTitle->SetText(title);
        FSub = new TFxLabel(this);
        f.setPointSizeF(14);
        FSub->SetFont(f);
        FSub->SetFontColor(theme::words::InstructsSubInk.Stored());
        FSub->SetWordWrap(false);
        FSub->SetTextAlign(TTextAlign::Center);
        FSub->SetText(sub);
    }
    std::function<void()> OnClick;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        FTitle->setGeometry(0, 6, width(), 34);
        FSub->setGeometry(0, 38, width(), 26);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRectF(8, height() - 2, width() - 16, 1), theme::words::InstructsRule.Q(128));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A press that is dragged off the strip before release does not count as a click. OnClick
        // may be empty.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
            OnClick();
    }

private:
    TFxLabel* FTitle;
    TFxLabel* FSub;
};

} // namespace

TKyVocInstructsFrm::TKyVocInstructsFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyVocChildFrm(AOwner, AContext)
{
    panTitle->hide();
    panInstructs = new TAdvPanel(this);
    panInstructs->SetFillColor(theme::words::InstructsGround.Argb());
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    panInstructs->SetStroke(none);
    // The handler dereferences both animations, which are made further down, so the panel must not
    // be resized before this constructor has finished.
    panInstructs->OnResize = [this](TControl*) { panInstructsResize(); };
    layoutInstruction = BuildColumn(Layout3, docInstruction, QStringLiteral("~BInstructions"), QStringLiteral("(Hướng dẫn)"));
    layoutTips = BuildColumn(Layout4, docTips, QStringLiteral("~B10 Tips to Improve Your Vocabulary"),
        QStringLiteral("(10 lời khuyên để bạn học từ vựng)"));
    // The cast holds because BuildColumn puts a THeading in both pointers. The class is local to
    // this file, so the members are plain QWidget pointers.
    static_cast<THeading*>(Layout3)->OnClick = [this] { Layout3Click(); };
    static_cast<THeading*>(Layout4)->OnClick = [this] { Layout4Click(); };
    docInstruction->SetOnCreateFont(docInstructionCreateFont);
    docTips->SetOnCreateFont(docTipsCreateFont);
    // The animations work in float positions; the setter rounds to whole pixels and changes y
    // alone, leaving x to the layout.
    const auto setter = [](QWidget* w) { return [w](float y) { w->move(w->x(), int(std::lround(y))); }; };
    const auto getter = [](QWidget* w) { return [w] { return float(w->y()); }; };
    aniInstructs = std::make_unique<TFloatAnimation>(this, setter(layoutInstruction), getter(layoutInstruction));
    aniTips = std::make_unique<TFloatAnimation>(this, setter(layoutTips), getter(layoutTips));
    for (TFloatAnimation* a : { aniInstructs.get(), aniTips.get() }) {
        a->Duration = 0.2f;
        // A click in the middle of a slide continues from where the column is, read through the
        // getter, instead of jumping to an end position first.
        a->StartFromCurrent = true;
    }
}

// Defined here because the header only forward-declares TFloatAnimation, and the unique_ptr
// members need the complete type to delete it.
TKyVocInstructsFrm::~TKyVocInstructsFrm() = default;

QWidget* TKyVocInstructsFrm::BuildColumn(QWidget*& AHeading, TDocumentView*& ADoc, const QString& ATitle,
    const QString& ASub)
{
    auto* column = new QWidget(panInstructs);
    AHeading = new THeading(column, ATitle, ASub);
    ADoc = new TDocumentView(column);
    ADoc->SetEnableSelecting(false);
    ADoc->SetOptions(0);
    // The capture copies the pointer held at this moment, so this has to come after ADoc has been
    // assigned.
    ADoc->OnRecolor = [ADoc](QObject*) { ScaleDocumentParagraphs(*ADoc); };
    return column;
}

void TKyVocInstructsFrm::Setup()
{
    // Without the data object or the table both documents stay as they are. The table is open just
    // for the two loads.
    TKyDataObj* data = FContext.Data;
    if (!data || !data->odfInstructions)
        return;
    TODFObj* table = data->odfInstructions;
    table->SetActive(true);
    LoadEditorFromMemo(table, 1, docInstruction, QStringLiteral("Content"));
    LoadEditorFromMemo(table, 2, docTips, QStringLiteral("Content"));
    table->SetActive(false);
}

void TKyVocInstructsFrm::resizeEvent(QResizeEvent* event)
{
    TKyVocChildFrm::resizeEvent(event);
    panInstructs->setGeometry(rect());
}

void TKyVocInstructsFrm::PlaceColumn(QWidget* AColumn, QWidget* AHeading, TDocumentView* ADoc, int X, int Y, int W, int H)
{
    AColumn->setGeometry(X, Y, W, H);
    AHeading->setGeometry(0, 0, W, HeadingHeight);
    // The clamps keep a column shorter than its heading from giving the document a negative
    // height.
    ADoc->setGeometry(8, HeadingHeight, std::max(0, W - 16), std::max(0, H - HeadingHeight));
}

void TKyVocInstructsFrm::panInstructsResize()
{
    const int W = panInstructs->width();
    const int H = panInstructs->height();
    // A slide still running would carry its column to a target worked out from the old height, so
    // both stop before the columns are placed.
    aniInstructs->StopAtCurrent();
    aniTips->StopAtCurrent();
    // Side by side starts at a width of 721. At 1000 both columns are 490 wide and the second
    // begins at 510, after a gap of 20.
    if (W / 2.0 > 360) {
        const int w = (W - 20) / 2;
        PlaceColumn(layoutInstruction, Layout3, docInstruction, 0, 0, w, H);
        PlaceColumn(layoutTips, Layout4, docTips, w + 20, 0, w, H);
        FDisplayBoth = true;
        return;
    }
    // Both columns get the same height, so a slide has to change nothing but y. With H at 600 the
    // front one covers 0 to 528 and the other starts at 528, showing its 72-pixel heading.
    const int h = std::max(HeadingHeight, H - HeadingHeight);
    const bool tipsFront = FCurrentDoc == 1;
    PlaceColumn(layoutInstruction, Layout3, docInstruction, 0, tipsFront ? H - HeadingHeight : 0, W, h);
    PlaceColumn(layoutTips, Layout4, docTips, 0, tipsFront ? 0 : H - HeadingHeight, W, h);
    // The one behind lies under the one in front, its heading showing at the bottom.
    (tipsFront ? layoutInstruction : layoutTips)->raise();
    FDisplayBoth = false;
}

void TKyVocInstructsFrm::Slide(TFloatAnimation& AAnimation, QWidget* AColumn, float ATo)
{
    (void)AColumn;
    AAnimation.StopValue = ATo;
    AAnimation.Start();
}

void TKyVocInstructsFrm::Layout3Click()
{
    // Nothing to slide when both columns show or this one is already in front.
    if (FDisplayBoth || FCurrentDoc == 0)
        return;
    const float H = float(panInstructs->height());
    Slide(*aniInstructs, layoutInstruction, 0);
    Slide(*aniTips, layoutTips, H - HeadingHeight);
    // The column going down is raised, so it uncovers the one coming up; panInstructsResize leaves
    // the same stacking order.
    layoutTips->raise();
    FCurrentDoc = 0;
}

void TKyVocInstructsFrm::Layout4Click()
{
    if (FDisplayBoth || FCurrentDoc == 1)
        return;
    const float H = float(panInstructs->height());
    Slide(*aniInstructs, layoutInstruction, H - HeadingHeight);
    Slide(*aniTips, layoutTips, 0);
    layoutInstruction->raise();
    FCurrentDoc = 1;
}

void TKyVocInstructsFrm::docInstructionCreateFont(QObject*, TCharFormatHelper& AFormat)
{
    // Compares the low 24 bits alone, so the top byte does not matter. Black text takes the
    // theme's ink, while other colours are kept. It runs before the face test so that a heading's
    // colour can replace it.
    if ((AFormat.ftColor & 0xFFFFFF) == 0)
        AFormat.ftColor = theme::words::InstructsTextInk.Stored();
    if (AFormat.ftFaceName == QStringLiteral("Arial Black")) {
        AFormat.ftFaceName = QStringLiteral("Seravek");
        AFormat.ftHeight = 14;
        AFormat.ftColor = theme::words::InstructsHeadingInk.Stored();
    } else {
        AFormat.ftFaceName = QStringLiteral("Segoe UI");
    }
}

void TKyVocInstructsFrm::docTipsCreateFont(QObject*, TCharFormatHelper& AFormat)
{
    // Unlike the instructions, the tips keep their stored colours and sizes; just the face is
    // mapped.
    if (AFormat.ftFaceName.compare(QStringLiteral("Myriad Condense"), Qt::CaseInsensitive) == 0)
        AFormat.ftFaceName = QStringLiteral("MyriadProCond");
    else
        AFormat.ftFaceName = QStringLiteral("Segoe UI");
}
