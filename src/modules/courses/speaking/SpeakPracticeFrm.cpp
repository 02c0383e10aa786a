/*
 * Shows one dialogue with its picture, characters and linked text, plays it, and leads the user
 * through practising a role with the microphone. A loader fills the document view and the Dialog
 * sound object; Dialog's events then come back through the callbacks set in BindDialog, which move
 * the highlight, the characters and the buttons. The lower half shows the text, the role chooser
 * or the practice, and the practice in turn its starting, recording and replay parts. FForceStop
 * and FRepeatPending decide whether the end of playback starts a repeat, so they must be set
 * before anything is stopped.
 */
#include "modules/courses/speaking/SpeakPracticeFrm.h"

#include "controls/DEXImage.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/DexSwitch.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/ImageView.h"
#include "controls/Theme.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/speaking/DialogSounds.h"
#include "modules/courses/speaking/RolePractice.h"
#include "modules/courses/speaking/SpeakDialogFile.h"
#include "platform/FontMapping.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/HyperLinks.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/ScreenContext.h"
#include "shell/SoundPlayer.h"

#include <QIODevice>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

// The button has no drawing of its own: Paint hands it back to the page. Tag is the role number,
// counted from 1.
TSpeakRoleButton::TSpeakRoleButton(TKySpeakPracticeFrm* APage, QWidget* AParent, int ATag)
    : TControl(AParent), Tag(ATag), FPage(APage)
{
    setCursor(Qt::PointingHandCursor);
}

void TSpeakRoleButton::Paint(QPainter& painter) { FPage->PaintRoleButton(*this, painter); }

