/*
 * Lists phrase pages read from one table and draws the chosen one on a scrolling paper with
 * buttons that play its phrases. A chosen row goes to ShowPhrase, which lays out the title, reads
 * the row's memo and passes it to RenderPhrase; that fills the strips PaintPaper draws and reports
 * where each sound button belongs. The title must be laid out before rendering, because FOrigin
 * places both strips and buttons below it. The player's start and stop events switch the buttons,
 * and resizeEvent decides whether the list is docked or slides over the paper.
 */
#include "modules/courses/speaking/SpeakPhraseFrm.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/speaking/PhraseLines.h"
#include "platform/FontMapping.h"
#include "platform/ui/FloatAnimation.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"
#include "shell/SoundPlayer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPaperItem = 132;
constexpr int kBulletsItem = 133;
constexpr int kSpeakerItem = 134;
constexpr int kShowListItem = 135;
constexpr int kTitleMargin = 16;
constexpr int kButtonSize = 44;
// Config entry for the row shown last: ShowPhrase writes it and the constructor reads it back.
const QString kKey = QStringLiteral("SpeakPhraseIndex");

QString UpperTitle(const QString& ATitle)
{
    return QLocale().toUpper(ATitle);
}

} // namespace

// Builds the parts in dependency order: the bullet images before the list indent that uses their
// width, and the slide animation and the filled list before a row is selected. Without application
// data or its resource pack the page is still built, with no glyphs and a plain paper.
TKySpeakPhraseFrm::TKySpeakPhraseFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("SpeakPhraseFrm"));
    resize(768, 574);
    Player = new TBassSoundPlayer(this);
    // While a sound plays, the sound buttons are disabled, so a second phrase cannot be started
    // from the page before the first has stopped.
    Player->OnPlay = [this](TBassSoundPlayer*) { EnableButtons(false); };
    Player->OnStop = [this](TBassSoundPlayer*) { EnableButtons(true); };

    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    dexSpeaker = new TDEXImage(this);
    dexBullets = new TDEXImage(this);
    if (pack) {
        LoadImageList(*dexSpeaker, *pack, kSpeakerItem);
        LoadImageList(*dexBullets, *pack, kBulletsItem);
        FPaperDib = pack->GetDibObject(kPaperItem);
    }

    Content = new QScrollArea(this);
    Content->setObjectName(QStringLiteral("Content"));
    Content->setFrameShape(QFrame::NoFrame);
    Content->setWidgetResizable(false);
    Content->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    Content->viewport()->setAutoFillBackground(false);
    FPaperHolder = new QWidget;
    FPaperHolder->setAutoFillBackground(false);
    Content->setWidget(FPaperHolder);
    // The holder, the viewport and the paper share one filter, so a press on the paper or beside
    // it closes a list that lies over them.
    FPaperHolder->installEventFilter(this);
    Content->viewport()->installEventFilter(this);
    QWidget* paper = NewPaintedWidget(FPaperHolder, QStringLiteral("panPaper"), [this](QPainter& p) { PaintPaper(p); });
    paper->installEventFilter(this);
    panPaper = paper;
    panPaper->resize(PhrasePaperWidth, 624);
    lbLoading = NewShellLabel(panPaper, QStringLiteral("Loading . . ."), u"Segoe UI", 16, theme::speaking::PhraseLoadingInk.Q());
    lbLoading->setAlignment(Qt::AlignCenter);
    lbLoading->setGeometry(0, 200, PhrasePaperWidth, 40);
    lbLoading->hide();
    ltTitle = new QWidget(panPaper);
    ltTitle->setObjectName(QStringLiteral("ltTitle"));
    ltShowList = new QWidget(ltTitle);
    ltShowList->setObjectName(QStringLiteral("ltShowList"));
    cmdShowList = new TDexButton(ltShowList);
    cmdShowList->setObjectName(QStringLiteral("cmdShowList"));
    cmdShowList->setCursor(Qt::PointingHandCursor);
    cmdShowList->SetGlyphScale(2);
    cmdShowList->setGeometry(0, 0, kButtonSize, kButtonSize);
    if (pack)
        LoadButtonGlyph(*cmdShowList, *pack, kShowListItem);
    cmdShowList->OnClick = [this](TControl*) { ListToggle(); };
    lbTitle = NewShellLabel(ltTitle, QString(), u"MyriadProCond", 24, theme::speaking::PhraseTitleInk.Q(), true);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setWordWrap(true);
    lbTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    panList = NewShellPanel(this, theme::speaking::PhraseList.Argb());
    panList->setObjectName(QStringLiteral("panList"));
    listContent = new TOrvListControl(panList);
    listContent->setObjectName(QStringLiteral("listContent"));
    QFont font(MapFontFamily(QStringLiteral("MyriadProCond")));
    font.setPixelSize(17);
    listContent->SetFont(font);
    listContent->SetUseFormatText(true);
    listContent->SetShowNumber(true);
    listContent->SetAutoNumbering(false);
    listContent->SetShowLines(false);
    // The bullets stand in the indent, left of the text.
    listContent->SetIndent(8 + listContent->ListModel()->IconMargin() + std::max(0, dexBullets->Width()));
    listContent->SetMinimumHeight(32);
    listContent->SetIcons(dexBullets);
    // The heading rows take the line colour: dark enough to read on the list's light ground.
    listContent->SetLineColor(theme::speaking::PhraseListLine.Stored());
    listContent->SetOnChanged([this](QObject*) { ShowPhrase(listContent->ItemIndex()); });
    // The slide changes the panel's x alone: 0 is fully in, minus its width is fully out.
    aniList = std::make_unique<TFloatAnimation>(
        this, [this](float x) { panList->move(int(std::lround(x)), 0); }, [this] { return float(panList->x()); });
    aniList->Duration = 0.2f;
    aniList->Interpolation = TInterpolationType::Quartic;
    aniList->AnimationType = TAnimationType::Out;
    // The panel is hidden at the end of a slide out, which stops at a negative x; a slide in stops
    // at 0 and leaves it visible.
    aniList->OnFinish = [this](TFloatAnimation*) {
        if (aniList->StopValue < 0)
            panList->hide();
    };
    panList->hide();

    odfContent = new TODFObj(this);
    if (data)
        odfContent->SetAlias(data->AppAlias);
    odfContent->SetFilename(QStringLiteral("PhraseContent.oda"));
    odfContent->SetOpenMode(omRead);
    odfContent->SetActive(true);
    // Rows must exist before one can be selected. With no saved index, row 1 is opened, which is
    // record 2.
    FillList();
    const QString config = data ? data->ConfigFilename : QString();
    listContent->SetItemIndex(config.isEmpty() ? 1 : ReadConfigInt(config, kKey, 1));
    // Tests find the parts by their member names.
    NameParts({
        { panList, "panList" },
        { listContent, "listContent" },
        { Content, "Content" },
        { panPaper, "panPaper" },
        { lbLoading, "lbLoading" },
        { ltTitle, "ltTitle" },
        { lbTitle, "lbTitle" },
        { ltShowList, "ltShowList" },
        { cmdShowList, "cmdShowList" },
    });
}

