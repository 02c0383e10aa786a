/*
 * Runs a two-column book reader with a chapter list, a word panel, a sound bar and a library
 * screen laid over it. OpenBook activates odfBook, reads the book title from record 1 and lets
 * BuildChapterList fill the list, whose rows carry record numbers. OpenChapter turns a row into a
 * record, loads its text into docRead and then refreshes headers, sound, words, footers and
 * buttons. FRecord and FCurrentIndex tell which chapter is shown, and page turns cross chapters
 * through them. The word list has to be stored before the record or the book changes, and layout
 * runs from FrameResize down to layoutReaderResize.
 */
#include "modules/reading/ReadingFrm.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/DibEdit.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/GestureRecognizer.h"
#include "controls/OnScreenKeyboard.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "controls/TrackBar.h"
#include "foundation/ODFFile.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/reading/BookFiles.h"
#include "modules/reading/BookLibFrm.h"
#include "modules/reading/ReadingParts.h"
#include "platform/FontMapping.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/Screen.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"
#include "shell/SoundPlayer.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <map>

namespace {

constexpr int kBackground = 165;
constexpr int kBooksGlyph = 166;
constexpr int kNextGlyph = 167;
constexpr int kListTitle = 168;
constexpr int kShowListGlyph = 170;
constexpr int kPageLeft = 171;
constexpr int kPageRight = 172;
constexpr int kPageSingle = 173;
constexpr int kPageNextGlyph = 174;
constexpr int kPagePrevGlyph = 175;
constexpr int kPlayGlyph = 176;
constexpr int kStopGlyph = 177;
constexpr int kSlowGlyph = 178;
constexpr int kMediumGlyph = 181;
constexpr int kLargeGlyph = 182;
constexpr int kSearchGlyph = 13;
constexpr int kAddGlyph = 200;
constexpr int kVocAddGlyph = 201;
constexpr int kDeleteGlyph = 203;
constexpr int kHelpGlyph = 24;

constexpr int kToolsHeight = 52;
// Besides being the panel's width, this is its slide distance: the closed panel is parked at x =
// -300 and the open one stands at 0.
constexpr int kListWidth = 300;
constexpr int kListTitleHeight = 56;
constexpr int kReadToolsHeight = 56;
constexpr int kHeaderHeight = 40;
constexpr int kFooterHeight = 40;
constexpr int kPageMargin = 55;
constexpr int kColumnSpacing = 80;
constexpr int kEdgeTap = 50;
constexpr float kSlide = 0.2f;

// The destructor writes these keys and RestoreLastBook reads them back, so changing a name drops
// the place users have saved under it.
const QString kSettingBook = QStringLiteral("ReadBook");
const QString kSettingChapter = QStringLiteral("ReadChapter");
const QString kSettingIndex = QStringLiteral("ReadIndex");
const QString kSettingFontSize = QStringLiteral("ReadFontSize");
const QString kNoBookText = QStringLiteral(
    "Không có quyển sách nào trong thư viện của bạn. Hãy bấm ~BLibrary~b rồi download sách từ server.");

QLabel* PageLabel(QWidget* parent, const char* name, Qt::Alignment align)
{
    QLabel* l = NewFormLabel(parent, QString(), u"MyriadProCond", 15, theme::reading::PageLabelInk.Q());
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// An empty result means there is no configuration; both the destructor and RestoreLastBook test
// for it before they touch the settings.
QString ConfigFile(const TScreenContext& AContext)
{
    const TKyDataObj* data = AContext.Data;
    return data ? data->ConfigFilename : QString();
}

// A chapter title "label: name" as the list shows it: the label lit on its own line.
QString ChapterRowText(const QString& ATitle)
{
    // Only the first colon splits the title: "Unit 2: Time: past" gives "Unit 2" between the marks
    // and "Time: past" on the next line. A title without a colon is returned unchanged and gets no
    // mark.
    const qsizetype colon = ATitle.indexOf(u':');
    if (colon < 0)
        return ATitle;
    return QStringLiteral("~M") + ATitle.left(colon) + QStringLiteral("~m\r\n") + ATitle.mid(colon + 1).trimmed();
}

} // namespace

// The order matters here: the controls must exist before LoadResources hands the banner to
// picTitle, and RestoreLastBook comes last because it may open a chapter, which writes into the
// labels, lists and page view made before it.
TKyReadingFrm::TKyReadingFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
    , FContext(AContext)
{
    Title = QStringLiteral("Reading Books");
    setObjectName(QStringLiteral("KyReadingFrm"));
    const TKyDataObj* data = FContext.Data;
    if (data)
        odfBook.SetAlias(data->BookAlias);
    Player = new TBassSoundPlayer(this);
    Player->OnPlay = [this](TBassSoundPlayer*) { PlayerPlayOrStop(); };
    Player->OnStop = [this](TBassSoundPlayer*) { PlayerStop(); };
    Player->OnPosition = [this](TBassSoundPlayer*, qint64 p) { PlayerPosition(p); };
    CreateControls();
    LoadResources();

    const int rowHeight = IsTouchPlatform() ? 44 : 28;
    ListChapters->SetMinimumHeight(28);
    ListWords->SetMinimumHeight(28);
    // On touch platforms the delete button becomes 44 wide instead of 28, while its height stays
    // within the 28 minimum of a row.
    cmdWordDelete->resize(rowHeight, 28);
    timeSlow.SetEnabled(false);
    timeSlow.SetInterval(FSlowTime * 1000);
    timeSlow.OnTimer = [this] { timeSlowTimer(); };
    timeCloseLib.SetEnabled(false);
    timeCloseLib.SetInterval(100);
    timeCloseLib.OnTimer = [this] { timeCloseLibTimer(); };
    layoutReader->show();
    ListChapters->show();
    layoutVocs->hide();
    layoutSound->hide();
    // The disabled size button is the one in force, so the form starts in medium. This has to
    // precede RestoreLastBook, which may switch to large and enable this button again.
    opMedium->setEnabled(false);
    RestoreLastBook();
}

// Timers and player callbacks are cut first, so that no late event calls into a form that is being
// torn down. The reading place is saved afterwards, while docRead and odfBook can still be asked
// for it.
TKyReadingFrm::~TKyReadingFrm()
{
    timeSlow.SetEnabled(false);
    timeCloseLib.SetEnabled(false);
    Player->OnPlay = nullptr;
    Player->OnStop = nullptr;
    Player->OnPosition = nullptr;
    const QString config = ConfigFile(FContext);
    if (!config.isEmpty()) {
        // Only the bare file name is kept, since RestoreLastBook joins it to the books folder
        // again. With no open book an empty name is written, which sends the next start to the
        // folder scan.
        WriteConfigString(config, kSettingBook, odfBook.Active() ? QFileInfo(odfBook.Filename()).fileName() : QString());
        WriteConfigInt(config, kSettingChapter, FCurrentIndex);
        // A text position is saved rather than a page number, because page numbers shift with the
        // window size and the font size.
        WriteConfigInt(config, kSettingIndex, docRead->GetTopPosIndex());
        WriteConfigString(config, kSettingFontSize, FFontIncreasement != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    delete FBookLibrary;
}

// Builds the whole widget tree once and ties events to the methods below. Sizes and positions are
// mostly left to FrameResize, and the lambdas may name controls created further down because they
// run only later, on paint or input.
void TKyReadingFrm::CreateControls()
{
    const TKyDataObj* data = FContext.Data;
    // The holder closes the pack when this method ends, so the raw pointer must not be kept in a
    // lambda or a field. Without data the pointer is null and is passed on as such.
    const std::unique_ptr<TOrvResourceFile> holder = data ? data->OpenResourceFile() : nullptr;
    TOrvResourceFile* pack = holder.get();
    // Still empty at this point; LoadResources fills the same object later.
    FTitleImage = new TDEXImage(this);

    layoutMain = new TPaintedBox(this, [this](QPainter& p, const QRect& r) {
        if (FBackgroundDib && !FBackgroundDib->IsEmpty())
            FBackgroundDib->Draw9Patches(p, QRectF(r), 1, 1);
        else
            p.fillRect(r, theme::reading::ReaderGround.Q());
    });
    layoutMain->setObjectName(QStringLiteral("layoutMain"));
    layoutReader = new QWidget(layoutMain);
    layoutReader->setObjectName(QStringLiteral("layoutReader"));
    layoutPage = new TPaintedBox(layoutReader, [this](QPainter& p, const QRect& r) {
        if (docRead->Columns() >= 2) {
            // The right half starts one pixel early so that no gap shows at the fold. With a width
            // of 801 the left part covers 0 to 400, and the right one starts at 399 and is 402
            // wide, which ends at 801.
            const int half = int(std::lround(double(r.width()))) / 2;
            if (FPageLeftDib && !FPageLeftDib->IsEmpty())
                FPageLeftDib->Draw9Patches(p, QRectF(0, 0, half, r.height()), 2, 1);
            if (FPageRightDib && !FPageRightDib->IsEmpty())
                FPageRightDib->Draw9Patches(p, QRectF(half - 1, 0, r.width() - half + 1, r.height()), 2, 1);
        } else if (FPageSingle && !FPageSingle->IsEmpty()) {
            FPageSingle->Draw9Patches(p, QRectF(r), 2, 1);
        } else {
            p.fillRect(r, theme::reading::PagePaper.Q());
        }
    });
    layoutPage->setObjectName(QStringLiteral("layoutPage"));
    // The filter catches presses on the paper around the text, where edge taps and swipes turn
    // pages.
    layoutPage->installEventFilter(this);
    layoutHeader = new QWidget(layoutPage);
    layoutHeader->setObjectName(QStringLiteral("layoutHeader"));
    lbLeftHeader = PageLabel(layoutHeader, "lbLeftHeader", Qt::AlignLeft);
    lbRightHeader = PageLabel(layoutHeader, "lbRightHeader", Qt::AlignRight);
    layoutFooter = new QWidget(layoutPage);
    layoutFooter->setObjectName(QStringLiteral("layoutFooter"));
    lbLeftFooter = PageLabel(layoutFooter, "lbLeftFooter", Qt::AlignCenter);
    lbRightFooter = PageLabel(layoutFooter, "lbRightFooter", Qt::AlignCenter);
    cmdPagePrev = NewGlyphButton(layoutFooter, QStringLiteral("cmdPagePrev"), pack, kPagePrevGlyph, QSize(36, 36));
    cmdPagePrev->OnClick = [this](TControl*) { cmdPagePrevClick(); };
    cmdPageNext = NewGlyphButton(layoutFooter, QStringLiteral("cmdPageNext"), pack, kPageNextGlyph, QSize(36, 36));
    cmdPageNext->OnClick = [this](TControl*) { cmdPageNextClick(); };

    docRead = new TDocumentView(layoutPage);
    docRead->setObjectName(QStringLiteral("docRead"));
    docRead->SetOptions(EditorOption(eoNoModify));
    docRead->SetViewByPage(true);
    // Only a starting value: layoutReaderResize picks one or two columns from the room available.
    docRead->SetColumns(2);
    docRead->SetSpacing(kColumnSpacing);
    docRead->SetLineBetween(false);
    // The sentence read aloud in a deep red, which keeps its contrast on the cream page.
    docRead->SetHighlightColor(theme::reading::ReadHighlight);
    docRead->SetOnCreateFont([this](QObject*, TCharFormatHelper& f) { docReadCreateFont(f); });
    docRead->OnRecolor = [this](QObject*) { docReadRecolor(); };
    // Footer numbers and button states both derive from the current page, so the two are refreshed
    // together here and when the page count changes.
    docRead->OnPageChanged = [this](QObject*) {
        PlaceFooters();
        UpdatePageButtons();
    };
    docRead->OnPageCountChanged = [this](QObject*) {
        PlaceFooters();
        UpdatePageButtons();
    };
    // The view's own wish to turn a page goes through the same handlers as the buttons, so it can
    // also move on to the neighbouring chapter.
    docRead->OnQueryNextPage = [this](QObject*, int delta) { docReadQueryNextPage(delta); };
    docRead->OnDocTap = [this](QObject*, const QPointF& p) { docReadTap(p); };
    docRead->OnMouseDown = [this](TControl*, Qt::MouseButton b, TShiftState s, float x, float y) {
        docReadMouseDown(b, s.testFlag(TShiftFlag::Ctrl), QPointF(x, y));
    };
    docRead->OnTextClick = [this](QObject*) { docReadTextClick(); };
    docRead->OnLongPressed = [this](QObject*) {
        int index = -1;
        LookUp(docRead->WordAtPos(docRead->LastPressedPos(), &index));
    };

    panReadTools = new QWidget(layoutMain);
    panReadTools->setObjectName(QStringLiteral("panReadTools"));
    opMedium = NewGlyphButton(panReadTools, QStringLiteral("opMedium"), pack, kMediumGlyph, theme::ToolButtonSize);
    // The button keeps its pressed state after a click, and opMediumClick and opLargeClick read
    // that state to tell a selection from a release.
    opMedium->SetStaysPressed(true);
    opMedium->OnClick = [this](TControl*) { opMediumClick(); };
    opLarge = NewGlyphButton(panReadTools, QStringLiteral("opLarge"), pack, kLargeGlyph, theme::ToolButtonSize);
    opLarge->SetStaysPressed(true);
    opLarge->OnClick = [this](TControl*) { opLargeClick(); };
    cmdHelp = NewGlyphButton(panReadTools, QStringLiteral("cmdHelp"), pack, kHelpGlyph, theme::ToolButtonSize);
    cmdHelp->OnClick = [this](TControl*) { cmdHelpClick(); };
    layoutSound = new QWidget(panReadTools);
    layoutSound->setObjectName(QStringLiteral("layoutSound"));
    cmdPlay = NewGlyphButton(layoutSound, QStringLiteral("cmdPlay"), pack, kPlayGlyph, theme::ToolButtonSize);
    cmdPlay->OnClick = [this](TControl*) { cmdPlayClick(); };
    cmdStop = NewGlyphButton(layoutSound, QStringLiteral("cmdStop"), pack, kStopGlyph, theme::ToolButtonSize);
    cmdStop->OnClick = [this](TControl*) { cmdStopClick(); };
    cmdSlowPlay = NewGlyphButton(layoutSound, QStringLiteral("cmdSlowPlay"), pack, kSlowGlyph, theme::ToolButtonSize);
    cmdSlowPlay->OnClick = [this](TControl*) { cmdSlowPlayClick(); };
    scMedia = new TTrackBar(layoutSound);
    scMedia->setObjectName(QStringLiteral("scMedia"));
    scMedia->OnChange = [this](TControl*) { scMediaChange(); };
    // While the user holds the thumb the player does not move it.
    scMedia->OnMouseDown = [this](TControl*, Qt::MouseButton, TShiftState, float, float) { FMediaHeld = true; };
    scMedia->OnMouseUp = [this](TControl*, Qt::MouseButton, TShiftState, float, float) { FMediaHeld = false; };

    panNoBook = new QWidget(layoutMain);
    panNoBook->setObjectName(QStringLiteral("panNoBook"));
    TFxLabel* noBook = NewFormatLabel(panNoBook, kNoBookText, u"Segoe UI", 20, theme::reading::NoBookInk.Stored());
    noBook->setObjectName(QStringLiteral("lbNoBook"));
    noBook->SetWordWrap(true);
    noBook->SetTextAlign(TTextAlign::Center);
    panNoBook->hide();

    // Light, so the program's dark tool icons stand out on it.
    layoutTools = new TPaintedBox(this, [](QPainter& p, const QRect& r) {
        p.fillRect(r, theme::reading::ToolsBar.Q());
        // QRect::bottom() is the last row inside the rectangle, so in a bar 52 high the line falls
        // on y = 51 and stays visible.
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), theme::reading::ToolsBarLine.Q());
    });
    layoutTools->setObjectName(QStringLiteral("layoutTools"));
    cmdBooks = NewGlyphButton(layoutTools, QStringLiteral("cmdBooks"), pack, kBooksGlyph, theme::ToolButtonSize);
    cmdBooks->OnClick = [this](TControl*) { cmdBooksClick(); };
    cmdBooks->setToolTip(QStringLiteral("Library"));
    cmdShowList
        = NewGlyphButton(layoutTools, QStringLiteral("cmdShowList"), pack, kShowListGlyph, theme::ToolButtonSize);
    cmdShowList->OnClick = [this](TControl*) { cmdShowListClick(); };
    lbBookName = NewFormatLabel(layoutTools, QString(), u"MyriadProCond", 22, theme::reading::BookNameInk.Stored());
    lbBookName->setObjectName(QStringLiteral("lbBookName"));
    lbBookName->SetWordWrap(false);
    lbBookName->SetVertTextAlign(TTextAlign::Center);

    // Painted in solid black; how dark it looks comes only from the opacity effect, which
    // aniShadow drives between 0 and 0.6.
    Shadow = new TPaintedBox(this, [](QPainter& p, const QRect& r) { p.fillRect(r, Qt::black); });
    Shadow->setObjectName(QStringLiteral("Shadow"));
    auto* shade = new QGraphicsOpacityEffect(Shadow);
    shade->setOpacity(0);
    Shadow->setGraphicsEffect(shade);
    Shadow->installEventFilter(this);
    Shadow->hide();
    // The getter matters as much as the setter: StartFromCurrent needs the present opacity, so
    // that a fade reversed halfway goes on from there without a jump.
    aniShadow = new TFloatAnimation(this, [shade](float v) { shade->setOpacity(v); }, [shade] { return float(shade->opacity()); });
    aniShadow->Duration = kSlide;
    aniShadow->StartFromCurrent = true;
    // This runs after fading in as well as out, hence the test. Once transparent, the shadow must
    // be hidden, or it would still lie over the form and swallow presses.
    aniShadow->OnFinish = [this, shade](TFloatAnimation*) {
        if (shade->opacity() <= 0.01)
            Shadow->hide();
    };

    panList = new TPaintedBox(this, [](QPainter& p, const QRect& r) { p.fillRect(r, theme::reading::ChapterList.Q()); });
    panList->setObjectName(QStringLiteral("panList"));
    picTitle = new TDexPicture(panList);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->SetPicture(FTitleImage);
    picTitle->SetStretch(true);
    // The banner reads "BOOKS" like a button; it takes the user to the library as cmdBooks does.
    picTitle->setCursor(Qt::PointingHandCursor);
    picTitle->setToolTip(QStringLiteral("Library"));
    picTitle->OnClick = [this](TControl*) { cmdBooksClick(); };
    cmdNext = NewGlyphButton(panList, QStringLiteral("cmdNext"), pack, kNextGlyph, theme::ToolButtonSize);
    cmdNext->OnClick = [this](TControl*) { cmdNextClick(); };
    // Only x is animated; y stays where FrameResize put it, below the tool bar.
    aniList = new TFloatAnimation(this, [this](float x) { panList->move(int(std::lround(x)), panList->y()); },
        [this] { return float(panList->x()); });
    aniList->Duration = kSlide;
    aniList->StartFromCurrent = true;
    aniList->Interpolation = TInterpolationType::Quartic;
    aniList->AnimationType = TAnimationType::Out;

    ListChapters = new TOrvListControl(panList);
    ListChapters->setObjectName(QStringLiteral("ListChapters"));
    ListChapters->SetFont(ReadingFont(u"MyriadProCond", 17));
    ListChapters->SetUseFormatText(true);
    ListChapters->SetShowNumber(false);
    ListChapters->SetAutoNumbering(false);
    ListChapters->SetShowLines(true);
    ListChapters->SetIndent(8);
    ListChapters->SetBottomSpacing(128);
    ListChapters->SetSpecialMColor(theme::reading::CurrentChapterInk.Stored());
    // Marking a row opens its chapter, also when code marks it. Clearing the selection gives -1
    // and must open nothing.
    ListChapters->SetOnChanged([this](QObject*) {
        if (ListChapters->ItemIndex() >= 0)
            OpenChapter(ListChapters->ItemIndex());
    });

    layoutVocs = new QWidget(panList);
    layoutVocs->setObjectName(QStringLiteral("layoutVocs"));
    edWord = new TDibEdit(layoutVocs);
    edWord->setObjectName(QStringLiteral("edWord"));
    edWord->SetPromptText(QStringLiteral("từ để học"));
    edWord->OnChange = [this](TControl*) { edWordChange(); };
    // Ctrl+Enter has to be tested first, because the second branch accepts Enter with or without
    // Ctrl. Handled keys are blanked through the references, while other keys return early and
    // keep their values.
    edWord->OnKeyDown = [this](TControl*, int& key, QChar& ch, TShiftState s) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && s.testFlag(TShiftFlag::Ctrl)) {
            cmdSearchClick();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            edMeaning->setFocus();
        } else {
            return;
        }
        key = 0;
        ch = QChar();
    };
    cmdSearch = NewGlyphButton(layoutVocs, QStringLiteral("cmdSearch"), pack, kSearchGlyph, QSize(36, 36));
    cmdSearch->OnClick = [this](TControl*) { cmdSearchClick(); };
    edMeaning = new TDibEdit(layoutVocs);
    edMeaning->setObjectName(QStringLiteral("edMeaning"));
    edMeaning->SetPromptText(QStringLiteral("nghĩa vắn tắt"));
    edMeaning->OnChange = [this](TControl*) { edMeaningChange(); };
    // Entering the meaning field turns the Vietnamese vowels of the keyboard on and leaving it
    // turns them off; the two calls must stay paired, or the setting would follow the user into
    // other fields.
    edMeaning->OnEnter = [this](TControl*) {
        edMeaningChange();
        SetKeyboardVietnameseVowels(true);
    };
    edMeaning->OnExit = [this](TControl*) {
        edMeaningChange();
        SetKeyboardVietnameseVowels(false);
    };
    // Together with the handlers of edWord this makes a chain for the arrow keys: Down leads from
    // the word to the meaning and then to the list, and Up leads from the meaning back to the
    // word.
    edMeaning->OnKeyDown = [this](TControl*, int& key, QChar& ch, TShiftState) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            cmdAddClick();
            break;
        case Qt::Key_Escape:
            edMeaning->SetText(QString());
            break;
        case Qt::Key_Up:
            edWord->setFocus();
            break;
        case Qt::Key_Down:
            ListWords->setFocus();
            break;
        default:
            return;
        }
        key = 0;
        ch = QChar();
    };
    cmdAdd = NewGlyphButton(layoutVocs, QStringLiteral("cmdAdd"), pack, kAddGlyph, QSize(36, 36));
    cmdAdd->setToolTip(QStringLiteral("Add to word list"));
    cmdAdd->OnClick = [this](TControl*) { cmdAddClick(); };
    cmdVocAdd = NewGlyphButton(layoutVocs, QStringLiteral("cmdVocAdd"), pack, kVocAddGlyph, QSize(36, 36));
    cmdVocAdd->setToolTip(QStringLiteral("Add words to Vocabulary Study"));
    cmdVocAdd->OnClick = [this](TControl*) { cmdVocAddClick(); };
    ListWords = new TOrvListControl(layoutVocs);
    ListWords->setObjectName(QStringLiteral("ListWords"));
    ListWords->SetFont(ReadingFont(u"Segoe UI", 15));
    ListWords->SetUseFormatText(true);
    ListWords->SetShowNumber(false);
    ListWords->SetAutoNumbering(false);
    ListWords->SetShowLines(true);
    ListWords->SetIndent(8);
    ListWords->SetSpecialNColor(theme::reading::WordSoundInk.Stored());
    ListWords->SetSpecialNHighColor(theme::reading::WordSoundHighInk.Stored());
    ListWords->SetOnChanged([this](QObject*) { ListWordsChanged(); });
    ListWords->OnOriginChanged = [this](QObject*) { ListWordsChanged(); };
    ListWords->OnMouseClicked = [this](QObject*, float, float, TShiftState) { ListWordsMouseClicked(); };
    // The word to look up is the text before the first colon once the format marks are gone, so a
    // row that reads "house: nhà" looks up "house". A row without a colon is looked up whole.
    ListWords->OnDblClick = [this](TControl*) {
        if (ListWords->ItemIndex() >= 0)
            LookUp(StripFormatMarks(ListWords->GetItem(ListWords->ItemIndex())).section(u':', 0, 0));
    };
    ListWords->OnKeyDown = [this](TControl*, int& key, QChar& ch, TShiftState) {
        if (key == Qt::Key_Delete) {
            DeleteWord();
        } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ListWords->ItemIndex() >= 0) {
            LookUp(StripFormatMarks(ListWords->GetItem(ListWords->ItemIndex())).section(u':', 0, 0));
        } else {
            return;
        }
        key = 0;
        ch = QChar();
    };
    // The button is a child of ListWords, so its position is counted from the corner of the list
    // and it moves along when the word panel slides.
    cmdWordDelete = NewGlyphButton(ListWords, QStringLiteral("cmdWordDelete"), pack, kDeleteGlyph, QSize(28, 28));
    cmdWordDelete->OnClick = [this](TControl*) {
        cmdWordDelete->hide();
        DeleteWord();
    };
    cmdWordDelete->hide();

    // No StartFromCurrent here: cmdNextClick sets both the start and the stop value before each
    // run.
    aniChapters = new TFloatAnimation(this, [this](float x) { ListChapters->move(int(std::lround(x)), ListChapters->y()); },
        [this] { return float(ListChapters->x()); });
    aniChapters->Duration = kSlide;
    // A list that slid out ends left of the edge and is hidden; one that slid in ends at 0 and
    // stays. Hiding it matters because cmdNextClick reads visibility to know which panel is shown.
    aniChapters->OnFinish = [this](TFloatAnimation*) {
        if (ListChapters->x() < 0)
            ListChapters->hide();
    };
    aniVoc = new TFloatAnimation(this, [this](float x) { layoutVocs->move(int(std::lround(x)), layoutVocs->y()); },
        [this] { return float(layoutVocs->x()); });
    aniVoc->Duration = kSlide;
    aniVoc->OnFinish = [this](TFloatAnimation*) {
        if (layoutVocs->x() < 0)
            layoutVocs->hide();
    };

    // A layer over the whole form that carries the help box; a press on the layer reaches the
    // event filter, which hides it together with the box.
    ltPopups = new QWidget(this);
    ltPopups->setObjectName(QStringLiteral("ltPopups"));
    ltPopups->installEventFilter(this);
    panHelp = new TPaintedBox(ltPopups, [](QPainter& p, const QRect& r) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(theme::reading::HelpPanel.Q());
        p.setPen(QPen(theme::reading::HelpOutline.Q(), 1.5));
        p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 8, 8);
    });
    panHelp->setObjectName(QStringLiteral("panHelp"));
    const QString lines[] = {
        QStringLiteral("• ~BNếu là audio book:~b click vào một câu bất kỳ để nghe đọc câu đó."),
        QStringLiteral("• ~bDouble click~B lên một từ để tra từ đó trong từ điển."),
        QStringLiteral("• Giữ tay phím ~BCtrl~b rồi click để nghe phát âm từ (nếu từ có phát âm)."),
    };
    int y = 14;
    for (const QString& line : lines) {
        TFxLabel* l = NewFormatLabel(panHelp, line, u"Segoe UI", 15, theme::reading::HelpInk.Stored());
        l->SetWordWrap(true);
        l->setGeometry(16, y, 388, 44);
        // Mouse events pass through the label to the panel below, so a press on the text counts as
        // a press on the help box.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        y += 46;
    }
    // The height follows the number of lines: three lines take y from 14 to 152, which gives 160.
    // The labels are 388 wide and start at 16, leaving the same 16 on the right of 420.
    panHelp->resize(420, y + 8);
    ltPopups->hide();
}