namespace {

// Item numbers in the resource pack, read by LoadImages; they must match the pack's contents.
constexpr int kPlayGlyph = 137;
constexpr int kStopGlyph = 138;
constexpr int kPracticeGlyph = 136;
constexpr int kBackGlyph = 36;
constexpr int kReplayGlyph = 143;
constexpr int kStopReplayGlyph = 144;
constexpr int kRedoGlyph = 145;
constexpr int kRecStateItem = 140;
constexpr int kRepeatItem = 358;
constexpr int kCalloutItem = 139;
constexpr int kMeterEmptyItem = 141;
constexpr int kMeterColorItem = 142;
constexpr int kTemplateItem = 325;
constexpr int kNotifyItem = 359;

// Longest selection, in characters, that a click on the text sends to the dictionary.
constexpr int kMaxLookUp = 30;
// Opacity of the characters who are not speaking, and of their labels while a role is chosen or
// practised.
constexpr float kDimmed = 0.3f;

// Stands in for the line to be spoken when the user has switched the text off.
const QString kHiddenText = QStringLiteral("••••••••");

// Colours as stored (0x00BBGGRR).

QFont PageFont(QStringView family, int pixels, bool bold = false)
{
    QFont font(MapFontFamily(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Makes a label that understands the ~B bold markup. Hit testing is off, so a click on it goes to
// the part beneath; the names on the role buttons rely on this.
TFxLabel* NewMarkupLabel(QWidget* parent, const QString& name, const QString& text, int pixels, std::uint32_t ink,
    TTextAlign align = TTextAlign::Center)
{
    auto* l = new TFxLabel(parent);
    l->setObjectName(name);
    l->SetFont(PageFont(u"Segoe UI", pixels));
    l->SetFontColor(ink);
    l->SetTextAlign(align);
    l->SetText(text);
    l->SetHitTest(false);
    return l;
}

QLabel* NewNote(QWidget* parent, const QString& name, const QString& text, int pixels, QColor ink)
{
    QLabel* l = NewFormLabel(parent, text, u"Segoe UI", pixels, ink);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// A plain QWidget paints no background of its own, so the fill goes in as the palette's window
// colour with automatic filling on.
QWidget* NewFilled(QWidget* parent, const QString& name, QColor fill)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, fill);
    w->setPalette(pal);
    return w;
}

QWidget* NewLayout(QWidget* parent, const QString& name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

} // namespace

// Creates the parts, then loads the images, then makes and binds Dialog. LoadImages works on the
// buttons, the document and the notification player, and BindDialog passes widgets on, so both
// need these parts to exist already.
TKySpeakPracticeFrm::TKySpeakPracticeFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("SpeakPractice"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::courses::PracticePage.Q());
    setPalette(pal);

    dexChars = new TDEXImage(this);
    dexRecState = new TDEXImage(this);
    dexRepeat = new TDEXImage(this);

    // Top: the title bar, the board with the picture and the characters, the play row.
    layoutTop = NewLayout(this, QStringLiteral("layoutTop"));
    panTitle = NewFilled(layoutTop, QStringLiteral("panTitle"), theme::courses::PracticeTitleBar.Q());
    cmdShowList = NewPillButton(panTitle, QStringLiteral("cmdShowList"), QStringLiteral("☰"),
        theme::courses::PracticeTitlePill);
    // Does nothing until the owner has set a handler for returning to the list.
    cmdShowList->OnClick = [this](TControl*) {
        if (FOnShowList)
            FOnShowList(this);
    };
    lbTitle = NewMarkupLabel(panTitle, QStringLiteral("lbTitle"), QStringLiteral("~BTitle~b"), 20,
        theme::TextOnDark.Stored());
    lbTitle->SetFont(PageFont(u"MyriadProCond", 22));
    panDark = NewFilled(layoutTop, QStringLiteral("panDark"), theme::courses::PracticeBoard.Q());
    panPicture = NewFilled(panDark, QStringLiteral("panPicture"), Qt::white);
    Picture = new TOrvImageViewControl(panPicture);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->SetScaleMode(imageViewFillScale);
    TDexPicture* chars[3];
    TFxLabel* charLabels[3];
    const QString charNames[3] = { QStringLiteral("Character 1"), QStringLiteral("Character 2"),
        QStringLiteral("Character 2") };
    // The three pictures share one image list and differ by frame, so assigning a new character
    // image to dexChars changes them all. The names set here stand until ShowRoles puts in those
    // of the dialogue.
    for (int i = 0; i < 3; ++i) {
        chars[i] = new TDexPicture(panDark);
        chars[i]->setObjectName(QStringLiteral("Char%1").arg(i + 1));
        chars[i]->SetPicture(dexChars);
        chars[i]->SetFrameIndex(i);
        chars[i]->SetCenter(true);
        chars[i]->SetStretch(true);
        charLabels[i] = NewMarkupLabel(panDark, QStringLiteral("lbChar%1").arg(i + 1), charNames[i], 14,
            theme::TextOnDark.Stored());
    }
    Char1 = chars[0];
    Char2 = chars[1];
    Char3 = chars[2];
    lbChar1 = charLabels[0];
    lbChar2 = charLabels[1];
    lbChar3 = charLabels[2];
    cmdPlay = NewPillButton(layoutTop, QStringLiteral("cmdPlay"), QString(), theme::courses::PracticeQuietPill);
    cmdPlay->OnClick = [this](TControl*) { cmdPlayClick(); };
    cmdStop = NewPillButton(layoutTop, QStringLiteral("cmdStop"), QString(), theme::courses::PracticeQuietPill);
    cmdStop->OnClick = [this](TControl*) { cmdStopClick(); };
    cmdStop->setEnabled(false);
    ckRepeat = new TDFCheckbox(layoutTop);
    ckRepeat->setObjectName(QStringLiteral("ckRepeat"));
    ckRepeat->SetFont(PageFont(u"Segoe UI", 15));
    ckRepeat->SetFontColor(theme::courses::PracticeInk.Stored());
    ckRepeat->SetText(QStringLiteral("Repeat"));
    ckRepeat->SetImages(dexRepeat);

    // Bottom: the text, the chooser and the practice.
    AdvPanel1 = NewLayout(this, QStringLiteral("AdvPanel1"));
    layoutText = NewLayout(AdvPanel1, QStringLiteral("layoutText"));
    Doc = new TDocumentView(layoutText);
    Doc->setObjectName(QStringLiteral("Doc"));
    Doc->SetOptions(EditorOption(eoNoModify));
    Doc->SetHighlightStyle(htBar);
    Doc->SetHighlightColor(theme::courses::PracticeSpokenLine.Stored());
    Doc->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    Doc->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*Doc); };
    // The link's data is the number that AddSegmentLinks stored, the sound item's index plus 1.
    Doc->OnHyperLink = [this](QObject*, THyperTextInfo* info) {
        if (info)
            DocHyperLink(info->ikData);
    };
    Doc->OnMouseDown = [this](TControl*, Qt::MouseButton button, TShiftState shift, float x, float y) {
        DocMouseDown(button, shift.testFlag(TShiftFlag::Ctrl), x, y);
    };
    // A long press speaks the word under the finger, as a right click or Ctrl and click do through
    // DocMouseDown.
    Doc->OnLongPressed = [this](QObject*) {
        FContext.ClickSpeakWord(*Doc, Doc->LastPressedPos());
    };
    Doc->OnTextClick = [this](QObject*) { DocTextClick(); };
    auto* line = NewFilled(layoutText, QStringLiteral("lineText"), theme::courses::PracticeRule.Q());
    line->lower();
    cmdPractice = NewPillButton(layoutText, QStringLiteral("cmdPractice"), QStringLiteral("  PRACTICE THIS DIALOGUE"),
        theme::courses::PracticeActionPill);
    cmdPractice->OnClick = [this](TControl*) { cmdPracticeClick(); };
    lbSoundNormal = NewNote(layoutText, QStringLiteral("lbSoundNormal"),
        QStringLiteral("Bạn hãy chuẩn bị micro để thu tiếng và chọn một nhân vật trong bài đàm thoại để tiến hành "
                       "thực tập bài đàm thoại này."),
        15, theme::courses::PracticeNoteInk.Q());
    lbNoRecord = NewNote(layoutText, QStringLiteral("lbNoRecord"),
        QStringLiteral("Hệ thống của bạn không hỗ trợ thu tiếng, bạn không sử dụng chức năng thực tập đàm thoại được."),
        15, theme::courses::PracticeNoRecordInk.Q());

