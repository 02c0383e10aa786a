/*
 * Builds the form's widgets once and then keeps the toolbar, the document area and the tool panels
 * laid out in step. LayoutToolbar places the bar and its buttons first, because the document area
 * is cut from the bar's bounds and a panel lines up with its toolbar button. ShowToolPanel and
 * CloseToolPanels go through Slide, which drives the animation that FSlides holds for the panel; a
 * resize or a change of side first cancels the slides through ResetPanels. The property setters
 * store the value in the form, then forward it, repaint or lay out again. FAlignStyle decides
 * whether panels travel along x or y.
 */
#include "richtext/editor/FormatEditorForm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DFComboBox.h"
#include "controls/DexButton.h"
#include "controls/OrvComboColorBox.h"
#include "foundation/GeneralTypes.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/editor/FindFrm.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/editor/Ruler.h"
#include "richtext/editor/FEPublicResources.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr float kToolbarSize = 48;
// With the 2-pixel inset used when placing buttons, 2 + 44 + 2 gives the toolbar's 48.
constexpr float kButton = 44;
constexpr float kRulerHeight = 40;
// The panels' fill is the toolbar's colour this much darker.
constexpr int kPanelShade = -35;

} // namespace

// A panel's slide: its animation and whether it is out (or on its way out).
struct TFormatEditorForm::TSlide {
    // Not owned here: the panel is a child widget of the form, while the animation belongs to the
    // slide.
    TAdvPanel* Panel { nullptr };
    std::unique_ptr<TFloatAnimation> Animation;
    // Set when a slide starts, not when it ends, so a panel still moving out already counts as
    // closed.
    bool Open { false };
};

TFormatEditorForm::TFormatEditorForm(QWidget* AOwner)
    : TControl(AOwner)
    , FOptions(TEditorOptions(EditorOption(eoWithHotspot) | EditorOption(eoExpert) | EditorOption(eoObjectClick)
          | EditorOption(eoAutoStrokeQuote)))
{
    BuildDocumentArea();
    BuildToolbar();
    BuildPanels();
    ConnectEditor();
    ConnectCommands();
    // The panels were created after the toolbar and would lie above it; raising it lets them slide
    // out from underneath.
    toolbarMain->raise();
    // Not yet shown, so this lays out the toolbar, the panels and the document area.
    SetBounds(0, 0, 400, 490);
}

TFormatEditorForm::~TFormatEditorForm()
{
    // The animations write to the panels, which the QWidget base deletes only after this body and
    // the members are gone, so they are stopped first.
    for (auto& slide : FSlides)
        if (slide)
            slide->Animation->StopAtCurrent();
}

// Nests the widgets as FMainLayout, FDocLayout, then the two search bars beside FEditLayout, which
// holds the ruler and the editor. The fields' defaults are pushed into the new editor so that both
// start with the same values.
void TFormatEditorForm::BuildDocumentArea()
{
    FMainLayout = new QWidget(this);
    FDocLayout = new QWidget(FMainLayout);
    FFinder = new TFindFrm(FDocLayout);
    // An explicit hide is needed: a child of a form not yet shown does not count as hidden, so it
    // would appear with the form and take up room in LayoutDocumentArea.
    FFinder->hide();
    FReplacer = new TReplaceFrm(FDocLayout);
    FReplacer->hide();
    FEditLayout = new QWidget(FDocLayout);
    // Closing a bar gives its height back to the ruler and the editor.
    FFinder->SetOnClose([this](QObject*) { LayoutDocumentArea(); });
    FReplacer->SetOnClose([this](QObject*) { LayoutDocumentArea(); });

    FRuler = new TRuler(FEditLayout);
    FRuler->SetLeftSpacing(FLeftMargin);
    FDocument = new TFormatEditor(FEditLayout);
    FDocument->SetDocumentType(FDocumentType);
    FDocument->SetOptions(FOptions);
    FDocument->SetHighlightColor(FHighlightColor);
    FDocument->SetHighlightStyle(FHighlightStyle);
    FDocument->SetMarkColor(FMarkColor);
    FDocument->SetMarkType(FMarkType);
    FFinder->SetDocument(FDocument);
    FReplacer->SetDocument(FDocument);
}