// Without a pack the pictures stay unset and the paint handlers cope: the ground and the single
// page fall back to flat colours, and the two-column page leaves out the halves it has no picture
// for.
void TKyReadingFrm::LoadResources()
{
    const TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    if (!pack)
        return;
    FBackgroundDib = pack->GetDibObject(kBackground);
    FPageLeftDib = pack->GetDibObject(kPageLeft);
    FPageRightDib = pack->GetDibObject(kPageRight);
    FPageSingle = pack->GetDibObject(kPageSingle);
    LoadImageList(*FTitleImage, *pack, kListTitle);
    // The picture was assigned before while still empty; it is assigned again now that its frames
    // are loaded.
    picTitle->SetPicture(FTitleImage);
}

TKyBookLibFrm* TKyReadingFrm::BookLibrary() const
{
    return FBookLibrary;
}

// Returns an empty path when no book is open. With an alias the name is resolved to a full path,
// otherwise it is returned as it was set.
QString TKyReadingFrm::OpenBookPath() const
{
    if (!odfBook.Active())
        return {};
    return odfBook.Alias() ? odfBook.Alias()->GetFullPath(odfBook.Filename()) : odfBook.Filename();
}

int TKyReadingFrm::ChapterCount() const
{
    return ListChapters->Count();
}

