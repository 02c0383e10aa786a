/*
 * Builds the start screen: coloured panels with buttons that open tasks in the main window, beside
 * an instructions document and a listening box. BuildPanels creates the controls without placing
 * them, LoadResources gives them their pictures, and ContainerResize sets the panels' bounds; a
 * panel's OnResize then calls LayoutPanel, which stacks that panel's controls. Buttons and labels
 * are found again by object name, so the names given at creation and those looked up in
 * LayoutPanel have to match. Faint pictures are painted in the room a panel has left below its
 * controls, so they depend on the layout having run.
 */
#include "shell/StartFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FxLabel.h"
#include "controls/SmallScrollBar.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "platform/ui/FloatAnimation.h"
#include "foundation/ODFObj.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/HubFrm.h"
#include "shell/Placeholders.h"
#include "shell/ShellParts.h"
#include "shell/StartParts.h"
#include "shell/TaskRegistry.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The descriptions are small text, so they need 4.5 : 1 on every panel: white at full strength
// gives 4.8 : 1 on the lightest (the grammar panel's blue), where any fading fell below. They are
// set at a reading size, 14 pixels: at 10 the free font's tone marks blur into their letters, and
// at 12 they read as fine print beside the 16-pixel headings.
constexpr float kDescriptionOpacity = 1.0f;
constexpr int kDescriptionPixels = 14;
constexpr int kHeadingHeight = 32;
// The quick-tips bar at the foot of the instructions, and the room a faint picture keeps from the
// controls above it.
constexpr int kTipsBarHeight = 44;
constexpr float kDecorationGap = 6;
// The horizontal scroll bar is as thin as the space the landscape arrangement leaves under its
// columns, so that it never covers their feet.
constexpr int kScrollBarThickness = 8;

struct TModule {
    const char* Button;
    int Picture;
    int Task;
};

// The task numbers have to agree with those BuildPanels passes to AddModuleButton, which takes the
// button's name from here; task 14, for one, gives cmdGrammar1, the name LayoutPanel searches for.
// A name changed in one place alone leaves its button unplaced.
constexpr TModule kModules[] = {
    { "cmdGrammar1", 244, 14 }, { "cmdGrammar2", 245, 3 }, { "cmdVocabulary", 246, 2 }, { "cmdPronuncs", 247, 15 },
    { "cmdBasicConv", 248, 16 }, { "cmdAdvConvs", 249, 6 }, { "cmdRead", 250, 4 }, { "cmdWrite", 251, 5 },
    { "cmdExamTests", 252, 10 }, { "cmdCrossword", 333, 12 }, { "cmdCreateQA", 253, 9 }, { "cmdDesignQA", 254, 8 },
    { "cmdMovies", 316, 17 },
};

const char* ButtonNameOf(int task)
{
    for (const TModule& m : kModules) {
        if (m.Task == task)
            return m.Button;
    }
    return "";
}

