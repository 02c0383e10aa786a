/*
 * Runs the advanced grammar screen: a unit's document, its exercises and an article search share
 * one area of the form, with a contents panel docked beside it or sliding over it. Links, menu
 * picks and index references end in LoadUnitRecord, which records the old position, loads the
 * document and drops the exercises of the unit before. Exercises are read when their page is first
 * opened for a unit, and FExerciseLoaded tells whether that has happened. The last unit is read
 * from the configuration file at the start and written back at the end.
 */
#include "modules/courses/grammar/GrammarFrm.h"

#include "controls/AdvPanel.h"
#include "controls/CalloutPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/DexSwitch.h"
#include "controls/DibEdit.h"
#include "controls/ExerciseControl.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/OrvListModel.h"
#include "controls/Theme.h"
#include "exercises/ExerciseHolder.h"
#include "exercises/TrackerControl.h"
#include "exercises/TrackerModel.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/grammar/GrammarData.h"
#include "modules/courses/grammar/GrammarParts.h"
#include "platform/FontMapping.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/Screen.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/DocumentMarks.h"
#include "richtext/engine/EditorTypes.h"
#include "shell/ScreenContext.h"
#include "shell/SplashParts.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ParagraphItem.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/ShellParts.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {

const QString kKey = QStringLiteral("Grammar");
const QString kOpenError = QStringLiteral("Không mở được file cơ sở dữ liệu!");
const QString kGrammars = QStringLiteral("Grammars.oda");
const QString kMenus = QStringLiteral("GramMenu.oda");
const QString kSeek = QStringLiteral("GramSeek.oda");
const QString kExercises = QStringLiteral("GramExer.oda");

constexpr int kListWidth = 322;
// Used twice: for the title bar above the pages and for the strip at the bottom of the exercise
// page. LayoutExercisePage and resizeEvent both measure from it.
constexpr int kBarHeight = 44;
constexpr int kActionSize = 64;
constexpr float kMarkSeconds = 0.5f;

// Pictures of the GUI resource file.
enum : int {
    kBkObj = 29,
    kDeco = 30,
    kBackItem = 31,
    kExercisesItem = 32,
    kShowListItem = 33,
    kFindItem = 35,
    kRoundBackItem = 36,
    kExerTitle = 37,
    kResultTitle = 38,
    kResult = 39,
    kQAButtons = 40,
    kDoneItem = 41,
    kHintItem = 42,
    kAnswersItem = 43,
    kRedoItem = 44,
    kChecks = 45,
    kQAs = 46,
    kWrong = 48,
    kFindIcons = 50,
    kGoToItem = 51,
    kHelpItem = 24,
};

// Article index row numbers.
enum : int { kCollapsed = 1, kExpanded = 2, kReference = 3, kLastReference = 4 };

// The list belongs to owner. Without a pack it is returned empty rather than null, which is why
// users of these lists test IsEmpty() as well as the pointer.
TDEXImage* ImageList(QObject* owner, TOrvResourceFile* pack, int item)
{
    auto* list = new TDEXImage(owner);
    if (pack)
        LoadImageList(*list, *pack, item);
    return list;
}

const char* const kHelpDoc[] = {
    "• Double click lên một từ tiếng Anh để tra từ đó trong từ điển.",
    "• Giữ tay phím Ctrl và click lên một từ tiếng Anh để nghe đọc từ đó (nếu từ có phát âm).",
};
const char* const kHelpExers[] = {
    "• Chọn bài tập để làm.",
    "• Sau khi làm xong, bấm nút ~BDone~b để biết kết quả. Câu làm sai sẽ chuyển sang màu đỏ.",
    "• Khi không biết làm câu nào, bấm để chuyển con trỏ vào câu đó rồi bấm nút ~BHint~b. Bạn chỉ được làm giúp tối đa 2 lần.",
    "• Sau khi làm xong, bấm nút ~BAnswer~b để xem đáp án.",
    "• Sau khi làm xong, bấm nút ~BRedo~b để làm lại từ đầu.",
};

// Builds a hidden callout with a fixed width of 420. The height is not measured from the text, so
// a longer help text needs a larger height from the caller. The label lets mouse presses through,
// so it does not take them itself.
TCalloutPanel* HelpCallout(QWidget* parent, const char* name, std::initializer_list<const char*> lines, int height)
{
    auto* callout = new TCalloutPanel(parent);
    callout->setObjectName(QString::fromLatin1(name));
    callout->SetFillColor(theme::grammar::HintCallout.Argb());
    callout->SetBorderColor(theme::grammar::HintCalloutBorder.Argb());
    callout->resize(420, height);
    QStringList text;
    for (const char* line : lines)
        text << QString::fromUtf8(line);
    // Format text breaks a line at a carriage return only.
    TFxLabel* label
        = NewFormatLabel(callout, text.join(QStringLiteral("\r\n")), u"Segoe UI", 14, theme::grammar::HintInk.Stored());
    label->SetWordWrap(true);
    label->setGeometry(14, 18, 392, height - 26);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    callout->hide();
    return callout;
}

} // namespace

// The order of these calls matters. LoadPictures fills widgets made by CreateParts,
// CreateResultBadges places its badges beside the title picture sized by LoadPictures, and
// RestoreLastUnit ends in ResetExercises, which indexes the badges and would run past an empty
// FResults.
TKyGrammarFrm::TKyGrammarFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
    , FContext(AContext)
{
    Title = QStringLiteral("Grammar for Advancers");
    CreateParts();
    LoadPictures();
    CreateResultBadges();
    LoadMainMenu();
    RestoreLastUnit();
}

// Keeps the open unit's number, not its record number, under the key that RestoreLastUnit reads.
// Without a data object or a configuration file name nothing is written.
TKyGrammarFrm::~TKyGrammarFrm()
{
    if (TKyDataObj* data = FContext.Data; data && !data->ConfigFilename.isEmpty())
        WriteConfigInt(data->ConfigFilename, kKey, CurrentUnit);
}

