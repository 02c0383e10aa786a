/*
 * Builds the page on which an exam run is set up, and keeps its parts in step with the chosen
 * source. The constructor creates all four sources' controls at once; afterwards SelectOption
 * shows those that belong to FCurrentOption and sets whether the START buttons can be pressed.
 * Files picked by dialog are checked before their paths reach the read-only fields, and CanStart
 * looks again when a START button is clicked. A start hides the page and calls the matching
 * callback, and Options() gathers the settings straight from the controls. The background picture
 * is held only while the page is shown.
 */
#include "modules/exams/QAOptionsFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/DialogLook.h"
#include "controls/DibEdit.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/SmallScrollBar.h"
#include "controls/Theme.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/exams/ExamFile.h"
#include "modules/exams/QALibrary.h"
#include "platform/ui/ModalDialog.h"
#include "richtext/editor/FEPublicResources.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/MessageFrm.h"
#include "shell/SplashParts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// These two are the numbers under which the pictures are fetched from the data object's resource
// pack.
constexpr int kBackground = 222;
constexpr int kRadioImages = 223;
// Stored colours (0x00BBGGRR).

TFxLabel* Caption(QWidget* parent, const QString& text, float size = 12.1f)
{
    TFxLabel* label = dialoglook::MakeCaption(parent, text, QRectF(0, 0, 300, 24), size);
    label->SetWordWrap(true);
    label->SetFontColor(theme::TextOnDark.Stored());
    return label;
}

// The buttons of one question share a group name, and the level, total and time questions each
// have their own.
TDFCheckbox* Radio(QWidget* parent, const QString& text, const QString& group, TDEXImage* images)
{
    auto* box = new TDFCheckbox(parent);
    box->SetImages(images);
    box->SetGroupName(group);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSizeF(12.1);
    box->SetFont(font);
    box->SetFontColor(theme::TextOnDark.Stored());
    box->SetSpacing(6);
    // The caption's first line stands centred on the glyph at the top.
    box->SetVertTextAlign(TTextAlign::Leading);
    box->SetText(text);
    return box;
}

} // namespace

// The order of the building steps matters. The radio buttons need dexCheck, the download part
// hangs in ltOptions, and SelectOption touches parts from all four Build methods, so it comes
// after them.
TQAOptionsFrm::TQAOptionsFrm(QWidget* AOwner, TScreenContext& AContext)
    : TControl(AOwner)
    , FContext(AContext)
{
    dexCheck = new TDEXImage(this);
    dexCheck->SetScale(2);
    if (const TKyDataObj* data = FContext.Data) {
        // Without data or without a pack the page is still built, only without these pictures.
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile()) {
            FBkBitmap = pack->GetDibObject(kBackground);
            const std::unique_ptr<TDibObject> radios = pack->GetDibObject(kRadioImages);
            dexCheck->AssignDib(radios.get());
        }
    }
    FContainer = new QScrollArea(this);
    FContainer->setFrameShape(QFrame::NoFrame);
    FContainer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's background shows through the box, its viewport and its content.
    FContainer->setAutoFillBackground(false);
    FContainer->viewport()->setAutoFillBackground(false);
    FContent = new QWidget;
    FContainer->setWidget(FContent);
    // This has to follow setWidget, because QScrollArea switches the fill on for the widget it
    // takes. Set earlier, it would be undone and the background covered.
    FContent->setAutoFillBackground(false);
    // The program's thin bar instead of the platform's.
    FContainer->verticalScrollBar()->setStyleSheet(
        SmallScrollBarSheet(theme::exams::OptionsScrollHandle.Stored()) + QStringLiteral("QScrollBar:vertical { width: 8px; }"));
    // Used by CheckLibraryFile only, to look into a chosen file; it is separate from the program's
    // own data.
    FLibraryCheck = std::make_unique<TODFObj>();

    BuildSources();
    BuildOptions();
    BuildDownload();
    BuildStartBar();
    SelectOption(1);
    // Tests find the parts by their member names.
    NameParts({
        { ltStandard, "ltStandard" },
        { ltTotal, "ltTotal" },
        { ltTime, "ltTime" },
        { ltMinutes, "ltMinutes" },
        { ltUserLib, "ltUserLib" },
        { ltLoadFile, "ltLoadFile" },
        { ltDownload, "ltDownload" },
        { ltDownloadList, "ltDownloadList" },
        { ltDownloadFile, "ltDownloadFile" },
        { opLevelA, "opLevelA" },
        { opLevelB, "opLevelB" },
        { opLevelC, "opLevelC" },
        { opSent25, "opSent25" },
        { opSent50, "opSent50" },
        { opSent75, "opSent75" },
        { opSent100, "opSent100" },
        { opTime30, "opTime30" },
        { opTime60, "opTime60" },
        { opTime90, "opTime90" },
        { swCountTime, "swCountTime" },
        { cmdLibFile, "cmdLibFile" },
        { edLibFile, "edLibFile" },
        { cmdQAFile, "cmdQAFile" },
        { edFile, "edFile" },
        { lbListTitle, "lbListTitle" },
        { lbLoading1, "lbLoading1" },
        { aniLoading1, "aniLoading1" },
        { cmdRetry, "cmdRetry" },
        { lbListError, "lbListError" },
        { ServerList, "ServerList" },
        { cmdDownload, "cmdDownload" },
        { aniLoading2, "aniLoading2" },
        { lbLoading2, "lbLoading2" },
        { lbDownloadedStatus, "lbDownloadedStatus" },
        { cmdStartNormal, "cmdStartNormal" },
        { cmdStartFunny, "cmdStartFunny" },
    });
}