TAdvPanel* NewModulePanel(QWidget* parent, const char* name, std::uint32_t fill)
{
    TAdvPanel* panel = NewShellPanel(parent, fill);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// The fixed object name is how LayoutPanel finds a panel's heading, so a panel should have one
// such label. Wrapping is off because the heading gets a single band of kHeadingHeight.
TFxLabel* NewHeading(TAdvPanel* panel, const QString& text, std::uint32_t ink = theme::TextOnDark.Stored())
{
    TFxLabel* heading = NewFormatLabel(panel, text, u"Segoe UI", 16, ink);
    heading->setObjectName(QStringLiteral("heading"));
    heading->SetWordWrap(false);
    return heading;
}

TFxLabel* NewDescription(QWidget* parent, const char* name, const QString& text)
{
    TFxLabel* label = NewFormatLabel(parent, text, u"Segoe UI", kDescriptionPixels, theme::TextOnDark.Stored());
    label->setObjectName(QString::fromLatin1(name));
    label->SetOpacity(kDescriptionOpacity);
    label->SetVertTextAlign(TTextAlign::Leading);
    return label;
}

// The label's text height in its width.
float LabelHeight(TFxLabel* label, float width)
{
    // The width has to be set before measuring, as it decides where the text wraps; 200 is a
    // passing height that the callers replace with the result. A text 33.2 high gives 34 + 2 = 36.
    label->SetBounds(label->Position().x(), label->Position().y(), width, 200);
    return float(std::ceil(label->GetTextSize().height())) + 2;
}

// Stacks a button centred in width w at y and its label under it at the button's x + 10; returns
// the y below the label.
float StackButton(QWidget* parent, const char* button, const char* label, float w, float y)
{
    // Only direct children are searched, so a button has to sit in the very widget that is passed.
    // Without the button, y comes back unchanged and the label stays where it was; without the
    // label, the button is still placed.
    auto* b = parent->findChild<TDexButton*>(QString::fromLatin1(button), Qt::FindDirectChildrenOnly);
    auto* l = parent->findChild<TFxLabel*>(QString::fromLatin1(label), Qt::FindDirectChildrenOnly);
    if (!b)
        return y;
    // For a 220 x 44 button in a panel 240 wide at y 36: x is 10, the label starts at (20, 84) and
    // gets 240 - 40 = 200 of width. A label 36 high ends at 120, and the next control starts at
    // 130.
    const float x = (w - b->Width()) / 2;
    b->SetPosition(QPointF(x, y));
    y += b->Height() + 4;
    if (l) {
        l->SetPosition(QPointF(x + 10, y));
        const float lh = LabelHeight(l, std::max(40.0f, w - 2 * (x + 10)));
        l->SetHeight(lh);
        y += lh;
    }
    return y + 10;
}

// A description across the panel at y; returns the y below it.
float StackText(QWidget* parent, const char* label, float w, float y)
{
    auto* l = parent->findChild<TFxLabel*>(QString::fromLatin1(label), Qt::FindDirectChildrenOnly);
    if (!l)
        return y;
    l->SetPosition(QPointF(10, y));
    const float lh = LabelHeight(l, w - 20);
    l->SetHeight(lh);
    return y + lh + 8;
}

// A button alone, centred; returns the y below it.
float CentreButton(QWidget* parent, const char* button, float w, float y)
{
    auto* b = parent->findChild<TDexButton*>(QString::fromLatin1(button), Qt::FindDirectChildrenOnly);
    if (!b)
        return y;
    b->SetPosition(QPointF((w - b->Width()) / 2, y));
    return y + b->Height();
}

// The part of a panel below its controls (all but except): a faint picture lies there, so that it
// never passes under a description or a button.
QRectF RoomBelowControls(const QWidget* panel, const QWidget* except = nullptr)
{
    // Geometry bottoms are inclusive, hence the + 1 below. isHidden is asked instead of isVisible,
    // because the panels are also measured before the screen is shown, when no child is visible
    // yet.
    int top = 0;
    for (const QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != except && !child->isHidden())
            top = std::max(top, child->geometry().bottom() + 1);
    }
    // With the lowest control ending at 130 in a panel 158 high, the room starts at 136 and is 22
    // high. Controls reaching past the foot give a height of 0, not a negative one.
    const float y = float(top) + kDecorationGap;
    return QRectF(0, y, panel->width(), std::max(0.0f, float(panel->height()) - y));
}

} // namespace

