/*
 * Drives the role practice by showing and hiding stacked layers: the chooser, and a perform layer
 * that holds the starting, recording and replay layers plus the level meter. PreparePractice fills
 * the role buttons and binds the lent Dialog to FRole, which then works the recording widgets and
 * calls back here for the line text, the speaker and the replay buttons. The click handlers pair
 * each layer change with a call on Dialog. Dialog and Document are borrowed and may be null, so
 * the code tests them before use. Dialog and the character pictures have to be set before
 * PreparePractice for the roles to appear with their faces.
 */
#include "modules/courses/conversation/ConvPractice.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/DexSwitch.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/conversation/ConvCommon.h"
#include "modules/courses/speaking/DialogSounds.h"
#include "modules/courses/speaking/RolePractice.h"
#include "modules/courses/speaking/SpeakPracticeFrm.h"
#include "platform/FontMapping.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QLabel>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Item numbers in the conversation resource pack. The constructor loads them, and kStopReplayGlyph
// serves both stop buttons.
constexpr int kStartGlyph = 136;
constexpr int kBackGlyph = 36;
constexpr int kReplayGlyph = 143;
constexpr int kStopReplayGlyph = 144;
constexpr int kRedoGlyph = 145;
constexpr int kRecStateItem = 140;
constexpr int kCalloutItem = 139;
constexpr int kMeterEmptyItem = 141;
constexpr int kMeterColorItem = 142;

constexpr int kTitleHeight = 52;
// Stands in for a line while the text is switched off. Its length is fixed, so it gives no hint of
// how long the line is.
const QString kHiddenText = QStringLiteral("••••••••");
// Stored colours (0x00BBGGRR).

TFxLabel* NewMarkup(QWidget* parent, const char* name, const QString& text, int pixels, std::uint32_t ink)
{
    auto* l = new TFxLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(pixels);
    l->SetFont(font);
    l->SetFontColor(ink);
    l->SetTextAlign(TTextAlign::Center);
    l->SetText(text);
    l->SetHitTest(false);
    return l;
}

QWidget* NewLayout(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// The button keeps only its pressed and hot state. The page paints it, because the character
// pictures belong to the page, so APage must outlive the button.
TConvRoleButton::TConvRoleButton(TKyConvPracticeFrm* APage, QWidget* AParent)
    : QWidget(AParent), FPage(APage)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TConvRoleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FPage->PaintRoleButton(*this, p);
}

void TConvRoleButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FPressed = true;
    update();
}

void TConvRoleButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The click is decided before FPressed is cleared. A press released outside the button counts
    // as cancelled, and a release without a left press before it does nothing.
    const bool click = FPressed && rect().contains(event->position().toPoint());
    FPressed = false;
    update();
    // The handler runs last, after the button's own state is settled, because choosing a role
    // hides the layer this button sits on.
    if (click && OnClick)
        OnClick();
}

void TConvRoleButton::enterEvent(QEnterEvent*)
{
    FHot = true;
    update();
}

void TConvRoleButton::leaveEvent(QEvent*)
{
    FHot = false;
    update();
}