// Glyph counts from 1. Command is unique only within some parents: cmdFile, cmdCopy and cmdLeft
// all carry 1, and the four file buttons all carry 0, so the number alone does not identify a
// button.
TDexButton* TFormatEditorForm::MakeButton(QWidget* Parent, int Glyph, int Command, bool StaysPressed)
{
    auto* button = new TDexButton(Parent);
    button->setProperty("glyph", Glyph);
    button->setProperty("command", Command);
    button->SetStaysPressed(StaysPressed);
    button->SetBounds(0, 2, kButton, kButton);
    button->OnPainting = [this](TControl* sender, QPainter& painter, const QRectF&) {
        PaintButton(static_cast<TDexButton*>(sender), painter);
    };
    return button;
}

// The alignment button borrows the glyphs of the alignment panel: state 0 gives 25, as on cmdLeft,
// and state 2 gives 27, as on cmdRight. The border button shows 33, the glyph of cmdBox, for any
// non-zero style and 34, that of cmdBdNone, for zero.
int TFormatEditorForm::GlyphOf(const TDexButton* Button) const
{
    if (Button == cmdAlignment)
        return 25 + FCurrentAlignment;
    if (Button == cmdBorders)
        return FCurrentBoderStyle ? 33 : 34;
    return Button->property("glyph").toInt();
}

void TFormatEditorForm::PaintButton(TDexButton* Button, QPainter& Painter)
{
    const QRectF r = Button->LocalRect();
    const bool hot = Button->IsMouseOver() || Button->IsTouchedDown();
    const bool selfPainted = Button == cmdAlignment || Button == cmdBorders;
    QPointF shift(0, 0);
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    // Toggle buttons show their state by a filled, rounded box and keep the glyph still; the
    // others show a press by shifting the glyph.
    if (Button->StaysPressed() && !selfPainted) {
        if (hot)
            Painter.fillRect(r, QColor::fromRgba(FHighColor));
        // Drawn over the hot fill and 2 pixels inside it, so a pressed button under the mouse
        // shows both colours: a 40 x 40 box within the 44 x 44 square.
        if (Button->IsPressed()) {
            Painter.setPen(Qt::NoPen);
            Painter.setBrush(QColor::fromRgba(FSelectedColor));
            Painter.drawRoundedRect(r.adjusted(2, 2, -2, -2), 4, 4);
        }
    } else {
        if (hot || Button->IsPressed())
            Painter.fillRect(r, QColor::fromRgba(FHighColor));
        if (Button->IsTouchedDown() || Button->IsPressed())
            shift = selfPainted ? QPointF(2, 2) : QPointF(1, 1);
    }
    // Without the glyph image only the background is painted. Image indexes start at 0, hence
    // glyph 1 is drawn from index 0.
    if (const TDEXImage* glyphs = FEPublicResources()->dexToolbar) {
        const float opacity = Button->isEnabled() ? 1.0f : 0.4f;
        glyphs->Draw(Painter, float(shift.x()), float(shift.y()), GlyphOf(Button) - 1, opacity, 1.0f);
    }
    Painter.restore();
}

void TFormatEditorForm::BuildToolbar()
{
    toolbarMain = new TAdvPanel(this);
    toolbarMain->SetFillColor(FToolColor);
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    toolbarMain->SetStroke(none);
    // MakeButton puts every button at the same spot; LayoutToolbar spreads them along the bar
    // later.
    cmdFile = MakeButton(toolbarMain, 1, 1, false);
    cmdEdit = MakeButton(toolbarMain, 2, 2, false);
    cmdFont = MakeButton(toolbarMain, 3, 3, false);
    cmdPara = MakeButton(toolbarMain, 4, 4, false);
    cmdAlignment = MakeButton(toolbarMain, 25, 5, false);
    cmdBullet = MakeButton(toolbarMain, 5, 6, true);
    cbShading = new TOrvComboColorBox(toolbarMain);
    cbShading->setProperty("command", 7);
    cbShading->SetBounds(2, 2, kButton, kButton);
    cbShading->SetUseAlpha(false);
    cbShading->SetColor(0xFFFFFFFF);
    cmdBorders = MakeButton(toolbarMain, 34, 8, false);
    cmdModifyFormat = MakeButton(toolbarMain, 6, 9, false);
    cmdObjects = MakeButton(toolbarMain, 7, 10, false);
}