// Tries the saved book first, then the first usable book in the folder by name, and ends in the
// library when there is neither.
void TKyReadingFrm::RestoreLastBook()
{
    const QString config = ConfigFile(FContext);
    const QString last = config.isEmpty() ? QString() : ReadConfigString(config, kSettingBook, QString());
    if (!last.isEmpty() && CheckBookFile(FContext, last) != NoBook) {
        const int index = ReadConfigInt(config, kSettingIndex, 0);
        const int chapter = ReadConfigInt(config, kSettingChapter, 0);
        OpenBook(BooksFolder(FContext) + QFileInfo(last).fileName());
        // The saved chapter may be -1, when none was open, or lie past the end if the file has
        // changed since; both cases start at the first chapter.
        if (chapter < 0 || chapter >= ChapterCount()) {
            OpenFirstChapter();
        } else {
            // Marking the row may already open the chapter through the change handler; the direct
            // call then finds the same record in FRecord and returns.
            ListChapters->SetItemIndex(chapter);
            OpenChapter(chapter);
        }
        ShowReader();
        if (ReadConfigString(config, kSettingFontSize, QStringLiteral("0")) == u"1") {
            // The button must be pressed before the handler is called, as opLargeClick does
            // nothing for a released button.
            opLarge->SetIsPressed(true);
            opLargeClick();
        }
        // The position is set last, because opening the chapter goes to page 1 and a change of
        // font size lays the text out anew. A negative saved value counts as 0.
        docRead->SetTopPosIndex(std::max(0, index));
        UpdatePageButtons();
        return;
    }
    const QString folder = BooksFolder(FContext);
    const QStringList names = folder.isEmpty() ? QStringList()
                                               : QDir(folder).entryList({ QStringLiteral("*.od*") }, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // The name pattern is wide and lets through names such as "notes.odt", so the exact
        // extension is checked here.
        if (!HasExtensionAscii(name, u".odf") && !HasExtensionAscii(name, u".oda"))
            continue;
        if (CheckBookFile(FContext, name) == NoBook)
            continue;
        OpenBook(folder + name);
        OpenFirstChapter();
        panNoBook->hide();
        panList->setEnabled(true);
        ShowReader();
        return;
    }
    // With no book the list is disabled and the notice is shown before ShowLibrary runs, since
    // ShowLibrary reads the state of that notice to decide on the way back.
    layoutReader->hide();
    panNoBook->show();
    panList->setEnabled(false);
    ShowLibrary();
}