void TKyGrammarFrm::CreateParts()
{
    // The resource file is open only while this method runs. Pictures for buttons and lists must
    // therefore be loaded before it returns, and the click handlers below must not capture res.
    std::unique_ptr<TOrvResourceFile> pack = FContext.Data ? FContext.Data->OpenResourceFile() : nullptr;
    TOrvResourceFile* res = pack.get();

    panMain = NewFlatPanel(this, theme::grammar::Page.Argb());
    panMain->setObjectName(QStringLiteral("panMain"));
    // The handler is installed before FBkObj is loaded at the end of this method, and without a
    // resource file it is not loaded at all, hence the null test.
    panMain->OnPaint = [this](TControl*, QPainter& p, const QRectF& r) {
        if (FBkObj && !FBkObj->IsEmpty())
            FBkObj->Draw9Patches(p, r, 1, 1);
    };
    panMain->installEventFilter(this);
    cmdShowList = NewGlyphButton(panMain, QStringLiteral("cmdShowList"), res, kShowListItem, QSize(44, 44));
    cmdShowList->OnClick = [this](TControl*) { ShowUnitList(); };
    lbUnitTitle = NewFormatLabel(panMain, QString(), u"MyriadProCond", 18, theme::grammar::UnitTitleInk.Stored());
    lbUnitTitle->setObjectName(QStringLiteral("lbUnitTitle"));
    lbUnitTitle->SetWordWrap(false);
    cmdHelp = NewGlyphButton(panMain, QStringLiteral("cmdHelp"), res, kHelpItem, QSize(36, 36));
    cmdHelp->OnClick = [this](TControl*) { cmdHelpClick(); };

    // The document page.
    layoutDoc = new QWidget(panMain);
    layoutDoc->setObjectName(QStringLiteral("layoutDoc"));
    Doc = new TDocumentView(layoutDoc);
    Doc->setObjectName(QStringLiteral("Doc"));
    Doc->SetOptions(EditorOption(eoNoModify));
    Doc->SetSpacing(25);
    Doc->SetMarkType(mtColor);
    Doc->SetMarkColor(theme::grammar::SentenceMark.Stored());
    Doc->SetScrollbarSize(8);
    Doc->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    Doc->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*Doc); };
    Doc->OnHyperLink = [this](QObject*, THyperTextInfo* info) {
        if (info)
            DocHyperLink(info->Text());
    };
    // Looks the selected text up in the dictionary. GrammarLooksUp holds back selections longer
    // than 30 characters and those in the formats it skips.
    Doc->OnTextClick = [this](QObject*) {
        if (!GrammarLooksUp(Doc->SelLength(), Doc->SelFormatID()))
            return;
        FContext.SearchEDic(Doc->SelText(), 0, true, true, true);
    };
    const auto speak = [this](const QPointF& at) {
        FContext.ClickSpeakWord(*Doc, at);
    };
    // A right click or a click with Ctrl held speaks the word under the pointer. A long press does
    // the same through the handler below, using the position the view has remembered.
    Doc->OnMouseDown = [speak](TControl*, Qt::MouseButton button, TShiftState shift, float x, float y) {
        if (button == Qt::RightButton || shift.testFlag(TShiftFlag::Ctrl))
            speak(QPointF(x, y));
    };
    Doc->OnLongPressed = [this, speak](QObject*) { speak(Doc->LastPressedPos()); };
    Doc->OnResize = [this](TControl*) { LayoutDocPage(); };
    panDocBar = new QWidget(layoutDoc);
    panDocBar->setObjectName(QStringLiteral("panDocBar"));
    cmdBack = NewBarButton(panDocBar, QStringLiteral("cmdBack"), QStringLiteral(" GO BACK"),
        theme::courses::GrammarBarFont, theme::grammar::BarInk, res, kBackItem, QSize(150, 40));
    cmdBack->setEnabled(false);
    cmdBack->OnClick = [this](TControl*) { cmdBackClick(); };
    cmdExercises = NewBarButton(panDocBar, QStringLiteral("cmdExercises"), QStringLiteral(" EXERCISES"),
        theme::courses::GrammarBarFont, theme::grammar::BarInk, res, kExercisesItem, QSize(150, 40));
    cmdExercises->OnClick = [this](TControl*) { cmdExercisesClick(); };
    swTranslations = new TDexSwitch(panDocBar);
    swTranslations->setObjectName(QStringLiteral("swTranslations"));
    swTranslations->resize(56, 28);
    // The switch and FHideTranslations are kept equal by SetHideTranslations, so a change must go
    // through it and not set the field alone.
    swTranslations->OnChange = [this](TDexSwitch* s) { SetHideTranslations(s->Checked()); };
    lbTranslations = NewShellLabel(panDocBar, QStringLiteral("Hide translations"), u"Segoe UI", 14,
        theme::grammar::BarInk.Q());

    // The exercise page.
    layoutExers = new QWidget(panMain);
    layoutExers->setObjectName(QStringLiteral("layoutExers"));
    layoutExers->hide();
    cmdBackView = NewGlyphButton(layoutExers, QStringLiteral("cmdBackView"), res, kRoundBackItem, QSize(40, 40));
    cmdBackView->OnClick = [this](TControl*) { cmdBackViewClick(); };
    for (int i = 0; i < GrammarExerciseSlots; ++i) {
        TDexButton* b = NewTextButton(layoutExers, QString::number(i + 1), 16, 0x3E5426, true);
        b->setObjectName(QStringLiteral("cmdExer%1").arg(i + 1));
        b->resize(44, 40);
        b->hide();
        // i is captured by value, as the loop variable is gone when a click comes. QAButtonClick
        // counts from 1, like the button's caption, while QAButtons and the exercises count from
        // 0.
        b->OnClick = [this, i](TControl*) { QAButtonClick(i + 1); };
        QAButtons.push_back(b);
    }
    panQA = NewFlatPanel(layoutExers, theme::grammar::ExercisePaper.Argb());
    panQA->setObjectName(QStringLiteral("panQA"));
    QAExers = new TExerciseHolder(panQA);
    QAExers->setObjectName(QStringLiteral("QAExers"));
    QFont font(MapFontFamily(u"Merriweather"));
    font.setPixelSize(16);
    QAExers->SetFont(font);
    QAExers->LineMultiply = 1.3f;
    QAExers->FillingIndentFont = QStringLiteral("MyriadProCond");
    QAExers->FillingTitleFont = QStringLiteral("MyriadProCond");
    QAExers->SetScrollbarSize(10);
    QAExers->HeaderFont = QFont(MapFontFamily(u"Arial"), 12, QFont::Bold);
    QAExers->MaxRequestHeight = 200;
    QAExers->UseMultiple = true;
    // Sets one face and size for the exercise text whatever the document asks for. Colour 0 is
    // replaced by the page's ink; other colours are kept.
    QAExers->OnCreateFont = [](QObject*, TCharFormatHelper& f) {
        f.ftHeight = 16;
        f.ftFaceName = QStringLiteral("Segoe UI");
        if (f.ftColor == 0)
            f.ftColor = 0x26543E;
    };
    // A change in the current exercise can alter what may be done with it, so the action buttons
    // are worked out again.
    QAExers->OnChanged = [this](QObject*) { UpdateExerciseButtons(); };
    auto* glow = new QGraphicsDropShadowEffect(panQA);
    glow->setColor(QColor(0, 0, 0, 110));
    glow->setBlurRadius(14);
    glow->setOffset(0, 0);
    panQA->setGraphicsEffect(glow);
    AniIndicator1 = new TActivityIndicator(this);
    AniIndicator1->setObjectName(QStringLiteral("AniIndicator1"));
    AniIndicator1->resize(48, 48);
    AniIndicator1->hide();
    // Makes one action button and binds it to a member function. The buttons start hidden;
    // PlaceActionButtons shows those that UpdateExerciseButtons has enabled.
    const auto action = [this](const char* name, TOrvResourceFile* r, int item, void (TKyGrammarFrm::*click)()) {
        TDexButton* b
            = NewGlyphButton(layoutExers, QString::fromLatin1(name), r, item, QSize(kActionSize, kActionSize));
        b->hide();
        b->OnClick = [this, click](TControl*) { (this->*click)(); };
        return b;
    };
    cmdDone = action("cmdDone", res, kDoneItem, &TKyGrammarFrm::cmdDoneClick);
    cmdAnswers = action("cmdAnswers", res, kAnswersItem, &TKyGrammarFrm::cmdAnswersClick);
    cmdHint = action("cmdHint", res, kHintItem, &TKyGrammarFrm::cmdHintClick);
    cmdRedo = action("cmdRedo", res, kRedoItem, &TKyGrammarFrm::cmdRedoClick);
    panResults = new QWidget(layoutExers);
    panResults->setObjectName(QStringLiteral("panResults"));
    picResultTitle = new TDexPicture(panResults);
    picResultTitle->setObjectName(QStringLiteral("picResultTitle"));
    panQAButtons = new QWidget(layoutExers);
    panQAButtons->setObjectName(QStringLiteral("panQAButtons"));
    lbMark = NewFormatLabel(layoutExers, QString(), u"MyriadProCond", 14, theme::grammar::MarkInk.Stored());
    lbMark->setObjectName(QStringLiteral("lbMark"));
    lbMark->SetTextAlign(TTextAlign::Center);
    lbMark->SetWordWrap(false);
    lbMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbMark->resize(80, 30);
    lbMark->hide();
    // An idle animation that moves nothing. AnimateMark calls Stop() on aniMarkPath without a null
    // test, so one has to exist before the first mark.
    aniMarkPath = std::make_unique<TFloatAnimation>(lbMark, [](float) { });
    aniMarkPath->Duration = kMarkSeconds;

    // The find page.
    layoutFind = new QWidget(panMain);
    layoutFind->setObjectName(QStringLiteral("layoutFind"));
    layoutFind->hide();
    cmdFindBack = NewGlyphButton(layoutFind, QStringLiteral("cmdFindBack"), res, kRoundBackItem, QSize(40, 40));
    cmdFindBack->OnClick = [this](TControl*) { cmdFindBackClick(); };
    auto* findLabel = NewShellLabel(layoutFind, QStringLiteral("Word to find: "), u"Segoe UI", 15,
        theme::grammar::BarInk.Q(), true);
    findLabel->setObjectName(QStringLiteral("lbWordToFind"));
    findLabel->setGeometry(52, 8, 120, 30);
    edArticle = new TDibEdit(layoutFind);
    edArticle->setObjectName(QStringLiteral("edArticle"));
    edArticle->SetPromptText(QStringLiteral("type a word to search"));
    edArticle->OnChange = [this](TControl*) { edArticleChange(); };
    // Enter and Escape work from the edit box as they do in the list. ArticleListKey sets key to 0
    // when it has used the key, and the character is then cleared too so that it does not reach
    // the text.
    edArticle->OnKeyDown = [this](TControl*, int& key, QChar& ch, TShiftState) {
        ArticleListKey(key);
        if (key == 0)
            ch = QChar();
    };
    cmdGoTo = NewGlyphButton(layoutFind, QStringLiteral("cmdGoTo"), res, kGoToItem, QSize(36, 36));
    cmdGoTo->setEnabled(false);
    cmdGoTo->OnClick = [this](TControl*) { OpenFindRow(ListFind->ItemIndex()); };
    ListFind = new TOrvListControl(layoutFind);
    ListFind->setObjectName(QStringLiteral("ListFind"));
    QFont listFont(MapFontFamily(u"Merriweather"));
    listFont.setPixelSize(16);
    ListFind->SetFont(listFont);
    ListFind->SetColumnWidth(200);
    ListFind->SetUseFormatText(true);
    ListFind->SetAutoNumbering(false);
    ListFind->SetShowNumber(true);
    ListFind->SetIndent(30);
    ListFind->OnMouseClicked = [this](QObject*, float x, float y, TShiftState) {
        const int row = ListFind->GetItemAt(x, y);
        TOrvListItem* item = ListFind->GetListItem(row);
        // A single click opens or closes an article only near its left end, where the icon is:
        // with an indent of 30 that is the first 54 pixels. Reference rows do not react to a
        // single click; a double click or Enter opens them.
        if (item && (item->Number == kCollapsed || item->Number == kExpanded) && x - item->x < 24 + ListFind->Indent())
            OpenFindRow(row);
    };
    ListFind->OnKeyDown = [this](TControl*, int& key, QChar& ch, TShiftState) {
        ArticleListKey(key);
        if (key == 0)
            ch = QChar();
    };
    ListFind->installEventFilter(this);
    ListFind->SetShowLines(false);
    ListFind->SetAutoLineHeight(false);
    // Measures a row at the same width DrawFindRow wraps it, 45 less than the column and without
    // the indent. In a column of 300 a reference row indented by 50 gets 205. Change both
    // together, or the text will not fit its row. Article rows are measured in bold, as they are
    // drawn. A column width of 0 stands for the list's full width.
    ListFind->SetOnMeasureItem([this](QObject*, int, TOrvListItem* p, int& h) {
        const int W = ListFind->ColumnWidth() > 0 ? ListFind->ColumnWidth() : ListFind->width();
        QFont font = ListFind->Font();
        font.setBold(p->Number <= kExpanded);
        const QRectF box(0, 0, std::max(1, W - 45 - p->Indent), 100000);
        const QRectF used = QFontMetricsF(font).boundingRect(box, Qt::TextWordWrap, StripFormatMarks(p->Content));
        // The list adds 4 to the height it is given.
        h = int(std::ceil(used.height())) + 4;
    });
    ListFind->SetOnDrawItem([this](QObject*, TDibCanvas& canvas, int index, TOrvListItem* p, bool selected) {
        DrawFindRow(canvas, index, *p, selected);
    });

    // The contents panel.
    panList = NewFlatPanel(this, theme::grammar::ContentsList.Argb());
    panList->setObjectName(QStringLiteral("panList"));
    panList->resize(kListWidth, 600);
    cmdFind = NewGlyphButton(panList, QStringLiteral("cmdFind"), res, kFindItem, QSize(40, 40));
    cmdFind->move(6, 4);
    cmdFind->OnClick = [this](TControl*) {
        ShowFindPage();
        HideUnitList();
    };
    auto* contents = NewShellLabel(panList, QStringLiteral("CONTENTS"), u"MyriadProCond", 20,
        theme::grammar::BarInk.Q(), true);
    contents->setObjectName(QStringLiteral("lbContents"));
    contents->setAlignment(Qt::AlignCenter);
    contents->setGeometry(50, 4, kListWidth - 100, 40);
    cmdListBack = NewGlyphButton(panList, QStringLiteral("cmdListBack"), res, kRoundBackItem, QSize(40, 40));
    cmdListBack->move(kListWidth - 46, 4);
    cmdListBack->hide();
    cmdListBack->OnClick = [this](TControl*) { cmdListBackClick(); };
    // Both menus are made alike and share one place in the panel: mainMenu lists the groups,
    // UnitsMenu the units of the chosen group. One is hidden whenever the other is shown.
    const auto menu = [this](const char* name) {
        auto* m = new TTrackerControl(panList);
        m->setObjectName(QString::fromLatin1(name));
        m->TrackerModel()->ShowHotRegion = true;
        m->TrackerModel()->HotType = TTrackerRegionType::hrBar;
        m->AutoScale = true;
        return m;
    };
    mainMenu = menu("mainMenu");
    mainMenu->OnHottrack = [this](QObject*, const QRect&, const QString& id) { MainMenuHottrack(id); };
    UnitsMenu = menu("UnitsMenu");
    UnitsMenu->OnHottrack = [this](QObject*, const QRect&, const QString& id) { UnitsMenuHottrack(id); };
    UnitsMenu->hide();
    picDeco = new TDexPicture(panList);
    picDeco->setObjectName(QStringLiteral("picDeco"));
    picDeco->setAttribute(Qt::WA_TransparentForMouseEvents);

    Shadow = new TDimLayer(this);
    Shadow->setObjectName(QStringLiteral("Shadow"));
    // The sliding list is given both the panel and the dimming layer, so it has to be made after
    // them.
    FList = std::make_unique<TGrammarSlidingList>(this, panList, Shadow);

    ltPopups = new QWidget(this);
    ltPopups->setObjectName(QStringLiteral("ltPopups"));
    ltPopups->hide();
    // This layer carries both callouts. The event filter closes it at a mouse press.
    ltPopups->installEventFilter(this);
    CalloutHelp = HelpCallout(ltPopups, "CalloutHelp", { kHelpDoc[0], kHelpDoc[1] }, 110);
    CalloutHelpExers = HelpCallout(ltPopups, "CalloutHelpExers",
        { kHelpExers[0], kHelpExers[1], kHelpExers[2], kHelpExers[3], kHelpExers[4] }, 230);

    // Without a resource file these lists keep their initial values and the screen is drawn
    // without the pictures. The switch picture below does not come from this file but from the
    // data object, so it can be there when the others are not.
    if (res) {
        FBkObj = res->GetDibObject(kBkObj);
        dexDeco = ImageList(this, res, kDeco);
        dexExerTitle = ImageList(this, res, kExerTitle);
        dexResultTitle = ImageList(this, res, kResultTitle);
        dexResult = ImageList(this, res, kResult);
        dexQAButtons = ImageList(this, res, kQAButtons);
        dexChecks = ImageList(this, res, kChecks);
        dexQAs = ImageList(this, res, kQAs);
        dexWrong = ImageList(this, res, kWrong);
        dexFind = ImageList(this, res, kFindIcons);
    }
    if (TKyDataObj* data = FContext.Data)
        dexSwitch = data->dexSwitch;
}