// The order of the steps matters: BuildPanels makes the panels that the listening box and cmdAbout
// are put in, LoadResources needs the buttons and the listening box to exist, and ContainerResize
// comes last because it lays out all of them.
TKyStartFrm::TKyStartFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
{
    Title = QStringLiteral("Start");
    FHasShowedQuickTips = false;
    setUpdatesEnabled(false);

    panBackground = NewShellPanel(this, theme::shell::StartGround.Argb());
    FContainer = new QScrollArea(panBackground);
    FContainer->setFrameShape(QFrame::NoFrame);
    // The content keeps its own size, which FinishArrangement sets from the panels' bounds; with
    // resizing on, the scroll area would fit it to the viewport instead.
    FContainer->setWidgetResizable(false);
    FContainer->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    FContainer->viewport()->setAutoFillBackground(false);
    FContent = new QWidget();
    FContent->setAutoFillBackground(false);
    FContainer->setWidget(FContent);
    // Wheel events arrive at the viewport, not at this screen, so the filter has to be installed
    // there to see them.
    FContainer->viewport()->installEventFilter(this);
    // The program's thin bars instead of the platform's outline.
    const QString bars = SmallScrollBarSheet(theme::shell::StartScrollHandle.Stored())
        + QStringLiteral("QScrollBar:horizontal { height: %1px; } QScrollBar:vertical { width: %1px; }")
              .arg(kScrollBarThickness);
    FContainer->horizontalScrollBar()->setStyleSheet(bars);
    FContainer->verticalScrollBar()->setStyleSheet(bars);
    // A wheel notch moves the rows by 120 pixels, as far as it moves the columns sideways.
    FContainer->verticalScrollBar()->setSingleStep(40);
    FWheelScroll = std::make_unique<TFloatAnimation>(
        nullptr, [this](float v) { FContainer->horizontalScrollBar()->setValue(int(std::lround(v))); },
        [this] { return float(FContainer->horizontalScrollBar()->value()); });
    FWheelScroll->StartFromCurrent = true;
    FWheelScroll->Duration = 0.2f;
    FWheelScroll->Interpolation = TInterpolationType::Quadratic;
    FWheelScroll->AnimationType = TAnimationType::Out;

    BuildPanels();

    // The factory may be unset, and the screen then runs without a listening box, which is why the
    // code outside this block tests FListenings before using it.
    FListenings = ShellModules().ListeningBox ? ShellModules().ListeningBox(this, AContext) : nullptr;
    if (FListenings) {
        FListenings->setParent(panListenings);
        FListenings->setGeometry(panListenings->rect());
        FListenings->OnOpenEvent = [this](QObject*) {
            if (TKyhubFrm* hub = KyhubFrm())
                hub->ViewTask(FListenings->SelectedListeningID);
        };
    }
    panListenings->OnResize = [this](TControl*) {
        if (FListenings)
            FListenings->setGeometry(panListenings->rect());
    };

    // In the instructions' bar beside the quick-tips button: over the scroll box it covered the
    // bar's button at 1024 x 768, the instructions on smaller screens and whatever scrolled under it.
    cmdAbout = new TDexButton(panQuickTipsBar);
    cmdAbout->setObjectName(QStringLiteral("cmdAbout"));
    // Only the size counts here; LayoutPanel sets the place whenever the instructions panel is
    // resized, so the button has to exist before the first ContainerResize.
    cmdAbout->SetBounds(0, 0, kTipsBarHeight, kTipsBarHeight);
    cmdAbout->setCursor(Qt::PointingHandCursor);
    cmdAbout->OnClick = [](TControl*) {
        if (TKyhubFrm* hub = KyhubFrm())
            hub->ShowAbout();
    };

    BuildTipCard();
    LoadResources();
    FArrangeOrient = 0;
    picWrite->SetOpacity(0.2f);
    LoadInstructions();
    setUpdatesEnabled(true);

    Waiting.SetEnabled(false);
    Waiting.SetInterval(500);
    Waiting.OnTimer = [this] { WaitingTimer(); };
    timeQuickTips.SetEnabled(false);
    timeQuickTips.SetInterval(1000);
    timeQuickTips.OnTimer = [this] { timeQuickTipsTimer(); };
    Waiting.SetEnabled(true);
    ContainerResize();
}

TKyStartFrm::~TKyStartFrm() = default;

