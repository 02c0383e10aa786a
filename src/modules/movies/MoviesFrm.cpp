// The movies screen: its parts, their places, the help panel, full screen and the boxes.
#include "modules/movies/MoviesFrm.h"

#include "controls/DibEdit.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "controls/TrackBar.h"
#include "foundation/ODFObj.h"
#include "modules/movies/FullMovieFrm.h"
#include "modules/movies/MovieWordList.h"
#include "modules/movies/MoviesParts.h"
#include "modules/movies/SubtitleEditFrm.h"
#include "platform/FontMapping.h"
#include "platform/ui/Timer.h"
#include "platform/video/VideoPlayer.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/view/DocumentView.h"
#include "foundation/PathAlias.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QUrl>

namespace {

// Picture numbers handed to movies::Picture for the curtain and the film strips, and to
// movies::IconButton for the icons. A button given 0 instead, such as the help button, gets a text
// caption.
constexpr int kCurtain = 293;
constexpr int kFilmTop = 294;
constexpr int kFilmBottom = 295;
constexpr int kOpenIcon = 296;
constexpr int kPlayIcon = 297;
constexpr int kStopIcon = 298;
constexpr int kBackwardIcon = 299;
constexpr int kForwardIcon = 300;
constexpr int kLoadIcon = 301;
constexpr int kSaveIcon = 302;
constexpr int kSaveAsIcon = 303;
constexpr int kSubtToolIcon = 304;
constexpr int kReturnIcon = 305;
constexpr int kPlaySelectedIcon = 311;
constexpr int kAddVocIcon = 312;
constexpr int kModifyVocIcon = 313;
constexpr int kSaveVocIcon = 314;
constexpr int kAddToVocStudyIcon = 315;
constexpr int kFullScreenIcon = 363;
// The record of the instructions table that LoadHelp shows.
constexpr int kHelpRecord = 7;

// Fixed sizes of the bars and of the right column; Arrange gives the film what is left.
// kSubtitleHeight and kEditorHeight are the two heights of one strip, swapped by ShowTimingEditor.
constexpr int kTopHeight = 56;
constexpr int kRightWidth = 300;
constexpr int kTitleHeight = 30;
constexpr int kToolsHeight = 48;
constexpr int kVocabularyHeight = 250;
constexpr int kControlsHeight = 50;
constexpr int kSubtitleHeight = 110;
constexpr int kEditorHeight = 180;


TDibEdit* NewEdit(QWidget* AParent)
{
    auto* e = new TDibEdit(AParent);
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(14);
    e->SetFont(font);
    // A provisional size; ArrangeRight sets the real one.
    e->SetBounds(0, 0, 160, 28);
    return e;
}

TOrvListControl* NewList(QWidget* AParent)
{
    auto* l = new TOrvListControl(AParent);
    // Rows carry "~" marks, such as those FormatWordEntry adds, so the list has to read them as
    // format and not as plain text.
    l->SetUseFormatText(true);
    l->SetShowNumber(false);
    l->SetAutoNumbering(false);
    l->SetShowLines(true);
    l->SetIndent(6);
    // Light text on the dark column; colours are stored blue, green, red.
    l->SetTextColor(theme::movies::ListInk.Stored());
    l->SetLineColor(theme::movies::ListLine.Stored());
    l->SetSpecialMColor(theme::movies::ListCurrentInk.Stored());
    l->SetSpecialMHighColor(theme::TextOnDark.Stored());
    l->SetHighTextColor(theme::TextOnDark.Stored());
    return l;
}

} // namespace