// Gives the loaded pictures to their widgets. The sizes taken here feed the layout: resizeEvent
// ends the contents menus at the top of picDeco, and LayoutExercisePage starts the badges to the
// right of picResultTitle.
void TKyGrammarFrm::LoadPictures()
{
    if (dexDeco) {
        picDeco->SetPicture(dexDeco);
        picDeco->resize(dexDeco->Width(), dexDeco->Height());
    }
    if (dexResultTitle) {
        picResultTitle->SetPicture(dexResultTitle);
        picResultTitle->resize(dexResultTitle->Width(), dexResultTitle->Height());
    }
    if (dexSwitch)
        swTranslations->SetImage(dexSwitch);
    QAExers->BitmapCheck = dexChecks;
    QAExers->BitmapQA = dexQAs;
    QAExers->BitmapWrong = dexWrong;
    ListFind->SetIcons(dexFind);
}

// Makes one badge for each exercise slot, numbered from 1 but stored from index 0. The places
// given here are provisional, as LayoutExercisePage moves the badges again.
void TKyGrammarFrm::CreateResultBadges()
{
    float x = float(picResultTitle->x() + picResultTitle->width() + 10);
    for (int i = 1; i <= GrammarExerciseSlots; ++i) {
        auto* badge = new TExerResultItem(panResults);
        badge->setObjectName(QStringLiteral("Badge%1").arg(i));
        badge->SetBackgroundPicture(dexResult);
        // Without a picture the badge gets a size of its own, since LayoutExercisePage spaces the
        // row by the first badge's width.
        if (!dexResult || dexResult->IsEmpty())
            badge->resize(48, 48);
        badge->SetResultIndex(i);
        badge->move(qRound(x), 10);
        badge->hide();
        x += float(badge->width() + 4);
        FResults.push_back(badge);
    }
}