// The hub's button may outlive the page, so its handler, which holds this page, is removed; the
// QPointer is null if the button went first. The player's handlers are cleared before Stop, so
// stopping does not call back into a page being torn down.
TKySpeakPhraseFrm::~TKySpeakPhraseFrm()
{
    if (FShowListButton)
        FShowListButton->OnClick = nullptr;
    Player->OnPlay = nullptr;
    Player->OnStop = nullptr;
    Player->Stop();
}

// Adds one row for each record, headings included and in table order. ShowPhrase depends on this
// when it turns row i into record i + 1, so skipping or sorting records here would open the wrong
// pages.
void TKySpeakPhraseFrm::FillList()
{
    TODFFile* table = odfContent->Active() ? odfContent->ODF() : nullptr;
    if (!table)
        return;
    listContent->SetEnableUpdate(false);
    listContent->Clear();
    for (std::uint32_t r = 1; r <= table->Reccount(); ++r) {
        table->Go(r);
        const int level = table->GetFb(u"Level");
        const QString title = table->GetStringValue(u"Title");
        // A nonzero Level is a phrase page and also its printed number; Level 0 is a heading,
        // which is disabled so that it can't be chosen.
        if (level != 0) {
            TOrvListItem* row = listContent->AddItem(title, false);
            row->Number = level;
        } else {
            TOrvListItem* row = listContent->AddItem(QStringLiteral("  ") + UpperTitle(title), false);
            row->Indent = 0;
            row->Enabled = false;
            row->TextColor = listContent->LineColor();
            row->Number = 0;
        }
    }
    listContent->SetEnableUpdate(true);
}

void TKySpeakPhraseFrm::SetShowListButton(TDexButton* AButton)
{
    FShowListButton = AButton;
    if (!AButton)
        return;
    AButton->OnClick = [this](TControl*) { ListToggle(); };
    AButton->setVisible(!FShowListVisible);
}

// A panel still on its way, at x = -100 for example, counts as out, so a toggle during a slide
// starts the slide in again from the edge.
void TKySpeakPhraseFrm::ListToggle()
{
    if (panList->x() < 0 || panList->isHidden())
        ShowList();
    else
        HideList();
}