// The downloader writes through a plain pointer to the stream, so the stream moves to it instead
// of dying with the page. A running unpacking needs nothing from here, as its guard becomes null
// by itself.
TQAOptionsFrm::~TQAOptionsFrm()
{
    // A download still running ends without us; the worker closes the stream and removes the file.
    if (FDownloader)
        FDownloader->Abandon(std::move(FDownloadingFile));
}

void TQAOptionsFrm::BuildSources()
{
    lbHeading = Caption(FContent, QStringLiteral("How do you want to create the exercise?"), 18);
    // Both columns lie on a dark veil, so their white captions read over the light parts of the background.
    auto* sources = dialoglook::MakePanel(FContent, theme::exams::DarkPanel.Argb(0x60), QRectF(0, 0, 300, 300));
    sources->SetXRadius(10);
    sources->SetYRadius(10);
    ltSources = sources;
    lbSource = Caption(ltSources, QStringLiteral("~BWhich source do you want to get?"), 13);
    lbSourceVN = Caption(ltSources, QStringLiteral("(Bạn muốn tạo bài tập trắc nghiệm từ nguồn nào?)"));
    lbSourceVN->SetFontColor(theme::exams::OptionsDetailInk.Stored());
    const QString titles[4][2] = {
        { QStringLiteral("From Standard Q&A Library"), QStringLiteral("(Tạo từ thư viện sẵn có của chương trình)") },
        { QStringLiteral("From another Q&A Library"),
            QStringLiteral("(Tạo từ thư viện trắc nghiệm do bạn tạo hay copy từ nguồn khác)") },
        { QStringLiteral("Load from a designed exam"), QStringLiteral("(Nạp từ đề thi tạo sẵn)") },
        { QStringLiteral("Download from Server"), QStringLiteral("(Tải đề thi về từ server của Kyvarnia)") },
    };
    // The array counts from 0 while the options count from 1, hence the i + 1 in the click
    // handler. The handler captures i by value, so each panel keeps its own number.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new TAdvPanel(ltSources);
        panel->SetXRadius(8);
        panel->SetYRadius(8);
        TPanelStroke stroke;
        stroke.Kind = TBrushKind::None;
        panel->SetStroke(stroke);
        panel->setCursor(Qt::PointingHandCursor);
        TFxLabel* title = Caption(panel, QStringLiteral("~B") + titles[i][0], 13);
        // No field holds the two captions of a panel; their object names are the way to find them
        // among its children.
        title->setObjectName(QStringLiteral("title"));
        TFxLabel* detail = Caption(panel, titles[i][1]);
        detail->setObjectName(QStringLiteral("detail"));
        detail->SetFontColor(theme::exams::OptionsDetailInk.Stored());
        panel->OnClick = [this, i](TControl*) { SelectOption(i + 1); };
        Option[i] = panel;
        // Four panels have three lines between them. The lines take no part in hit testing, so
        // they do not catch clicks.
        if (i < 3) {
            Line[i] = dialoglook::MakePanel(ltSources, theme::exams::SourceLine.Argb(0x60), QRectF(0, 0, 10, 1));
            static_cast<TControl*>(Line[i])->SetHitTest(false);
        }
    }
}