// The caller owns the result. The callers here put it in a unique_ptr and test Active() before
// they go to ODF().
TODFObj* TKyGrammarFrm::OpenTable(const QString& AName)
{
    return OpenGrammarTable(this, FContext.Data ? FContext.Data->AppAlias : nullptr, AName);
}

// Shows an error through OnMessage when a handler is set, and otherwise through the screen
// context, so that a host can take over the messages.
void TKyGrammarFrm::Message(const QString& AText)
{
    if (OnMessage)
        OnMessage(AText, mtError, mbOK);
    else
        FContext.MessageDialog(AText, mtError, mbOK);
}

// Loads the group menu from record 1 of the menu table; the later records hold the unit menus,
// which MainMenuHottrack loads. A table that does not open leaves the menu empty without a message
// from here.
void TKyGrammarFrm::LoadMainMenu()
{
    std::unique_ptr<TODFObj> table(OpenTable(kMenus));
    // A menu memo that does not read is a table that cannot be used.
    if (table->Active() && !mainMenu->LoadFromODAMemo(table.get(), QStringLiteral("Menu"), 1))
        Message(kOpenError);
    UnitsMenu->hide();
    mainMenu->show();
}

void TKyGrammarFrm::RestoreLastUnit()
{
    int n = 1;
    if (TKyDataObj* data = FContext.Data; data && !data->ConfigFilename.isEmpty())
        n = ReadConfigInt(data->ConfigFilename, kKey, 1);
    // A kept value outside the course is brought back into it: 0 opens unit 1 and 400 opens unit
    // 151. Part 0 in the calls below is section A, which is scrolled to and marked.
    n = GrammarUnitOfSetting(n);
    LoadUnitNum(n, 0, true);
    cmdListBack->hide();
    // The second opening records the first in the history, so GO BACK works from the start.
    LoadUnitNum(n, 0, true);
}

// Finds the record whose UnitNum is Num by reading the table from the start, because a record's
// number need not be the unit's number. An unknown unit changes nothing, not even the history,
// since PushHistory is not reached. item is the part's index, or -1 for none.
void TKyGrammarFrm::LoadUnitNum(int Num, int item, bool Stored)
{
    std::unique_ptr<TODFObj> table(OpenTable(kGrammars));
    TODFFile* odf = table->Active() ? table->ODF() : nullptr;
    if (!odf)
        return;
    for (std::uint32_t r = 1; r <= odf->Reccount(); ++r) {
        odf->Go(r);
        if (odf->GetFb(u"UnitNum") == Num) {
            // LoadUnitRecord opens the same table itself, so this one is closed first.
            table.reset();
            LoadUnitRecord(Num, int(r), item, Stored);
            return;
        }
    }
}

// Opens record r as unit u. The caller must pass a matching pair, as u is not checked against the
// record: it goes into the title and into CurrentUnit, while r is what the exercises and the
// translation switch use later. p is the part to scroll to, or -1.
void TKyGrammarFrm::LoadUnitRecord(int u, int r, int p, bool Stored)
{
    FUnitRecord = r;
    // Must come before the document and CurrentUnit change, as the history entry is made from
    // both. cmdBackClick passes Stored as false, or going back would itself add an entry.
    if (Stored)
        PushHistory();
    std::unique_ptr<TODFObj> table(OpenTable(kGrammars));
    if (!table->Active()) {
        Message(kOpenError);
        return;
    }
    Doc->Marks().Clear();
    table->ODF()->Go(std::uint32_t(r));
    UnitTitle = table->ODF()->GetStringValue(u"Unit");
    lbUnitTitle->SetText(GrammarUnitTitle(u, UnitTitle));
    // Each unit has two texts in the table, and the translation switch decides which memo is read.
    // This is why a change of the switch has to load the unit again.
    LoadEditorFromMemo(table.get(), r, Doc, FHideTranslations ? QStringLiteral("Brief") : QStringLiteral("Content"));
    // The loaded document brings its own paragraph formats.
    if (FHideTranslations)
        SetTranslationSpacing();
    // Part 1 looks for "B" and marks from there to the end of that line, which a line feed, a
    // carriage return, a zero or the end of the text closes. A letter that is not found leaves the
    // document unscrolled and unmarked.
    if (p >= 0) {
        const int i = Doc->SearchObjectOfText(QString(QChar(u'A' + p)));
        if (i >= 0) {
            const char16_t* text = Doc->GetTextBuffer();
            const int n = Doc->GetTextLength();
            int e = i + 1;
            while (e < n && text[e] != 0 && text[e] != 10 && text[e] != 13)
                ++e;
            Doc->ScrollToIndex(i);
            Doc->Marks().SetMarkAt(std::uint32_t(i), std::uint32_t(e));
            Doc->RefreshContent();
        }
    }
    table.reset();
    // The exercises still held belong to the unit before. Dropping them makes the next click on
    // EXERCISES load those of this unit.
    ResetExercises();
    // Set after PushHistory has used the old number. From here on the destructor and the next
    // history entry see the new unit.
    CurrentUnit = u;
    layoutExers->hide();
    layoutFind->hide();
    layoutDoc->show();
    lbUnitTitle->show();
    cmdFind->show();
}

// Saves the open unit together with the state of its document. While CurrentUnit is 0 no unit has
// been opened yet, so there is nothing to save. GO BACK is enabled whenever the history holds an
// entry.
void TKyGrammarFrm::PushHistory()
{
    if (CurrentUnit > 0)
        FHistory.push_back(std::make_unique<TLastUnitInfo>(CurrentUnit, *Doc));
    cmdBack->setEnabled(!FHistory.empty());
}

// Returns to the newest entry. The entry is taken out of the history first, then its unit is
// loaded without a part and without a new entry, and last its saved state is put back.
// RestoreInDoc has to follow the load, which replaces the document it works on.
void TKyGrammarFrm::cmdBackClick()
{
    if (FHistory.empty())
        return;
    std::unique_ptr<TLastUnitInfo> last = std::move(FHistory.back());
    FHistory.pop_back();
    LoadUnitNum(last->FUnitNum, -1, false);
    last->RestoreInDoc(*Doc);
    cmdBack->setEnabled(!FHistory.empty());
}

