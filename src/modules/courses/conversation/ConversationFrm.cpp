/*
 * Hosts the pages of one chapter (introduction, dialogues, completion and the role practice) in
 * layoutContent, beside a chapter menu that is pinned on a wide screen and slides over the page on
 * a narrow one. A menu choice goes through MenuHottrack to ShowChapter, which opens the chapter
 * table, lets the three main pages load from it and closes it again. The page buttons close a
 * running practice before switching, and note the page in the run state so that a screen built
 * later opens on it. The chapter is kept in the config file, read by the constructor and written
 * by the destructor.
 */
#include "modules/courses/conversation/ConversationFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "exercises/TrackerControl.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/conversation/ConvCommon.h"
#include "modules/courses/conversation/ConvCompletion.h"
#include "modules/courses/conversation/ConvDialogs.h"
#include "modules/courses/conversation/ConvIntro.h"
#include "modules/courses/conversation/ConvPractice.h"
#include "platform/FontMapping.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/FloatAnimation.h"
#include "shell/ConfigFile.h"
#include "shell/ScreenContext.h"

#include <QEvent>
#include <QPainter>

namespace {

// Item numbers in the conversation resource pack; the last one is the chapter menu.
constexpr int kBackgroundItem = 149;
constexpr int kIntroGlyph = 150;
constexpr int kDialogsGlyph = 151;
constexpr int kCompleteGlyph = 152;
constexpr int kShowListGlyph = 33;
constexpr int kMenuItem = 367;

constexpr int kListWidth = 322;
constexpr int kTopHeight = 52;
// Above this width the chapter list stays pinned beside the page; at exactly 1000 it still slides.
constexpr int kPinWidth = 1000;
constexpr float kSlideSeconds = 0.2f;
constexpr float kShadowOpacity = 0.6f;

// The config entry that holds the chapter last open.
const QString kKey = QStringLiteral("Conversation");

} // namespace