// Gives a button its name, the number of its picture, which LoadResources reads back from the
// property, and its click action, but no final place. The task is captured by value and the main
// window is looked up at the click, so a click while there is none does nothing.
TDexButton* TKyStartFrm::AddModuleButton(TAdvPanel* panel, int picture, int task)
{
    auto* button = new TDexButton(panel);
    button->setObjectName(QString::fromLatin1(ButtonNameOf(task)));
    button->SetBounds(0, 0, 220, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("picture", picture);
    button->OnClick = [task](TControl*) {
        if (TKyhubFrm* hub = KyhubFrm())
            hub->ViewTask(task);
    };
    return button;
}

// Fills the panels with controls at no particular place and only then connects the resize
// handlers, so that a resize during the building does not lay out a half-filled panel. The order
// of creation does not set the order on screen; LayoutPanel does.
void TKyStartFrm::BuildPanels()
{
    panInstructions = NewModulePanel(FContent, "panInstructions", theme::shell::InstructionsPanel.Argb());
    // The heading is a darker shade of its rule, which reads at 2.8 : 1 only on the pale panel.
    TFxLabel* title = NewHeading(panInstructions, QStringLiteral("INSTRUCTIONS"),
        theme::shell::StartInstructionsInk.Stored());
    title->setObjectName(QStringLiteral("heading"));
    auto* rule = NewShellPanel(panInstructions, theme::shell::InstructionsRule.Argb());
    rule->setObjectName(QStringLiteral("rule"));
    docInstructions = new TDocumentView(panInstructions);
    docInstructions->setObjectName(QStringLiteral("docInstructions"));
    docInstructions->SetOpacity(0.8f);
    docInstructions->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    docInstructions->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*docInstructions); };
    panQuickTipsBar = NewShellPanel(panInstructions, theme::shell::QuickTipsBar.Argb());
    panQuickTipsBar->setObjectName(QStringLiteral("quickTipsBar"));
    cmdQuickTips = new TTipToolButton(panQuickTipsBar, TTipToolButton::Tips);
    cmdQuickTips->SetBounds(0, 0, kTipsBarHeight, kTipsBarHeight);
    cmdQuickTips->OnClick = [this](TControl*) { ShowQuickTips(); };
    cmdQuickTips->hide();

    panGrammar = NewModulePanel(FContent, "panGrammar", theme::shell::GrammarCard.Argb());
    NewHeading(panGrammar, QStringLiteral("GRAMMAR"));
    AddModuleButton(panGrammar, 244, 14);
    NewDescription(panGrammar, "lbGrammar1",
        QStringLiteral("Văn phạm cho người mới bắt đầu học tiếng Anh. Hãy học theo thứ tự từng bài để nắm những yếu tố "
                       "văn phạm căn bản nhất."));
    AddModuleButton(panGrammar, 245, 3);
    NewDescription(panGrammar, "lbGrammar2",
        QStringLiteral("Văn phạm nâng cao. Nếu bạn đã có vốn văn phạm căn bản, khi cần tìm hiểu kỹ phần văn phạm nào, hãy "
                       "tra cứu trong này, làm bài tập để nắm cho nhuần nhuyễn."));

    panVocabulary = NewModulePanel(FContent, "panVocabulary", theme::shell::VocabularyCard.Argb());
    NewHeading(panVocabulary, QStringLiteral("VOCABULARY STUDY"));
    NewDescription(panVocabulary, "lbVocabulary",
        QStringLiteral("~BVocabulary Study~b cung cấp cho bạn nhiều công cụ để bạn nâng cao vốn từ vựng tiếng Anh của "
                       "mình."));
    AddModuleButton(panVocabulary, 246, 2);

    panListenings = NewModulePanel(FContent, "panListenings", theme::shell::ListeningCard.Argb());

    panSpeaking = NewModulePanel(FContent, "panSpeaking", theme::shell::SpeakingCard.Argb());
    NewHeading(panSpeaking, QStringLiteral("SPEAKING"));
    AddModuleButton(panSpeaking, 247, 15);
    NewDescription(panSpeaking, "lbPronuncs", QStringLiteral("Luyện phát âm."));
    AddModuleButton(panSpeaking, 248, 16);
    NewDescription(panSpeaking, "lbBasicConv",
        QStringLiteral("Luyện nghe và thực tập đàm thoại với máy dựa trên những bài đàm thoại căn bản."));
    AddModuleButton(panSpeaking, 249, 6);
    NewDescription(panSpeaking, "lbAdvConvs", QStringLiteral("Tìm hiểu chuyên sâu về các tình huống đàm thoại."));

    panReading = NewModulePanel(FContent, "panReading", theme::shell::ReadingCard.Argb());
    NewHeading(panReading, QStringLiteral("READING"));
    NewDescription(panReading, "lbReading",
        QStringLiteral("Luyện đọc sách giúp bạn nâng cao vốn từ. ~BReading~b cung cấp cho bạn thư viện sách phong phú mà "
                       "bạn có thể download về từ server của Kyvarnia, trong đó có cả audio book."));
    AddModuleButton(panReading, 250, 4);

    panWriting = NewModulePanel(FContent, "panWriting", theme::shell::WritingCard.Argb());
    NewHeading(panWriting, QStringLiteral("WRITING ASSISTANT"));
    dexWrite = new TDEXImage(this);
    picWrite = new TDexPicture(panWriting);
    picWrite->SetPicture(dexWrite);
    picWrite->SetStretch(true);
    picWrite->SetHitTest(false);
    NewDescription(panWriting, "lbWriting",
        QStringLiteral("Hỗ trợ viết tiếng Anh. ~BWriting Assistant~b cung cấp cho bạn các thông tin để viết đúng và tốt "
                       "tiếng Anh. Nó còn cung cấp tài liệu tra cứu các lỗi thường mắc phải cùng với hơn 1000 bài luận văn "
                       "mẫu."));
    AddModuleButton(panWriting, 251, 5);

    panTestYourself = NewModulePanel(FContent, "panTestYourself", theme::shell::TestCard.Argb());
    NewHeading(panTestYourself, QStringLiteral("TEST YOURSELF"));
    NewDescription(panTestYourself, "lbTest",
        QStringLiteral("Hãy kiểm tra lại trình độ tiếng Anh của bạn sau một quá trình học."));
    AddModuleButton(panTestYourself, 252, 10);
    NewDescription(panTestYourself, "lbTest1", QStringLiteral("Làm bài tập trắc nghiệm."));
    AddModuleButton(panTestYourself, 333, 12);
    NewDescription(panTestYourself, "lbTest2", QStringLiteral("Trò chơi ô chữ tiếng Anh."));

    panTools = NewModulePanel(FContent, "panTools", theme::shell::ToolsCard.Argb());
    NewHeading(panTools, QStringLiteral("TOOLS & UTILITIES"));
    NewDescription(panTools, "lbTools", QStringLiteral("Các công cụ và tiện ích."));
    // Below the panel's 50-high top band.
    ltTools1 = new QWidget(panTools);
    ltTools1->setGeometry(10, 50, 220, 210);
    ltTools2 = new QWidget(panTools);
    // The second box starts at 50 + 210 + 8 = 268, under the first. The tools are split in two so
    // that the arrangements can put the halves above each other or side by side.
    ltTools2->setGeometry(10, 268, 220, 210);
    {
        auto* b = AddModuleButton(panTools, 253, 9);
        // Moved into the box because StackButton searches the box's direct children; left in
        // panTools it would not be found.
        b->setParent(ltTools1);
        NewDescription(ltTools1, "lbCreateQA", QStringLiteral("Công cụ tạo thư viện bài tập trắc nghiệm."));
        b = AddModuleButton(panTools, 254, 8);
        b->setParent(ltTools1);
        NewDescription(ltTools1, "lbDesignQA",
            QStringLiteral("Thiết kế đề thi trắc nghiệm. Các đề thi này có thể dùng trong ~BExam Tests~b."));
        b = AddModuleButton(panTools, 316, 17);
        b->setParent(ltTools2);
        NewDescription(ltTools2, "lbMovies", QStringLiteral("Học tiếng Anh qua phim ảnh."));
    }

    ltSpace = new QWidget(FContent);
    ltSpace->resize(16, 16);

    // panListenings is left out, as the constructor gives it a handler of its own that sizes the
    // listening box.
    for (TAdvPanel* panel : { panInstructions, panGrammar, panVocabulary, panSpeaking, panReading, panWriting,
             panTestYourself, panTools })
        panel->OnResize = [this](TControl* p) { LayoutPanel(static_cast<TAdvPanel*>(p)); };
    panVocabulary->OnPaint = [this](TControl* p, QPainter& painter, const QRectF&) {
        PaintDecoration(static_cast<TAdvPanel*>(p), painter, FDecoVoc);
    };
    panReading->OnPaint = [this](TControl* p, QPainter& painter, const QRectF&) {
        PaintDecoration(static_cast<TAdvPanel*>(p), painter, FDecoRead);
    };
    panTestYourself->OnPaint = [this](TControl* p, QPainter& painter, const QRectF&) {
        PaintDecoration(static_cast<TAdvPanel*>(p), painter, FDecoQA);
    };
}