// Takes over the player it is given, or creates one when that is null. The order of building
// matters: the player exists before the views it makes, BuildFilm makes ltSubtitle before the
// timing editor is put into it, and the closing resize comes when the parts that Arrange touches
// are all there.
TKyMoviesFrm::TKyMoviesFrm(QWidget* AOwner, TScreenContext& AContext, std::unique_ptr<TVideoPlayer> APlayer)
    : TKyChildFrm(AOwner)
    , FPlayer(APlayer ? std::move(APlayer) : CreateVideoPlayer())
    , FContext(AContext)
{
    Title = QStringLiteral("English Movies");
    FContext.ShowReferences(false);
    FCurtain = movies::Picture(FContext, kCurtain);
    FFilmTop = movies::Picture(FContext, kFilmTop);
    FFilmBottom = movies::Picture(FContext, kFilmBottom);

    BuildTop();
    BuildRight();
    BuildFilm();
    LoadHelp();

    Timer1 = new TTimer(this);
    Timer1->SetInterval(100);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this] { Timer1Timer(); };

    SubtitleCtrl = new TSubtitleEditFrm(ltSubtitle, FContext);
    SubtitleCtrl->hide();
    // The editor borrows the subtitle manager and the player without owning them; the destructor
    // takes both back.
    SubtitleCtrl->SetManager(&FSRTMan);
    SubtitleCtrl->Media = FPlayer.get();
    SubtitleCtrl->OnSelectItem = [this](QObject*, TSubtitleItem* item) { EditorItemSelected(item); };
    SubtitleCtrl->OnListChanged = [this](QObject*) { EditorListChanged(); };

    FullPlayer = new TFullMovieFrm(this, FContext, *FPlayer);
    FullPlayer->hide();

    // The three choosers are replaceable callables. Each returns an empty string when the user
    // cancels, so a caller must test for that before using the name.
    ChooseMovie = [this] {
        // A new user starts in the folder of the demo film.
        const TKyDataObj* data = FContext.Data;
        const QString folder = data && data->AppAlias ? data->AppAlias->GetFullPath(QStringLiteral("Movies")) : QString();
        return QFileDialog::getOpenFileName(this, QStringLiteral("Open a movie"), FCurrentMedia.isEmpty() ? folder : QFileInfo(FCurrentMedia).path(),
            QStringLiteral("Video files (*.avi *.mp4 *.mkv *.webm *.mov *.mpg *.mpeg *.ogv *.wmv)"));
    };
    ChooseSubtitle = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Load subtitles"), QFileInfo(FCurrentMedia).path(),
            QStringLiteral("Supported Subtitle files (*.srt *.smi *.ass);;SRT subtitle files (*.srt);;"
                           "SMI subtitle files (*.smi);;ASS subtitle files (*.ass)"));
    };
    // Uses a dialog object so that a default suffix can be set: a typed "film" comes back as
    // "film.srt".
    ChooseSaveName = [this] {
        QFileDialog dlg(this, QStringLiteral("Save subtitles"), FCurrentSubtitleFile,
            QStringLiteral("SRT subtitle files (*.srt)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("srt"));
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first() : QString();
    };

    lbFilename->SetText(QString());
    lbInfo->SetText(QString());
    lbSubTitle->clear();
    ltScript->show();
    ltSubtTools->hide();
    // No film is open yet, so the controls that act on a film, its subtitles or its words start
    // disabled; opening a film and the help stay apart from this list.
    for (QWidget* w : std::initializer_list<QWidget*> { cmdLoad, cmdSave, cmdSaveAs, cmdSubtTool, cmdPlay, cmdStop,
             cmdBackward, cmdForward, cmdFullScreen, scMedia, edWord, edMeaning, cmdSaveVoc, cmdAddToVocStudy,
             cmdAddVoc, cmdModifyVoc })
        w->setEnabled(false);
    cmdModifyVoc->hide();
    // Sizing leads to resizeEvent and from there to Arrange, which uses the parts without null
    // checks, so this must not move above the building.
    resize(1024, 700);
    // Tests find the parts by their member names.
    NameParts({
        { panTop, "panTop" },
        { cmdOpen, "cmdOpen" },
        { lbFilename, "lbFilename" },
        { lbInfo, "lbInfo" },
        { cmdHelp, "cmdHelp" },
        { cmdHideHelp, "cmdHideHelp" },
        { panRight, "panRight" },
        { lbScriptTitle, "lbScriptTitle" },
        { ltScript, "ltScript" },
        { Doc, "Doc" },
        { ltVocabulary, "ltVocabulary" },
        { cmdSaveVoc, "cmdSaveVoc" },
        { cmdAddToVocStudy, "cmdAddToVocStudy" },
        { edWord, "edWord" },
        { edMeaning, "edMeaning" },
        { ListVocs, "ListVocs" },
        { cmdAddVoc, "cmdAddVoc" },
        { cmdModifyVoc, "cmdModifyVoc" },
        { cmdPlaySelected, "cmdPlaySelected" },
        { ltSubtTools, "ltSubtTools" },
        { SubtList, "SubtList" },
        { lbID, "lbID" },
        { edTrans, "edTrans" },
        { ltTools, "ltTools" },
        { cmdLoad, "cmdLoad" },
        { cmdSave, "cmdSave" },
        { cmdSaveAs, "cmdSaveAs" },
        { cmdSubtTool, "cmdSubtTool" },
        { cmdReturn, "cmdReturn" },
        { ViewerBackground, "ViewerBackground" },
        { Viewer, "Viewer" },
        { ltInstructions, "ltInstructions" },
        { docInstructions, "docInstructions" },
        { lbOpening, "lbOpening" },
        { ltSubtitle, "ltSubtitle" },
        { panSubtitle, "panSubtitle" },
        { lbSubTitle, "lbSubTitle" },
        { panControls, "panControls" },
        { cmdPlay, "cmdPlay" },
        { cmdStop, "cmdStop" },
        { cmdBackward, "cmdBackward" },
        { cmdForward, "cmdForward" },
        { scMedia, "scMedia" },
        { lbCurrentTime, "lbCurrentTime" },
        { cmdFullScreen, "cmdFullScreen" },
        { SubtitleCtrl, "SubtitleCtrl" },
        { FullPlayer, "FullPlayer" },
        { Timer1, "Timer1" },
    });
}

// FPlayer and FSRTMan are members and are destroyed before the QWidget base deletes the child
// widgets. The links between them are therefore cut in this body, while both ends still exist. The
// words are written first, as long as the list and the film's name are at hand; a failed write is
// passed over, since nobody is left to be told.
TKyMoviesFrm::~TKyMoviesFrm()
{
    // A kill or the session's end deletes the screen without asking it to close: the changed
    // words go to their file here, with no box over a window that is going.
    if (FVocModified && !FCurrentMedia.isEmpty())
        (void)WriteMovieVocabulary(KwvFileOf(FCurrentMedia));
    // The editor and the full-screen window point into the manager and the player.
    SubtitleCtrl->SetManager(nullptr);
    SubtitleCtrl->Media = nullptr;
    // Makes the player let go of whichever view it plays into, the one on this screen or the
    // full-screen one.
    FPlayer->SetVideoOutput(nullptr);
}

void TKyMoviesFrm::BuildTop()
{
    panTop = movies::Panel(this, theme::movies::Bar.Argb());
    cmdOpen = movies::IconButton(FContext, panTop, kOpenIcon, QStringLiteral("Open a movie"), 40);
    cmdOpen->OnClick = [this](TControl*) { cmdOpenClick(); };
    lbFilename = movies::Caption(panTop, QString(), 14, theme::movies::LightInk.Argb());
    lbInfo = movies::Caption(panTop, QString(), 12, theme::movies::DimInk.Argb());
    cmdHelp = movies::IconButton(FContext, panTop, 0, QStringLiteral("Help"), 36);
    cmdHelp->SetText(QStringLiteral("?"));
    cmdHelp->OnClick = [this](TControl*) { cmdHelpClick(); };
    cmdHideHelp = movies::IconButton(FContext, panTop, 0, QStringLiteral("Hide the help"), 36);
    cmdHideHelp->SetText(QStringLiteral("×"));
    cmdHideHelp->OnClick = [this](TControl*) { cmdHideHelpClick(); };
    // Both stay hidden at first, as the help panel is in view and there is no film picture to
    // switch to. Later the two click handlers show one and hide the other.
    cmdHelp->hide();
    cmdHideHelp->hide();
}

// Builds two pages for the same area of the column: ltScript with the script and the vocabulary,
// and ltSubtTools with the subtitle list and its text box. The handlers are thin lambdas that pass
// on to methods of this class.
void TKyMoviesFrm::BuildRight()
{
    panRight = movies::Panel(this, theme::movies::Column.Argb());
    lbScriptTitle = movies::Caption(panRight, QStringLiteral("~BMOVIE SCRIPT~b"), 14, theme::movies::LightInk.Argb());

    ltScript = new QWidget(panRight);
    Doc = new TDocumentView(ltScript);
    Doc->SetHighlightStyle(htBar);
    Doc->SetHighlightColor(theme::movies::ScriptHighlight.Stored());
    Doc->OnDocTap = [this](QObject*, const QPointF& p) { DocTap(p); };
    Doc->OnMouseDown = [this](TControl*, Qt::MouseButton b, TShiftState s, float x, float y) {
        DocMouseDown(b, int(s), x, y);
    };
    Doc->OnTextClick = [this](QObject*) { DocTextClick(); };
    Doc->OnDocSelect = [this](QObject*, int, int) { DocDocSelect(); };

    ltVocabulary = movies::Panel(ltScript, theme::movies::Bar.Argb());
    auto* vocTitle = movies::Caption(ltVocabulary, QStringLiteral("~BVOCABULARY~b"), 13,
        theme::movies::LightInk.Argb());
    // The three labels have no member of their own; ArrangeRight finds them by these object names.
    vocTitle->setObjectName(QStringLiteral("lbVocabulary"));
    cmdSaveVoc = movies::IconButton(FContext, ltVocabulary, kSaveVocIcon, QStringLiteral("Save the word list"), 28);
    cmdAddToVocStudy = movies::IconButton(FContext, ltVocabulary, kAddToVocStudyIcon, QStringLiteral("Add the words to Vocabulary Study"), 28);
    auto* lbWord = movies::Caption(ltVocabulary, QStringLiteral("Word:"), 12, theme::movies::DimInk.Argb());
    lbWord->setObjectName(QStringLiteral("lbWord"));
    auto* lbMeaning = movies::Caption(ltVocabulary, QStringLiteral("Meaning:"), 12, theme::movies::DimInk.Argb());
    lbMeaning->setObjectName(QStringLiteral("lbMeaning"));
    edWord = NewEdit(ltVocabulary);
    edMeaning = NewEdit(ltVocabulary);
    ListVocs = NewList(ltVocabulary);
    cmdAddVoc = movies::IconButton(FContext, ltVocabulary, kAddVocIcon, QStringLiteral("Add the word"), 28);
    cmdModifyVoc = movies::IconButton(FContext, ltVocabulary, kModifyVocIcon, QStringLiteral("Change the word"), 28);
    cmdSaveVoc->OnClick = [this](TControl*) { cmdSaveVocClick(); };
    cmdAddToVocStudy->OnClick = [this](TControl*) { cmdAddToVocStudyClick(); };
    cmdAddVoc->OnClick = [this](TControl*) { cmdAddVocClick(); };
    cmdModifyVoc->OnClick = [this](TControl*) { cmdModifyVocClick(); };
    edWord->OnChange = [this](TControl*) { edWordChange(); };
    edMeaning->OnChange = [this](TControl*) { edWordChange(); };
    edWord->OnKeyDown = [this](TControl*, int& key, QChar& ch, TShiftState) {
        // Enter moves on to the meaning once there is a word. Clearing key and ch, both passed by
        // reference, marks the key as used; with an empty word it is left to the edit box.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !edWord->Text().isEmpty()) {
            edMeaning->setFocus();
            key = 0;
            ch = QChar();
        }
    };
    edMeaning->OnKeyDown = [this](TControl*, int& key, QChar& ch, TShiftState) {
        // Follows the state of the add button, so that Enter cannot add an entry while the button
        // is disabled.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdAddVoc->isEnabled()) {
            cmdAddVocClick();
            key = 0;
            ch = QChar();
        }
    };
    ListVocs->OnChanged = [this](QObject*) { ListVocsChanged(); };
    ListVocs->OnDblClick = [this](TControl*) { ListVocsDblClick(); };
    ListVocs->OnKeyDown = [this](TControl*, int& key, QChar& ch, TShiftState) {
        if (key == Qt::Key_Delete) {
            // Delete is taken over here and cleared, so the list does not go on to handle it.
            ListVocsDelete();
            key = 0;
            ch = QChar();
        }
    };

    cmdPlaySelected = movies::IconButton(FContext, panRight, kPlaySelectedIcon, QStringLiteral("Play the selected sentences"), 36);
    cmdPlaySelected->OnClick = [this](TControl*) { cmdPlaySelectedClick(); };
    cmdPlaySelected->hide();

    ltSubtTools = new QWidget(panRight);
    SubtList = NewList(ltSubtTools);
    SubtList->OnChanged = [this](QObject*) { SubtListChanged(); };
    SubtList->OnDblClick = [this](TControl*) { SubtListDblClick(); };
    lbID = movies::Caption(ltSubtTools, QStringLiteral("~M0 - ~m 00:00:00,000 ->"), 12, theme::movies::LightInk.Argb());
    edTrans = new TMultilineDibEdit(ltSubtTools);
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(14);
    edTrans->SetFont(font);
    edTrans->SetEnableEnterKey(true);
    edTrans->OnChange = [this](TControl*) {
        // FFilling tells text put in by the program from text typed by the user. Code that fills
        // edTrans must set it first, or the subtitle counts as changed.
        if (!FFilling)
            FTransModified = true;
    };

    ltTools = movies::Panel(panRight, theme::movies::Bar.Argb());
    cmdLoad = movies::IconButton(FContext, ltTools, kLoadIcon, QStringLiteral("Load subtitles"));
    cmdSave = movies::IconButton(FContext, ltTools, kSaveIcon, QStringLiteral("Save the subtitles"));
    cmdSaveAs = movies::IconButton(FContext, ltTools, kSaveAsIcon, QStringLiteral("Save the subtitles as"));
    cmdSubtTool = movies::IconButton(FContext, ltTools, kSubtToolIcon, QStringLiteral("Subtitle tools"));
    cmdReturn = movies::IconButton(FContext, ltTools, kReturnIcon, QStringLiteral("Back to the script"));
    cmdLoad->OnClick = [this](TControl*) { cmdLoadClick(); };
    cmdSave->OnClick = [this](TControl*) { cmdSaveClick(); };
    cmdSaveAs->OnClick = [this](TControl*) { cmdSaveAsClick(); };
    cmdSubtTool->OnClick = [this](TControl*) { cmdSubtToolClick(); };
    cmdReturn->OnClick = [this](TControl*) { cmdReturnClick(); };
    // Shares its place with cmdSubtTool, so one of the two has to be hidden at any time.
    cmdReturn->hide();
}