void TKySpeakPhraseFrm::ShowList()
{
    // Placed outside the left edge before it is shown, so the panel does not flash at its old
    // place; raised because it has to cover the paper.
    panList->move(-panList->width(), 0);
    panList->show();
    panList->raise();
    aniList->StartValue = -float(panList->width());
    aniList->StopValue = 0;
    aniList->Start();
}

// Starts the slide and returns at once; the panel stays visible until the animation's finish
// handler hides it.
void TKySpeakPhraseFrm::HideList()
{
    aniList->StartValue = 0;
    aniList->StopValue = -float(panList->width());
    aniList->Start();
}

// An index outside the table, or a table that isn't open, leaves the current page as it is.
void TKySpeakPhraseFrm::ShowPhrase(int AIndex)
{
    TODFFile* table = odfContent->Active() ? odfContent->ODF() : nullptr;
    if (AIndex < 0 || !table || std::uint32_t(AIndex) >= table->Reccount())
        return;
    // A list lying over the paper slides away once a row is chosen; a docked one stays.
    if (!FShowListVisible && panList->isVisible() && panList->x() >= 0)
        HideList();
    // The loading label goes up before the slow work. It also makes PaintPaper leave out the
    // strips, which still belong to the previous page.
    lbLoading->show();
    FreeButtons();
    ltTitle->hide();
    panPaper->repaint();
    // Lets the loading state reach the screen now. User input is held back, so a click cannot
    // choose another row in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    table->Go(std::uint32_t(AIndex + 1));
    lbTitle->setText(UpperTitle(table->GetStringValue(u"Title")));
    // Room for the list button stays, so the title does not move when the list docks.
    const int left = kButtonSize + 8;
    // With the present sizes this is 624 - 32 - 52 = 540 pixels; longer titles wrap and make the
    // block taller.
    const int titleWidth = PhrasePaperWidth - 2 * kTitleMargin - left;
    const int textHeight = lbTitle->heightForWidth(titleWidth);
    const int height = textHeight + 16;
    ltTitle->setGeometry(kTitleMargin, kTitleMargin, PhrasePaperWidth - 2 * kTitleMargin, height);
    ltShowList->setGeometry(0, std::max(0, (height - kButtonSize) / 2), kButtonSize, kButtonSize);
    lbTitle->setGeometry(left, 0, titleWidth, height);
    // The content starts where the title ends: a title block 45 high begins at 16, so the origin
    // is 61.
    FOrigin.setY(height + kTitleMargin);
    RenderPhrase(ReadMemoAnsiText(odfContent, AIndex + 1, QStringLiteral("Content")));

    // Remembered after the page has been rendered, for the next time the page is constructed.
    if (TKyDataObj* data = FContext.Data)
        WriteConfigInt(data->ConfigFilename, kKey, AIndex);
    lbLoading->hide();
    ltTitle->show();
}

// Refills the strips and makes a new button for each sound the renderer reports through the
// callback. It reads the title's height, so the title has to be laid out first.
void TKySpeakPhraseFrm::RenderPhrase(const QString& AText)
{
    FreeButtons();
    const float total
        = RenderPhraseContent(FStrips, 2, AText, [this](float x, float y, int n) { AddSoundButton(x, y, n); });
    // The paper is never lower than 624. With a title 45 high, a content height of 900 gives 900 +
    // 20 + 61 = 981, while 300 gives 381 and is raised to 624.
    const int height = int(std::ceil(std::max(624.0f, total + 20 + float(ltTitle->height() + kTitleMargin))));
    panPaper->resize(PhrasePaperWidth, height);
    CenterPaper();
    panPaper->update();
}

// The list is emptied together with the buttons, as EnableButtons would otherwise reach deleted
// ones when a sound stops.
void TKySpeakPhraseFrm::FreeButtons()
{
    for (const TSoundButton& b : FButtons)
        delete b.Button;
    FButtons.clear();
}

// X and Y count from the content's top left corner, so the origin is added to get paper
// coordinates. ANumber is the record that PlaySound plays.
void TKySpeakPhraseFrm::AddSoundButton(float X, float Y, int ANumber)
{
    auto* b = new TDexButton(panPaper);
    b->setObjectName(QStringLiteral("cmdSound"));
    b->setCursor(Qt::PointingHandCursor);
    b->SetCircleShape(true);
    b->SetImage(dexSpeaker);
    b->SetGlyphCount(2);
    b->SetGlyphMargin(0);
    b->SetOutline(false);
    b->Colors()->SetHighlightColor(16764279);
    b->SetDisabledOpacity(0.6f);
    b->SetBounds(float(FOrigin.x() + X), float(FOrigin.y() + Y), kButtonSize, kButtonSize);
    b->OnClick = [this, ANumber](TControl*) { PlaySound(ANumber); };
    // A sound from the previous page may still be playing; the new buttons then start disabled and
    // are enabled when it stops.
    b->setEnabled(!Player->Playing());
    // A child added to a parent that is already visible stays hidden until it is shown.
    b->show();
    FButtons.push_back({ b, ANumber });
}