// Builds every layer once, with the chooser and perform layers hidden; PreparePractice and the
// click handlers decide later what shows. No positions are set here, since Arrange computes them
// from the page's size.
TKyConvPracticeFrm::TKyConvPracticeFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("ConvPractice"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::courses::PracticePage.Q());
    setPalette(pal);
    dexRecState = new TDEXImage(this);

    panTitle = NewFlatPanel(this, theme::courses::ConversationPracticeTitle.Argb());
    panTitle->setObjectName(QStringLiteral("panTitle"));
    cmdBack = NewPillButton(panTitle, QStringLiteral("cmdBack"), QString(), theme::courses::PracticeBackPill);
    cmdBack->OnClick = [this](TControl*) { cmdBackClick(); };
    lbTitle = NewMarkup(panTitle, "lbTitle", QString(), 19, theme::TextOnDark.Stored());
    lbTitle->SetTextAlign(TTextAlign::Leading);
    lbChosen = NewMarkup(panTitle, "lbChosen", QString(), 16, theme::TextOnDark.Stored());
    lbChosen->SetTextAlign(TTextAlign::Trailing);

    layoutChooser = NewLayout(this, "layoutChooser");
    lbChoose = NewFormLabel(layoutChooser, QStringLiteral("Choose a role to practice:"), u"MyriadProCond", 22,
        theme::courses::PracticeInk.Q(), true);
    lbChoose->setObjectName(QStringLiteral("lbChoose"));
    lbChoose->setAlignment(Qt::AlignCenter);
    TConvRoleButton* persons[3];
    for (int i = 0; i < 3; ++i) {
        persons[i] = new TConvRoleButton(this, layoutChooser);
        persons[i]->setObjectName(QStringLiteral("Person%1").arg(i + 1));
        // The button pointer is captured by value, so each handler keeps its own button after the
        // loop has moved on.
        persons[i]->OnClick = [this, b = persons[i]] { ChooseRole(b); };
    }
    Person1 = persons[0];
    Person2 = persons[1];
    Person3 = persons[2];
    lbShowText = NewMarkup(layoutChooser, "lbShowText", QStringLiteral("~BShow text?~b"), 16,
        theme::courses::PracticeInk.Stored());
    lbShowText->SetTextAlign(TTextAlign::Trailing);
    ckShowText = new TDexSwitch(layoutChooser);
    ckShowText->setObjectName(QStringLiteral("ckShowText"));
    // Without the shared data the switch works without its picture.
    if (TKyDataObj* data = FContext.Data)
        ckShowText->SetImage(data->dexSwitch);
    ckShowText->SetChecked(true);
    layoutChooser->hide();

    layoutPerform = NewLayout(this, "layoutPerform");
    layoutRecording = NewLayout(layoutPerform, "layoutRecording");
    // The callout and the meter are plain widgets whose painting comes back to this page, so the
    // images they draw stay in its fields.
    panCallout = NewPaintedWidget(layoutRecording, QStringLiteral("panCallout"), [this](QPainter& p) { PaintCallout(p); });
    lbText = NewFormLabel(panCallout, QString(), u"Segoe UI", 19, theme::courses::PracticeInk.Q());
    lbText->setObjectName(QStringLiteral("lbText"));
    lbText->setWordWrap(true);
    picState = new TDexPicture(layoutRecording);
    picState->setObjectName(QStringLiteral("picState"));
    picState->SetPicture(dexRecState);
    picState->SetCenter(true);
    picState->SetStretch(true);
    lbSilent = NewFormLabel(layoutRecording, QStringLiteral("(I don't hear anything from you!)"), u"Segoe UI", 17,
        theme::courses::PracticeSilentInk.Q());
    lbSilent->setObjectName(QStringLiteral("lbSilent"));
    lbSilent->setAlignment(Qt::AlignCenter);
    lbSilent->hide();
    picCurrentChar = new TDexPicture(layoutRecording);
    picCurrentChar->setObjectName(QStringLiteral("picCurrentChar"));
    picCurrentChar->SetCenter(true);
    picCurrentChar->SetStretch(true);
    cmdStopPractice = NewPillButton(layoutRecording, QStringLiteral("cmdStopPractice"), QStringLiteral("  STOP"),
        theme::courses::ConversationQuietPill);
    cmdStopPractice->OnClick = [this](TControl*) { cmdStopPracticeClick(); };
    lbCurrentChar = NewMarkup(layoutRecording, "lbCurrentChar", QStringLiteral(" "), 16,
        theme::courses::PracticeInk.Stored());
    ltNormalize = NewLayout(layoutRecording, "ltNormalize");
    // TRolePractice builds the inside of this row and hands back its bar; the page keeps both to
    // pass them to FRole in BindDialog.
    pbNormalize = TRolePractice::BuildNormalizeRow(ltNormalize);
    layoutRecording->hide();

    layoutStarting = NewLayout(layoutPerform, "layoutStarting");
    cmdStartPractice = NewPillButton(layoutStarting, QStringLiteral("cmdStartPractice"),
        QStringLiteral("   START PRACTICING"), theme::courses::ConversationActionPill);
    cmdStartPractice->OnClick = [this](TControl*) { cmdStartPracticeClick(); };
    lbStartNote = NewMarkup(layoutStarting, "lbStartNote",
        QStringLiteral("Hãy chuẩn bị sẵn sàng micro rồi bấm ~BStart Practicing~b để bắt đầu thực tập."), 16,
        theme::courses::PracticeNoteInk.Stored());
    lbMicNote = NewFormLabel(layoutStarting,
        QStringLiteral("Bật micro, nói thử và quan sát thanh tín hiệu để kiểm tra xem có thu tiếng được chưa."),
        u"Segoe UI", 15, theme::courses::PracticeNoteInk.Q());
    lbMicNote->setObjectName(QStringLiteral("lbMicNote"));
    lbMicNote->setWordWrap(true);
    lbMicNote->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    layoutReplay = NewLayout(layoutPerform, "layoutReplay");
    cmdReplay = NewPillButton(layoutReplay, QStringLiteral("cmdReplay"), QStringLiteral("RE-LISTEN"),
        theme::courses::ConversationSoundPill);
    cmdReplay->OnClick = [this](TControl*) { cmdReplayClick(); };
    cmdStopReplay = NewPillButton(layoutReplay, QStringLiteral("cmdStopReplay"), QStringLiteral("          STOP"),
        theme::courses::ConversationQuietPill);
    cmdStopReplay->OnClick = [this](TControl*) { cmdStopReplayClick(); };
    cmdRedo = NewPillButton(layoutReplay, QStringLiteral("cmdRedo"), QStringLiteral("PRACTICE AGAIN"),
        theme::courses::ConversationActionPill);
    cmdRedo->OnClick = [this](TControl*) { cmdRedoClick(); };
    layoutReplay->hide();
    panMeter = NewPaintedWidget(layoutPerform, QStringLiteral("panMeter"), [this](QPainter& p) { PaintMeter(p); });
    layoutPerform->hide();

    // The pack is needed just during construction. If it is missing the buttons keep their
    // captions, the callout is not drawn and the meter images stay null, which PaintCallout and
    // Arrange allow for.
    if (const std::unique_ptr<TOrvResourceFile> pack = ConvResources(FContext)) {
        const struct {
            TDexButton* Button;
            int Item;
        } glyphs[] = { { cmdStartPractice, kStartGlyph }, { cmdBack, kBackGlyph }, { cmdReplay, kReplayGlyph },
            { cmdStopReplay, kStopReplayGlyph }, { cmdStopPractice, kStopReplayGlyph }, { cmdRedo, kRedoGlyph } };
        for (const auto& g : glyphs) {
            LoadButtonGlyph(*g.Button, *pack, g.Item);
            g.Button->SetGlyphScale(2);
        }
        LoadImageList(*dexRecState, *pack, kRecStateItem);
        FCalloutDib = pack->GetDibObject(kCalloutItem);
        FMeterEmpty = pack->GetBitmap(kMeterEmptyItem);
        FMeterColor = pack->GetBitmap(kMeterColorItem);
    }
    // Tests find the parts by their member names.
    NameParts({
        { panTitle, "panTitle" },
        { cmdBack, "cmdBack" },
        { lbTitle, "lbTitle" },
        { lbChosen, "lbChosen" },
        { layoutChooser, "layoutChooser" },
        { lbChoose, "lbChoose" },
        { Person1, "Person1" },
        { Person2, "Person2" },
        { Person3, "Person3" },
        { lbShowText, "lbShowText" },
        { ckShowText, "ckShowText" },
        { layoutPerform, "layoutPerform" },
        { layoutRecording, "layoutRecording" },
        { panCallout, "panCallout" },
        { lbText, "lbText" },
        { picState, "picState" },
        { lbSilent, "lbSilent" },
        { picCurrentChar, "picCurrentChar" },
        { cmdStopPractice, "cmdStopPractice" },
        { lbCurrentChar, "lbCurrentChar" },
        { layoutStarting, "layoutStarting" },
        { cmdStartPractice, "cmdStartPractice" },
        { lbStartNote, "lbStartNote" },
        { lbMicNote, "lbMicNote" },
        { layoutReplay, "layoutReplay" },
        { cmdReplay, "cmdReplay" },
        { cmdStopReplay, "cmdStopReplay" },
        { cmdRedo, "cmdRedo" },
        { panMeter, "panMeter" },
        { ltNormalize, "ltNormalize" },
        { pbNormalize, "pbNormalize" },
    });
}