// The panel starts hidden and at the origin; LinePanels parks it and SetPanelCorners picks its
// corners. The fill must be derived as in SetToolbarColor, or the shade would change when the
// colour is next set.
TAdvPanel* TFormatEditorForm::MakePanel(float W, float H)
{
    auto* panel = new TAdvPanel(this);
    panel->SetBounds(0, 0, W, H);
    panel->SetXRadius(6);
    panel->SetYRadius(6);
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    panel->SetStroke(none);
    panel->SetFillColor(AdjustLuminance(FToolColor, kPanelShade));
    panel->hide();
    return panel;
}

void TFormatEditorForm::BuildPanels()
{
    // Each spec is glyph, command and stays-pressed flag, and the new button is stored through the
    // address of its field. At a pitch of 44 from x = 2, six buttons end at 266, which with a
    // 2-pixel edge makes the 268 width; four end at 178, for 180.
    const auto row = [this](TAdvPanel* panel, float x0, std::initializer_list<std::pair<TDexButton**, std::array<int, 3>>> buttons) {
        float x = x0;
        for (const auto& [field, spec] : buttons) {
            *field = MakeButton(panel, spec[0], spec[1], spec[2] != 0);
            (*field)->SetPosition(QPointF(x, 2));
            x += kButton;
        }
    };
    toolFile = MakePanel(180, 48);
    row(toolFile, 2, { { &cmdNew, { 9, 0, 0 } }, { &cmdOpen, { 10, 0, 0 } }, { &cmdSave, { 11, 0, 0 } }, { &cmdSaveAs, { 12, 0, 0 } } });
    toolEdit = MakePanel(268, 48);
    row(toolEdit, 2, { { &cmdReplace, { 18, 6, 0 } }, { &cmdFind, { 17, 5, 0 } }, { &cmdSelectAll, { 16, 4, 0 } },
        { &cmdClear, { 15, 3, 0 } }, { &cmdPaste, { 14, 2, 0 } }, { &cmdCopy, { 13, 1, 0 } } });
    toolFont = MakePanel(345, 48);
    // The colour box ends at x = 68, ahead of the buttons that start at 76.
    cbFontColor = new TOrvComboColorBox(toolFont);
    cbFontColor->setProperty("command", 7);
    cbFontColor->SetBounds(6, 8, 62, 32);
    cbFontColor->SetUseAlpha(false);
    cbFontColor->SetColor(0xFF000000);
    row(toolFont, 76, { { &cmdSubscript, { 24, 6, 1 } }, { &cmdSuperscript, { 23, 5, 1 } }, { &cmdUnderline, { 22, 4, 1 } },
        { &cmdItalic, { 21, 3, 1 } }, { &cmdBold, { 20, 2, 1 } }, { &cmdFontFormat, { 19, 1, 0 } } });
    toolAligns = MakePanel(180, 48);
    row(toolAligns, 2, { { &cmdJustify, { 28, 4, 1 } }, { &cmdRight, { 27, 3, 1 } }, { &cmdCenter, { 26, 2, 1 } },
        { &cmdLeft, { 25, 1, 1 } } });
    for (TDexButton* b : { cmdJustify, cmdRight, cmdCenter, cmdLeft })
        b->SetGroupName(QStringLiteral("grAlignment"));
    // Taller than the other panels because a second row, at y = 57, holds the style and colour
    // boxes below the buttons.
    toolBorder = MakePanel(268, 94);
    row(toolBorder, 2, { { &cmdBdNone, { 34, 6, 0 } }, { &cmdBox, { 33, 5, 0 } }, { &cmdBdRight, { 32, 4, 1 } },
        { &cmdBdLeft, { 31, 3, 1 } }, { &cmdBdBottom, { 30, 2, 1 } }, { &cmdBdTop, { 29, 1, 1 } } });
    cbBdStyles = new TDFComboBox(toolBorder);
    cbBdStyles->setProperty("command", 7);
    cbBdStyles->SetBounds(75, 57, 85, 28);
    // The captions run from 1 to 10 while item indexes start at 0, so a caption is one more than
    // its index.
    QStringList styles;
    for (int i = 1; i <= 10; ++i)
        styles << QString::number(i);
    cbBdStyles->SetItems(styles);
    cbBdStyles->SetItemIndex(0);
    cbBdColor = new TOrvComboColorBox(toolBorder);
    cbBdColor->setProperty("command", 8);
    cbBdColor->SetBounds(175, 57, 85, 30);
    cbBdColor->SetUseAlpha(false);
    cbBdColor->SetFill(QColor(Qt::white));
    cbBdColor->SetXRadius(3);
    cbBdColor->SetYRadius(3);
    cbBdColor->SetColor(0xFF000000);
    toolObjects = MakePanel(268, 48);
    row(toolObjects, 2, { { &cmdEquation, { 40, 6, 0 } }, { &cmdCaption, { 35, 5, 0 } }, { &cmdTextbox, { 36, 4, 0 } },
        { &cmdDrawing, { 37, 3, 0 } }, { &cmdSound, { 38, 2, 0 } }, { &cmdImage, { 39, 1, 0 } } });
    // Made last on purpose of order: Resize and HiddenBoundsChanged take this pointer as the sign
    // that the widgets exist. The form must not be resized between here and the end of the loop
    // that fills FSlides.
    toolModifyObj = MakePanel(268, 48);
    row(toolModifyObj, 2, { { &cmdDelete, { 46, 6, 0 } }, { &cmdDown, { 45, 5, 0 } }, { &cmdUp, { 42, 4, 0 } },
        { &cmdToBack, { 44, 3, 0 } }, { &cmdToFront, { 43, 2, 0 } }, { &cmdModifyObj, { 41, 1, 0 } } });

    // The list must have as many entries as FSlides; a new panel needs a line here and a larger
    // array in the header.
    TAdvPanel* const panels[] = { toolFile, toolEdit, toolFont, toolAligns, toolBorder, toolObjects, toolModifyObj };
    for (std::size_t i = 0; i < FSlides.size(); ++i) {
        auto slide = std::make_unique<TSlide>();
        slide->Panel = panels[i];
        TAdvPanel* panel = slide->Panel;
        // Moves one coordinate only; the other is read back from the panel, so the place that
        // LinePanels gave it along the toolbar is kept.
        slide->Animation = std::make_unique<TFloatAnimation>(nullptr, [this, panel](float v) {
            const QPointF p = panel->Position();
            panel->SetPosition(Horizontal() ? QPointF(v, p.y()) : QPointF(p.x(), v));
        });
        slide->Animation->AnimationType = TAnimationType::Out;
        slide->Animation->Interpolation = TInterpolationType::Exponential;
        // The raw pointer stays valid after the move into FSlides, since moving a unique_ptr does
        // not move the object it owns.
        TSlide* s = slide.get();
        // Open is read when the slide ends, so a panel that was reopened on its way out is not
        // hidden.
        slide->Animation->OnFinish = [s](TFloatAnimation*) {
            if (!s->Open)
                s->Panel->hide();
        };
        FSlides[i] = std::move(slide);
    }
}

