#include "shell/HubFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/KeyboardMessage.h"
#include "controls/OnScreenKeyboard.h"
#include "controls/OrvListControl.h"
#include "controls/PopupManager.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FontMapping.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/MultiView.h"
#include "shell/ChildFrm.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/HubParts.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"
#include "shell/StartFrm.h"
#include "shell/TaskRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

TKyhubFrm* Instance = nullptr;

constexpr int kCaptionHeight = 50;
constexpr int kCaptionButton = 24;
// The references panel docks from this client width on.
constexpr int kDockWidth = 1320;

struct TMenuRow {
    const char16_t* Text;
    int Icon;
    int ID;
    bool Header;
};

// The side menu; the listening rows go where the LISTENING header is followed by Icon -1.
constexpr TMenuRow kMenuRows[] = {
    { u"~BStart~b", 16, 0, false },
    { u"~B GRAMMAR", 0, 0, true },
    { u"For Beginners", 1, 14, false },
    { u"For Advancers", 2, 3, false },
    { u"~B VOCABULARY", 0, 0, true },
    { u"Vocabulary Study", 3, 2, false },
    { u"~B LISTENING", 0, 0, true },
    { nullptr, -1, 0, false },
    { u"~B SPEAKING", 0, 0, true },
    { u"Pronunciations", 6, 15, false },
    { u"Basic Conversations", 7, 16, false },
    { u"Advanced Conversations", 8, 6, false },
    { u"~B READING", 0, 0, true },
    { u"Reading Books", 9, 4, false },
    { u"~B WRITING", 0, 0, true },
    { u"Writing Assistant", 10, 5, false },
    { u"~B TEST YOURSELF", 0, 0, true },
    { u"Exam Test (Q&A)", 11, 10, false },
    { u"~B ENTERTAINMENT", 0, 0, true },
    { u"Crossword Puzzle", 12, 12, false },
    { u"~B TOOLS & UTILITIES", 0, 0, true },
    { u"Create Q&A Library", 13, 9, false },
    { u"Design Q&A Exams", 14, 8, false },
    { u"English Movies", 17, 17, false },
};