// Builds the left side: the film area with the help panel lying over the video view, the subtitle
// strip and the playing controls. The view comes from the player, which must also be told to draw
// there.
void TKyMoviesFrm::BuildFilm()
{
    ViewerBackground = movies::Panel(this, theme::movies::Ground.Argb());
    Viewer = FPlayer->CreateView(ViewerBackground);
    FPlayer->SetVideoOutput(Viewer);
    ForwardClicks(Viewer, [this] { TogglePlay(); });
    // The forwarder drops clicks on a disabled widget, so clicking the picture does not reach
    // TogglePlay until the view is enabled.
    Viewer->setEnabled(false);
    Viewer->hide();

    ltInstructions = new TControl(ViewerBackground);
    ltInstructions->OnPainting = [this](TControl*, QPainter& p, const QRectF& r) { PaintInstructions(p, r); };
    docInstructions = new TDocumentView(ltInstructions);
    docInstructions->SetEnableSelecting(false);
    docInstructions->SetOnCreateFont([](QObject*, TCharFormatHelper& f) {
        // The help text's condensed face is replaced by another, and its height is taken from the
        // em size plus 2, so an em size of 14 gives 16. Other faces pass unchanged.
        if (f.ftFaceName.compare(QStringLiteral("Swiss Condense"), Qt::CaseInsensitive) == 0) {
            f.ftFaceName = QStringLiteral("MyriadProCond");
            f.ftHeight = std::int16_t(f.ftEmSize + 2);
        }
    });
    docInstructions->OnHyperLink = [](QObject*, THyperTextInfo* info) {
        if (!info)
            return;
        // Only links to pages and mail leave the program; a help document never starts a program.
        const QUrl url(info->Text().trimmed());
        // A file link, or text without a scheme, matches none of the three names and the click
        // does nothing.
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto"))
            QDesktopServices::openUrl(url);
    };

    lbOpening = movies::Caption(ViewerBackground, QStringLiteral("Opening . . ."), 18, theme::movies::LightInk.Argb());
    lbOpening->SetTextAlign(TTextAlign::Center);
    lbOpening->hide();

    ltSubtitle = movies::Panel(this, theme::movies::Ground.Argb());
    // Lies in the same rectangle as SubtitleCtrl; ShowTimingEditor shows one and hides the other.
    panSubtitle = new QWidget(ltSubtitle);
    lbSubTitle = new QLabel(panSubtitle);
    QFont font(MapFontFamily(u"Arial"));
    font.setPixelSize(24);
    lbSubTitle->setFont(font);
    lbSubTitle->setStyleSheet(QStringLiteral("color: #FFFF00;"));
    lbSubTitle->setAlignment(Qt::AlignCenter);
    lbSubTitle->setWordWrap(true);

    panControls = movies::Panel(this, theme::movies::Bar.Argb());
    cmdPlay = movies::IconButton(FContext, panControls, kPlayIcon, QStringLiteral("Play"));
    cmdStop = movies::IconButton(FContext, panControls, kStopIcon, QStringLiteral("Stop"));
    cmdBackward = movies::IconButton(FContext, panControls, kBackwardIcon, QStringLiteral("Half a second back"));
    cmdForward = movies::IconButton(FContext, panControls, kForwardIcon, QStringLiteral("Half a second on"));
    scMedia = new TTrackBar(panControls);
    lbCurrentTime = movies::Caption(panControls, QStringLiteral("00:00:00,000"), 13, theme::movies::LightInk.Argb());
    cmdFullScreen = movies::IconButton(FContext, panControls, kFullScreenIcon, QStringLiteral("Full screen"));
    cmdPlay->OnClick = [this](TControl*) { cmdPlayClick(); };
    cmdStop->OnClick = [this](TControl*) { StopPlaying(); };
    cmdBackward->OnClick = [this](TControl*) { cmdBackwardClick(); };
    cmdForward->OnClick = [this](TControl*) { cmdForwardClick(); };
    cmdFullScreen->OnClick = [this](TControl*) { cmdFullScreenClick(); };
    scMedia->OnChange = [this](TControl*) {
        // Setting the track bar's value from code can raise OnChange too. Such code must set
        // FMovingThumb around it, or the film would jump to the value just shown. The value is
        // rounded to a whole position: 1500.6 seeks to 1501.
        if (!FMovingThumb && FPlayer->HasMedia())
            FPlayer->SetPosition(std::llround(scMedia->Value()));
    };
}