// Creates the controls of the first three sources side by side in one panel. The total and the
// time are boxes of their own because the standard and the user library share them.
void TQAOptionsFrm::BuildOptions()
{
    ltOptions = dialoglook::MakePanel(FContent, theme::exams::OptionsPanel.Argb(0x9A), QRectF(0, 0, 300, 300));
    static_cast<TAdvPanel*>(ltOptions)->SetXRadius(10);
    static_cast<TAdvPanel*>(ltOptions)->SetYRadius(10);
    lbOptions = Caption(ltOptions, QStringLiteral("~BOptions"), 13);

    ltStandard = new QWidget(ltOptions);
    Caption(ltStandard, QStringLiteral("You've choosen to create exercises from the Standard Library."))->setObjectName(QStringLiteral("what"));
    Caption(ltStandard, QStringLiteral("~BChoose a level:"))->setObjectName(QStringLiteral("ask"));
    opLevelA = Radio(ltStandard, QStringLiteral("~BLevel A"), QStringLiteral("grLevels"), dexCheck);
    opLevelB = Radio(ltStandard, QStringLiteral("~BLevel B"), QStringLiteral("grLevels"), dexCheck);
    opLevelC = Radio(ltStandard, QStringLiteral("~BLevel C"), QStringLiteral("grLevels"), dexCheck);

    ltTotal = new QWidget(ltOptions);
    Caption(ltTotal, QStringLiteral("~BTotal of sentences:"))->setObjectName(QStringLiteral("ask"));
    opSent25 = Radio(ltTotal, QStringLiteral("~B25"), QStringLiteral("grTotal"), dexCheck);
    opSent50 = Radio(ltTotal, QStringLiteral("~B50"), QStringLiteral("grTotal"), dexCheck);
    opSent75 = Radio(ltTotal, QStringLiteral("~B75"), QStringLiteral("grTotal"), dexCheck);
    opSent100 = Radio(ltTotal, QStringLiteral("~B100"), QStringLiteral("grTotal"), dexCheck);

    ltTime = new QWidget(ltOptions);
    Caption(ltTime, QStringLiteral("~BCount time?"))->setObjectName(QStringLiteral("ask"));
    swCountTime = new TDexSwitch(ltTime);
    swCountTime->SetImage(FEPublicResources()->dexSwitch);
    // A child of ltTime, so the minutes vanish with the whole time box and can also be hidden
    // alone by the switch.
    ltMinutes = new QWidget(ltTime);
    Caption(ltMinutes, QStringLiteral("~BTime to do exercises:"))->setObjectName(QStringLiteral("ask"));
    opTime30 = Radio(ltMinutes, QStringLiteral("~B30 mins"), QStringLiteral("grTime"), dexCheck);
    opTime60 = Radio(ltMinutes, QStringLiteral("~B60 mins"), QStringLiteral("grTime"), dexCheck);
    opTime90 = Radio(ltMinutes, QStringLiteral("~B90 mins"), QStringLiteral("grTime"), dexCheck);

    // The page opens with level A, 50 sentences and 60 minutes, with the time counted.
    opLevelA->SetIsChecked(true);
    opSent50->SetIsChecked(true);
    opTime60->SetIsChecked(true);
    swCountTime->SetChecked(true);
    // Connected after the default is set, so that setting it cannot run swCountTimeSwitch, and
    // with it Arrange, while parts of the page are still missing.
    swCountTime->OnChange = [this](TDexSwitch*) { swCountTimeSwitch(); };

    ltUserLib = new QWidget(ltOptions);
    Caption(ltUserLib, QStringLiteral("You've choosen to create exercises from the another Q&A library."))->setObjectName(QStringLiteral("what"));
    Caption(ltUserLib, QStringLiteral("~BChoose the file that stores the Q&A library:"))->setObjectName(QStringLiteral("ask"));
    cmdLibFile = dialoglook::MakeButton(ltUserLib, QStringLiteral("Select"), QRectF(0, 0, 90, 32));
    cmdLibFile->OnClick = [this](TControl*) { cmdLibFileClick(); };
    edLibFile = new TDibEdit(ltUserLib);
    dialoglook::StyleField(*edLibFile);
    // The path can come only from the dialog, whose handler checks the file first; typing would go
    // round that check.
    edLibFile->SetReadOnly(true);

    ltLoadFile = new QWidget(ltOptions);
    Caption(ltLoadFile, QStringLiteral("You've choosen to load exercises from a designed exam."))->setObjectName(QStringLiteral("what"));
    Caption(ltLoadFile, QStringLiteral("~BChoose the file that stores exercises:"))->setObjectName(QStringLiteral("ask"));
    cmdQAFile = dialoglook::MakeButton(ltLoadFile, QStringLiteral("Select"), QRectF(0, 0, 90, 32));
    cmdQAFile->OnClick = [this](TControl*) { cmdQAFileClick(); };
    edFile = new TDibEdit(ltLoadFile);
    dialoglook::StyleField(*edFile);
    edFile->SetReadOnly(true);
}