// Replaces the open book and fills the chapter list, but shows no chapter: the caller has to open
// one afterwards. A file that fails the check leaves the current book as it is.
void TKyReadingFrm::OpenBook(const QString& APath)
{
    if (CheckBookFile(FContext, APath) == NoBook)
        return;
    // The words are stored and the sound is closed while the old book is still active; after the
    // switch there would be no old record to write to.
    StoreWordList();
    CloseSound();
    odfBook.SetActive(false);
    const QFileInfo info(APath);
    // A file without write permission is opened for reading only. Just the bare name is set below,
    // and the alias supplies the folder.
    odfBook.SetOpenMode(info.isWritable() ? omReadWrite : omRead);
    odfBook.SetFilename(info.fileName());
    odfBook.SetActive(true);
    // Record numbers repeat between books. Without this reset, record 2 of the new book would look
    // like the already open record 2 of the old one, and OpenChapter would skip it.
    FRecord = -1;
    FCurrentIndex = -1;
    if (!odfBook.Active() || !odfBook.ODF()) {
        FContext.MessageDialog(QStringLiteral("Không mở được file cơ sở dữ liệu!"), mtError, mbOK);
        return;
    }
    ShowReader();
    TODFFile* table = odfBook.ODF();
    // Record 1 describes the book itself; the chapters start at record 2, which is where
    // BuildChapterList begins.
    table->Go(1);
    lbBookName->SetText(QStringLiteral("~B") + QLocale().toUpper(table->GetStringValue(u"Title")));
    BuildChapterList();
    panNoBook->hide();
    panList->setEnabled(true);
}