void TKyMoviesFrm::LoadHelp()
{
    const TKyDataObj* data = FContext.Data;
    // Without the table the help panel still appears, with an empty document.
    if (!data || !data->odfInstructions)
        return;
    TODFObj* table = data->odfInstructions;
    // The table is opened just for this one read and left closed afterwards, even if it was open
    // before.
    table->SetActive(true);
    LoadEditorFromMemo(table, kHelpRecord, docInstructions, QStringLiteral("Content"));
    table->SetActive(false);
}

void TKyMoviesFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    Arrange();
}

// Places the main areas, then lets ArrangeRight and ArrangeFilm fill them; both read the sizes set
// here, so they must follow. At 1024 by 700 the column takes the right 300 and the film is 724
// wide. Its height is 700 - 56 - 50 - 110 = 484, so the film runs from 56 to 540, the subtitles to
// 650 and the controls to 700.
void TKyMoviesFrm::Arrange()
{
    const int w = width(), h = height();
    const int filmWidth = std::max(0, w - kRightWidth);
    panTop->SetBounds(0, 0, w, kTopHeight);
    cmdOpen->SetPosition(QPointF(10, 8));
    lbFilename->SetBounds(62, 6, std::max(0, w - 62 - 60), 22);
    lbInfo->SetBounds(62, 28, std::max(0, w - 62 - 60), 20);
    cmdHelp->SetPosition(QPointF(w - 48, 10));
    cmdHideHelp->SetPosition(QPointF(w - 48, 10));
    panRight->SetBounds(filmWidth, kTopHeight, kRightWidth, std::max(0, h - kTopHeight));
    ArrangeRight();
    // Keeps the strip's present height, which ShowTimingEditor may have changed; the constant
    // serves while the strip has no height yet.
    const int subtitle = ltSubtitle->Height() > 0 ? int(ltSubtitle->Height()) : kSubtitleHeight;
    const int filmHeight = std::max(0, h - kTopHeight - kControlsHeight - subtitle);
    ViewerBackground->SetBounds(0, kTopHeight, filmWidth, filmHeight);
    ltSubtitle->SetBounds(0, kTopHeight + filmHeight, filmWidth, subtitle);
    panControls->SetBounds(0, h - kControlsHeight, filmWidth, kControlsHeight);
    ArrangeFilm();
}