QFont FamilyFont(const char16_t* family, int pixels)
{
    QFont font(MapFontFamily(QStringView(family)));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TKyhubFrm* KyhubFrm()
{
    return Instance;
}

TKyhubFrm::TKyhubFrm(QWidget* parent)
    : QWidget(parent)
{
    Instance = this;
    BuildScreenContext();
    setWindowTitle(QStringLiteral("Kyvarnia Varnel"));
    // The window never gets smaller than this; a smaller size is raised to it.
    setMinimumSize(800, 600);
    resize(1024, 768);

    scaleLayout = new QWidget(this);
    layoutMain = new QWidget(scaleLayout);
    layoutContent = new QWidget(layoutMain);
    lbLoading = NewShellLabel(layoutContent, QStringLiteral("Loading . . ."), u"Segoe UI", 16, Qt::white);
    auto* centre = new QVBoxLayout(layoutContent);
    centre->addWidget(lbLoading, 0, Qt::AlignCenter);
    lbLoading->hide();

    panRef = NewShellPanel(layoutMain, theme::shell::HubRefPanel.Argb());
    TPanelStroke border;
    border.Color = theme::shell::HubRefBorder.Argb();
    panRef->SetStroke(border);
    panRef->SetSides(TSides { TSide::Left });
    ltSettings = new QWidget(panRef);
    auto* settingsLayout = new QVBoxLayout(ltSettings);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    ltSettings->hide();
    // The panel's frames fill it, right of its border line.
    panRef->installEventFilter(this);
    aniRef = std::make_unique<TFloatAnimation>(
        nullptr,
        [this](float x) {
            panRef->SetPosition(QPointF(x, panRef->Position().y()));
            // aniRefProcess: the header follows the panel, and the caption's buttons and title
            // make room for it.
            panReferences->SetPosition(QPointF(panRef->Position().x() + 1, panReferences->Position().y()));
            panCaptionResize();
        },
        [this] { return float(panRef->Position().x()); });
    aniRef->StartFromCurrent = true;
    aniRef->Duration = 0.2f;
    aniRef->Interpolation = TInterpolationType::Cubic;

    panCaption = NewShellPanel(scaleLayout, theme::shell::HubCaptionBar.Argb());
    dexCaption = new TDEXImage(this);
    picCaption = new TDexPicture(panCaption);
    picCaption->SetPicture(dexCaption);
    picCaption->setCursor(Qt::PointingHandCursor);
    picCaption->OnClick = [this](TControl*) { ShowStarter(); };
    cmdMenu = NewGlyphButton(panCaption, QString(), nullptr, 0, QSize(kCaptionButton, kCaptionButton));
    lbTaskTitle = new TTaskTitle(panCaption);
    lbTaskTitle->OnSwipedBack = [this] { lbTaskTitleSwiped(); };
    panReferences = NewShellPanel(panCaption, theme::shell::HubReferencesTab.Argb());
    panReferences->SetXRadius(6);
    panReferences->SetYRadius(6);
    panReferences->SetCorners(TCorners { TCorner::TopLeft });
    dexDicTitle = new TDEXImage(this);
    DexPicture1 = new TDexPicture(panReferences);
    DexPicture1->SetPicture(dexDicTitle);
    DexPicture1->SetHitTest(false);
    cmdSettings = NewGlyphButton(panReferences, QString(), nullptr, 0, QSize(kCaptionButton, kCaptionButton));
    cmdSettings->OnClick = [this](TControl*) { cmdSettingsClick(); };
    cmdTables = NewGlyphButton(panReferences, QString(), nullptr, 0, QSize(kCaptionButton, kCaptionButton));
    cmdTables->OnClick = [this](TControl*) { cmdTablesClick(); };
    cmdShowRef = NewGlyphButton(panCaption, QString(), nullptr, 0, QSize(kCaptionButton, kCaptionButton));
    cmdShowRef->OnClick = [this](TControl*) { cmdShowRefClick(); };
    cmdFullscreen = NewGlyphButton(panCaption, QString(), nullptr, 0, QSize(kCaptionButton, kCaptionButton));
    cmdFullscreen->setToolTip(QStringLiteral("Show/Hide references"));
    cmdFullscreen->OnClick = [this](TControl*) { cmdFullscreenClick(); };
    cmdFullscreen2 = NewGlyphButton(panCaption, QString(), nullptr, 0, QSize(kCaptionButton, kCaptionButton));
    cmdFullscreen2->OnClick = [this](TControl*) { cmdFullscreenClick(); };
    cmdFullscreen2->hide();

    ltPopups = new TDimLayer(scaleLayout);
    ltPopups->SetOpacity(0);
    ltPopups->OnClick = [this](TDimLayer*) { ltPopups->hide(); };
    ltPopups->hide();
    dexTables = new TDEXImage(this);
    menuTables = new TOrvListControl(ltPopups);
    menuTables->SetFont(FamilyFont(u"MyriadProCond", 15));
    menuTables->SetIcons(dexTables);
    menuTables->SetAutoNumbering(false);
    menuTables->SetIndent(44);
    menuTables->SetFill({ TBrushKind::Solid, theme::shell::HubTablesMenu.Argb(), {} });
    menuTables->SetBounds(0, 0, 220, 3 * 44 + 2);
    menuTables->OnMouseClicked = [this](QObject*, float, float, TShiftState) {
        menuTablesMouseClicked(menuTables->ItemIndex());
    };
    menuTables->hide();

    MultiView1 = new TMultiView(layoutMain);
    MultiView1->SetShadowOpacity(0.5f);
    MultiView1->OnStartShowing = [this](TMultiView*) { MultiView1StartShowing(); };
    MultiView1->OnStartHiding = [this](TMultiView*) { FMenuEscape->setEnabled(false); };
    MultiView1->OnHidden = [this](TMultiView*) { MultiView1Hidden(); };
    // The menu button opens the menu and closes it again; so does Escape while it is in.
    cmdMenu->OnClick = [this](TControl*) {
        if (MultiView1->IsShowed())
            MultiView1->HideMaster();
        else
            MultiView1->ShowMaster();
    };
    FMenuEscape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    FMenuEscape->setEnabled(false);
    connect(FMenuEscape, &QShortcut::activated, this, [this] { MultiView1->HideMaster(); });
    dexToolIcons = new TDEXImage(this);
    toolList = new TOrvListControl(MultiView1);
    toolList->SetFont(FamilyFont(u"MyriadProCond", 14));
    toolList->SetTextColor(theme::shell::MenuText.Stored());
    toolList->SetNumberColor(theme::shell::MenuNumber.Stored());
    toolList->SetLineColor(theme::shell::MenuLine.Stored());
    toolList->SetIndent(50);
    toolList->SetUseFormatText(true);
    toolList->SetAutoNumbering(false);
    toolList->SetAutoLineHeight(false);
    toolList->SetMinimumHeight(0);
    toolList->SetIcons(dexToolIcons);
    toolList->SetFill({ TBrushKind::Solid, theme::shell::MenuBackground.Argb(), {} });
    toolList->SetOnMeasureItem([this](QObject*, int, TOrvListItem* p, int& h) {
        // Task rows wrap and are at least 36 high; headers stay on one line.
        const bool header = !p->Enabled && p->Indent == 0;
        QRectF r(p->Indent, 0, toolList->Width() - p->Indent, 16);
        TDibFontDrawTextOptions flags = dtoCalculate;
        if (!header)
            flags |= dtoWordBreak;
        const int text = int(std::ceil(toolList->DibCanvas()->DrawFormatText(r, p->Content, flags)));
        p->TextHeight = text;
        h = header ? text : std::max(text, 36);
    });
    toolList->OnMouseClicked = [this](QObject*, float, float, TShiftState) { toolListMouseClicked(); };
    MultiView1->SetContent(toolList);
    toolList->hide();

    Waiting.SetEnabled(false);
    Waiting.SetInterval(100);
    Waiting.OnTimer = [this] { WaitingTimer(); };
    timeCheckUpgrade.SetEnabled(false);
    timeCheckUpgrade.SetInterval(1000);
    timeCheckUpgrade.OnTimer = [this] { timeCheckUpgradeTimer(); };

    // FormCreate.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) { AppEvent(s); });
    TFormKeyboardEvents* keyboard = TFormKeyboardEvents::Of(this);
    keyboard->OnVirtualKeyboardShown = [this](QObject*, bool, const QRect& r) { FormVirtualKeyboardShown(r); };
    keyboard->OnVirtualKeyboardHidden = [this](QObject*, bool, const QRect& r) { FormVirtualKeyboardHidden(r); };
    FOrientation = 1;
    SetContainerOpacity(panCaption, 0);
    panRef->hide();
    FormResize();
}

TKyhubFrm::~TKyhubFrm()
{
    // Screens go first: their destructors may still call the window.
    Waiting.SetEnabled(false);
    timeCheckUpgrade.SetEnabled(false);
    // The data module outlives the window: it must not call back into it.
    if (TKyDataObj* data = KyDataObj()) {
        data->OnPrepareCheckingNewVersion = nullptr;
        data->OnShowInfoMessage = nullptr;
    }
    if (FChildWin && FChildWin != FStarter)
        delete FChildWin.data();
    delete FStarter.data();
    if (Instance == this)
        Instance = nullptr;
    // Every other child (the modules' panels, a screen made over the window) goes before the
    // context it was made on, which the members outlive only until this body ends.
    FReferences = nullptr;
    FSettings = nullptr;
    for (QWidget*& popup : FTablePopups)
        popup = nullptr;
    while (!children().isEmpty())
        delete children().constFirst();
}

TKyChildFrm* TKyhubFrm::CurrentScreen() const
{
    return FChildWin;
}

TKyStartFrm* TKyhubFrm::Starter() const
{
    return FStarter;
}

QWidget* TKyhubFrm::TaskTitle() const
{
    return lbTaskTitle;
}

QString TKyhubFrm::TaskTitleText() const
{
    return lbTaskTitle->Text();
}

QWidget* TKyhubFrm::PopupLayer() const
{
    return ltPopups;
}

void TKyhubFrm::Setup(QLabel* iLabel, const std::function<void(QObject* sender)>& FOnDone)
{
    // Each progress text is painted before the step it names runs.
    const auto progress = [iLabel](const char16_t* text) {
        if (!iLabel)
            return;
        iLabel->setText(QString::fromUtf16(text));
        QCoreApplication::processEvents();
    };
    TKyDataObj* data = KyDataObj();
    if (data) {
        data->Setup();
        data->OnPrepareCheckingNewVersion = [this] { PrepareCheckingNewVersion(); };
        data->OnShowInfoMessage = [this](const QString& text) { ShowMessage(text); };
    }

    progress(u"Loading sound manager . . .");
    // Without an output device start-up goes on; the sound player then refuses to open.
    StartSoundEngine();

    progress(u"Loading dictionary manager . . .");
    FHistory.clear();
    if (ShellModules().DictManager)
        ShellModules().DictManager(QCoreApplication::instance(), [this](QWidget* f) { SubDictShown(f); });

    progress(u"Loading resources . . .");
    LoadMainBitmaps();
    if (data)
        AutoSpeakEnabled = ReadConfigInt(data->ConfigFilename, QStringLiteral("AutoSpeak"), 0) != 0;
    FToShowTaskID = -1;

    progress(u"Creating menu . . .");
    BuildMainMenu();

    progress(u"Creating the default dictionary . . .");
    setUpdatesEnabled(false);
    CreateReferencesPanel();
    setUpdatesEnabled(true);
    RegisterOnScreenKeyboard();
    SetKeyboardVietnameseVowels(false);
    FRefHiding = false;
    panRef->show();
    PopupManager()->SetParent(scaleLayout);
    lbLoading->hide();
    SetContainerOpacity(panCaption, 1);
    FCurrentTaskID = 0;

    progress(u"Loading startup . . .");
    ShowTask(0);

    if (iLabel)
        iLabel->setText(QStringLiteral("Loading . . ."));
    FSetupDone = true;
    FormResize();
    if (FOnDone)
        FOnDone(this);
    qDebug("Finished Launching");
    PrepareCheckingNewVersion();
}

void TKyhubFrm::LoadMainBitmaps()
{
    TKyDataObj* data = KyDataObj();
    if (!data)
        return;
    const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile();
    setUpdatesEnabled(false);
    LoadButtonGlyph(*cmdMenu, *pack, 340);
    LoadImageList(*dexCaption, *pack, 1);
    LoadImageList(*dexToolIcons, *pack, 2);
    LoadImageList(*dexDicTitle, *pack, 3);
    LoadImageList(*dexTables, *pack, 318);
    LoadButtonGlyph(*cmdShowRef, *pack, 26);
    LoadButtonGlyph(*cmdFullscreen, *pack, 27);
    LoadButtonGlyph(*cmdFullscreen2, *pack, 260);
    LoadButtonGlyph(*cmdSettings, *pack, 28);
    LoadButtonGlyph(*cmdTables, *pack, 317);
    FEnterFullscreen = cmdFullscreen->Image();
    FLeaveFullscreen = cmdFullscreen2->Image();
    ShowFullscreenGlyphs();
    setUpdatesEnabled(true);
    panCaptionResize();
}

// Both full-screen buttons switch the same way, so both show what a click does: full screen from
// a window, the window again from full screen.
void TKyhubFrm::ShowFullscreenGlyphs()
{
    TDEXImage* glyph = isFullScreen() ? FLeaveFullscreen : FEnterFullscreen;
    if (!glyph)
        return;
    for (TDexButton* button : { cmdFullscreen, cmdFullscreen2 }) {
        if (button->Image() == glyph)
            continue;
        button->SetImage(glyph);
        button->SetGlyphCount(glyph->Count());
    }
}

void TKyhubFrm::BuildMainMenu()
{
    toolList->MouseDownSelected = true;
    TOrvListModel* model = toolList->ListModel();
    model->SetEnableUpdated(false);
    toolList->Clear();
    const auto add = [this](const QString& text, int icon, int id) {
        TOrvListItem* p = toolList->AddItemData(text, id);
        p->Number = icon;
        return p;
    };
    for (const TMenuRow& row : kMenuRows) {
        if (row.Icon >= 0) {
            TOrvListItem* p = add(QString::fromUtf16(row.Text), row.Icon, row.ID);
            if (row.Header) {
                // The number colour on the line colour reads at 2.4:1 only; headers take the
                // list's white on that band.
                p->Indent = 0;
                p->TextColor = theme::shell::MenuText.Stored();
                p->Color = theme::shell::MenuLine.Stored();
                p->Enabled = false;
            }
            continue;
        }
        TKyListeningCourses* courses = ShellModules().ListeningManager ? ShellModules().ListeningManager(*FContext) : nullptr;
        const int count = courses ? courses->GetListeningCount() : 0;
        for (int i = 0; i < count; ++i)
            add(courses->GetListeningNames(i), 5, 7000 + i);
        if (count == 0) {
            TOrvListItem* p = add(QStringLiteral("(no Listenings installed)"), 4, 7);
            p->Enabled = false;
            p->TextColor = theme::shell::MenuNumber.Stored();
        }
    }
    model->SetEnableUpdated(true);
}

void TKyhubFrm::ListeningsChanged()
{
    // Course IDs are positions in the list that just changed: a kept one would open another course.
    FHistory.removeIf([](int ID) { return ID >= 7000 && ID <= 7999; });
    BuildMainMenu();
}

void TKyhubFrm::MultiView1StartShowing()
{
    toolList->SetItemIndex(-1);
    toolList->show();
    FMenuEscape->setEnabled(true);
}

void TKyhubFrm::toolListMouseClicked()
{
    const int row = toolList->ItemIndex();
    if (row < 0)
        return;
    if (toolList->GetItemData(row) == 20) {
        MultiView1->HideMaster();
        ShowAbout();
        return;
    }
    FToShowTaskID = row;
    PushHistory();
    MultiView1->HideMaster();
    SetContainerOpacity(layoutContent, 0.2f);
    if (FChildWin)
        FChildWin->setEnabled(false);
    QCoreApplication::processEvents();
}

void TKyhubFrm::MultiView1Hidden()
{
    if (FToShowTaskID >= 0)
        TaskSelected(toolList->GetItemData(FToShowTaskID));
    FToShowTaskID = -1;
    toolList->hide();
}

bool TKyhubFrm::focusNextPrevChild(bool next)
{
    // Screens are made after the window's bars and the panel, so Qt's own order (the order of
    // making) would leave a screen's boxes for last. A message box, a popup or the side menu over
    // the window keeps Qt's order.
    QWidget* focus = QApplication::focusWidget();
    const bool overlay = (FMessageBox && FMessageBox->isVisible()) || (ltPopups && ltPopups->isVisible())
        || (MultiView1 && MultiView1->IsShowed());
    if (!focus || overlay || !(layoutContent->isAncestorOf(focus) || panRef->isAncestorOf(focus)))
        return QWidget::focusNextPrevChild(next);
    QList<QWidget*> content;
    QList<QWidget*> references;
    QList<QWidget*> rest;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        const bool takesTab = (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled()
            && w->isVisibleTo(this) && w->window() == this;
        if (!takesTab)
            continue;
        if (layoutContent->isAncestorOf(w))
            content.append(w);
        else if (panRef->isAncestorOf(w))
            references.append(w);
        else
            rest.append(w);
    }
    const QList<QWidget*> order = content + references + rest;
    const qsizetype at = order.indexOf(focus);
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    const qsizetype n = order.size();
    order[(at + (next ? 1 : n - 1)) % n]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool TKyhubFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panRef && event->type() == QEvent::Resize) {
        const QRect inside = panRef->rect().adjusted(1, 0, 0, 0);
        ltSettings->setGeometry(inside);
        if (FReferences)
            FReferences->setGeometry(inside);
    }
    return QWidget::eventFilter(watched, event);
}