// Reads the records twice: first to collect the codes in sorted order, then in that order to add
// the rows. Afterwards no chapter counts as open.
void TKyReadingFrm::BuildChapterList()
{
    TODFFile* table = odfBook.ODF();
    // The Level field is optional, so it is looked up once here and rows are indented only if it
    // exists as a byte.
    const bool levels = IsFieldOfType(table, QStringLiteral("Level"), ftByte);
    // Codes written as ten digits sort as text in code order.
    std::multimap<QString, std::uint32_t> keys;
    const std::uint32_t count = table->Reccount();
    for (std::uint32_t r = 2; r <= count; ++r) {
        table->Go(r);
        // Padding makes text order equal number order: 9 becomes "0000000009" and sorts before
        // "0000000010", where plain "9" would come after "10". Ten digits hold the largest 32-bit
        // value. Records with the same code are kept and stay in record order.
        keys.emplace(QStringLiteral("%1").arg(unsigned(table->GetFb(u"Code")), 10, 10, QChar(u'0')), r);
    }
    ListChapters->SetEnableUpdate(false);
    ListChapters->Clear();
    for (const auto& [key, record] : keys) {
        table->Go(record);
        // The row carries its record number, since after sorting the row index no longer tells
        // where the chapter lies in the table.
        TOrvListItem* row = ListChapters->AddItemData(ChapterRowText(table->GetStringValue(u"Title")), int(record));
        // Each level adds 24 to the list's own indent of 8, so level 2 starts at 56.
        if (row && levels)
            row->Indent = ListChapters->Indent() + 24 * table->GetFb(u"Level");
    }
    ListChapters->SetItemIndex(-1);
    ListChapters->SetEnableUpdate(true);
    FRecord = -1;
    FCurrentIndex = -1;
    // If the word panel is in front, the panel slides back to the chapters of the new book.
    // cmdNextClick is a toggle, so it may be called only when the chapters are hidden.
    if (!ListChapters->isVisible() && layoutVocs->isVisible())
        cmdNextClick();
}

// A book without chapters is a valid case: the page, the headers, the words and the sound are
// emptied so that nothing of the previous chapter stays on screen.
void TKyReadingFrm::OpenFirstChapter()
{
    if (ChapterCount() == 0) {
        StoreWordList();
        docRead->Clear();
        docRead->Refresh();
        // Rows carry record numbers from 2 upwards, so 0 matches no chapter.
        FRecord = 0;
        FCurrentIndex = -1;
        ListChapters->SetItemIndex(-1);
        FTitle.clear();
        lbLeftHeader->clear();
        lbRightHeader->clear();
        ListWords->Clear();
        CloseSound();
        UpdatePageButtons();
        return;
    }
    ListChapters->SetItemIndex(0);
    OpenChapter(0);
}