    layoutChooser = NewLayout(AdvPanel1, QStringLiteral("layoutChooser"));
    cmdBack1 = NewPillButton(layoutChooser, QStringLiteral("cmdBack1"), QString(), theme::courses::PracticeQuietPill);
    cmdBack1->OnClick = [this](TControl*) { cmdBack1Click(); };
    lbChoose = NewFormLabel(layoutChooser, QStringLiteral("Choose a role to practice:"), u"MyriadProCond", 22,
        theme::courses::PracticeInk.Q(), true);
    TSpeakRoleButton* persons[3];
    TFxLabel* personLabels[3];
    for (int i = 0; i < 3; ++i) {
        persons[i] = new TSpeakRoleButton(this, layoutChooser, i + 1);
        persons[i]->setObjectName(QStringLiteral("Person%1").arg(i + 1));
        // The tag is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        persons[i]->OnClick = [this, tag = i + 1](TControl*) { ChooseRole(tag); };
        personLabels[i] = NewMarkupLabel(persons[i], QStringLiteral("lbPerson%1").arg(i + 1),
            QStringLiteral("Person %1").arg(i + 1), 15, theme::courses::PracticeInk.Stored());
    }
    Person1 = persons[0];
    Person2 = persons[1];
    Person3 = persons[2];
    lbPerson1 = personLabels[0];
    lbPerson2 = personLabels[1];
    lbPerson3 = personLabels[2];
    lbShowText = NewFormLabel(layoutChooser, QStringLiteral("Show text?"), u"Segoe UI", 15,
        theme::courses::PracticeInk.Q());
    ckShowText = new TDexSwitch(layoutChooser);
    ckShowText->setObjectName(QStringLiteral("ckShowText"));
    // The two faces of the repeat box serve as the switch's off and on.
    ckShowText->SetImage(dexRepeat);
    ckShowText->SetChecked(true);

    layoutPerform = NewLayout(AdvPanel1, QStringLiteral("layoutPerform"));
    cmdBack2 = NewPillButton(layoutPerform, QStringLiteral("cmdBack2"), QString(), theme::courses::PracticeQuietPill);
    cmdBack2->OnClick = [this](TControl*) { cmdBack2Click(); };
    panMeter = NewPaintedWidget(layoutPerform, QStringLiteral("panMeter"), [this](QPainter& p) { PaintMeter(p); });
    layoutStarting = NewLayout(layoutPerform, QStringLiteral("layoutStarting"));
    cmdStartPractice = NewPillButton(layoutStarting, QStringLiteral("cmdStartPractice"),
        QStringLiteral("  START PRACTICING"), theme::courses::PracticeActionPill);
    cmdStartPractice->OnClick = [this](TControl*) { cmdStartPracticeClick(); };
    lbStartNote = NewMarkupLabel(layoutStarting, QStringLiteral("lbStartNote"),
        QStringLiteral("Hãy chuẩn bị sẵn sàng micro rồi bấm ~BStart Practicing~b để bắt đầu thực tập."), 16,
        theme::courses::PracticeNoteInk.Stored());
    lbStartNote->SetWordWrap(true);
    lbMicNote = NewNote(layoutStarting, QStringLiteral("lbMicNote"),
        QStringLiteral("Bật micro, nói thử và quan sát thanh tín hiệu để kiểm tra xem có thu tiếng được chưa."), 15,
        theme::courses::PracticeNoteInk.Q());
    lbMicNote->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    layoutRecording = NewLayout(layoutPerform, QStringLiteral("layoutRecording"));
    picCurrentChar = new TDexPicture(layoutRecording);
    picCurrentChar->setObjectName(QStringLiteral("picCurrentChar"));
    // Uses the same images as the board, so the speaker shown during practice follows the loaded
    // dialogue without a step of its own.
    picCurrentChar->SetPicture(dexChars);
    picCurrentChar->SetCenter(true);
    picCurrentChar->SetStretch(true);
    lbCurrentChar = NewMarkupLabel(layoutRecording, QStringLiteral("lbCurrentChar"), QStringLiteral(" "), 16,
        theme::courses::PracticeInk.Stored());
    panCallout = NewPaintedWidget(layoutRecording, QStringLiteral("panCallout"), [this](QPainter& p) { PaintCallout(p); });
    lbText = NewNote(panCallout, QStringLiteral("lbText"), QString(), 19, theme::courses::PracticeInk.Q());
    lbText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    picState = new TDexPicture(layoutRecording);
    picState->setObjectName(QStringLiteral("picState"));
    picState->SetPicture(dexRecState);
    picState->SetCenter(true);
    picState->SetStretch(true);
    lbSilent = NewNote(layoutRecording, QStringLiteral("lbSilent"), QStringLiteral("(I don't hear anything from you!)"),
        17, theme::courses::PracticeSilentInk.Q());
    lbSilent->setAlignment(Qt::AlignCenter);
    lbSilent->hide();
    ltNormalize = NewLayout(layoutRecording, QStringLiteral("ltNormalize"));
    pbNormalize = TRolePractice::BuildNormalizeRow(ltNormalize);
    cmdStopPractice = NewPillButton(layoutRecording, QStringLiteral("cmdStopPractice"), QStringLiteral("  STOP"),
        theme::courses::PracticeQuietPill);
    cmdStopPractice->OnClick = [this](TControl*) { cmdStopPracticeClick(); };