// Records count from 1; a number outside the table, missing phrase data or a sound that doesn't
// load ends quietly without playing.
void TKySpeakPhraseFrm::PlaySound(int ATag)
{
    TKyDataObj* data = FContext.Data;
    TODFObj* phrases = data ? data->odfPhrases : nullptr;
    if (!phrases)
        return;
    phrases->SetActive(true);
    TODFFile* table = phrases->Active() ? phrases->ODF() : nullptr;
    if (!table || ATag < 1 || std::uint32_t(ATag) > table->Reccount())
        return;
    // The sound is read from the table's current record, so the table is moved there first.
    table->Go(std::uint32_t(ATag));
    if (Player->LoadFromODFMemo(phrases, QStringLiteral("Sound")))
        Player->Play();
}

void TKySpeakPhraseFrm::EnableButtons(bool AEnable)
{
    for (const TSoundButton& b : FButtons)
        b.Button->setEnabled(AEnable);
}

void TKySpeakPhraseFrm::PaintPaper(QPainter& APainter)
{
    const QRectF r(panPaper->rect());
    if (FPaperDib && !FPaperDib->IsEmpty())
        FPaperDib->Draw9Patches(APainter, r, 1, 1);
    else
        APainter.fillRect(r, theme::speaking::PhrasePaper.Q());
    if (lbLoading->isVisible())
        return;
    // Strips are stacked from the origin down, each starting PhraseStripHeight below the one
    // before.
    float y = float(FOrigin.y());
    for (const std::unique_ptr<TDibCanvas>& strip : FStrips) {
        strip->DrawStretchOn(&APainter, float(FOrigin.x()), y, strip->Width(), strip->Height(), 1);
        y += PhraseStripHeight;
    }
}

// Centres the paper in a holder at least as big as the viewport. A view of 800 by 600 with a paper
// of 624 by 900 gives x = 88, y = 0 and a holder of 800 by 900, which scrolls vertically.
void TKySpeakPhraseFrm::CenterPaper()
{
    const QSize view = Content->viewport()->size();
    const int x = std::max(0, (view.width() - panPaper->width()) / 2);
    const int y = std::max(0, (view.height() - panPaper->height()) / 2);
    FPaperHolder->resize(std::max(view.width(), panPaper->width()), std::max(view.height(), panPaper->height()));
    panPaper->move(x, y);
}

// The list buttons, the page's own and the hub's, are shown just while the list is not docked.
void TKySpeakPhraseFrm::SetDocked(bool ADocked)
{
    FShowListVisible = ADocked;
    ltShowList->setVisible(!ADocked);
    if (FShowListButton)
        FShowListButton->setVisible(!ADocked);
}

void TKySpeakPhraseFrm::resizeEvent(QResizeEvent*)
{
    const int W = width(), H = height();
    // A running slide is stopped first, or it would go on moving the panel after it has been
    // placed below.
    aniList->Stop();
    panList->resize(PhraseListWidth, H);
    listContent->setGeometry(panList->rect());
    // The limit is 350 + 624 + 20 = 994, so the list docks from a width of 995. Below that any
    // resize hides it, even when it had been slid in.
    if (W > PhraseListWidth + PhrasePaperWidth + 20) {
        SetDocked(true);
        panList->move(0, 0);
        panList->show();
        Content->setGeometry(PhraseListWidth, 0, W - PhraseListWidth, H);
    } else {
        SetDocked(false);
        panList->hide();
        Content->setGeometry(0, 0, W, H);
    }
    CenterPaper();
}

void TKySpeakPhraseFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::speaking::PhrasePageGround.Q());
}

// Watches without consuming: the press that closes the list still reaches the widget under it. A
// viewport resize recentres the paper, since scroll bars can change the viewport while the page
// keeps its size.
bool TKySpeakPhraseFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && !FShowListVisible && panList->isVisible() && panList->x() >= 0)
        HideList();
    if (watched == Content->viewport() && event->type() == QEvent::Resize)
        CenterPaper();
    return QWidget::eventFilter(watched, event);
}