void TQAOptionsFrm::BuildStartBar()
{
    // A child of the page and not of the scrolled content, so the START buttons stay in place
    // while the options scroll.
    ltStart = dialoglook::MakePanel(this, theme::exams::DarkPanel.Argb(0xB0), QRectF(0, 0, 300, 64));
    lbHintNormal = Caption(ltStart, QStringLiteral("Chọn ~BStart Normal~b để làm theo kiểu bình thường"));
    lbHintFunny = Caption(ltStart, QStringLiteral("Chọn ~BStart Funny~b để làm theo kiểu chơi trò chơi."));
    // Makes both buttons alike except for the caption and two colours. The outline takes the
    // face's colour in each state, so no border shows.
    const auto start = [this](const QString& text, std::uint32_t face, std::uint32_t down) {
        TDexButton* b = dialoglook::MakeButton(ltStart, text, QRectF(0, 0, 150, 44));
        TButtonTextSettings settings = b->TextSettings();
        settings.Size = 15;
        settings.Bold = true;
        b->SetTextSettings(settings);
        b->Colors()->SetBackColor(face);
        b->Colors()->SetOutlineColor(face);
        b->Colors()->SetHighlightColor(down);
        b->Colors()->SetHighOutlineColor(down);
        b->Colors()->SetTextNormal(theme::TextOnDark.Stored());
        b->Colors()->SetTextDisabled(theme::exams::StartDisabledInk.Stored());
        b->SetXRadius(8);
        b->SetYRadius(8);
        return b;
    };
    cmdStartNormal = start(QStringLiteral("START NORMAL"), theme::exams::StartNormalFace.Stored(),
        theme::exams::StartNormalDown.Stored());
    cmdStartFunny = start(QStringLiteral("START FUNNY"), theme::exams::StartFunnyFace.Stored(),
        theme::exams::StartFunnyDown.Stored());
    cmdStartNormal->OnClick = [this](TControl*) { cmdStartNormalClick(); };
    cmdStartFunny->OnClick = [this](TControl*) { cmdStartFunnyClick(); };
}

// Copies every setting whatever the source is, so a library path picked earlier goes along even
// when another source is chosen. The reader has to go by style to know which fields count.
TQAOptions TQAOptionsFrm::Options() const
{
    TQAOptions o;
    o.style = std::uint8_t(FCurrentOption);
    o.LibFilename = edLibFile->Text();
    o.QAFilename = edFile->Text();
    o.Level = Level();
    o.TimeToDo = TimeToDo();
    o.TotalSentences = TotalSentences();
    return o;
}

int TQAOptionsFrm::Level() const
{
    if (opLevelA->IsChecked())
        return 1;
    if (opLevelB->IsChecked())
        return 2;
    return opLevelC->IsChecked() ? 3 : 0;
}

// With the switch off the result is 0, which stands for no limit, whatever button is ticked. The
// ticked button is kept and counts again once the switch is on. 90 is also the answer if none of
// the three is ticked.
int TQAOptionsFrm::TimeToDo() const
{
    if (!swCountTime->Checked())
        return 0;
    if (opTime30->IsChecked())
        return 30;
    return opTime60->IsChecked() ? 60 : 90;
}

// 100 is the fallback: it is returned for its own button and also if none is ticked.
int TQAOptionsFrm::TotalSentences() const
{
    if (opSent25->IsChecked())
        return 25;
    if (opSent50->IsChecked())
        return 50;
    return opSent75->IsChecked() ? 75 : 100;
}