// Lays out both pages of the column, the hidden one too, so that switching pages needs no new
// layout. The lower bounds of 0 keep sizes from going negative in a small window.
void TKyMoviesFrm::ArrangeRight()
{
    const int w = int(panRight->Width()), h = int(panRight->Height());
    lbScriptTitle->SetBounds(12, 4, w - 24, kTitleHeight - 4);
    const int body = std::max(0, h - kTitleHeight - kToolsHeight);
    ltScript->setGeometry(0, kTitleHeight, w, body);
    ltSubtTools->setGeometry(0, kTitleHeight, w, body);
    // The vocabulary gives way when the column is short. A body of 566 leaves it the full 250 and
    // the script 316; with a body of 300 it gets 300 / 2 + 60 = 210, and the script 90. The limit
    // is reached at a body of 380.
    const int vocabulary = std::min(kVocabularyHeight, body / 2 + 60);
    Doc->SetBounds(4, 0, w - 8, std::max(0, body - vocabulary));
    // Lies over the lower right corner of the script, 46 above the vocabulary. It is a child of
    // panRight and not of ltScript, so the title height has to be added.
    cmdPlaySelected->SetPosition(QPointF(w - 48, kTitleHeight + std::max(0, body - vocabulary) - 46));
    ltVocabulary->SetBounds(0, body - vocabulary, w, vocabulary);
    const auto place = [&](const char* name, QRectF r) {
        // A name that is not found is skipped without notice, so a renamed label would simply stay
        // unplaced.
        if (auto* c = ltVocabulary->findChild<TControl*>(QLatin1StringView(name)))
            c->SetBounds(r);
    };
    place("lbVocabulary", QRectF(10, 6, w - 90, 22));
    cmdSaveVoc->SetPosition(QPointF(w - 72, 4));
    cmdAddToVocStudy->SetPosition(QPointF(w - 38, 4));
    place("lbWord", QRectF(10, 38, 70, 22));
    place("lbMeaning", QRectF(10, 70, 70, 22));
    // The 44 left free at the right hold the button beside the box: in a column 300 wide the box
    // runs from 80 to 256 and the button starts at 262.
    edWord->SetBounds(80, 34, w - 80 - 44, 28);
    edMeaning->SetBounds(80, 66, w - 80 - 44, 28);
    cmdAddVoc->SetPosition(QPointF(w - 38, 34));
    cmdModifyVoc->SetPosition(QPointF(w - 38, 66));
    ListVocs->SetBounds(6, 100, w - 12, std::max(0, vocabulary - 106));

    // Keeps 150 below the list for the time line and the text box. With a body of 566 the list is
    // 416 high, the time line starts at 422, and the box runs from 448 to 560, leaving a margin of
    // 6.
    const int list = std::max(0, body - 150);
    SubtList->SetBounds(4, 0, w - 8, list);
    lbID->SetBounds(10, list + 6, w - 20, 22);
    edTrans->SetBounds(6, list + 32, w - 12, std::max(0, body - list - 38));

    ltTools->SetBounds(0, h - kToolsHeight, w, kToolsHeight);
    int x = 10;
    for (TDexButton* b : { cmdLoad, cmdSave, cmdSaveAs }) {
        b->SetPosition(QPointF(x, 6));
        x += 44;
    }
    // The tool button and the return button get the same spot, since they stand for the way in and
    // the way back.
    cmdSubtTool->SetPosition(QPointF(w - 46, 6));
    cmdReturn->SetPosition(QPointF(w - 46, 6));
}