void TKyhubFrm::resizeEvent(QResizeEvent*)
{
    FormResize();
}

void TKyhubFrm::FormResize()
{
    const int Wc = width();
    const int Hc = height();
    scaleLayout->setGeometry(0, 0, Wc, Hc);
    panCaption->SetBounds(0, 0, float(Wc), kCaptionHeight);
    layoutMain->setGeometry(0, kCaptionHeight, Wc, Hc - kCaptionHeight);
    if (FMessageBox)
        FMessageBox->setGeometry(rect());

    // Portrait only where the window fills a screen that stands upright.
    int orientation = 1;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        const QScreen* s = screen();
        if (s && s->geometry().height() > s->geometry().width())
            orientation = 0;
    }
    ChangeOrientation(orientation);

    const int W = ReferencesWidth(Wc);
    int X = Wc;
    if (Wc < kDockWidth) {
        FCanShowReference = false;
        cmdShowRef->show();
    } else {
        FCanShowReference = true;
        if (FRefHiding) {
            cmdShowRef->show();
        } else {
            cmdShowRef->hide();
            X = Wc - W;
        }
    }
    PlaceReferencesPanel(X, W);
    panReferences->setVisible(!FRefHiding && X < layoutMain->width() && !SettingsShown());

    PopupManager()->NotifyResize();
    ltPopups->hide();
    if (FSubDict)
        FSubDict->hide();
    panCaptionResize();
}