// Empties the exercise page for a new unit. QAButtons and FResults must both hold
// GrammarExerciseSlots elements. Clearing FExerciseLoaded is what makes cmdExercisesClick read the
// table again.
void TKyGrammarFrm::ResetExercises()
{
    for (int i = 0; i < GrammarExerciseSlots; ++i) {
        QAButtons[std::size_t(i)]->hide();
        FResults[std::size_t(i)]->hide();
        FResults[std::size_t(i)]->Reset();
    }
    QAExers->Clear();
    FExerciseLoaded = false;
}

int TKyGrammarFrm::ExerciseCount() const
{
    return QAExers->ExerciseCount();
}

// Opens the unit menu of the chosen group. Record 1 is the group menu itself, so group 3 is read
// from record 4. An ID that is not a positive number, or one beyond the table, is ignored without
// a message.
void TKyGrammarFrm::MainMenuHottrack(const QString& AID)
{
    const int k = AID.toInt();
    if (k <= 0)
        return;
    std::unique_ptr<TODFObj> table(OpenTable(kMenus));
    if (!table->Active() || std::uint32_t(k + 1) > table->ODF()->Reccount())
        return;
    if (!UnitsMenu->LoadFromODAMemo(table.get(), QStringLiteral("Menu"), k + 1)) {
        Message(kOpenError);
        return;
    }
    mainMenu->hide();
    UnitsMenu->show();
    cmdListBack->show();
}

// The IDs in the unit menus are record numbers of the unit table, not unit numbers; OpenMenuUnit
// reads the unit number from the record.
void TKyGrammarFrm::UnitsMenuHottrack(const QString& AID)
{
    const int r = AID.toInt();
    if (r > 0)
        OpenMenuUnit(r);
}

// Opens a unit by its record number, for the unit menu and for the translation switch. A record
// outside the table or with a unit number of 0 is not opened, though the document page has been
// brought forward by then. The unit opens without a part and with a history entry.
void TKyGrammarFrm::OpenMenuUnit(int r)
{
    layoutExers->hide();
    layoutDoc->show();
    std::unique_ptr<TODFObj> table(OpenTable(kGrammars));
    if (!table->Active() || r < 1 || std::uint32_t(r) > table->ODF()->Reccount())
        return;
    table->ODF()->Go(std::uint32_t(r));
    const int u = table->ODF()->GetFb(u"UnitNum");
    table.reset();
    if (u == 0)
        return;
    LoadUnitRecord(u, r, -1, true);
    HideUnitList();
}

// Goes one step back: from the units to the groups, and from the groups to a closed panel.
void TKyGrammarFrm::cmdListBackClick()
{
    if (UnitsMenu->isVisible()) {
        UnitsMenu->hide();
        mainMenu->show();
        cmdListBack->hide();
    } else {
        HideUnitList();
    }
}

// A target without a usable number, such as "b", does nothing. "12b" opens unit 12 at part index 1
// and enters the present place in the history, so GO BACK returns to the link.
void TKyGrammarFrm::DocHyperLink(const QString& ATarget)
{
    const TGrammarLink link = ParseGrammarLink(ATarget);
    if (link.Opens())
        LoadUnitNum(link.Unit, link.Part, true);
}

// Turns the translations off or on. When the call comes from the switch itself, the two values
// already agree and the switch is not set again. The open unit is reloaded through OpenMenuUnit to
// change its memo, which also adds a history entry and closes a sliding contents panel.
void TKyGrammarFrm::SetHideTranslations(bool AHide)
{
    FHideTranslations = AHide;
    if (swTranslations->Checked() != AHide)
        swTranslations->SetChecked(AHide);
    SetTranslationSpacing();
    if (FUnitRecord > 0)
        OpenMenuUnit(FUnitRecord);
}

// Gives paragraph formats 1 and 10 a space of 6 after them while the translations are hidden, and
// none while they are shown. Format() is copied, changed and set back, so the format's other
// values stay as they were. A format the document does not have is skipped.
void TKyGrammarFrm::SetTranslationSpacing()
{
    for (int id : { 1, 10 }) {
        if (TParagraphItem* para = Doc->GetParaFormat(id)) {
            TParaFormat f = para->Format();
            f.ptAfter = FHideTranslations ? 6 : 0;
            para->SetFormat(f);
        }
    }
}

// Shows the exercise page and fills it on the first visit for a unit. Later visits find
// FExerciseLoaded set and keep the exercises as they were left.
void TKyGrammarFrm::cmdExercisesClick()
{
    AniIndicator1->move((width() - AniIndicator1->width()) / 2, (height() - AniIndicator1->height()) / 2);
    AniIndicator1->raise();
    AniIndicator1->show();
    AniIndicator1->SetEnabled(true);
    HideFindPage();
    layoutDoc->hide();
    // Hidden until it is known which apply. PlaceActionButtons brings back those that are enabled.
    for (TDexButton* b : { cmdDone, cmdAnswers, cmdHint, cmdRedo })
        b->hide();
    // The page must be visible before LayoutExercisePage runs, because PlaceActionButtons returns
    // at once on a hidden page.
    layoutExers->show();
    // The glow is drawn off-screen at the device's size: too dear on a scaled screen.
    if (QGraphicsEffect* glow = panQA->graphicsEffect())
        glow->setEnabled(GlobalScreenScale() <= 1.0f);
    LayoutExercisePage();
    // The load below blocks the event loop, so pending paint events are handled now to let the
    // indicator appear. User input is held back, so that a second click cannot start the load
    // again from inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!FExerciseLoaded)
        LoadExercises(FUnitRecord);
    AniIndicator1->SetEnabled(false);
    AniIndicator1->hide();
}

void TKyGrammarFrm::cmdBackViewClick()
{
    layoutExers->hide();
    layoutDoc->show();
}

// Reads the exercises of the unit in record r. If either table fails to open, FExerciseLoaded
// stays false and the next click on EXERCISES tries again.
void TKyGrammarFrm::LoadExercises(int r)
{
    std::unique_ptr<TODFObj> units(OpenTable(kGrammars));
    if (!units->Active() || r < 1 || std::uint32_t(r) > units->ODF()->Reccount()) {
        Message(kOpenError);
        return;
    }
    units->ODF()->Go(std::uint32_t(r));
    const int u = units->ODF()->GetFb(u"UnitNum");
    units.reset();
    std::unique_ptr<TODFObj> table(OpenTable(kExercises));
    if (!table->Active()) {
        Message(kOpenError);
        return;
    }
    TODFFile& odf = *table->ODF();
    const TExerciseRun run = FindUnitExercises(odf, u);
    FExerStartAt = run.First;
    for (int n = 0; n < run.Count; ++n) {
        odf.Go(run.First + std::uint32_t(n));
        std::uint32_t size = 0;
        QByteArray package = odf.ReadFromMemo(u"Content", size);
        QAButtons[std::size_t(n)]->show();
        FResults[std::size_t(n)]->show();
        // A package that does not unpack leaves its button with nothing behind it.
        if (!package.isEmpty())
            QAExers->AddExerciseEx(package);
    }
    table.reset();
    // Has to follow the loop, as the row of numbers is centred by counting the buttons that were
    // shown there.
    LayoutExercisePage();
    FExerciseLoaded = true;
    // Opens the first exercise. It is called for a unit without exercises too, where it also
    // brings the action buttons up to date.
    QAButtonClick(1);
}

// Shows exercise AButton, counted from 1. Its button is disabled, which marks the choice and stops
// a second click on it, and the others are enabled.
void TKyGrammarFrm::QAButtonClick(int AButton)
{
    for (std::size_t i = 0; i < QAButtons.size(); ++i)
        QAButtons[i]->setEnabled(int(i) != AButton - 1);
    ShowExercise(AButton - 1);
    HideUnitList();
}