    layoutReplay = NewLayout(layoutPerform, QStringLiteral("layoutReplay"));
    cmdReplay = NewPillButton(layoutReplay, QStringLiteral("cmdReplay"), QStringLiteral("RE-LISTEN"),
        theme::courses::PracticeSoundPill);
    cmdReplay->OnClick = [this](TControl*) { cmdReplayClick(); };
    cmdStopReplay = NewPillButton(layoutReplay, QStringLiteral("cmdStopReplay"), QStringLiteral("      STOP"),
        theme::courses::PracticeQuietPill);
    cmdStopReplay->OnClick = [this](TControl*) { cmdStopReplayClick(); };
    cmdRedo = NewPillButton(layoutReplay, QStringLiteral("cmdRedo"), QStringLiteral("PRACTICE AGAIN"),
        theme::courses::PracticeActionPill);
    cmdRedo->OnClick = [this](TControl*) { cmdRedoClick(); };

    NotifyRepeat = new TBassSoundPlayer(this);
    // The end of the notification sound is what starts a repeat, so the sound is heard in full
    // before the dialogue plays again.
    NotifyRepeat->OnStop = [this](TBassSoundPlayer*) { NotifyRepeatStopped(); };

    LoadImages();
    Dialog = new TDialogSounds(this);
    if (TKyDataObj* data = FContext.Data)
        Dialog->SetPathAlias(data->UserAlias);
    BindDialog();
    // Without a recorder the dialogue can still be read and played; the practice button is
    // disabled and the note about the microphone gives way to the one saying that recording is not
    // supported.
    const bool canRecord = Dialog->RecordingAvailable();
    cmdPractice->setEnabled(canRecord);
    lbNoRecord->setVisible(!canRecord);
    lbSoundNormal->setVisible(canRecord);
    picCurrentChar->SetFlipX(true);
    // The page opens on the text. The chooser and the practice start hidden with their inner
    // parts, and the click handlers show what each step needs.
    layoutChooser->hide();
    layoutPerform->hide();
    layoutStarting->hide();
    layoutRecording->hide();
    layoutReplay->hide();
    layoutText->show();
    SetCharacterOpacity(kDimmed);
    // Tests find the parts by their member names.
    NameParts({
        { layoutTop, "layoutTop" },
        { panTitle, "panTitle" },
        { cmdShowList, "cmdShowList" },
        { lbTitle, "lbTitle" },
        { panDark, "panDark" },
        { panPicture, "panPicture" },
        { Picture, "Picture" },
        { Char1, "Char1" },
        { Char2, "Char2" },
        { Char3, "Char3" },
        { lbChar1, "lbChar1" },
        { lbChar2, "lbChar2" },
        { lbChar3, "lbChar3" },
        { cmdPlay, "cmdPlay" },
        { cmdStop, "cmdStop" },
        { ckRepeat, "ckRepeat" },
        { AdvPanel1, "AdvPanel1" },
        { layoutText, "layoutText" },
        { Doc, "Doc" },
        { cmdPractice, "cmdPractice" },
        { lbSoundNormal, "lbSoundNormal" },
        { lbNoRecord, "lbNoRecord" },
        { layoutChooser, "layoutChooser" },
        { cmdBack1, "cmdBack1" },
        { lbChoose, "lbChoose" },
        { Person1, "Person1" },
        { Person2, "Person2" },
        { Person3, "Person3" },
        { lbPerson1, "lbPerson1" },
        { lbPerson2, "lbPerson2" },
        { lbPerson3, "lbPerson3" },
        { lbShowText, "lbShowText" },
        { ckShowText, "ckShowText" },
        { layoutPerform, "layoutPerform" },
        { cmdBack2, "cmdBack2" },
        { panMeter, "panMeter" },
        { layoutStarting, "layoutStarting" },
        { cmdStartPractice, "cmdStartPractice" },
        { lbStartNote, "lbStartNote" },
        { lbMicNote, "lbMicNote" },
        { layoutRecording, "layoutRecording" },
        { picCurrentChar, "picCurrentChar" },
        { lbCurrentChar, "lbCurrentChar" },
        { panCallout, "panCallout" },
        { lbText, "lbText" },
        { picState, "picState" },
        { lbSilent, "lbSilent" },
        { ltNormalize, "ltNormalize" },
        { pbNormalize, "pbNormalize" },
        { cmdStopPractice, "cmdStopPractice" },
        { layoutReplay, "layoutReplay" },
        { cmdReplay, "cmdReplay" },
        { cmdStopReplay, "cmdStopReplay" },
        { cmdRedo, "cmdRedo" },
    });
}

// Practice and playback are stopped while the widgets their callbacks write to still exist. Dialog
// is a child of the page, but it is deleted here by hand so that it doesn't wait for the general
// deletion of children, when other parts may already be gone.
TKySpeakPracticeFrm::~TKySpeakPracticeFrm()
{
    Dialog->StopPractice();
    Dialog->Stop();
    // The page's handlers go before the parts they touch.
    FRole.reset();
    delete Dialog;
    Dialog = nullptr;
}