void TKyStartFrm::LoadInstructions()
{
    TKyDataObj* data = KyDataObj();
    if (!data || !data->odfInstructions)
        return;
    TODFObj* table = data->odfInstructions;
    table->SetActive(true);
    LoadEditorFromMemo(table, 6, docInstructions, QStringLiteral("Content"));
    table->SetActive(false);
}

void TKyStartFrm::LoadResources()
{
    TKyDataObj* data = KyDataObj();
    if (!data)
        return;
    setUpdatesEnabled(false);
    const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile();
    QImage tile = pack->GetBitmap(243);
    if (!tile.isNull())
        panBackground->SetFill({ TBrushKind::Bitmap, theme::shell::StartGround.Argb(), tile });
    // The search goes through all levels, so it also finds the buttons inside ltTools1 and
    // ltTools2. A property that was not set reads as 0 and is passed over; cmdAbout is given none,
    // so its picture is loaded separately.
    for (TDexButton* button : findChildren<TDexButton*>()) {
        const int picture = button->property("picture").toInt();
        if (picture > 0)
            LoadButtonGlyph(*button, *pack, picture);
    }
    LoadButtonGlyph(*cmdAbout, *pack, 365);
    // A null image is allowed in these three: DecorationRect then returns an empty rectangle and
    // no picture is painted over the panel.
    FDecoVoc = pack->GetBitmap(256);
    FDecoRead = pack->GetBitmap(257);
    FDecoQA = pack->GetBitmap(258);
    LoadImageList(*dexWrite, *pack, 259);
    if (FListenings)
        FListenings->LoadResources(*pack);
    setUpdatesEnabled(true);
}