// Builds the frame, the sliding list and the three pages, then restores the last chapter and page.
// The pages must exist before ShowChapter, which loads all of them.
TKyConversationFrm::TKyConversationFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
    , FContext(AContext)
{
    Title = QStringLiteral("Advanced Conversations");
    odfConvers = NewConvTable(FContext, this, QStringLiteral("Convers.oda"));
    const std::unique_ptr<TOrvResourceFile> pack = ConvResources(FContext);

    layoutMain = new QWidget(this);
    layoutMain->setObjectName(QStringLiteral("layoutMain"));
    panTop = NewFlatPanel(layoutMain, theme::conversation::Page.Argb());
    panTop->setObjectName(QStringLiteral("panTop"));
    lbTitle = new TFxLabel(panTop);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont font(MapFontFamily(u"MyriadProCond"));
    font.setPixelSize(22);
    lbTitle->SetFont(font);
    lbTitle->SetFontColor(theme::conversation::TitleInk.Stored());
    lbTitle->SetWordWrap(false);
    cmdShowList = NewGlyphButton(panTop, QStringLiteral("cmdShowList"), pack.get(), kShowListGlyph,
        theme::ToolButtonSize);
    cmdShowList->OnClick = [this](TControl*) { cmdShowListClick(); };
    panTasks = new QWidget(panTop);
    panTasks->setObjectName(QStringLiteral("panTasks"));
    cmdIntro = NewGlyphButton(panTasks, QStringLiteral("cmdIntro"), pack.get(), kIntroGlyph, theme::ToolButtonSize);
    cmdIntro->OnClick = [this](TControl*) { cmdIntroClick(); };
    cmdDialogs = NewGlyphButton(panTasks, QStringLiteral("cmdDialogs"), pack.get(), kDialogsGlyph,
        theme::ToolButtonSize);
    cmdDialogs->OnClick = [this](TControl*) { cmdDialogsClick(); };
    cmdComplete = NewGlyphButton(panTasks, QStringLiteral("cmdComplete"), pack.get(), kCompleteGlyph,
        theme::ToolButtonSize);
    cmdComplete->OnClick = [this](TControl*) { cmdCompleteClick(); };
    layoutContent = new QWidget(layoutMain);
    layoutContent->setObjectName(QStringLiteral("layoutContent"));
    // Lets this screen lay out the pages and paint the background of a plain widget, through
    // eventFilter.
    layoutContent->installEventFilter(this);
    if (pack)
        FBackgroundDib = pack->GetDibObject(kBackgroundItem);

    Shadow = new TDimLayer(this);
    Shadow->setObjectName(QStringLiteral("Shadow"));
    Shadow->SetColor(theme::conversation::ListShadow.Q());
    Shadow->SetOpacity(0);
    Shadow->hide();
    Shadow->OnClick = [this](TDimLayer*) { HideList(); };
    panList = NewFlatPanel(this, theme::conversation::Page.Argb());
    panList->setObjectName(QStringLiteral("panList"));
    panList->resize(kListWidth, height());
    panList->hide();
    Menu = new TTrackerControl(panList);
    Menu->setObjectName(QStringLiteral("Menu"));
    Menu->AutoScale = true;
    Menu->TrackerModel()->ShowHotRegion = true;
    Menu->TrackerModel()->HotType = TTrackerRegionType::hrBar;
    // The menu is the program's own resource; one that does not read leaves the list empty, and
    // the screen's buttons still work.
    if (pack)
        (void)Menu->LoadFromResource(*pack, kMenuItem);
    Menu->OnHottrack = [this](QObject*, const QRect&, const QString& id) { MenuHottrack(id); };
    // Moves the panel along x only. The current position can be read back, so the animation works
    // on the real panel and not on a copy of its state.
    aniList = std::make_unique<TFloatAnimation>(
        this, [this](float x) { panList->move(qRound(x), panList->y()); }, [this] { return float(panList->x()); });
    aniList->Duration = kSlideSeconds;
    aniList->Interpolation = TInterpolationType::Quartic;
    aniList->AnimationType = TAnimationType::Out;
    aniShadow = std::make_unique<TFloatAnimation>(this, [this](float o) { Shadow->SetOpacity(o); });
    aniShadow->Duration = kSlideSeconds;
    // One animation fades both ways. FShadowTag is 1 for a fade-out, and only then is the layer
    // hidden at the end; after a fade-in it must stay to catch the click that closes the list.
    aniShadow->OnFinish = [this](TFloatAnimation*) {
        if (FShadowTag == 1)
            Shadow->hide();
    };

    FCompletion = new TKyConvCompleteFrm(layoutContent, FContext);
    FCompletion->hide();
    FDialogs = new TKyConvDialogFrm(layoutContent, FContext);
    FDialogs->hide();
    FDialogs->OnPractice = [this](QObject*) { StartPractice(); };
    FIntroduction = new TKyConvIntroFrm(layoutContent, FContext);
    FIntroduction->hide();

    // No chapter has the number 0, so the first ShowChapter does not take its chapter for the one
    // already open and return.
    FChapter = 0;
    // Showing the chapter opens the introduction: the page of the run is read first.
    const int page = FContext.Entry<TConversationRunState>().Page;
    const QString config = ConvConfigFile(FContext);
    // Without a config file, or without the entry, the first chapter opens.
    ShowChapter(config.isEmpty() ? 1 : ReadConfigInt(config, kKey, 1));
    switch (page) {
    case 1:
        cmdDialogsClick();
        break;
    case 2:
        cmdCompleteClick();
        break;
    default:
        cmdIntroClick();
        break;
    }
}

TKyConversationFrm::~TKyConversationFrm()
{
    // Both animations call back into panList and Shadow, so they are stopped before those widgets
    // go.
    aniList->Stop();
    aniShadow->Stop();
    if (const QString config = ConvConfigFile(FContext); !config.isEmpty() && FChapter > 0)
        WriteConfigInt(config, kKey, FChapter);
}