// Without application data or a pack the page keeps working with bare buttons and without the
// notification sound; DialogStop allows for that.
void TKySpeakPracticeFrm::LoadImages()
{
    const TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    if (!pack)
        return;
    // Updates are held while the template and the paragraph scaling change the document's formats,
    // so it is not laid out and painted for each step.
    Doc->SetEnableUpdate(false);
    const struct {
        TDexButton* Button;
        int Item;
    } glyphs[] = { { cmdPlay, kPlayGlyph }, { cmdStop, kStopGlyph }, { cmdPractice, kPracticeGlyph },
        { cmdStartPractice, kPracticeGlyph }, { cmdBack1, kBackGlyph }, { cmdBack2, kBackGlyph },
        { cmdReplay, kReplayGlyph }, { cmdStopReplay, kStopReplayGlyph }, { cmdStopPractice, kStopReplayGlyph },
        { cmdRedo, kRedoGlyph } };
    for (const auto& g : glyphs) {
        LoadButtonGlyph(*g.Button, *pack, g.Item);
        g.Button->SetGlyphScale(2);
    }
    LoadImageList(*dexRecState, *pack, kRecStateItem);
    LoadImageList(*dexRepeat, *pack, kRepeatItem);
    FCalloutDib = pack->GetDibObject(kCalloutItem);
    FMeterEmpty = pack->GetBitmap(kMeterEmptyItem);
    FMeterColor = pack->GetBitmap(kMeterColorItem);
    // Without its template the page keeps the documents' own formats.
    Doc->LoadTemplateFromResource(pack.get(), kTemplateItem);
    // Scaling follows the template, since it has to work on the formats the template brought in.
    ScaleDocumentParagraphs(*Doc);
    NotifyRepeat->LoadFromResource(pack.get(), kNotifyItem);
    Doc->SetEnableUpdate(true);
}

// Hands the practice widgets to TRolePractice and connects its callbacks to the page. Dialog's
// events pass through it, so the page's handlers run for ordinary playback as well as for practice
// and replay.
void TKySpeakPracticeFrm::BindDialog()
{
    FRole = std::make_unique<TRolePractice>(TRolePracticeParts { lbText, lbSilent, picState, cmdStopPractice, panMeter,
                                                layoutReplay, cmdReplay, cmdStopReplay, ltNormalize, pbNormalize },
        TRolePracticeOptions { true, true });
    FRole->Notify = [this](const TDialogSoundInfo& info) { DialogNotify(info); };
    // The play row changes when playback really begins, not when the button is clicked, so a
    // dialogue that cannot start leaves the buttons as they were.
    FRole->Play = [this] {
        cmdPlay->setEnabled(false);
        cmdStop->setEnabled(true);
    };
    FRole->Stop = [this] { DialogStop(); };
    FRole->ShowText = [this](TDialogSoundItem* item) { DialogShowText(item); };
    // This path always shows the text, whatever the switch says; DialogShowText is the one that
    // obeys the switch.
    FRole->UpdateText = [this](int start, int len) { SetLineText(start, len, true); };
    FRole->CharacterEvent = [this](int id) { DialogCharacterEvent(id); };
    // Goes through the click handler, so a replay started from the practice sets the two replay
    // buttons just as a click does.
    FRole->Replay = [this] { cmdReplayClick(); };
    FRole->Bind(Dialog);
}

// --- Loading ---

Result<void> TKySpeakPracticeFrm::LoadDataFromStream(QIODevice* AStream)
{
    // Playback and practice of the present dialogue end first, because the sound items they use
    // are about to be replaced. This happens even when the load then fails.
    cmdStopClick();
    ClosePractice();
    if (!AStream)
        return Result<void>::Fail(TReadError::Io, 0, QStringLiteral("no dialogue stream"));
    // A file that can't be read returns its error from here, before the title, text or sounds of
    // the page have been touched.
    const TSpeakDialogFile file = KY_TRY(ReadSpeakDialog(*AStream));
    // A damaged sound block refuses the file before the page shows any of it.
    if (!file.Sound.isEmpty())
        KY_TRY(Dialog->LoadFromMemory(std::as_bytes(std::span(file.Sound.constData(), file.Sound.size()))));
    else
        Dialog->Unload();
    FTitle = file.Title;
    lbTitle->SetText(QStringLiteral("~B") + QLocale().toUpper(file.Title) + QStringLiteral("~B"));
    // A damaged dialogue text shows the view's message in its place.
    if (!file.Document.isEmpty())
        LoadEditorFromPackedBuffer(file.Document.constData(), std::uint32_t(file.Document.size()), Doc);
    if (!file.Sound.isEmpty()) {
        // Lines whose ranges leave the document cannot be shown or linked: that part stays empty.
        const int length = Doc->GetTextLength();
        // The ranges come from the file and are checked against the text actually loaded. In a
        // text of 500 characters, a line at 480 with length 30 would end at 510, so the sounds are
        // dropped. An ID above 3 has no character on the page.
        for (int i = 0; i < Dialog->Count(); ++i) {
            const TDialogSoundInfo& info = Dialog->Items(i)->FInfo;
            if (info.dsiTitleStart + info.dsiTitleLen > length || info.dsiTextStart + info.dsiTextLen > length
                || info.dsiID > 3) {
                Dialog->Unload();
                // The loop must end here: info refers to an item that Unload has just discarded.
                break;
            }
        }
        // Links can be added only now, because loading the document replaces its contents and the
        // ranges had to be checked first.
        AddSegmentLinks();
    }
    if (!file.Picture.isEmpty()) {
        Picture->SetImageData(std::as_bytes(std::span(file.Picture.constData(), file.Picture.size())));
        ArrangeLayouts();
    }
    if (file.HasCharacters) {
        TDibObject characters;
        std::span<const std::byte> rest = std::as_bytes(std::span(file.Characters.constData(), file.Characters.size()));
        if (characters.LoadFromBuffer(rest))
            dexChars->AssignDib(&characters);
        else
            dexChars->AssignDib(nullptr);
        // The role names come from Dialog, so this has to follow the loading of the sounds.
        ShowRoles();
    }
    return {};
}