// For the sources where both kinds of run are allowed or refused together.
void TQAOptionsFrm::EnableStart(bool AEnable) { EnableStart(AEnable, AEnable); }

// The two buttons are separate because a downloaded exam of style 1 can be started only in the
// normal way.
void TQAOptionsFrm::EnableStart(bool ANormal, bool AFunny)
{
    // The buttons keep their colours when disabled, so they fade too.
    for (auto [button, on] : { std::pair { cmdStartNormal, ANormal }, std::pair { cmdStartFunny, AFunny } }) {
        button->setEnabled(on);
        button->SetOpacity(on ? 1.0f : 0.45f);
    }
}

// Makes AOption the source, shows its controls and hides the others. Visibility is settled first
// and Arrange comes last, so the layout works with the final set of parts.
void TQAOptionsFrm::SelectOption(int AOption)
{
    // A click on the source already chosen changes nothing, which also keeps START and the
    // download status as they are. Numbers outside 1 to 4 would run past the panels.
    if (AOption == FCurrentOption || AOption < 1 || AOption > 4)
        return;
    FCurrentOption = AOption;
    for (int i = 0; i < 4; ++i)
        Option[i]->SetFillColor(i + 1 == AOption ? theme::exams::DarkPanel.Argb(0xA8) : 0x00FFFFFF);
    // Hides the line next to the chosen panel: option 2 hides Line[1], while option 4 has no line
    // of its own and all three stay.
    for (int i = 0; i < 3; ++i)
        Line[i]->setVisible(i + 1 != AOption);
    ltStandard->setVisible(AOption == 1);
    ltUserLib->setVisible(AOption == 2);
    ltLoadFile->setVisible(AOption == 3);
    ltDownload->setVisible(AOption == 4);
    // The number of sentences and the time are asked only for the two library sources; a designed
    // or downloaded exam shows neither.
    ltTotal->setVisible(AOption <= 2);
    ltTime->setVisible(AOption <= 2);
    switch (AOption) {
    case 1: EnableStart(true); break;
    // A file picked earlier is still in its field, so coming back to this source allows a start at
    // once.
    case 2: EnableStart(!edLibFile->Text().isEmpty()); break;
    case 3: EnableStart(!edFile->Text().isEmpty()); break;
    default:
        // Disabled before the fetch, since the server source has nothing to start until an exam
        // has been downloaded.
        EnableStart(false);
        // A failed fetch waits for Retry.
        if (cmdRetry->isHidden())
            FetchExamList();
        break;
    }
    Arrange();
}

void TQAOptionsFrm::swCountTimeSwitch()
{
    ltMinutes->setVisible(swCountTime->Checked());
    Arrange();
}

// Opens the file for reading, asks whether it is a question library and closes it again, so the
// file is not held open between the choice and the run.
bool TQAOptionsFrm::CheckLibraryFile(const QString& AFileName)
{
    // The object is reused for each check, so the former file is closed before mode and name
    // change.
    FLibraryCheck->SetActive(false);
    FLibraryCheck->SetOpenMode(omRead);
    FLibraryCheck->SetFilename(AFileName);
    FLibraryCheck->SetActive(true);
    // Opening can fail without further notice here, so Active() is asked before the contents are
    // looked at.
    const bool library = FLibraryCheck->Active() && IsQALibrary(FLibraryCheck->ODF());
    FLibraryCheck->SetActive(false);
    return library;
}