// Shows the chapter of a list row. An index out of range or an inactive book is ignored, so
// callers may pass the list's index without checking it.
void TKyReadingFrm::OpenChapter(int AIndex)
{
    if (AIndex < 0 || AIndex >= ChapterCount() || !odfBook.Active())
        return;
    const int record = ListChapters->GetItemData(AIndex);
    // Callers mark the row and then call this method, so it often runs twice for one chapter. The
    // second run must stop here, or it would load the text again and lose the page already chosen.
    if (record == FRecord)
        return;
    // This must come before FRecord changes and before ListWords is cleared, because the words on
    // screen still belong to the chapter being left.
    StoreWordList();
    FRecord = record;
    FCurrentIndex = AIndex;
    CloseSound();
    ListWords->Clear();
    TODFFile* table = odfBook.ODF();
    table->Go(std::uint32_t(record));
    // A chapter whose text does not read shows an empty page.
    if (!LoadEditorFromMemo(&odfBook, record, docRead, QStringLiteral("Contents"))) {
        docRead->Clear();
        docRead->Refresh();
    }
    // The chosen size is applied to the new text before a page is selected, since it decides how
    // many pages there are.
    RefreshFonts();
    // The table is put on the record again, so that reading the title does not depend on where
    // loading the text left it.
    table->Go(std::uint32_t(record));
    FTitle = table->GetStringValue(u"Title");
    const QString shown = QLocale().toUpper(FTitle);
    lbLeftHeader->setText(shown);
    lbRightHeader->setText(shown);
    PrepareSound();
    ShowChapterWords();
    // Set by cmdPagePrevClick: someone paging backwards expects the end of the previous chapter,
    // not its start. Pages count from 1, so the page count is also the index of the last page.
    if (FGoToLastPage) {
        FGoToLastPage = false;
        docRead->SetPageIndex(docRead->GetPageCount());
    } else {
        docRead->SetPageIndex(1);
    }
    PlaceFooters();
    UpdatePageButtons();
}

void TKyReadingFrm::ShowReader()
{
    layoutReader->show();
}

bool TKyReadingFrm::QueryClose()
{
    return CanLeaveChapter();
}

void TKyReadingFrm::SetOrientation(TScreenOrientation Value)
{
    // The comparison has to be made before the base class takes the new value, and the layout
    // after it, because layoutReaderResize asks Orientation().
    const bool changed = Value != Orientation();
    TKyChildFrm::SetOrientation(Value);
    if (changed)
        layoutReaderResize();
}

// Layout ----------------------------------------------------------------------------------------

void TKyReadingFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    FrameResize();
}

// Places everything from the outside in: tool bar, list panel, main area, then the parts within
// them. The reader comes last because its layout reads the size given to layoutReader here.
void TKyReadingFrm::FrameResize()
{
    const int w = width();
    const int h = height();
    layoutTools->setGeometry(0, 0, w, kToolsHeight);
    const int bodyTop = kToolsHeight;
    const int bodyH = std::max(0, h - bodyTop);
    panList->resize(kListWidth, bodyH);
    // Above 1000 the list is docked beside the page; at 1000 or less it becomes a drawer that
    // starts closed and is opened with cmdShowList.
    FShowListVisible = w > 1000;
    int mainX = 0;
    if (FShowListVisible) {
        // A running slide must be stopped first, as its next step would overwrite the position set
        // below.
        aniList->StopAtCurrent();
        panList->move(0, bodyTop);
        panList->show();
        cmdShowList->hide();
        Shadow->hide();
        mainX = kListWidth;
    } else {
        aniList->StopAtCurrent();
        panList->move(-kListWidth, bodyTop);
        panList->hide();
        cmdShowList->show();
    }
    // A window 1200 wide leaves 900 for the page beside the docked list. The main area never gets
    // narrower than 400, even if it then runs past the edge of the window.
    layoutMain->setGeometry(mainX, bodyTop, std::max(400, w - mainX), bodyH);
    Shadow->setGeometry(0, bodyTop, w, bodyH);
    cmdBooks->move(8, 4);
    cmdShowList->move(60, 4);
    // Without the docked list the name has to make room for cmdShowList, so it starts at 108
    // instead of 60.
    const int nameX = FShowListVisible ? 60 : 60 + 44 + 4;
    lbBookName->setGeometry(nameX, 0, std::max(0, w - nameX - 8), kToolsHeight);

    const int mw = layoutMain->width();
    const int mh = layoutMain->height();
    layoutReader->setGeometry(0, 0, mw, std::max(0, mh - kReadToolsHeight));
    panNoBook->setGeometry(0, 0, mw, std::max(0, mh - kReadToolsHeight));
    // The notice label is found by the object name given in CreateControls, so the two strings
    // must stay equal.
    if (QWidget* label = panNoBook->findChild<QWidget*>(QStringLiteral("lbNoBook")))
        label->setGeometry(40, std::max(0, panNoBook->height() / 2 - 60), std::max(0, mw - 80), 120);
    panReadTools->setGeometry(0, mh - kReadToolsHeight, mw, kReadToolsHeight);
    opMedium->move(8, 6);
    opLarge->move(56, 6);
    cmdHelp->move(mw - 52, 6);
    // The sound bar starts right of the two size buttons and stops 60 short of the edge, where
    // cmdHelp stands.
    layoutSound->setGeometry(112, 0, std::max(0, mw - 112 - 60), kReadToolsHeight);
    cmdPlay->move(0, 6);
    cmdStop->move(48, 6);
    cmdSlowPlay->move(96, 6);
    scMedia->SetBounds(152, 14, float(std::max(0, layoutSound->width() - 160)), 28);

    const int lh = panList->height();
    picTitle->SetBounds(8, 4, 240, 48);
    cmdNext->move(kListWidth - 52, 6);
    // The chapters stay at 0 unless the word panel has taken their place, in which case they wait
    // to the left. A hidden word panel waits to the right, the side it slides in from.
    ListChapters->SetBounds(float(ListChapters->isVisible() || !layoutVocs->isVisible() ? 0 : -kListWidth), kListTitleHeight,
        kListWidth, float(std::max(0, lh - kListTitleHeight)));
    layoutVocs->setGeometry(layoutVocs->isVisible() ? 0 : kListWidth, kListTitleHeight, kListWidth, std::max(0, lh - kListTitleHeight));
    edWord->SetBounds(8, 4, kListWidth - 60, 34);
    cmdSearch->move(kListWidth - 46, 3);
    edMeaning->SetBounds(8, 44, kListWidth - 60, 34);
    cmdAdd->move(kListWidth - 46, 43);
    cmdVocAdd->move(kListWidth - 46, 84);
    ListWords->SetBounds(0, 124, kListWidth, float(std::max(0, layoutVocs->height() - 124)));
    ListWordsChanged();
    ltPopups->setGeometry(rect());
    layoutReaderResize();
}

// Fits page, header, text and footer into the reader. A reader of 900 by 692 gives a page of 876
// by 676 and a text area of 766 by 588.
void TKyReadingFrm::layoutReaderResize()
{
    const int w = layoutReader->width();
    const int h = layoutReader->height();
    const QRect page(12, 8, std::max(0, w - 24), std::max(0, h - 16));
    layoutPage->setGeometry(page);
    layoutHeader->setGeometry(kPageMargin, 4, std::max(0, page.width() - 2 * kPageMargin), kHeaderHeight);
    layoutFooter->setGeometry(0, page.height() - kFooterHeight - 4, page.width(), kFooterHeight);
    docRead->setGeometry(kPageMargin, kHeaderHeight + 4, std::max(0, page.width() - 2 * kPageMargin),
        std::max(0, page.height() - kHeaderHeight - kFooterHeight - 8));
    // Two columns need a reader wider than 800 and landscape orientation. The flag is set before
    // PlaceFooters and PlaceHeaders, which choose their layout by it.
    FMultiPage = w / 2.0 > 400 && Orientation() == soLandscape;
    docRead->SetColumns(FMultiPage ? 2 : 1);
    lbLeftHeader->setVisible(FMultiPage);
    lbLeftFooter->setVisible(FMultiPage);
    lbRightHeader->show();
    lbRightFooter->show();
    cmdPagePrev->move(8, 2);
    cmdPageNext->move(page.width() - 44, 2);
    PlaceFooters();
    PlaceHeaders();
    layoutPage->update();
}