// Works from the sizes Arrange has just given the film area, the subtitle strip and the controls.
// Widgets that take turns in one place, such as the video view and the help panel, get equal
// rectangles.
void TKyMoviesFrm::ArrangeFilm()
{
    const int w = int(ViewerBackground->Width()), h = int(ViewerBackground->Height());
    Viewer->setGeometry(0, 0, w, h);
    ltInstructions->SetBounds(0, 0, w, h);
    // The help document: at most 600 wide, centred, between the two film strips.
    const int docWidth = std::max(0, std::min(w - 40, 600));
    // The 48 above and the 48 below make up the 96 taken off the height. In a film area 724 wide
    // the document is 600 wide and starts at 62.
    docInstructions->SetBounds((w - docWidth) / 2.0f, 48, docWidth, std::max(0, h - 96));
    lbOpening->SetBounds(0, h / 2.0f - 16, w, 32);
    const int sw = int(ltSubtitle->Width()), sh = int(ltSubtitle->Height());
    panSubtitle->setGeometry(0, 0, sw, sh);
    lbSubTitle->setGeometry(12, 4, std::max(0, sw - 24), std::max(0, sh - 8));
    SubtitleCtrl->setGeometry(0, 0, sw, sh);
    const int cw = int(panControls->Width());
    int x = 8;
    for (TDexButton* b : { cmdPlay, cmdStop, cmdBackward, cmdForward }) {
        b->SetPosition(QPointF(x, 7));
        x += 42;
    }
    cmdFullScreen->SetPosition(QPointF(cw - 44, 7));
    // After the loop x is 8 + 4 * 42 = 176. With controls 724 wide the track bar runs from 182 to
    // 564, the time from 570 to 674, and the full-screen button starts at 680.
    lbCurrentTime->SetBounds(cw - 44 - 110, 14, 104, 22);
    scMedia->SetBounds(x + 6, 15, std::max(0, cw - x - 6 - 44 - 116), 20);
}