int TKyhubFrm::ReferencesWidth(int AClientWidth)
{
    return AClientWidth > 1500 ? 300 : 258;
}

// The panel at X, W wide, its header over it in the caption bar, and the content area beside it
// unless the panel only slides over the content.
void TKyhubFrm::PlaceReferencesPanel(int X, int W)
{
    const bool showRef = !cmdShowRef->isHidden();
    cmdFullscreen->setVisible(!showRef);
    cmdFullscreen2->setVisible(showRef);
    const int H = layoutMain->height();
    panRef->SetBounds(float(X), 0, float(W), float(H));
    panReferences->SetBounds(panRef->Position().x() + 1, 6, float(W + 2), kCaptionHeight - 6);
    if (showRef || FRefHiding)
        layoutContent->setGeometry(0, 0, layoutMain->width(), H);
    else
        layoutContent->setGeometry(0, 0, layoutMain->width() - W, H);
}

void TKyhubFrm::panCaptionResize()
{
    const int w = panCaption->width();
    picCaption->SetBounds(48, 3, float(std::max(1, dexCaption->Width())), float(std::max(1, dexCaption->Height())));
    const bool pictured = w > picCaption->width() / 2 + 200;
    picCaption->setVisible(pictured);
    cmdMenu->SetPosition(QPointF(12, (kCaptionHeight - kCaptionButton) / 2.0));
    LayoutCaptionButtons();
    const float left = pictured ? 392 : 50;
    float right = float(w) - 8;
    if (!cmdFullscreen->isHidden())
        right = cmdFullscreen->Position().x() - 8;
    else if (!cmdFullscreen2->isHidden())
        right = cmdFullscreen2->Position().x() - 8;
    lbTaskTitle->SetBounds(left, 0, std::max(0.0f, right - left), kCaptionHeight);
}