// Puts the page numbers under the columns. In two-column mode one view page counts as two book
// pages, so view page 3 of 5 reads "5 / 10" on the left and "6 / 10" on the right.
void TKyReadingFrm::PlaceFooters()
{
    const int p = docRead->CurrentPage();
    // A view that reports no pages is still counted as one, so the footer does not show a total of
    // 0.
    const int n = std::max(1, docRead->GetPageCount());
    const int pageW = layoutFooter->width();
    if (FMultiPage) {
        // The labels match the text columns: with docRead 766 wide each gets 343, the left one
        // from 55 to 398 and the right one from 478, which is the column spacing of 80 further on.
        const int w = docRead->width() / 2 - kColumnSpacing / 2;
        lbLeftFooter->setGeometry(kPageMargin, 0, std::max(0, w), kFooterHeight);
        lbRightFooter->setGeometry(pageW - kPageMargin - w, 0, std::max(0, w), kFooterHeight);
        lbLeftFooter->setText(QStringLiteral("%1 / %2").arg(2 * p - 1).arg(2 * n));
        lbRightFooter->setText(QStringLiteral("%1 / %2 ").arg(2 * p).arg(2 * n));
        // A chapter that ends on the left page leaves the right one blank, without a running head.
        lbRightHeader->setVisible(docRead->ColumnStartLine(2) != -1);
    } else {
        lbRightHeader->show();
        // Leaves 55 free on each side, enough for the page buttons, which take up the outer 44.
        const int w = std::max(0, pageW - 110);
        lbRightFooter->setGeometry((pageW - w) / 2, 0, w, kFooterHeight);
        lbRightFooter->setText(QStringLiteral("%1 / %2").arg(p).arg(n));
    }
}

void TKyReadingFrm::PlaceHeaders()
{
    const int w = layoutHeader->width();
    if (FMultiPage) {
        // Each header takes half the width less 8, so at a width of 766 they are 375 wide with 16
        // between them.
        const int half = std::max(0, w / 2 - 8);
        lbLeftHeader->setGeometry(0, 0, half, kHeaderHeight);
        lbRightHeader->setGeometry(w - half, 0, half, kHeaderHeight);
    } else {
        lbRightHeader->setGeometry(0, 0, std::max(0, w - 8), kHeaderHeight);
    }
}

// Besides looks, these states act as the gate for turning pages: edge taps, swipes and the view's
// own requests ask isEnabled() first. They must therefore be refreshed after a change of page,
// chapter or font.
void TKyReadingFrm::UpdatePageButtons()
{
    const int page = docRead->CurrentPage();
    const int count = docRead->GetPageCount();
    const int row = FCurrentIndex;
    // Going back ends on page 1 of the first chapter. A row of -1, with no chapter open, counts as
    // the first one too.
    cmdPagePrev->setEnabled(!(page <= 1 && row <= 0));
    cmdPageNext->setEnabled(!(page >= count && row >= ChapterCount() - 1));
}

// Turning pages ---------------------------------------------------------------------------------

void TKyReadingFrm::cmdPageNextClick()
{
    if (docRead->CurrentPage() < docRead->GetPageCount()) {
        docRead->SetPageIndex(docRead->CurrentPage() + 1);
    } else if (FCurrentIndex + 1 < ChapterCount()) {
        // Marking the row opens its chapter already and moves FCurrentIndex on.
        const int next = FCurrentIndex + 1;
        ListChapters->SetItemIndex(next);
        OpenChapter(next);
    }
    UpdatePageButtons();
}

void TKyReadingFrm::cmdPagePrevClick()
{
    if (docRead->CurrentPage() >= 2) {
        docRead->SetPageIndex(docRead->CurrentPage() - 1);
    } else if (FCurrentIndex > 0) {
        // The index is copied first because marking the row may open the chapter and change
        // FCurrentIndex before the second call uses it.
        const int previous = FCurrentIndex - 1;
        // The flag must be up before the row is marked, since that may already open the chapter.
        // It is cleared again below in case OpenChapter returned early and left it set.
        FGoToLastPage = true;
        ListChapters->SetItemIndex(previous);
        OpenChapter(previous);
        FGoToLastPage = false;
    }
    UpdatePageButtons();
}

// Only the sign of the delta counts: a request of 3 still turns a single page.
void TKyReadingFrm::docReadQueryNextPage(int ADelta)
{
    if (ADelta < 0 && cmdPagePrev->isEnabled())
        cmdPagePrevClick();
    else if (ADelta > 0 && cmdPageNext->isEnabled())
        cmdPageNextClick();
}

void TKyReadingFrm::layoutPageMouseUp(const QPointF& APoint)
{
    TGestureRecognizer& gestures = *FContext.Gestures;
    // The release has to reach the recognizer before it is asked, because it judges the whole
    // movement from press to release.
    gestures.MouseUp(float(APoint.x()), float(APoint.y()));
    if (gestures.JustTapped()) {
        // Taps count only within 50 pixels of the left or right edge of the page; a tap elsewhere
        // on the paper does nothing.
        if (APoint.x() <= kEdgeTap && cmdPagePrev->isEnabled())
            cmdPagePrevClick();
        else if (APoint.x() >= layoutPage->width() - kEdgeTap && cmdPageNext->isEnabled())
            cmdPageNextClick();
    } else if (gestures.SwipedX()) {
        // A swipe to the right goes back and one to the left goes on, as if the paper were pulled
        // along by the finger.
        if (gestures.VelocityX() > 0 && cmdPagePrev->isEnabled())
            cmdPagePrevClick();
        else if (gestures.VelocityX() < 0 && cmdPageNext->isEnabled())
            cmdPageNextClick();
    }
}

bool TKyReadingFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == layoutPage) {
        // The cast is valid only for mouse events, so the lambda is called in the mouse cases
        // alone and not before the type is known.
        const auto at = [event] { return static_cast<QMouseEvent*>(event)->position(); };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            (*FContext.Gestures).MouseDown(float(at().x()), float(at().y()));
            return true;
        case QEvent::MouseMove:
            (*FContext.Gestures).MouseMove(float(at().x()), float(at().y()));
            return true;
        case QEvent::MouseButtonRelease:
            layoutPageMouseUp(at());
            return true;
        // Paint, resize and other events must go on to the base class, or the page would no longer
        // be drawn or laid out.
        default:
            break;
        }
    } else if (watched == Shadow && event->type() == QEvent::MouseButtonPress) {
        SlideList(false);
        return true;
    } else if (watched == ltPopups && event->type() == QEvent::MouseButtonPress) {
        // Hiding the layer hides the help box with it, as the box is its child.
        ltPopups->hide();
        return true;
    }
    return TKyChildFrm::eventFilter(watched, event);
}

// Fonts -----------------------------------------------------------------------------------------

void TKyReadingFrm::opLargeClick()
{
    // A click that released the button is not a choice of size and is ignored. The chosen button
    // is then disabled, so it cannot be released by a second click.
    if (!opLarge->IsPressed())
        return;
    FFontIncreasement = 2;
    opMedium->setEnabled(true);
    opMedium->SetIsPressed(false);
    opLarge->setEnabled(false);
    RefreshFonts();
}