namespace {

// Only prepares the dialog; the two callers open it through OpenModal and deal with the choice in
// their own handlers.
QFileDialog* OpenDialog(QWidget* parent, const QString& filter, const QString& suffix)
{
    auto* dialog = new QFileDialog(parent, QString(), QString(), filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(suffix);
    return dialog;
}

} // namespace

// Returns the dialog while it may still be open. The choice arrives later in the handler, so a
// caller must not expect the field to be filled on return.
QFileDialog* TQAOptionsFrm::cmdLibFileClick()
{
    QFileDialog* dialog = OpenDialog(this, QStringLiteral("Kyvarnia Q&A Libraries (*.odf)"), QStringLiteral("odf"));
    OpenModal(dialog, [this, dialog](int result) {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return;
        const QString file = dialog->selectedFiles().constFirst();
        if (CheckLibraryFile(file)) {
            edLibFile->SetText(file);
            EnableStart(true);
            return;
        }
        // A refused file also clears the earlier choice and disables START, so the field shows
        // nothing but a library that passed the check.
        edLibFile->SetText(QString());
        EnableStart(false);
        FContext.MessageDialog(QStringLiteral("File %1 không phải là file thư viện trắc nghiệm!").arg(QFileInfo(file).fileName()),
            mtError, mbOK);
    });
    return dialog;
}

QFileDialog* TQAOptionsFrm::cmdQAFileClick()
{
    QFileDialog* dialog = OpenDialog(this, QStringLiteral("Kyvarnia Q&A Files (*.qaf)"), QStringLiteral("qaf"));
    OpenModal(dialog, [this, dialog](int result) {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return;
        const QString file = dialog->selectedFiles().constFirst();
        // ProbeExamFile gives the exam's style, or -1 if the file is no exam; only an accepted
        // file reaches the field that Options() reads.
        FQAFileStyle = ProbeExamFile(file);
        if (FQAFileStyle == -1) {
            FContext.MessageDialog(QStringLiteral("File %1 không phải là file đề thi trắc nghiệm!").arg(file), mtError, mbOK);
            return;
        }
        FQAFilename = file;
        edFile->SetText(file);
        EnableStart(true);
    });
    return dialog;
}

// The last check before a run, with a message for what is wrong. The standard library and the
// server exam pass straight through, because for them the state of the START buttons decides.
bool TQAOptionsFrm::CanStart()
{
    switch (FCurrentOption) {
    case 2:
        if (!edLibFile->Text().isEmpty())
            return true;
        FContext.MessageDialog(QStringLiteral("Bạn hãy xác định file thư viện trắc nghiệm!"), mtError, mbOK);
        return false;
    case 3:
        if (edFile->Text().isEmpty()) {
            FContext.MessageDialog(QStringLiteral("Bạn hãy chọn file đề thi trắc nghiệm!"), mtError, mbOK);
            return false;
        }
        // The exam was checked when it was picked, but it may have been moved or changed since, so
        // it is probed once more.
        if (ProbeExamFile(edFile->Text()) == -1) {
            FContext.MessageDialog(QStringLiteral("File %1 không phải là file đề thi trắc nghiệm!").arg(edFile->Text()), mtError, mbOK);
            return false;
        }
        return true;
    default:
        return true;
    }
}

void TQAOptionsFrm::cmdStartNormalClick()
{
    // CanStart is asked first, so its message appears even when no callback is set. Without a
    // callback the page stays open.
    if (CanStart() && OnStartNormal) {
        // Hidden before the run is started, which also frees the background picture through
        // hideEvent.
        hide();
        OnStartNormal(this);
    }
}

void TQAOptionsFrm::cmdStartFunnyClick()
{
    if (CanStart() && OnStartFunny) {
        hide();
        OnStartFunny(this);
    }
}

void TQAOptionsFrm::LoadBackground()
{
    if (const TKyDataObj* data = FContext.Data)
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile())
            FBkBitmap = pack->GetDibObject(kBackground);
}

void TQAOptionsFrm::Paint(QPainter& painter)
{
    // Without a picture nothing is drawn and the parent shows through.
    if (FBkBitmap)
        FBkBitmap->Draw9Patches(painter, LocalRect(), 1, AbsoluteOpacity());
}

void TQAOptionsFrm::showEvent(QShowEvent* event)
{
    TControl::showEvent(event);
    // The first showing normally finds the picture loaded by the constructor; later ones load it
    // again after hideEvent has dropped it. If loading failed, the next showing tries once more.
    if (!FBkBitmap) {
        LoadBackground();
        update();
    }
}

void TQAOptionsFrm::hideEvent(QHideEvent* event)
{
    // The picture is large and the page may stay hidden for a whole exam.
    FBkBitmap.reset();
    TControl::hideEvent(event);
}

// The download code appends file names to this path directly, so a path from the alias has to end
// with a separator. Without data the result is an empty string.
QString TQAOptionsFrm::UserFolder() const
{
    const TKyDataObj* data = FContext.Data;
    return data && data->UserAlias ? data->UserAlias->GetFullPath(QString()) : QString();
}