TFormatEditorForm::TSlide& TFormatEditorForm::SlideOf(const TAdvPanel* Panel)
{
    return const_cast<TSlide&>(std::as_const(*this).SlideOf(Panel));
}

// Needs FSlides to be filled. A pointer that matches none of the panels yields the first slide,
// that of toolFile.
const TFormatEditorForm::TSlide& TFormatEditorForm::SlideOf(const TAdvPanel* Panel) const
{
    for (const auto& slide : FSlides)
        if (slide->Panel == Panel)
            return *slide;
    return *FSlides[0];
}

bool TFormatEditorForm::IsPanelOpen(const TAdvPanel* Panel) const { return SlideOf(Panel).Open; }

// Returns x for a toolbar at the right or left and y otherwise, just past the edge on the
// toolbar's side. In a form 400 wide, a 268-wide panel rests at 400 on the right or at -268 on the
// left.
float TFormatEditorForm::OutsidePosition(const TAdvPanel* Panel) const
{
    switch (FAlignStyle) {
    case etaRight:
        return Width();
    case etaBottom:
        return Height();
    case etaTop:
        return -Panel->Height();
    case etaLeft:
        break;
    }
    return -Panel->Width();
}

// Same axis as OutsidePosition, but flush with the toolbar's inner edge, so the toolbar must have
// its bounds already. With a form 400 wide and the bar at the right, the 180-wide file panel opens
// at 400 - 48 - 180 = 172.
float TFormatEditorForm::OpenPosition(const TAdvPanel* Panel) const
{
    switch (FAlignStyle) {
    case etaRight:
        return Width() - toolbarMain->Width() - Panel->Width();
    case etaBottom:
        return toolbarMain->Position().y() - Panel->Height();
    case etaTop:
        return toolbarMain->Height();
    case etaLeft:
        break;
    }
    return toolbarMain->Width();
}