// Changes the chapter; asking for the current one does nothing. The introduction is opened first,
// which also ends a running practice before the dialogues it borrows from are loaded anew.
void TKyConversationFrm::ShowChapter(int N)
{
    if (N == FChapter)
        return;
    cmdIntroClick();
    FChapter = N;
    if (!OpenConvTable(odfConvers))
        return;
    TODFFile* table = odfConvers->ODF();
    QString title;
    // Chapters count from 1, like the table's records. With 12 records, chapter 13 is not looked
    // up and the heading shows its number with an empty title. Testing N >= 1 first keeps a
    // negative number from turning into a huge unsigned one.
    if (N >= 1 && std::uint32_t(N) <= table->Reccount()) {
        table->Go(std::uint32_t(N));
        title = table->GetStringValue(u"Chapter");
    }
    lbTitle->SetText(QStringLiteral("~MChapter %1: ~m %2").arg(N).arg(title));
    // The pages read the table while it is open, and it is closed right after. A page must
    // therefore take what it needs during its load call.
    FIntroduction->LoadChapter(odfConvers, N);
    FDialogs->LoadDialogs(odfConvers, N);
    FCompletion->LoadChapter(odfConvers, N);
    odfConvers->SetActive(false);
}

// Menu regions carry the chapter number as text: " 7 " opens chapter 7, while an id that is no
// number, or is zero or less, is ignored.
void TKyConversationFrm::MenuHottrack(const QString& AID)
{
    bool ok = false;
    const int n = AID.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return;
    HideList();
    ShowChapter(n);
}

// Passes false so that OnClosed stays silent: the caller is already choosing the next page.
// FPractice is null until the first practice.
void TKyConversationFrm::ClosePractice()
{
    if (FPractice)
        FPractice->ClosePractice(false);
}

// The page's own button is disabled, which marks the current page and blocks a second click on it.
// The other two page handlers do the same with their buttons.
void TKyConversationFrm::cmdIntroClick()
{
    ClosePractice();
    cmdIntro->setEnabled(false);
    cmdDialogs->setEnabled(true);
    cmdComplete->setEnabled(true);
    FIntroduction->setGeometry(layoutContent->rect());
    FIntroduction->show();
    FDialogs->HideDialog();
    FCompletion->hide();
    FContext.Entry<TConversationRunState>().Page = 0;
}

void TKyConversationFrm::cmdDialogsClick()
{
    ClosePractice();
    cmdIntro->setEnabled(true);
    cmdDialogs->setEnabled(false);
    cmdComplete->setEnabled(true);
    FIntroduction->hide();
    FCompletion->hide();
    FDialogs->show();
    FContext.Entry<TConversationRunState>().Page = 1;
    layoutContentResize();
}

void TKyConversationFrm::cmdCompleteClick()
{
    ClosePractice();
    cmdIntro->setEnabled(true);
    cmdDialogs->setEnabled(true);
    cmdComplete->setEnabled(false);
    FIntroduction->hide();
    FDialogs->HideDialog();
    FCompletion->show();
    // Read back by the constructor: 1 is the dialogues, 2 this page and any other value the
    // introduction.
    FContext.Entry<TConversationRunState>().Page = 2;
    layoutContentResize();
}

// Brings up the practice page that the dialogues page supplies. Qt hides a widget when its parent
// is set, so show has to follow setParent. The run state is left alone, so a screen built anew
// opens on the page noted before the practice.
void TKyConversationFrm::StartPractice()
{
    FPractice = FDialogs->CreatePracticer();
    FPractice->setParent(layoutContent);
    FDialogs->hide();
    FPractice->setGeometry(layoutContent->rect());
    FPractice->show();
    FPractice->raise();
    FPractice->PreparePractice(FDialogs->DialogName());
}

void TKyConversationFrm::cmdShowListClick()
{
    // Both tests are needed: HideList slides the panel out to a negative x without hiding it,
    // while FrameResize hides it. A list still sliding in also has a negative x and starts its
    // slide again.
    if (panList->isHidden() || panList->x() < 0)
        ShowList();
    else
        HideList();
}