// n counts from 0. CurrentExer must follow the shown exercise, since AnimateMark uses it to choose
// the badge that gets the mark.
void TKyGrammarFrm::ShowExercise(int n)
{
    QAExers->ShowExerise(n);
    CurrentExer = n;
    UpdateExerciseButtons();
}

// Derives the four buttons from the current exercise; with none, all four are disabled. Answers
// can be asked for only after Done, while Redo is open both after Done and after the answers have
// been shown. Call this after each step that can change the exercise's state, as the click
// handlers below do.
void TKyGrammarFrm::UpdateExerciseButtons()
{
    TExerciseControl* e = QAExers->Exercise();
    const TExerciseState state = e ? e->Status() : TExerciseState::esDoing;
    cmdDone->setEnabled(e && e->CanDone());
    cmdHint->setEnabled(e && e->CanHint());
    cmdAnswers->setEnabled(e && state == TExerciseState::esDone);
    cmdRedo->setEnabled(e && (state == TExerciseState::esDone || state == TExerciseState::esAnswered));
    PlaceActionButtons();
}

// Stacks the enabled buttons upwards along the right side of the exercise panel; a disabled one is
// hidden and leaves no gap. With the panel ending at 500 and buttons 64 high, the first stands at
// 436 and the next at 368. The 1 is added because QRect's bottom() and right() lie one pixel
// inside the edge. FKeyboardHeight lifts the whole stack above an open keyboard.
void TKyGrammarFrm::PlaceActionButtons()
{
    if (!layoutExers->isVisible())
        return;
    float y = float(panQA->geometry().bottom() + 1 - cmdRedo->height()) - FKeyboardHeight;
    const int x = panQA->geometry().right() + 1 + 4;
    for (TDexButton* b : { cmdRedo, cmdHint, cmdAnswers, cmdDone }) {
        if (!b->isEnabled()) {
            b->hide();
            continue;
        }
        b->move(x, qRound(y));
        b->show();
        y -= float(b->height() + 4);
    }
}

void TKyGrammarFrm::cmdDoneClick()
{
    TExerciseControl* e = QAExers->Exercise();
    if (!e)
        return;
    const float mark = e->Done();
    UpdateExerciseButtons();
    // Done() gives a fraction and the badges show marks out of 10, so 0.85 becomes 8.5.
    AnimateMark(mark * 10);
}

void TKyGrammarFrm::cmdAnswersClick()
{
    if (TExerciseControl* e = QAExers->Exercise())
        e->Answer();
    UpdateExerciseButtons();
}

void TKyGrammarFrm::cmdHintClick()
{
    if (TExerciseControl* e = QAExers->Exercise())
        e->Hint();
    UpdateExerciseButtons();
}

void TKyGrammarFrm::cmdRedoClick()
{
    if (TExerciseControl* e = QAExers->Exercise())
        e->ReDo();
    UpdateExerciseButtons();
}

// Lets the mark fly from the top of the exercise panel to the badge of the current exercise,
// shrinking on the way. An exercise number outside the badges gets no animation and no mark.
void TKyGrammarFrm::AnimateMark(float s)
{
    if (CurrentExer < 0 || CurrentExer >= GrammarExerciseSlots)
        return;
    TExerResultItem* badge = FResults[std::size_t(CurrentExer)];
    lbMark->SetText(GrammarMarkText(s));
    const QPointF from(panQA->x() + panQA->width() / 2.0 - lbMark->width() / 2.0, panQA->y());
    // The label lies in layoutExers but the badge in panResults, so the position of panResults is
    // added to bring both into the same coordinates.
    const QPointF to(badge->x() + panResults->x() + badge->width() / 2.0 - lbMark->width() / 2.0,
        badge->y() + panResults->y() + badge->height() / 2.0);
    lbMark->move(from.toPoint());
    lbMark->SetTextScale(8);
    lbMark->show();
    lbMark->raise();
    // The running animation is stopped before it is replaced, so that two of them do not move the
    // same label.
    aniMarkPath->Stop();
    aniMarkPath = std::make_unique<TFloatAnimation>(lbMark, [this, from, to](float t) {
        lbMark->move((from + (to - from) * double(t)).toPoint());
        // The scale runs from 8 down to 0.5 over the same time.
        lbMark->SetTextScale(8 + (0.5f - 8) * t);
    });
    aniMarkPath->Duration = kMarkSeconds;
    aniMarkPath->StartValue = 0;
    aniMarkPath->StopValue = 1;
    // The badge takes the mark when the label arrives, not at the click, so the number seems to
    // land in it.
    aniMarkPath->OnFinish = [this, badge, s](TFloatAnimation*) {
        lbMark->hide();
        badge->SetResult(s);
    };
    aniMarkPath->Start();
}

// Places everything on the exercise page. It reads the width of the first badge, so it must not
// run before CreateResultBadges. resizeEvent calls it while the page may be hidden, which is why
// it asks isVisibleTo(layoutExers): isVisible() would be false for all the buttons then.
void TKyGrammarFrm::LayoutExercisePage()
{
    const int W = layoutExers->width();
    const int H = layoutExers->height();
    cmdBackView->move(8, 2);
    int v = 0;
    for (TDexButton* b : QAButtons)
        v += b->isVisibleTo(layoutExers) ? 1 : 0;
    // Each number takes 50 pixels, 44 for the button and 6 for the gap. On a page 600 wide three
    // buttons start at 225, 275 and 325.
    int x = (W - v * 50) / 2;
    for (TDexButton* b : QAButtons) {
        if (!b->isVisibleTo(layoutExers))
            continue;
        b->move(x, cmdBackView->y());
        x += 50;
    }
    // Room at the right for the column of action buttons: 64 for the button and 12 for the space
    // around it.
    const int side = kActionSize + 12;
    panQAButtons->setGeometry(0, H - kBarHeight, W, kBarHeight);
    panResults->setGeometry(0, H - kBarHeight - 60, W, 60);
    // Uses panResults->y(), so panResults must be placed first. On a page 600 high the results
    // start at 496, and the panel gets a height of 444, from 48 to 492, which leaves 4 pixels
    // between them.
    panQA->setGeometry(12, kBarHeight + 4, std::max(0, W - 12 - side), std::max(0, panResults->y() - kBarHeight - 8));
    QAExers->setGeometry(panQA->rect());
    picResultTitle->move(panQA->x(), (60 - picResultTitle->height()) / 2);
    const int bw = FResults.front()->width();
    // Centres the row of badges in the space to the right of the title picture. On a narrow page
    // this start can fall to the left of that space; the std::max below then keeps the badges off
    // the picture.
    float bx = float(picResultTitle->x() + picResultTitle->width() + 4)
        + (panQA->width() - picResultTitle->width() - 4 - (bw + 4) * GrammarExerciseSlots) / 2.0f;
    for (TExerResultItem* badge : FResults) {
        badge->move(qRound(std::max(bx, float(picResultTitle->x() + picResultTitle->width() + 4))), 6);
        bx += float(bw + 4);
    }
    PlaceActionButtons();
}

void TKyGrammarFrm::LayoutDocPage()
{
    // The last argument is true in any orientation but portrait. The method also runs at each
    // resize of the document view, so the columns follow its width.
    ArrangeGrammarColumns(*Doc, layoutDoc->width(), Orientation() != soPortrait);
}

// The article list is filled on the first visit and kept. If its table could not be read, the list
// is still empty and the next visit tries again.
void TKyGrammarFrm::ShowFindPage()
{
    if (ListFind->Count() == 0)
        FillArticleList();
    lbUnitTitle->hide();
    cmdFind->hide();
    layoutDoc->hide();
    layoutExers->hide();
    layoutFind->show();
    // Shown, the list knows its size: columns of 300 when it is wider than 450.
    ListFind->SetColumnWidth(ListFind->width() > 450 ? 300 : 0);
    ListFind->setFocus();
}