// N is the record number, counted from 1. Text, title, picture, sounds and character images all
// come from that one record; unlike the stream loader, this one reports no error and shows what it
// could read.
void TKySpeakPracticeFrm::LoadFromDatabase(TODFObj* ATable, int N)
{
    cmdStopClick();
    ClosePractice();
    LoadEditorFromMemo(ATable, N, Doc, QStringLiteral("Dialog"));
    QString title;
    // The title is read only from an open table and an existing record; otherwise the heading has
    // the number alone.
    if (ATable && ATable->Active() && N >= 1 && std::uint32_t(N) <= ATable->ODF()->Reccount()) {
        ATable->ODF()->Go(std::uint32_t(N));
        title = ATable->ODF()->GetStringValue(u"Title");
    }
    FTitle = QStringLiteral("Dialogue %1: %2").arg(N).arg(title);
    lbTitle->SetText(QStringLiteral("~BDialogue %1: %2~B").arg(N).arg(title));
    Picture->LoadFromMemo(ATable, QStringLiteral("Illus"), N);
    ArrangeLayouts();
    std::uint32_t size = 0;
    QByteArray sounds;
    if (ATable && ATable->Active())
        sounds = ATable->ODF()->ReadFromMemo(QStringLiteral("Sounds"), size);
    // A damaged sound block leaves the dialogue without sound; its text still shows.
    if (size > 0 && !sounds.isEmpty() && Dialog->LoadFromMemory(std::as_bytes(std::span(sounds.constData(), sounds.size()))))
        AddSegmentLinks();
    else
        Dialog->Unload();
    QByteArray chars;
    size = 0;
    if (ATable && ATable->Active())
        chars = ATable->ODF()->ReadFromMemo(QStringLiteral("Chars"), size);
    TDibObject characters;
    std::span<const std::byte> rest = std::as_bytes(std::span(chars.constData(), chars.size()));
    if (!chars.isEmpty() && characters.LoadFromBuffer(rest))
        dexChars->AssignDib(&characters);
    ShowRoles();
}

// Turns the title of each spoken line into a link over an inclusive range: a title at 120 with
// length 5 covers 120 to 124. The data is the index plus 1, so item 2 carries 3 and DocHyperLink
// takes the 1 off again.
void TKySpeakPracticeFrm::AddSegmentLinks()
{
    for (int i = 0; i < Dialog->Count(); ++i) {
        const TDialogSoundInfo& info = Dialog->Items(i)->FInfo;
        Doc->AddHyperLink(info.dsiTitleStart, info.dsiTitleStart + info.dsiTitleLen - 1, QString(), i + 1);
    }
}

// Puts the dialogue's role names on both the board and the chooser. It reads them from Dialog and
// therefore has to run after the sounds are loaded.
void TKySpeakPracticeFrm::ShowRoles()
{
    SetCharacterOpacity(kDimmed);
    TDexPicture* chars[] = { Char1, Char2, Char3 };
    TFxLabel* charLabels[] = { lbChar1, lbChar2, lbChar3 };
    TFxLabel* personLabels[] = { lbPerson1, lbPerson2, lbPerson3 };
    for (int i = 0; i < 2 && i < Dialog->RoleCount(); ++i) {
        charLabels[i]->SetText(QStringLiteral("~B") + Dialog->Roles(i));
        personLabels[i]->SetText(QStringLiteral("~B") + Dialog->Roles(i));
        chars[i]->SetFrameIndex(i);
    }
    // The third character, its label and its button appear together or not at all, so a role the
    // dialogue doesn't have cannot be chosen. The parts are then arranged again for two or three
    // characters.
    const bool third = Dialog->RoleCount() >= 3;
    lbChar3->setVisible(third);
    Char3->setVisible(third);
    Person3->setVisible(third);
    if (third) {
        lbChar3->SetText(QStringLiteral("~B") + Dialog->Roles(2));
        lbPerson3->SetText(QStringLiteral("~B") + Dialog->Roles(2));
        Char3->SetFrameIndex(2);
    }
    ArrangeLayouts();
}