void TKyConversationFrm::ShowList()
{
    panList->setGeometry(-panList->width(), 0, panList->width(), height());
    panList->show();
    Shadow->setGeometry(rect());
    Shadow->SetOpacity(0);
    Shadow->show();
    // The shadow is raised over the page first and the panel over the shadow, so the list stays
    // bright and takes its own clicks.
    Shadow->raise();
    panList->raise();
    aniList->StartValue = -float(panList->width());
    aniList->StopValue = 0;
    aniList->Start();
    // Set before the fade starts, so that its end does not hide the shadow.
    FShadowTag = 0;
    aniShadow->StartValue = 0;
    aniShadow->StopValue = kShadowOpacity;
    aniShadow->Start();
}

void TKyConversationFrm::HideList()
{
    // A pinned list stays; this lets MenuHottrack call HideList whatever the width.
    if (FShowListVisible)
        return;
    aniList->StartValue = 0;
    aniList->StopValue = -float(panList->width());
    aniList->Start();
    FShadowTag = 1;
    aniShadow->StartValue = kShadowOpacity;
    aniShadow->StopValue = 0;
    aniShadow->Start();
}

// Chooses between the pinned and the sliding list, then places the rest. The animations are
// stopped first, or a slide under way would go on moving a panel that has just been placed. At a
// width of 1001 the list takes 322 and the page 679.
void TKyConversationFrm::FrameResize()
{
    aniList->Stop();
    aniShadow->Stop();
    Shadow->hide();
    if (width() > kPinWidth) {
        panList->setGeometry(0, 0, kListWidth, height());
        panList->show();
        layoutMain->setGeometry(kListWidth, 0, width() - kListWidth, height());
        FShowListVisible = true;
        cmdShowList->hide();
        // Sets just the left edge, which the geometry further down reads back: 8 without the list
        // button, 52 beside it.
        lbTitle->move(8, lbTitle->y());
    } else {
        panList->setGeometry(-kListWidth, 0, kListWidth, height());
        panList->hide();
        layoutMain->setGeometry(rect());
        FShowListVisible = false;
        cmdShowList->show();
        lbTitle->move(52, lbTitle->y());
    }
    Menu->setGeometry(panList->rect());
    const int w = layoutMain->width();
    panTop->setGeometry(0, 0, w, kTopHeight);
    cmdShowList->move(4, 4);
    panTasks->setGeometry(w - 3 * 48 - 8, 4, 3 * 48, 44);
    cmdIntro->move(0, 0);
    cmdDialogs->move(48, 0);
    cmdComplete->move(96, 0);
    // The title fills the space up to the page buttons. At a width of 900 these start at 900 - 144
    // - 8 = 748, so the title gets 748 - 52 - 8 = 688.
    lbTitle->setGeometry(lbTitle->x(), 0, std::max(0, panTasks->x() - lbTitle->x() - 8), kTopHeight);
    layoutContent->setGeometry(0, kTopHeight, w, std::max(0, height() - kTopHeight));
}

// The dialogues and the completion page get the bounds from ConvPageBounds, the introduction and
// the practice the whole area. A hidden practice is skipped, since StartPractice sizes it when it
// is shown.
void TKyConversationFrm::layoutContentResize()
{
    const QRect page = ConvPageBounds(layoutContent->width(), layoutContent->height());
    FDialogs->setGeometry(page);
    FCompletion->setGeometry(page);
    FIntroduction->setGeometry(layoutContent->rect());
    if (FPractice && FPractice->isVisible())
        FPractice->setGeometry(layoutContent->rect());
}

void TKyConversationFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    FrameResize();
}

void TKyConversationFrm::mousePressEvent(QMouseEvent*)
{
    FContext.KillFocus();
}

// Paints the background before layoutContent handles its own paint event; the pages are its
// children and so draw over it. The event is passed on to the base class and not swallowed, so
// normal handling goes on.
bool TKyConversationFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == layoutContent) {
        if (event->type() == QEvent::Resize) {
            layoutContentResize();
        } else if (event->type() == QEvent::Paint && FBackgroundDib && !FBackgroundDib->IsEmpty()) {
            QPainter p(layoutContent);
            FBackgroundDib->Draw9Patches(p, QRectF(layoutContent->rect()), 2.0f, 1.0f);
        }
    }
    return TKyChildFrm::eventFilter(watched, event);
}