// Brings back the title and the find button but no page: the caller must show the document or the
// exercises next, or the area below the title stays empty.
void TKyGrammarFrm::HideFindPage()
{
    lbUnitTitle->show();
    cmdFind->show();
    layoutFind->hide();
}

void TKyGrammarFrm::cmdFindBackClick()
{
    HideFindPage();
    layoutDoc->show();
}

// Adds a bold, collapsed row for each article. The meaning of a row's Data depends on its Number:
// in an article row it is the record in the search table, which ExpandArticle goes to, and in a
// reference row it is the packed reference.
void TKyGrammarFrm::FillArticleList()
{
    std::unique_ptr<TODFObj> table(OpenTable(kSeek));
    if (!table->Active()) {
        Message(kOpenError);
        return;
    }
    TODFFile& odf = *table->ODF();
    // Updating is off while rows are added, so the list is not brought up to date after each of
    // them. It must be turned on again on the way out.
    ListFind->SetEnableUpdate(false);
    for (std::uint32_t r = 1; r <= odf.Reccount(); ++r) {
        odf.Go(r);
        TOrvListItem* row = ListFind->AddItemData(QStringLiteral("~B") + odf.GetStringValue(u"Article") + QStringLiteral("~b"), int(r));
        row->Number = kCollapsed;
        row->Indent = ListFind->Indent();
    }
    ListFind->SetEnableUpdate(true);
}

// Inserts the article's lines right below row i, in their own order. They are not kept after a
// collapse, so each opening reads them from the table again. An article without lines just changes
// to expanded.
void TKyGrammarFrm::ExpandArticle(int i)
{
    TOrvListItem* article = ListFind->GetListItem(i);
    if (!article)
        return;
    std::unique_ptr<TODFObj> table(OpenTable(kSeek));
    if (!table->Active()) {
        Message(kOpenError);
        return;
    }
    // The scroll position is saved and put back at the end, so the list does not jump when rows
    // are inserted.
    const QPointF origin = ListFind->Origin();
    table->ODF()->Go(std::uint32_t(article->Data));
    std::uint32_t size = 0;
    const QByteArray items = table->ODF()->ReadFromMemo(u"Items", size);
    const std::vector<TArticleLine> lines = SplitArticleItems(QString::fromLatin1(items));
    ListFind->SetEnableUpdate(false);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const QString& text = lines[j].Text;
        TOrvListItem* row = ListFind->InsertItemData(text, lines[j].Data, i + 1 + int(j));
        row->Indent = ListFind->Indent() + 20;
        // The last line is told apart so that DrawFindRow can end the tree line at it.
        row->Number = j + 1 == lines.size() ? kLastReference : kReference;
    }
    article->Number = kExpanded;
    ListFind->SetEnableUpdate(true);
    ListFind->SetOrigin(origin);
}

void TKyGrammarFrm::CollapseArticle(int i)
{
    TOrvListItem* article = ListFind->GetListItem(i);
    if (!article)
        return;
    const QPointF origin = ListFind->Origin();
    ListFind->SetEnableUpdate(false);
    // Deletes the row below the article until the next article or the end of the list is reached.
    // This rests on the order of the row numbers: references, 3 and 4, must stay greater than
    // kExpanded, and article rows must not.
    while (i + 1 < ListFind->Count() && ListFind->GetListItem(i + 1)->Number > kExpanded)
        ListFind->DeleteItem(i + 1);
    article = ListFind->GetListItem(i);
    article->Number = kCollapsed;
    ListFind->SetEnableUpdate(true);
    ListFind->SetOrigin(origin);
}

// One entry point for Enter, a double click, the icon and the go-to button. An article row opens
// or closes; a reference row opens its unit. A line without a reference has Data 0 and does
// nothing, and a row number that gives no item is ignored.
void TKyGrammarFrm::OpenFindRow(int ARow)
{
    TOrvListItem* row = ListFind->GetListItem(ARow);
    if (!row)
        return;
    if (row->Number == kCollapsed) {
        ExpandArticle(ARow);
        return;
    }
    if (row->Number == kExpanded) {
        CollapseArticle(ARow);
        return;
    }
    if (row->Data == 0)
        return;
    const std::int32_t data = row->Data;
    HideFindPage();
    // The packed "12B" opens unit 12 at part 1. A reference without a letter gives part -1, and
    // the unit then opens without a mark.
    LoadUnitNum(ReferenceUnit(data), ReferencePart(data), true);
    Doc->setFocus();
}

// Handles Escape and Enter for both the list and the edit box. Setting key to 0 tells the caller
// that the key is used up; other keys go on unchanged.
void TKyGrammarFrm::ArticleListKey(int& key)
{
    if (key == Qt::Key_Escape) {
        cmdFindBackClick();
        key = 0;
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        OpenFindRow(ListFind->ItemIndex());
        key = 0;
    }
}

// Draws one row: the icon, the wrapped text, and for a reference also the tree lines, a dotted
// leader and the unit code at the right. With the row at 0, an indent of 50 and an icon 16 wide,
// the icon stands at 30 and the tree line at 22.5. The text area must match the one used when the
// row was measured.
void TKyGrammarFrm::DrawFindRow(TDibCanvas& ACanvas, int AIndex, TOrvListItem& p, bool ASelected)
{
    TOrvListModel& model = *ListFind->ListModel();
    const float W = float(ListFind->ColumnWidth() > 0 ? ListFind->ColumnWidth() : ListFind->width());
    const QRectF row(p.x, p.y, W, p.Height);
    const float textLeft = float(p.x + p.Indent);
    const float iconW = dexFind && !dexFind->IsEmpty() ? float(dexFind->Width()) : 16.0f;
    const float iconX = textLeft - iconW - 4;
    // A selected row gets the bar. Otherwise an article row is set off by a line above it, except
    // the first row, which has nothing above it.
    if (ASelected)
        ACanvas.FillRect(row, ListFind->HighlightBarColor(), 1.0f);
    else if (p.Number <= kExpanded && AIndex > 0)
        ACanvas.Line(iconX, float(p.y) + 0.5f, float(row.right()), float(p.y) + 0.5f, ListFind->LineColor(), 1.0f, 1.0f);
    if (dexFind && !dexFind->IsEmpty()) {
        // Frame 0 is a closed article, 1 an open one and 2 a reference. A picture with fewer
        // frames simply leaves the icon out.
        const int frame = p.Number == kCollapsed ? 0 : p.Number == kExpanded ? 1 : 2;
        if (frame < dexFind->Count())
            model.DrawDexBitmap(ACanvas, iconX, float(p.y + 6), *dexFind, frame, 100);
    }
    // The text, wrapped, stops 45 before the row's right edge to leave room for the reference.
    QRectF text(textLeft, float(p.y + 2), std::max(0.0f, float(row.right()) - 45 - textLeft), float(p.Height));
    model.SetSpecialTextColor(ACanvas, ListFind->SpecialNColor(), ListFind->SpecialMColor());
    ACanvas.SetTextColor(ASelected ? ListFind->HighTextColor() : theme::grammar::FindRowInk.Stored());
    int lastLine = 0;
    const float used = ACanvas.DrawFormatText(text, p.Content, dtoWordBreak, &lastLine);
    if (p.Number < kReference)
        return;
    // The tree: a tick to the row and a line down to the next reference.
    ACanvas.Line(iconX - 8, float(p.y) + 12.5f, iconX + 4, float(p.y) + 12.5f, theme::grammar::FindTreeLines.Stored(),
        0.5f, 1.0f);
    // The last reference ends the line at its tick. The others draw it one pixel past the row, so
    // that it joins the line of the next row.
    const float bottom = p.Number == kLastReference ? float(p.y + 12) : float(p.y + p.Height + 1);
    ACanvas.Line(iconX - 7.5f, float(p.y), iconX - 7.5f, bottom, theme::grammar::FindTreeLines.Stored(), 0.5f, 1.0f);
    if (p.Data == 0)
        return;
    // The canvas font is changed from here on and must be restored at the end, or what is drawn
    // next would use the code's font. The returns above come before the change and need no
    // restoring.
    const QFont saved = ACanvas.Font();
    QFont code(MapFontFamily(u"MyriadProCond"));
    code.setBold(true);
    code.setPixelSize(std::max(1, ListFind->Font().pixelSize()));
    ACanvas.SetFont(code);
    const QString ref = ReferenceCode(p.Data);
    const float codeW = ACanvas.TextWidth(ref);
    // Puts the code on the baseline of the last text line. With the row at 100, a text 40 high and
    // code lines of 20, that line starts at 122. std::max keeps the code from rising above the row
    // when the text is lower than one code line.
    const float baseline = float(p.y + 2) + std::max(0.0f, used - ACanvas.TextHeight()) + ACanvas.BaselineLocal();
    const float codeX = float(row.right()) - codeW;
    ACanvas.SetTextColor(ASelected ? 0xFFFFFF : ListFind->NumberColor());
    ACanvas.TextOut(codeX, baseline - ACanvas.BaselineLocal(), ref);
    QPen dots(theme::grammar::FindRowDots.Q(), 1.0, Qt::DotLine);
    const float from = textLeft + float(lastLine) + 2;
    // The dots run from the end of the last text line to the code and are left out when the text
    // comes too close.
    if (codeX - 2 > from)
        ACanvas.Line(from, baseline, codeX - 2, baseline, 0.8f, dots);
    ACanvas.SetFont(saved);
}