void TFormatEditorForm::Slide(TAdvPanel* Panel, bool In)
{
    TSlide& slide = SlideOf(Panel);
    slide.Open = In;
    TFloatAnimation& ani = *slide.Animation;
    const QPointF p = Panel->Position();
    // Starting from the present position lets a panel turn round in mid-slide without a jump.
    ani.StartValue = float(Horizontal() ? p.x() : p.y());
    ani.StopValue = In ? OpenPosition(Panel) : OutsidePosition(Panel);
    if (In) {
        // Raised above the document first, then the toolbar above the panel, so that it emerges
        // from under the bar.
        Panel->show();
        Panel->raise();
        toolbarMain->raise();
    }
    ani.Start();
}

void TFormatEditorForm::ShowToolPanel(TAdvPanel* Panel)
{
    // Must be read before CloseToolPanels, which clears the flag; otherwise a second click would
    // reopen the panel instead of closing it.
    const bool wasOpen = IsPanelOpen(Panel);
    CloseToolPanels();
    if (!wasOpen)
        Slide(Panel, true);
}

void TFormatEditorForm::CloseToolPanels()
{
    // Panels already on their way out have the flag cleared and are left to finish, not restarted.
    for (auto& slide : FSlides)
        if (slide->Open)
            Slide(slide->Panel, false);
}

// The running slides are stopped before LinePanels parks the panels, or a later animation step
// would move them again. Callers follow up with LayoutToolbar, which parks them anew once the
// toolbar has its new bounds.
void TFormatEditorForm::ResetPanels()
{
    for (auto& slide : FSlides) {
        slide->Open = false;
        slide->Animation->StopAtCurrent();
        slide->Panel->hide();
    }
    LinePanels();
}

void TFormatEditorForm::LayoutToolbar()
{
    const float W = Width();
    const float H = Height();
    switch (FAlignStyle) {
    case etaRight:
        toolbarMain->SetBounds(W - kToolbarSize, 0, kToolbarSize, H);
        break;
    case etaBottom:
        toolbarMain->SetBounds(0, H - kToolbarSize, W, kToolbarSize);
        break;
    case etaTop:
        toolbarMain->SetBounds(0, 0, W, kToolbarSize);
        break;
    case etaLeft:
        toolbarMain->SetBounds(0, 0, kToolbarSize, H);
        break;
    }
    float at = 2;
    // The test is isHidden, not isVisible, because before the form is shown no child is visible.
    // Skipped controls leave no gap: cmdAlignment, the fifth, sits at 2 + 4 * 44 = 178, or at 134
    // when cmdFile is hidden.
    for (TControl* control : std::initializer_list<TControl*> { cmdFile, cmdEdit, cmdFont, cmdPara, cmdAlignment, cmdBullet,
             cbShading, cmdBorders, cmdModifyFormat, cmdObjects }) {
        if (control->isHidden())
            continue;
        control->SetBounds(Horizontal() ? QRectF(2, at, kButton, kButton) : QRectF(at, 2, kButton, kButton));
        at += kButton;
    }
    // Comes after the placing above, since these calls read the toolbar's bounds and the buttons'
    // positions.
    LayoutDocumentArea();
    LinePanels();
    SetPanelCorners();
}