TKyConvPracticeFrm::~TKyConvPracticeFrm()
{
    // The lent sounds outlive the page: nothing of theirs may call it any more.
    FRole.reset();
    // Dialog and the pictures are borrowed, so the pointers are dropped and nothing is deleted.
    Dialog = nullptr;
    dexChars = nullptr;
}

// The same image list serves the speaker's picture here and the role buttons in PaintRoleButton.
// Both find a frame as the character's number minus one.
void TKyConvPracticeFrm::SetChars(TDEXImage* AChars)
{
    dexChars = AChars;
    picCurrentChar->SetPicture(AChars);
}

// Resets the page for a new dialogue, whatever layer the last practice ended on. Dialog must
// already hold the dialogue, because the role names and numbers are read from it here; without it
// no role button shows.
void TKyConvPracticeFrm::PreparePractice(const QString& AName)
{
    TConvRoleButton* persons[] = { Person1, Person2, Person3 };
    for (TConvRoleButton* b : persons)
        b->hide();
    for (int i = 0; Dialog && i < Dialog->RoleCount(); ++i) {
        // Role 0 goes to Person1, role 1 to Person2 and role 2 to Person3.
        TConvRoleButton* b = i == 1 ? Person2 : i == 2 ? Person3 : Person1;
        // Tag carries the character's number, not the role's index. ChooseRole hands it to Dialog
        // and PaintRoleButton turns it into a picture frame.
        b->Tag = Dialog->RoleData(i);
        b->Caption = Dialog->Roles(i);
        b->show();
    }
    layoutPerform->hide();
    layoutReplay->hide();
    panMeter->hide();
    lbChosen->hide();
    layoutChooser->show();
    lbTitle->SetText(QStringLiteral("You are practicing the dialogue ~M") + AName + QStringLiteral("~m"));
    BindDialog();
    // Needed even when the size is unchanged, because the row of buttons is centred on the number
    // of roles just shown.
    Arrange();
}