void TKyMoviesFrm::ShowTimingEditor(bool AShow)
{
    panSubtitle->setVisible(!AShow);
    SubtitleCtrl->setVisible(AShow);
    // The height must be set before Arrange, which reads it back from the strip. The extra 70 for
    // the editor come off the film: in a window 700 high it shrinks from 484 to 414.
    ltSubtitle->SetHeight(AShow ? kEditorHeight : kSubtitleHeight);
    Arrange();
}

// Paints from back to front: the ground colour, the curtain tiled over it, then the film strips
// along the top and bottom edges. A picture that is null is left out, and the colour shows in its
// place. Tiles are laid from (0, 0), so ARect is taken to start there.
void TKyMoviesFrm::PaintInstructions(QPainter& APainter, const QRectF& ARect)
{
    APainter.fillRect(ARect, QColor::fromRgba(theme::movies::Ground.Argb()));
    if (!FCurtain.isNull()) {
        const QSizeF tile = FCurtain.deviceIndependentSize();
        // The added 1 covers the part of a tile left at the edge: a width of 724 with tiles of 100
        // needs 8 columns, not 7. Sizes are in logical units, so a picture of higher pixel density
        // keeps its intended size.
        const int cols = int(ARect.width() / tile.width()) + 1, rows = int(ARect.height() / tile.height()) + 1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                APainter.drawImage(QRectF(QPointF(c * tile.width(), r * tile.height()), tile), FCurtain);
    }
    const auto strip = [&](const QImage& AStrip, double AY) {
        if (AStrip.isNull())
            return;
        const QSizeF tile = AStrip.deviceIndependentSize();
        for (double x = 0; x < ARect.width(); x += tile.width())
            APainter.drawImage(QRectF(QPointF(x, AY), tile), AStrip);
    };
    strip(FFilmTop, 0);
    // The test comes before the call because the strip's own height is needed for its position: 48
    // high in an area of 484, it starts at 436.
    if (!FFilmBottom.isNull())
        strip(FFilmBottom, ARect.height() - FFilmBottom.deviceIndependentSize().height());
}