// Gives the document the area beside the toolbar. At 400 x 490 with the bar at the right, that
// area is 352 x 490; with the ruler shown, no search bar and a margin of 16, the editor gets 336 x
// 450 at (16, 40).
void TFormatEditorForm::LayoutDocumentArea()
{
    const QRectF bar = toolbarMain->BoundsRect();
    QRectF doc(0, 0, Width(), Height());
    switch (FAlignStyle) {
    case etaRight:
        doc.setRight(bar.left());
        break;
    case etaBottom:
        doc.setBottom(bar.top());
        break;
    case etaTop:
        doc.setTop(bar.bottom());
        break;
    case etaLeft:
        doc.setLeft(bar.right());
        break;
    }
    FMainLayout->setGeometry(doc.toRect());
    // Coordinates are relative to FMainLayout from here on, so the toolbar's offset must not be
    // added again.
    FDocLayout->setGeometry(0, 0, int(doc.width()), int(doc.height()));
    // The bars stack at the top; the ruler and the editor share what is left.
    int top = 0;
    for (TSearchBar* bar : std::initializer_list<TSearchBar*> { FFinder, FReplacer }) {
        if (bar->isHidden())
            continue;
        // A bar's height depends on the width it gets, so it is asked for again at each layout.
        const int h = bar->HeightFor(int(doc.width()));
        bar->setGeometry(0, top, int(doc.width()), h);
        top += h;
    }
    // Clamped at zero for a form too low to hold the open bars.
    FEditLayout->setGeometry(0, top, int(doc.width()), std::max(0, int(doc.height()) - top));
    const int w = FEditLayout->width();
    const int h = FEditLayout->height();
    // With the ruler hidden, the editor moves up into its 40 pixels.
    const float rulerBottom = FShowRuler ? kRulerHeight : 0;
    FRuler->setVisible(FShowRuler);
    FRuler->SetBounds(0, 0, float(w), kRulerHeight);
    FDocument->SetBounds(float(FLeftMargin), rulerBottom, std::max(0.0f, float(w - FLeftMargin)),
        std::max(0.0f, h - rulerBottom));
}

void TFormatEditorForm::LinePanels()
{
    // Parks a panel outside the form, level with its button. The button's position is relative to
    // the toolbar, so the toolbar's own is added to get form coordinates.
    const auto line = [this](TAdvPanel* panel, const TControl* button) {
        const QPointF at = toolbarMain->Position() + button->Position();
        float across = 0;
        QPointF p;
        if (Horizontal()) {
            // Kept inside the control so that a low button's panel is not cut off.
            across = std::clamp(float(at.y()), 0.0f, std::max(0.0f, Height() - panel->Height()));
            p = QPointF(OutsidePosition(panel), across);
        } else {
            // With a bottom toolbar in a form 400 wide, cmdObjects stands at x = 398, so its
            // 268-wide panel is pulled back to 132. The inner max keeps the upper bound from
            // falling below zero, which std::clamp does not allow, when the panel is wider than
            // the form.
            across = std::clamp(float(at.x()), 0.0f, std::max(0.0f, Width() - panel->Width()));
            p = QPointF(across, OutsidePosition(panel));
        }
        panel->SetPosition(p);
    };
    line(toolFile, cmdFile);
    line(toolEdit, cmdEdit);
    line(toolFont, cmdFont);
    line(toolAligns, cmdAlignment);
    line(toolBorder, cmdBorders);
    line(toolObjects, cmdObjects);
    // Both object panels come out beside the same button.
    line(toolModifyObj, cmdObjects);
}

// Names the two corners on the side away from the toolbar; the other two meet the bar when the
// panel is open.
void TFormatEditorForm::SetPanelCorners()
{
    TCorners corners;
    switch (FAlignStyle) {
    case etaRight:
        corners = TCorners(TCorner::TopLeft) | TCorner::BottomLeft;
        break;
    case etaBottom:
        corners = TCorners(TCorner::TopLeft) | TCorner::TopRight;
        break;
    case etaTop:
        corners = TCorners(TCorner::BottomLeft) | TCorner::BottomRight;
        break;
    case etaLeft:
        corners = TCorners(TCorner::TopRight) | TCorner::BottomRight;
        break;
    }
    for (auto& slide : FSlides)
        slide->Panel->SetCorners(corners);
}