// Creates FRole on the first practice and keeps it, since the widgets it works on never change.
// Bind runs for every practice, so that FRole follows the dialogue set now.
void TKyConvPracticeFrm::BindDialog()
{
    if (!Dialog)
        return;
    if (!FRole) {
        // The dialogues page follows the player's notes itself; the learner replays when asked.
        FRole = std::make_unique<TRolePractice>(TRolePracticeParts { lbText, lbSilent, picState, cmdStopPractice,
                                                    panMeter, layoutReplay, cmdReplay, cmdStopReplay, ltNormalize, pbNormalize },
            TRolePracticeOptions { false, false });
        // Play and Stop are opposites: each leaves exactly one of the two replay buttons enabled.
        FRole->Play = [this] {
            cmdReplay->setEnabled(false);
            cmdStopReplay->setEnabled(true);
        };
        FRole->Stop = [this] {
            cmdReplay->setEnabled(true);
            cmdStopReplay->setEnabled(false);
        };
        FRole->ShowText = [this](TDialogSoundItem* item) { DialogShowText(item); };
        // Passes true, so text that arrives this way is readable even when the learner has
        // switched the text off. ShowText goes through DialogShowText, which respects the switch.
        FRole->UpdateText = [this](int start, int len) { SetLineText(start, len, true); };
        FRole->CharacterEvent = [this](int id) { DialogCharacterEvent(id); };
    }
    FRole->Bind(Dialog);
}