// Selects the nearest article while a word is typed. Text without a match keeps the earlier
// selection, and the go-to button opens the selected row, not the typed text. Blank text disables
// the button and leaves the list alone.
void TKyGrammarFrm::edArticleChange()
{
    const QString text = edArticle->GetText();
    cmdGoTo->setEnabled(!text.trimmed().isEmpty());
    if (text.trimmed().isEmpty())
        return;
    // The rows begin with a bold code that the list's near search passes over itself, so the
    // text is sought as typed; with the code in front it would match no row.
    const int row = ListFind->SeekNear(text);
    if (row >= 0)
        ListFind->SetItemIndex(row);
}

// Shows the help for the page in front: the exercise help on the exercise page and the document
// help elsewhere. Both callouts are hidden first, because they share one layer and the other may
// still be shown from the last time.
void TKyGrammarFrm::cmdHelpClick()
{
    ltPopups->setGeometry(rect());
    TCalloutPanel* callout = layoutExers->isVisible() ? CalloutHelpExers : CalloutHelp;
    CalloutHelp->hide();
    CalloutHelpExers->hide();
    // The button lies in panMain, which need not start at the form's left edge or top, so its
    // place is mapped to the form before the callout is moved.
    const QPoint help = cmdHelp->mapTo(this, QPoint(0, 0));
    callout->move(width() - callout->width(), help.y());
    callout->show();
    ltPopups->show();
    ltPopups->raise();
}

// The panel opens at the group menu, whichever menu was left in it.
void TKyGrammarFrm::ShowUnitList()
{
    UnitsMenu->hide();
    mainMenu->show();
    cmdListBack->hide();
    FList->SlideIn();
}

void TKyGrammarFrm::HideUnitList()
{
    // The button is hidden exactly when resizeEvent has docked the panel, and a docked panel must
    // stay. isVisibleTo also gives the right answer while the form itself is not shown.
    if (cmdShowList->isVisibleTo(panMain))
        FList->SlideOut();
}

void TKyGrammarFrm::GetTips(QStringList& AList)
{
    AList << QStringLiteral("89") << QStringLiteral("90") << QStringLiteral("91") << QStringLiteral("92")
          << QStringLiteral("93");
}

// Lifts the action buttons above the screen keyboard. They stand above the result row and the
// bottom strip, so those heights are taken off: a keyboard of 300 at scale 1 gives 300 - 44 - 60 +
// 16 = 212. The division brings the keyboard's bounds to the form's units. With another page in
// front nothing is moved.
bool TKyGrammarFrm::KeyboardShown(const QRectF& VKBounds, float& NeedScrollHeight)
{
    (void)NeedScrollHeight;
    if (layoutExers->isVisible()) {
        QAExers->KeyboardShown(VKBounds.toRect());
        FKeyboardHeight = float(VKBounds.height() / std::max(1.0f, GlobalScreenScale())) - float(panQAButtons->height())
            - float(panResults->height()) + 16;
        PlaceActionButtons();
    }
    return true;
}

void TKyGrammarFrm::KeyboardHidden()
{
    QAExers->KeyboardHidden();
    FKeyboardHeight = 0;
    PlaceActionButtons();
}

// Lays out the whole form. The contents panel is arranged first, since docking decides the left
// margin and the remaining sizes are read from panMain after it. The three pages get the same
// rectangle, as one of them is shown at a time.
void TKyGrammarFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    const bool docked = FList->Arrange(panMain);
    cmdShowList->setVisible(!docked);
    const int W = panMain->width();
    const int H = panMain->height();
    // Undocked, the title leaves 48 pixels for the button that opens the contents.
    const int left = docked ? 4 : 48;
    cmdShowList->move(2, 0);
    lbUnitTitle->setGeometry(left, 0, std::max(0, W - left - 48), kBarHeight);
    cmdHelp->move(W - cmdHelp->width() - 6, 4);
    const QRect page(0, kBarHeight, W, std::max(0, H - kBarHeight));
    layoutDoc->setGeometry(page);
    layoutExers->setGeometry(page);
    layoutFind->setGeometry(page);
    // The document page: the view over its bottom bar.
    const int bar = 52;
    Doc->setGeometry(8, 0, std::max(0, page.width() - 16), std::max(0, page.height() - bar));
    panDocBar->setGeometry(0, page.height() - bar, page.width(), bar);
    cmdBack->move(10, 6);
    cmdExercises->move(cmdBack->x() + cmdBack->width() + 8, 6);
    lbTranslations->setGeometry(page.width() - 200, 6, 136, 40);
    swTranslations->move(page.width() - 62, 12);
    // The find page.
    edArticle->setGeometry(172, 8, std::max(60, page.width() - 172 - 60), 30);
    cmdGoTo->move(page.width() - 48, 5);
    cmdFindBack->move(6, 3);
    ListFind->setGeometry(8, 46, std::max(0, page.width() - 16), std::max(0, page.height() - 52));
    // A list wider than 450 gets columns of 300; a narrower one gets 0, a single column as wide as
    // the list. ShowFindPage applies the same rule when the page opens, so change both together.
    if (layoutFind->isVisible())
        ListFind->SetColumnWidth(ListFind->width() > 450 ? 300 : 0);
    // The contents panel.
    const int menuTop = 48;
    // The picture stands at the bottom of the panel and the menus end at its top, so it has to be
    // moved before they are sized. Both menus take the same rectangle.
    picDeco->move((panList->width() - picDeco->width()) / 2, panList->height() - picDeco->height());
    mainMenu->setGeometry(0, menuTop, panList->width(), std::max(0, picDeco->y() - menuTop));
    UnitsMenu->setGeometry(mainMenu->geometry());
    // Comes after layoutExers has its new size, from which this layout is measured.
    LayoutExercisePage();
    // An open callout was placed for the old size, so it is closed instead of being moved.
    ltPopups->hide();
}

// Watches three widgets. A press on the popup layer closes it and goes no further, so it does not
// also act on what lies below. A press on the main panel drops the focus and is then passed on. A
// double click in the article list opens the selected row and is used up here.
bool TKyGrammarFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ltPopups && event->type() == QEvent::MouseButtonPress) {
        ltPopups->hide();
        return true;
    }
    if (watched == panMain && event->type() == QEvent::MouseButtonPress) {
        FContext.KillFocus();
    }
    if (watched == ListFind && event->type() == QEvent::MouseButtonDblClick) {
        OpenFindRow(ListFind->ItemIndex());
        return true;
    }
    return TKyChildFrm::eventFilter(watched, event);
}