void TFormatEditorForm::Resize()
{
    TControl::Resize();
    // Sizing can happen before the children are built, when there is nothing to lay out.
    if (!toolModifyObj)
        return;
    ResetPanels();
    LayoutToolbar();
}

// Qt holds back resize events until a hidden widget is shown, so the layout is redone here for
// bounds set earlier, as the constructor does.
void TFormatEditorForm::HiddenBoundsChanged()
{
    if (!toolModifyObj)
        return;
    ResetPanels();
    LayoutToolbar();
}

void TFormatEditorForm::SetToolbarAlign(TEditorToolbarAlign Value)
{
    // Stored first because the panel and toolbar positions below all depend on it.
    FAlignStyle = Value;
    ResetPanels();
    LayoutToolbar();
}

void TFormatEditorForm::SetDocumentType(TEditorDocumentType Value)
{
    FDocumentType = Value;
    FDocument->SetDocumentType(Value);
    const bool own = Value != dtUseTemplate;
    // Hiding these four closes up the toolbar: cmdObjects moves from 398 to 2 + 5 * 44 = 222 when
    // cmdFile is shown.
    for (QWidget* w : std::initializer_list<QWidget*> { cmdBullet, cmdBorders, cmdModifyFormat, cbShading })
        w->setVisible(own);
    LayoutToolbar();
}

void TFormatEditorForm::SetOptions(TEditorOptions Value)
{
    FOptions = Value;
    FDocument->SetOptions(Value);
}

void TFormatEditorForm::SetMarkType(TEditorMarkType Value)
{
    FMarkType = Value;
    FDocument->SetMarkType(Value);
}

void TFormatEditorForm::SetMarkColor(std::uint32_t Value)
{
    FMarkColor = Value;
    FDocument->SetMarkColor(Value);
}

void TFormatEditorForm::SetHighlightColor(std::uint32_t Value)
{
    FHighlightColor = Value;
    FDocument->SetHighlightColor(Value);
}

void TFormatEditorForm::SetHighlightStyle(TEditorHighlightType Value)
{
    FHighlightStyle = Value;
    FDocument->SetHighlightStyle(Value);
}

void TFormatEditorForm::SetUseDibFont(bool Value)
{
    FUseDibFont = Value;
    FDocument->SetUseDibFont(Value);
}

// The colour is read as ARGB, alpha included. It also reaches the panels, in their darker shade,
// and the frame of two colour boxes, so a new part that follows the toolbar's colour belongs here
// too.
void TFormatEditorForm::SetToolbarColor(std::uint32_t Value)
{
    FToolColor = Value;
    toolbarMain->SetFillColor(Value);
    for (auto& slide : FSlides)
        slide->Panel->SetFillColor(AdjustLuminance(Value, kPanelShade));
    cbShading->SetFill(QColor::fromRgba(Value));
    cbBdColor->SetStroke(QPen(QColor::fromRgba(Value)));
}

void TFormatEditorForm::SetButtonHotColor(std::uint32_t Value)
{
    // PaintButton reads this field at each paint, so the buttons hold no copy that needs changing.
    FHighColor = Value;
    update();
}

void TFormatEditorForm::SetButtonSelColor(std::uint32_t Value)
{
    FSelectedColor = Value;
    update();
}

void TFormatEditorForm::SetLeftMargin(int Value)
{
    FLeftMargin = Value;
    // The ruler spans the full width and insets its scale itself, whereas the editor is moved by
    // the margin in LayoutDocumentArea; both must get the same value to stay aligned.
    FRuler->SetLeftSpacing(Value);
    LayoutDocumentArea();
}

void TFormatEditorForm::SetEnableDocTasks(bool Value)
{
    FEnableDocTask = Value;
    cmdFile->setVisible(Value);
    // Closes or opens the gap at the start of the bar, which shifts the other buttons and so the
    // places of their panels.
    LayoutToolbar();
}

void TFormatEditorForm::SetShowRuler(bool Value)
{
    FShowRuler = Value;
    // LayoutDocumentArea applies the flag to the ruler's visibility as well as to the editor's
    // top.
    LayoutDocumentArea();
}