// Moves from the chooser to the starting layer. The recording and replay layers are hidden too,
// since an earlier round may have left one of them showing inside the perform layer.
void TKyConvPracticeFrm::ChooseRole(TConvRoleButton* AButton)
{
    layoutChooser->hide();
    layoutRecording->hide();
    layoutReplay->hide();
    layoutPerform->show();
    layoutStarting->show();
    if (Dialog) {
        // The role is set before the microphone test starts; the practice itself waits for
        // cmdStartPracticeClick.
        Dialog->PreparePracticingWith(AButton->Tag);
        Dialog->TestRecorder();
    }
    // The meter shows from the test onwards, so that the learner can see the microphone respond
    // before starting.
    panMeter->show();
    lbChosen->SetText(QStringLiteral("You have choosen to be ~B") + AButton->Caption);
    lbChosen->show();
}

// Ends the microphone test before the practice begins, then puts the recording layer back to its
// first state. The warning and the normalising row may still show from an earlier round, so they
// are hidden, while the state picture and the stop button are shown again. StartPracticing comes
// last, so that its events find the widgets ready.
void TKyConvPracticeFrm::cmdStartPracticeClick()
{
    if (!Dialog)
        return;
    Dialog->StopTesting();
    layoutStarting->hide();
    layoutRecording->show();
    lbText->setAlignment((ckShowText->Checked() ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    lbText->show();
    lbSilent->hide();
    ltNormalize->hide();
    picState->show();
    cmdStopPractice->show();
    Dialog->StartPracticing();
}

// Breaks off the practice and returns to the role choice; the dialogue stays bound, so another
// role can be taken at once.
void TKyConvPracticeFrm::cmdStopPracticeClick()
{
    if (Dialog)
        Dialog->StopPractice();
    layoutPerform->hide();
    layoutChooser->show();
}

void TKyConvPracticeFrm::cmdReplayClick()
{
    // The buttons change only when the replay really started, so a refused replay leaves RE-LISTEN
    // enabled.
    if (Dialog && Dialog->PlayRecording()) {
        cmdReplay->setEnabled(false);
        cmdStopReplay->setEnabled(true);
    }
}

// Leaves the buttons alone: the Stop callback set in BindDialog is what enables RE-LISTEN again.
void TKyConvPracticeFrm::cmdStopReplayClick()
{
    if (Dialog)
        Dialog->Stop();
}

// Goes back to the chooser instead of straight into recording, so the learner may take a different
// role in the next round.
void TKyConvPracticeFrm::cmdRedoClick()
{
    layoutPerform->hide();
    layoutChooser->show();
    if (Dialog)
        Dialog->RePractice();
}

void TKyConvPracticeFrm::cmdBackClick() { ClosePractice(true); }

// The one way out of the page from any layer. The back button passes true; the conversation screen
// passes false when it changes pages itself and needs no answer. It may also run while the page is
// already hidden.
void TKyConvPracticeFrm::ClosePractice(bool ANotify)
{
    if (Dialog) {
        Dialog->StopTesting();
        Dialog->StopPractice();
    }
    layoutChooser->hide();
    layoutPerform->hide();
    // An empty range takes away the highlight in the lent document, which stays in use after this
    // page closes.
    if (Document)
        Document->SetHighlight(0, 0, false);
    hide();
    // Raised last, when the sounds are stopped and the page is hidden, so the receiver can show
    // its own page at once.
    if (ANotify && OnClosed)
        OnClosed(this);
}

// A null item means that there is no line to show, so the callout is emptied. Otherwise the item
// gives the place of its line in Document as a start and a length.
void TKyConvPracticeFrm::DialogShowText(TDialogSoundItem* AItem)
{
    if (!AItem) {
        lbText->clear();
        return;
    }
    SetLineText(AItem->FInfo.dsiTextStart, AItem->FInfo.dsiTextLen, ckShowText->Checked());
}

// Sets the alignment with the text each time, because lines and dots take turns in one label: a
// line stands at the left, the dots in the middle. Without a Document a shown line is empty.
void TKyConvPracticeFrm::SetLineText(int AStart, int ALen, bool AShow)
{
    if (AShow) {
        lbText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lbText->setText(Document ? Document->GetText(AStart, ALen) : QString());
    } else {
        lbText->setAlignment(Qt::AlignCenter);
        lbText->setText(kHiddenText);
    }
}

// Shows who is speaking. Numbers start at 1 and frames at 0, so character 2 gets frame 1 and,
// unless the learner plays that part, the name Roles(1). Zero or less hides the picture.
void TKyConvPracticeFrm::DialogCharacterEvent(int AID)
{
    if (AID <= 0) {
        picCurrentChar->hide();
    } else {
        picCurrentChar->SetFrameIndex(AID - 1);
        picCurrentChar->show();
    }
    // The learner's own character is tested first, so it reads "You" in place of its name. A
    // number outside 1 to 3, or a missing Dialog, gives a blank.
    if (Dialog && AID == Dialog->SelectedCharacter())
        lbCurrentChar->SetText(QStringLiteral("~BYou"));
    else if (AID - 1 < 0 || AID - 1 > 2 || !Dialog)
        lbCurrentChar->SetText(QStringLiteral(" "));
    else
        lbCurrentChar->SetText(QStringLiteral("~B") + Dialog->Roles(AID - 1));
}

// Passes on the end of the sounds. FRole does not exist before the first PreparePractice with a
// Dialog, hence the test.
void TKyConvPracticeFrm::DialogFinished()
{
    if (FRole)
        FRole->Finished();
}

void TKyConvPracticeFrm::PaintRoleButton(TConvRoleButton& AButton, QPainter& APainter)
{
    APainter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(AButton.rect());
    float d = 0;
    // Pressed wins over hot: it has its own colour and moves the picture 2 pixels right and down.
    // The caption stays where it is.
    if (AButton.Pressed() || AButton.Hot()) {
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        APainter.fillPath(
            path, AButton.Pressed() ? theme::courses::PracticeRolePressed.Q() : theme::courses::PracticeRoleHot.Q());
        d = AButton.Pressed() ? 2 : 0;
    }
    // The picture is centred across the button. A picture 96 wide on a button 150 wide starts at
    // (150 - 96) / 2 = 27, or at 29 while pressed.
    if (dexChars && !dexChars->IsEmpty())
        dexChars->Draw(APainter, float(r.width() - dexChars->Width()) / 2 + d, 5 + d, AButton.Tag - 1, 1.0f, 1.0f);
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(15);
    font.setBold(true);
    APainter.setFont(font);
    APainter.setPen(theme::courses::PracticeInk.Q());
    APainter.drawText(QRectF(0, r.height() - 28, r.width(), 24), Qt::AlignCenter, AButton.Caption);
}

void TKyConvPracticeFrm::PaintCallout(QPainter& APainter)
{
    if (FCalloutDib && !FCalloutDib->IsEmpty())
        FCalloutDib->Draw9Patches(APainter, QRectF(panCallout->rect()), 2.0f, 1.0f);
}

// The level is read at the moment of painting, so the meter moves only when something asks
// panMeter to repaint.
void TKyConvPracticeFrm::PaintMeter(QPainter& APainter)
{
    if (Dialog)
        PaintLevelMeter(APainter, FMeterEmpty, FMeterColor, Dialog->PeakLevel());
}

void TKyConvPracticeFrm::resizeEvent(QResizeEvent*) { Arrange(); }

// Places everything from the page's size with fixed offsets. Hidden layers are placed too, so a
// layer is ready when it is shown. Widths that subtract margins are held at zero or more for a
// very narrow page.
void TKyConvPracticeFrm::Arrange()
{
    const int w = width();
    const int h = height();
    panTitle->setGeometry(0, 0, w, kTitleHeight);
    cmdBack->setGeometry(4, 4, 44, 44);
    // The bar is shared by halves. At a width of 800 the title runs from 56 to 400 and the chosen
    // role from 400 to 784.
    lbTitle->setGeometry(56, 0, std::max(0, w / 2 - 56), kTitleHeight);
    lbChosen->setGeometry(w / 2, 0, std::max(0, w / 2 - 16), kTitleHeight);
    const QRect body(0, kTitleHeight, w, std::max(0, h - kTitleHeight));
    layoutChooser->setGeometry(body);
    layoutPerform->setGeometry(body);
    const int bw = 150, bh = 130;
    lbChoose->setGeometry(0, 24, w, 36);
    int shown = 0;
    // Asks whether the button would show if the chooser did. Plain visibility would count none
    // while the chooser itself is hidden.
    for (TConvRoleButton* b : { Person1, Person2, Person3 })
        shown += b->isVisibleTo(layoutChooser) ? 1 : 0;
    // Centres the row of buttons, 150 wide with gaps of 20. For two roles at a width of 800 this
    // is (800 - 340 + 20) / 2 = 240, so the buttons start at 240 and 410 and the row ends at 560,
    // leaving 240 on each side.
    int x = (w - std::max(1, shown) * (bw + 20) + 20) / 2;
    for (TConvRoleButton* b : { Person1, Person2, Person3 }) {
        if (!b->isVisibleTo(layoutChooser))
            continue;
        b->setGeometry(x, 80, bw, bh);
        x += bw + 20;
    }
    lbShowText->setGeometry(w / 2 - 170, 240, 160, 32);
    ckShowText->setGeometry(w / 2 + 10, 240, 64, 32);

    const int ph = layoutPerform->height();
    layoutRecording->setGeometry(0, 0, w, ph);
    picCurrentChar->setGeometry(24, 24, 96, 96);
    lbCurrentChar->setGeometry(8, 124, 128, 26);
    // Starts right of the speaker's picture and ends 90 pixels before the right edge, which leaves
    // room for the meter placed at w - 60.
    panCallout->setGeometry(150, 24, std::max(0, w - 240), 140);
    lbText->setGeometry(28, 12, std::max(0, panCallout->width() - 56), 116);
    lbSilent->setGeometry(150, 60, std::max(0, w - 240), 60);
    picState->setGeometry((w - 64) / 2, 184, 64, 64);
    cmdStopPractice->setGeometry((w - 140) / 2, 260, 140, 44);
    // In the place of the recording state, which it stands for while it shows.
    ltNormalize->setGeometry((w - 220) / 2, 200, 220, 40);
    layoutStarting->setGeometry(0, 0, w, ph);
    cmdStartPractice->setGeometry((w - 260) / 2, 60, 260, 52);
    lbStartNote->setGeometry(20, 130, std::max(0, w - 40), 30);
    lbMicNote->setGeometry(20, 166, std::max(0, w - 40), 50);
    // Lies over the lower part of the recording layer and below the callout, so the last text can
    // stay in view during the replay.
    layoutReplay->setGeometry(0, 180, w, 60);
    cmdReplay->setGeometry(w / 2 - 250, 8, 160, 44);
    cmdStopReplay->setGeometry(w / 2 - 80, 8, 160, 44);
    cmdRedo->setGeometry(w / 2 + 90, 8, 160, 44);
    // Half the size of the empty meter's image, but at least 20 by 60. A null image measures zero,
    // so the minimum applies when the pack was missing.
    panMeter->setGeometry(w - 60, 24, std::max(20, FMeterEmpty.width() / 2), std::max(60, FMeterEmpty.height() / 2));
}