void TKyStartFrm::WaitingTimer()
{
    Waiting.SetEnabled(false);
    if (FListenings)
        FListenings->GetListeningsOnServer();
    ContainerResize();
}

// Showing the screen starts the quick-tips timer with Tag back at 0, as long as the tips have not
// been shown; hiding it stops the timer, so that no tick arrives for a screen out of sight.
void TKyStartFrm::Reshow(bool AShow)
{
    if (AShow) {
        if (!FHasShowedQuickTips) {
            timeQuickTips.Tag = 0;
            timeQuickTips.SetEnabled(true);
        }
        setVisible(true);
    } else {
        timeQuickTips.SetEnabled(false);
        setVisible(false);
    }
}

// Reads the policy FinishArrangement set, so it tells whether the arrangement allows sideways
// scrolling, not whether the content overflows at the moment.
bool TKyStartFrm::ScrollsHorizontally() const
{
    return FContainer->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

bool TKyStartFrm::ScrollsVertically() const
{
    return FContainer->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

TAdvPanel* TKyStartFrm::Panel(const char* name) const
{
    return FContent->findChild<TAdvPanel*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

QRectF TKyStartFrm::PanelBounds(const char* name) const
{
    const TAdvPanel* panel = Panel(name);
    return panel ? panel->BoundsRect() : QRectF();
}

// Gives the rectangle that painting uses, by calling the same DecorationRect; for the writing
// panel it is the bounds of the child picture. An unknown name makes panel null, matches none of
// the cases and gives an empty rectangle.
QRectF TKyStartFrm::DecorationBounds(const char* name) const
{
    TAdvPanel* panel = Panel(name);
    if (panel == panWriting)
        return picWrite->isHidden() ? QRectF() : picWrite->BoundsRect();
    if (panel == panVocabulary)
        return DecorationRect(panel, FDecoVoc);
    if (panel == panReading)
        return DecorationRect(panel, FDecoRead);
    if (panel == panTestYourself)
        return DecorationRect(panel, FDecoQA);
    return {};
}

TDexButton* TKyStartFrm::ModuleButton(int ATaskID) const
{
    return findChild<TDexButton*>(QString::fromLatin1(ButtonNameOf(ATaskID)));
}

void TKyStartFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    panBackground->SetBounds(0, 0, float(width()), float(height()));
    FContainer->setGeometry(0, 0, width(), height());
    // FrameResized: a resize takes the tip card away.
    if (QuickTips)
        QuickTips->hide();
    ContainerResize();
}

bool TKyStartFrm::eventFilter(QObject* watched, QEvent* event)
{
    // ContainerMouseWheel: a box that scrolls only sideways turns the wheel into a sideways scroll.
    if (watched == FContainer->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (ScrollsHorizontally() && !ScrollsVertically() && !(wheel->modifiers() & Qt::ShiftModifier)) {
            QScrollBar* bar = FContainer->horizontalScrollBar();
            // While a scroll is still running, the next notch counts from its target, not from
            // where the bar has got to. From 0, two quick notches of -120 aim at 120 and then 240,
            // even if the bar is only at 50 when the second comes.
            const float from = FWheelScroll->Running() ? FWheelScroll->StopValue : float(bar->value());
            FWheelScroll->StopValue
                = std::clamp(from - float(wheel->angleDelta().y()), float(bar->minimum()), float(bar->maximum()));
            FWheelScroll->Start();
            return true;
        }
    }
    return TKyChildFrm::eventFilter(watched, event);
}

void TKyStartFrm::PaintDecoration(TAdvPanel* panel, QPainter& painter, const QImage& picture)
{
    panel->DoDefaultPaint(painter);
    const QRectF target = DecorationRect(panel, picture);
    if (target.isEmpty())
        return;
    painter.save();
    // Multiplied by the panel's opacity so that the picture fades along with it: a panel at 0.5
    // gives 0.1. save and restore keep the value from what is painted afterwards.
    painter.setOpacity(0.2 * panel->AbsoluteOpacity());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.restore();
}

QRectF TKyStartFrm::DecorationRect(TAdvPanel* panel, const QImage& picture) const
{
    if (picture.isNull())
        return {};
    // Fitted into the room below the panel's controls, keeping its proportions, resting on the
    // bottom edge; too small a room shows none.
    const QRectF area = RoomBelowControls(panel);
    if (area.height() < 24 || area.width() < 24)
        return {};
    // The tighter side decides the scale: a 200 x 50 picture in an area 240 x 100 grows by 1.2 to
    // 240 x 60.
    QSizeF size = QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatio);
    const QRectF fitted(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
        size.width(), size.height());
    // fitted is centred, so the gap above it equals the gap below; moving it down by that gap puts
    // it on the bottom edge. With the area's top at 50, its height 100 and a gap of 20, the top
    // goes from 70 to 90 and the bottom to 150.
    return fitted.translated(0, fitted.top() - area.top());
}

// Places a panel's controls from its width, top down. FitHeight calls it too and reads the bottoms
// of the children to learn how much height the panel needs, so in the panels it measures, a
// control must not be placed from the panel's height; the writing picture may be, because
// FitHeight leaves it out.
void TKyStartFrm::LayoutPanel(TAdvPanel* panel)
{
    const float w = panel->Width();
    const float h = panel->Height();
    if (auto* heading = panel->findChild<TFxLabel*>(QStringLiteral("heading"), Qt::FindDirectChildrenOnly))
        heading->SetBounds(10, 0, w - 20, kHeadingHeight);
    if (panel == panInstructions) {
        if (auto* rule = panel->findChild<TAdvPanel*>(QStringLiteral("rule"), Qt::FindDirectChildrenOnly))
            rule->SetBounds(0, kHeadingHeight, w, 2);
        panQuickTipsBar->SetBounds(0, h - kTipsBarHeight, w, kTipsBarHeight);
        cmdAbout->SetPosition(QPointF(w - kTipsBarHeight, 0));
        // The document gets what the heading, the 2-pixel rule and the tips bar leave: 300 - 32 -
        // 2 - 44 = 222 in a panel 300 high, and 0 in one too low for them.
        docInstructions->setGeometry(
            0, kHeadingHeight + 2, int(w), std::max(0, int(h) - kHeadingHeight - 2 - kTipsBarHeight));
        return;
    }
    // The stacking helpers return the y where the next control may start, so the calls have to
    // follow the order on screen.
    float y = kHeadingHeight + 4;
    if (panel == panGrammar) {
        y = StackButton(panel, "cmdGrammar1", "lbGrammar1", w, y);
        StackButton(panel, "cmdGrammar2", "lbGrammar2", w, y);
    } else if (panel == panVocabulary) {
        y = StackText(panel, "lbVocabulary", w, y);
        CentreButton(panel, "cmdVocabulary", w, y);
    } else if (panel == panSpeaking) {
        y = StackButton(panel, "cmdPronuncs", "lbPronuncs", w, y);
        y = StackButton(panel, "cmdBasicConv", "lbBasicConv", w, y);
        StackButton(panel, "cmdAdvConvs", "lbAdvConvs", w, y);
    } else if (panel == panReading) {
        y = StackText(panel, "lbReading", w, y);
        CentreButton(panel, "cmdRead", w, y);
    } else if (panel == panWriting) {
        y = StackText(panel, "lbWriting", w, y);
        // The button has to be in its place before the room below it is measured.
        CentreButton(panel, "cmdWrite", w, y);
        // Anchored right and bottom, 140 x 170 where the room below the button allows, smaller
        // where it does not.
        const QRectF room = RoomBelowControls(panel, picWrite);
        // picWrite is left out of that measure; its former bounds would otherwise count as a
        // control and take up the room. In a room 240 x 85, 140 x 170 shrinks by half to 70 x 85.
        QSizeF fits(140, 170);
        if (fits.width() > room.width() || fits.height() > room.height())
            fits.scale(room.size(), Qt::KeepAspectRatio);
        picWrite->SetBounds(w - float(fits.width()), h - float(fits.height()), float(fits.width()), float(fits.height()));
        // Set both ways on each layout, so a picture hidden for lack of room returns once the
        // panel is taller.
        picWrite->setVisible(fits.height() >= 24);
    } else if (panel == panTestYourself) {
        y = StackText(panel, "lbTest", w, y);
        y = StackButton(panel, "cmdExamTests", "lbTest1", w, y);
        StackButton(panel, "cmdCrossword", "lbTest2", w, y);
    } else if (panel == panTools) {
        // The 50-high top band: the heading and its line.
        StackText(panel, "lbTools", w, 28);
        // Positions are relative to the box, not the panel, so both boxes start at 4. In a box 220
        // wide, a 220 x 44 button sits at x 0 and its label starts at (10, 52).
        float t = 4;
        t = StackButton(ltTools1, "cmdCreateQA", "lbCreateQA", ltTools1->width(), t);
        StackButton(ltTools1, "cmdDesignQA", "lbDesignQA", ltTools1->width(), t);
        StackButton(ltTools2, "cmdMovies", "lbMovies", ltTools2->width(), 4);
    }
}