// --- Playing ---

void TKySpeakPracticeFrm::cmdPlayClick()
{
    // Clears the mark of a deliberate stop, so that DialogStop may repeat the dialogue when it
    // reaches its end.
    FForceStop = false;
    Dialog->Play();
}

// The flags are set before the two stops, because stopping the notification calls
// NotifyRepeatStopped and stopping the dialogue calls DialogStop. With the old flags either could
// start the dialogue again.
void TKySpeakPracticeFrm::cmdStopClick()
{
    FForceStop = true;
    FRepeatPending = false;
    NotifyRepeat->Stop();
    Dialog->Stop();
}

// Plays the one line whose title was clicked. The stop leaves FForceStop set and nothing here
// clears it, so the end of the line does not set off a repeat of the whole dialogue.
void TKySpeakPracticeFrm::DocHyperLink(int AData)
{
    if (AData < 1)
        return;
    cmdStopClick();
    Dialog->PlayItemOfIndex(AData - 1);
    // The buttons follow the actual state, since the item may not have started to play.
    cmdPlay->setEnabled(!Dialog->Playing());
    cmdStop->setEnabled(Dialog->Playing());
}

// A right click, or any button with Ctrl, speaks the word at that point; a plain left click is
// left to selection and links.
void TKySpeakPracticeFrm::DocMouseDown(Qt::MouseButton AButton, bool ACtrl, float X, float Y)
{
    if (!ACtrl && AButton != Qt::RightButton)
        return;
    FContext.ClickSpeakWord(*Doc, QPointF(X, Y));
}

// Looks up the selected text; an empty selection or one of more than 30 characters is ignored.
void TKySpeakPracticeFrm::DocTextClick()
{
    const QString word = Doc->SelText();
    if (word.isEmpty() || word.size() > kMaxLookUp)
        return;
    FContext.SearchEDic(word, 0, true, true, true);
}

// Runs as each line begins: marks its title in the text and brings out its speaker. With ID 2 the
// second character gets full opacity and the other two 0.3; an ID that matches none dims all
// three.
void TKySpeakPracticeFrm::DialogNotify(const TDialogSoundInfo& AInfo)
{
    // The highlight takes inclusive ends, so a title of length 0 would give an end before its
    // start; it is skipped and the previous mark stays.
    if (AInfo.dsiTitleLen > 0)
        Doc->SetHighlight(AInfo.dsiTitleStart, AInfo.dsiTitleStart + AInfo.dsiTitleLen - 1, true);
    TDexPicture* chars[] = { Char1, Char2, Char3 };
    for (int i = 0; i < 3; ++i)
        chars[i]->SetOpacity(i + 1 == AInfo.dsiID ? 1.0f : kDimmed);
}

// Handles the end of two kinds of sound. When the user's recording was playing, only the replay
// parts are reset and it returns, so the play row stays as it is and no repeat begins.
void TKySpeakPracticeFrm::DialogStop()
{
    if (Dialog->RecordingPlaying()) {
        lbText->clear();
        lbCurrentChar->SetText(QStringLiteral(" "));
        picCurrentChar->hide();
        cmdReplay->setEnabled(true);
        cmdStopReplay->setEnabled(false);
        return;
    }
    cmdPlay->setEnabled(true);
    cmdStop->setEnabled(false);
    ClearHighlight();
    SetCharacterOpacity(kDimmed);
    // A repeat needs the box checked, an end that nobody asked for, and no practice under way. The
    // pending mark is set before the notification plays, because the end of that sound looks at
    // it.
    if (ckRepeat->IsChecked() && !FForceStop && !Dialog->Practicing()) {
        FRepeatPending = true;
        NotifyRepeat->Play();
        // Without the notification sound the repeat follows at once.
        if (!NotifyRepeat->Ready())
            NotifyRepeatStopped();
    }
}

// Also runs when cmdStopClick cuts the notification short, so it goes on only while a repeat is
// still wanted. Clearing the mark first makes each end of the dialogue give one repeat at most.
void TKySpeakPracticeFrm::NotifyRepeatStopped()
{
    if (!FRepeatPending || FForceStop)
        return;
    FRepeatPending = false;
    cmdPlayClick();
}

void TKySpeakPracticeFrm::ClearHighlight() { Doc->SetHighlight(0, 0, false); }

void TKySpeakPracticeFrm::SetCharacterOpacity(float AOpacity)
{
    Char1->SetOpacity(AOpacity);
    Char2->SetOpacity(AOpacity);
    Char3->SetOpacity(AOpacity);
}

void TKySpeakPracticeFrm::SetCharacterLabelOpacity(float AOpacity)
{
    lbChar1->SetOpacity(AOpacity);
    lbChar2->SetOpacity(AOpacity);
    lbChar3->SetOpacity(AOpacity);
}

// --- Practice ---