void TKyReadingFrm::opMediumClick()
{
    if (!opMedium->IsPressed())
        return;
    FFontIncreasement = 0;
    opLarge->setEnabled(true);
    // This has to happen before RefreshFonts, which derives the increase from opLarge again and
    // would otherwise set it back to 2.
    opLarge->SetIsPressed(false);
    opMedium->setEnabled(false);
    RefreshFonts();
}

void TKyReadingFrm::RefreshFonts()
{
    FFontIncreasement = opLarge->IsPressed() ? 2 : 0;
    docRead->RecreateFonts();
    // New font sizes move the text to other pages, so besides clearing the marks the page numbers
    // and the buttons are worked out again.
    docRead->ClearMarks();
    PlaceFooters();
    UpdatePageButtons();
}

// Called for the fonts the view creates, to map the document's sizes and faces to those of the
// reader. Text below 24 grows a little, while anything from 24 up is treated as a heading with one
// fixed height.
void TKyReadingFrm::docReadCreateFont(TCharFormatHelper& AFormat)
{
    const bool dib = docRead->UseDibFont();
    if (AFormat.ftEmSize < 24) {
        if (!dib && AFormat.ftFaceName.compare(u"Charter", Qt::CaseInsensitive) == 0)
            AFormat.ftFaceName = QStringLiteral("Merriweather");
        // Size 12 becomes 14, or 16 with the large setting. The cap keeps body text from
        // outgrowing headings: 23 would give 27 in large but stays at 24.
        AFormat.ftHeight = std::int16_t(std::min(24, AFormat.ftEmSize + FFontIncreasement + 2));
        return;
    }
    AFormat.ftHeight = FFontIncreasement != 0 ? 28 : 24;
    static const QStringList serif { QStringLiteral("Times New Roman"), QStringLiteral("MS References Serif"),
        QStringLiteral("Utopia"), QStringLiteral("Charter"), QStringLiteral("Cambria") };
    // Headings in one of the listed serif faces all use Cambria; the others get the condensed
    // face, whose name depends on whether the view draws with its own bitmap fonts.
    if (serif.contains(AFormat.ftFaceName, Qt::CaseInsensitive))
        AFormat.ftFaceName = QStringLiteral("Cambria");
    else
        AFormat.ftFaceName = dib ? QStringLiteral("Myriad Condense") : QStringLiteral("MyriadProCond");
}

void TKyReadingFrm::docReadRecolor()
{
    // Paragraph measures grow along with the text: the factor is 1.0 for medium and 14 / 12, about
    // 1.17, for large. The divisor is a double, so the fraction is kept.
    ScaleDocumentParagraphs(*docRead, (FFontIncreasement + 12) / 12.0);
}

// The list panel --------------------------------------------------------------------------------

void TKyReadingFrm::SlideList(bool AIn)
{
    if (AIn) {
        panList->move(-kListWidth, panList->y());
        panList->show();
        panList->raise();
        Shadow->show();
        Shadow->raise();
        // Raised a second time because the shadow has just been put on top; the panel must lie
        // above it to stay bright and take clicks.
        panList->raise();
        aniList->StartValue = float(-kListWidth);
        aniList->StopValue = 0;
        aniShadow->StopValue = 0.6f;
    } else {
        aniList->StopValue = float(-kListWidth);
        aniShadow->StopValue = 0;
    }
    aniList->Start();
    aniShadow->Start();
}

void TKyReadingFrm::cmdShowListClick()
{
    // A closed drawer is either hidden by FrameResize or still shown but parked left of the edge
    // after a slide, so both states are tested.
    SlideList(panList->isHidden() || panList->x() < 0);
}

// Swaps the chapters and the words. In both directions the new panel enters from the right and the
// old one leaves to the left, where the finish handlers hide it.
void TKyReadingFrm::cmdNextClick()
{
    const bool toWords = ListChapters->isVisible();
    const float w = float(panList->width());
    if (toWords) {
        layoutVocs->move(int(w), layoutVocs->y());
        layoutVocs->show();
        aniVoc->StartValue = w;
        aniVoc->StopValue = 0;
        aniChapters->StartValue = float(ListChapters->x());
        aniChapters->StopValue = -w;
    } else {
        ListChapters->move(int(w), ListChapters->y());
        ListChapters->show();
        aniChapters->StartValue = w;
        aniChapters->StopValue = 0;
        aniVoc->StartValue = float(layoutVocs->x());
        aniVoc->StopValue = -w;
    }
    // A title picture of one frame serves both panels.
    picTitle->SetFrameIndex(toWords && FTitleImage->Count() > 1 ? 1 : 0);
    aniVoc->Start();
    aniChapters->Start();
}

// Help ------------------------------------------------------------------------------------------

void TKyReadingFrm::cmdHelpClick()
{
    // The lower right corner of the help box is set on the upper right corner of the button: a
    // corner at (1180, 750) puts the box of 420 by 160 at (760, 590). In a small window it is held
    // at 0.
    const QPoint corner = cmdHelp->mapTo(this, QPoint(cmdHelp->width(), 0));
    ltPopups->setGeometry(rect());
    panHelp->move(std::max(0, corner.x() - panHelp->width()), std::max(0, corner.y() - panHelp->height()));
    ltPopups->show();
    ltPopups->raise();
}

// The library -----------------------------------------------------------------------------------

void TKyReadingFrm::ShowLibrary()
{
    if (FBookLibrary)
        return;
    StoreWordList();
    layoutTools->hide();
    layoutMain->hide();
    auto* library = new TKyBookLibFrm(this, FContext);
    FBookLibrary = library;
    library->setGeometry(rect());
    library->OpeningBook = OpenBookPath();
    library->OnBookClose = [this](QObject*) { LibraryClosed(); };
    library->OnBookSelect = [this](QObject*, const QString& file, bool) { LibraryBookSelected(file); };
    library->OnBookRemove = [this](QObject*, const QString& path, bool) { LibraryBookRemoved(path); };
    library->show();
    library->raise();
    library->LoadBooks();
    // The way back is offered only if there is a book to return to. isHidden() tells whether the
    // notice itself was hidden; isVisible() would be false here in both cases, because its parent
    // layoutMain has just been hidden.
    library->ShowBack(panNoBook->isHidden());
}

void TKyReadingFrm::LibraryClosed()
{
    layoutTools->show();
    layoutMain->show();
    // This runs inside a callback of the library form, so deleting the form here would destroy an
    // object whose code is still running. The timer does it shortly afterwards.
    timeCloseLib.SetEnabled(true);
}

void TKyReadingFrm::timeCloseLibTimer()
{
    // Switched off at once, so the timer fires a single time for each closing.
    timeCloseLib.SetEnabled(false);
    delete FBookLibrary;
}

// Only the file name is used, so the book is opened from the books folder whatever path the
// library passes.
void TKyReadingFrm::LibraryBookSelected(const QString& AFile)
{
    OpenBook(BooksFolder(FContext) + QFileInfo(AFile).fileName());
    OpenFirstChapter();
}

void TKyReadingFrm::LibraryBookRemoved(const QString& APath)
{
    // Removing some other book does not disturb the reader. For the open one the sound and the
    // file are closed, after which odfBook counts as inactive and OpenBookPath returns an empty
    // path.
    if (CompareTextAscii(APath, OpenBookPath()) != 0)
        return;
    CloseSound();
    odfBook.SetActive(false);
}