void TKyMoviesFrm::cmdHelpClick()
{
    // Changes just what is in view; the player is neither paused nor told about it.
    Viewer->hide();
    ltInstructions->show();
    ltInstructions->raise();
    cmdHelp->hide();
    cmdHideHelp->show();
}

void TKyMoviesFrm::cmdHideHelpClick()
{
    ltInstructions->hide();
    Viewer->show();
    cmdHideHelp->hide();
    cmdHelp->show();
}

void TKyMoviesFrm::cmdFullScreenClick()
{
    if (!FPlayer->HasMedia())
        return;
    // The output moves to the other view before that window appears. The handlers are set on each
    // entry, so clicks there toggle playing and closing leads to FullScreenClosed.
    FPlayer->SetVideoOutput(FullPlayer->VideoView());
    FullPlayer->OnViewerClick = [this](QObject*) { TogglePlay(); };
    FullPlayer->OnClose = [this](QObject*) { FullScreenClosed(); };
    FullPlayer->showFullScreen();
}

void TKyMoviesFrm::FullScreenClosed()
{
    if (!FPlayer->HasMedia())
        return;
    // Reached from the window's closeEvent, which has hidden the window already; this gives the
    // picture back to the view on this screen. The hide() below then changes nothing.
    FPlayer->SetVideoOutput(Viewer);
    FullPlayer->hide();
}

QMessageBox::StandardButton TKyMoviesFrm::Message(
    const QString& AText, TMovieBox AType, QMessageBox::StandardButtons AButtons)
{
    // With no MessageDialog set, no box appears and the answer is NoButton, so callers must not
    // take it for a yes or a no.
    return MessageDialog ? MessageDialog(AText, AType, AButtons) : QMessageBox::NoButton;
}

bool TKyMoviesFrm::QueryClose()
{
    // The words are saved before the question about the subtitles, so they are kept even if the
    // user then decides to stay. Only the answer about the subtitles can hold up the closing.
    SaveWordListIfChanged();
    return QuerySaveSubtitles();
}