void TKySpeakPracticeFrm::cmdPracticeClick()
{
    // The stop below must not start a repeat behind the chooser.
    FForceStop = true;
    FRepeatPending = false;
    Dialog->Stop();
    Dialog->StopTesting();
    layoutPerform->hide();
    layoutText->hide();
    layoutChooser->show();
    // The buttons are set after Dialog->Stop, because DialogStop enables Play when playback ends.
    // Both stay disabled, as the practice uses the same Dialog.
    cmdPlay->setEnabled(false);
    cmdStop->setEnabled(false);
    SetCharacterOpacity(kDimmed);
    SetCharacterLabelOpacity(kDimmed);
}

// Undoes what cmdPracticeClick changed: the text returns, Play can be used again and the labels
// get back their full opacity.
void TKySpeakPracticeFrm::cmdBack1Click()
{
    layoutChooser->hide();
    layoutText->show();
    cmdPlay->setEnabled(true);
    cmdStop->setEnabled(false);
    SetCharacterLabelOpacity(1.0f);
}

// ATag is the role number from 1 to 3. The recorder test starts at once, so the meter moves while
// the user tries the microphone, before the practice itself has begun.
void TKySpeakPracticeFrm::ChooseRole(int ATag)
{
    layoutChooser->hide();
    layoutPerform->show();
    layoutStarting->show();
    layoutRecording->hide();
    layoutReplay->hide();
    Dialog->PreparePracticingWith(ATag);
    Dialog->TestRecorder();
    panMeter->show();
}

void TKySpeakPracticeFrm::cmdStartPracticeClick()
{
    // The microphone test must end before the practice starts to record.
    Dialog->StopTesting();
    layoutStarting->hide();
    layoutRecording->show();
    // A shown line reads from the left, while the dots that replace a hidden one are centred;
    // SetLineText sets this again for each line.
    lbText->setAlignment((ckShowText->Checked() ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    lbText->show();
    lbSilent->hide();
    picState->show();
    cmdStopPractice->show();
    // Comes last, because from here on the practice's callbacks write to the parts shown above.
    Dialog->StartPracticing();
}

// Ends the running practice and goes back to the chooser, not to the text, so another role can be
// picked.
void TKySpeakPracticeFrm::cmdStopPracticeClick()
{
    Dialog->StopPractice();
    layoutPerform->hide();
    layoutChooser->show();
}

// The buttons change only if a recording really began to play; DialogStop changes them back when
// it ends.
void TKySpeakPracticeFrm::cmdReplayClick()
{
    if (Dialog->PlayRecording()) {
        cmdReplay->setEnabled(false);
        cmdStopReplay->setEnabled(true);
    }
}

// Leaves the buttons alone: the stop reaches DialogStop, whose branch for recordings resets them.
void TKySpeakPracticeFrm::cmdStopReplayClick() { Dialog->Stop(); }

void TKySpeakPracticeFrm::cmdRedoClick()
{
    layoutPerform->hide();
    layoutChooser->show();
    Dialog->RePractice();
}

void TKySpeakPracticeFrm::cmdBack2Click() { ClosePractice(); }

// Brings the page back to its text from any step of the practice. Both loaders call it too, so it
// has to work when no test or practice is running.
void TKySpeakPracticeFrm::ClosePractice()
{
    Dialog->StopTesting();
    Dialog->StopPractice();
    layoutChooser->hide();
    layoutPerform->hide();
    layoutText->show();
    cmdPlay->setEnabled(true);
    SetCharacterLabelOpacity(1.0f);
    ClearHighlight();
}

// A null item means that no line is current, and the callout is emptied.
void TKySpeakPracticeFrm::DialogShowText(TDialogSoundItem* AItem)
{
    if (!AItem) {
        lbText->clear();
        return;
    }
    SetLineText(AItem->FInfo.dsiTextStart, AItem->FInfo.dsiTextLen, ckShowText->Checked());
}

// Text comes from the document itself by position and length, so the callout matches what the page
// shows; trimming removes line ends caught in the range. When hidden, the same dots stand for
// every line and give nothing away about its length.
void TKySpeakPracticeFrm::SetLineText(int AStart, int ALen, bool AShowText)
{
    if (AShowText) {
        lbText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lbText->setText(Doc->GetText(AStart, ALen).trimmed());
    } else {
        lbText->setAlignment(Qt::AlignCenter);
        lbText->setText(kHiddenText);
    }
}

// Shows who speaks the current line. IDs count from 1 and frames and roles from 0, so ID 1 shows
// frame 0 and the name Roles(0); 0 or less means nobody and hides the picture.
void TKySpeakPracticeFrm::DialogCharacterEvent(int AID)
{
    if (AID <= 0) {
        picCurrentChar->hide();
    } else {
        picCurrentChar->SetFrameIndex(AID - 1);
        picCurrentChar->SetFlipX(true);
        picCurrentChar->show();
    }
    // The user's own role is tested first, so having chosen role 2 they see "You" for ID 2 and the
    // role's name for the others. IDs outside 1 to 3 have no name to look up and show a blank.
    if (AID == Dialog->SelectedCharacter())
        lbCurrentChar->SetText(QStringLiteral("~BYou"));
    else if (AID < 1 || AID > 3)
        lbCurrentChar->SetText(QStringLiteral(" "));
    else
        lbCurrentChar->SetText(QStringLiteral("~B") + Dialog->Roles(AID - 1));
}