// The caption's buttons on the right stand left of the references panel wherever it lies in view
// (docked, sliding or slid over the content), so they never cover its header's buttons.
void TKyhubFrm::LayoutCaptionButtons()
{
    const float y = (kCaptionHeight - kCaptionButton) / 2.0f;
    const float edge = std::min(float(panCaption->width()), float(panRef->Position().x()));
    cmdShowRef->SetPosition(QPointF(edge - 12 - kCaptionButton, y));
    cmdFullscreen2->SetPosition(QPointF(edge - 2 * (12 + kCaptionButton), y));
    cmdFullscreen->SetPosition(QPointF(edge - 12 - kCaptionButton, y));
    const float hw = panReferences->Width();
    DexPicture1->SetBounds(8, 4, float(std::max(1, dexDicTitle->Width())), float(std::max(1, dexDicTitle->Height())));
    cmdTables->SetPosition(QPointF(hw - 16 - kCaptionButton, y - 6));
    cmdSettings->SetPosition(QPointF(hw - 2 * (14 + kCaptionButton), y - 6));
}

void TKyhubFrm::ChangeOrientation(int Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    if (FChildWin)
        FChildWin->SetOrientation(TScreenOrientation(Value));
}

void TKyhubFrm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        FormActivate(isActiveWindow());
    else if (event->type() == QEvent::WindowStateChange) {
        ShowFullscreenGlyphs();
        FormResize();
    }
    QWidget::changeEvent(event);
}

void TKyhubFrm::FormActivate(bool AActive)
{
    const float opacity = AActive ? 1.0f : 0.3f;
    lbTaskTitle->SetOpacity(opacity);
    picCaption->SetOpacity(opacity);
}

void TKyhubFrm::closeEvent(QCloseEvent* event)
{
    // FormCloseQuery: the current screen may keep the window open.
    if (!FTerminating && FChildWin && !FChildWin->QueryClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TKyhubFrm::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), theme::shell::HubGround.Q());
}

void TKyhubFrm::cmdFullscreenClick()
{
    if (isFullScreen())
        showMaximized();
    else
        showFullScreen();
}

void TKyhubFrm::AppEvent(Qt::ApplicationState AState)
{
    if (!FChildWin)
        return;
    FChildWin->ActiveChanged(AState == Qt::ApplicationActive);
}

void TKyhubFrm::FormVirtualKeyboardShown(const QRect& ABounds)
{
    if (FChildWin) {
        float scroll = 0;
        FChildWin->KeyboardShown(QRectF(ABounds), scroll);
    }
    TMessageManager::DefaultManager().SendMessage(this, TOrvKeyboardMessage(true, ABounds));
}

void TKyhubFrm::FormVirtualKeyboardHidden(const QRect& ABounds)
{
    if (FChildWin)
        FChildWin->KeyboardHidden();
    TMessageManager::DefaultManager().SendMessage(this, TOrvKeyboardMessage(false, ABounds));
}
