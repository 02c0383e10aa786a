/*
 * Builds and runs a dictionary screen in which a word list with a search box sits above the entry
 * of the chosen word. List clicks, typed words, links and the back button all end in LoadEntry,
 * and entry numbers left behind by list clicks go into FHistory so that Back can return to them.
 * FCurrentWord holds the number of the entry shown, 0 before the first. The dictionary manager
 * works on one database at a time, so UseDictionary comes before a look-up or a request to speak a
 * clicked word. FLanguage, through EV(), decides which features a frame offers.
 */
#include "modules/words/EnglishDicFrm.h"

#include "controls/ABCSelector.h"
#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/ODFList.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "controls/TimerDibEdit.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/EntryViews.h"
#include "modules/words/SearchEdit.h"
#include "modules/words/WordsContext.h"
#include "platform/FontMapping.h"
#include "platform/ui/Screen.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ObjectInfo.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/ShellParts.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Height of the word list with its search bar while the list is small. The entry area starts at
// this y in either list state.
constexpr int kWordsHeight = 200;
constexpr int kSearchBar = 34;
constexpr int kButtonBar = 45;
// Leaves the 36-pixel sound button a margin of 4 above and below: (44 - 36) / 2.
constexpr int kMinHeader = 44;
constexpr int kSoundButton = 36;
constexpr int kAlphabetWidth = 32;
constexpr int kRowHeight = 22;
constexpr int kPopupWidth = 220;

} // namespace

TKyEnglishDicFrm::TKyEnglishDicFrm(QWidget* AOwner, TScreenContext& AContext, TDictLanguage ALanguage)
    : QWidget(AOwner)
    , FContext(AContext)
    , FLanguage(ALanguage)
{
    // The frame is still hidden here, and Qt holds back a hidden widget's resize event until it is
    // shown. resizeEvent, which calls Arrange, therefore does not run before the controls exist.
    resize(248, 556);
    // The order matters: the later steps use these controls, and LoadData shows an entry in the
    // document views that LoadTemplates has prepared.
    CreateControls();
    LoadResources();
    LoadTemplates();
    // The image search offers nothing here: its button stays hidden and the others close up.
    cmdSearchImage->hide();
    LoadData();
    Arrange();
}

TKyEnglishDicFrm::~TKyEnglishDicFrm()
{
    // A place that cannot be written only means the next visit starts where an earlier one left.
    if (TKyDataObj* data = FContext.Data)
        (void)WriteConfigInt(data->ConfigFilename, EV() ? QStringLiteral("EVDic") : QStringLiteral("EEDic"), FCurrentWord);
}

TKyEVDicFrm::TKyEVDicFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyEnglishDicFrm(AOwner, AContext, TDictLanguage::EnglishVietnamese)
{
}

TKyEEDicFrm::TKyEEDicFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyEnglishDicFrm(AOwner, AContext, TDictLanguage::EnglishEnglish)
{
}

// May be null, so callers test the result before they use it.
TDictManager* TKyEnglishDicFrm::Manager() const
{
    return WordsDictionary(FContext);
}

// Null without a manager. A database returned here may still be inactive, which is why LoadData
// and ListClick also test Active().
TODFObj* TKyEnglishDicFrm::Dictionary() const
{
    TDictManager* m = Manager();
    return m ? (EV() ? m->odfEVDic : m->odfEEDic) : nullptr;
}

// Points the manager at this frame's own database. The setting lives in the manager, not in the
// frame: DocTextClick switches it to odfEVDic even from the English-English frame, so a look-up
// that skipped this call could search the wrong dictionary.
void TKyEnglishDicFrm::UseDictionary() const
{
    if (TDictManager* m = Manager())
        m->SetDicDatabase(Dictionary());
}

// The resource file is opened for this one button and released on return. The event filter lets a
// press on the button close an open popup.
TDexButton* TKyEnglishDicFrm::NewBarButton(int APicture, const QString& AHint)
{
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    TDexButton* b = pack ? NewGlyphButton(panButtons, *pack, APicture) : new TDexButton(panButtons);
    // Without a picture to size it, the button gets a fixed size, so Arrange still has a width and
    // height to place it by.
    if (!pack)
        b->SetBounds(0, 0, 24, 24);
    b->setToolTip(AHint);
    b->installEventFilter(this);
    return b;
}

// Returns the panel and hands its list back through AList. The panel is a child of the frame and
// not of ltContent, so it can rise over the word list when its rows need the room. It starts
// hidden, and ShowPopup gives it its place and size.
QWidget* TKyEnglishDicFrm::NewPopup(const QString& ATitle, TOrvListControl*& AList)
{
    TAdvPanel* pan = NewShellPanel(this, theme::words::PanelPaper.Argb());
    TPanelStroke stroke = pan->Stroke();
    stroke.Kind = TBrushKind::Solid;
    stroke.Color = theme::words::PanelFrame.Argb();
    stroke.Thickness = 1;
    pan->SetStroke(stroke);
    if (!ATitle.isEmpty()) {
        TFxLabel* title = NewFormatLabel(pan, ATitle, u"MyriadProCond", 14, theme::words::PanelTitleInk.Stored());
        title->SetBounds(8, 4, kPopupWidth - 16, 26);
        title->setObjectName(QStringLiteral("title"));
    }
    AList = new TOrvListControl(pan);
    AList->SetMinimumHeight(0);
    AList->SetShowNumber(false);
    pan->hide();
    return pan;
}

// Each control gets a Qt parent, which owns and deletes it; the members are plain pointers.
// Pictures are set only when the context has a data object, and the controls are created and wired
// either way.
void TKyEnglishDicFrm::CreateControls()
{
    panWords = new QWidget(this);
    Layout1 = new QWidget(panWords);
    TKyDataObj* data = FContext.Data;
    cmdBack = new TDexButton(Layout1);
    cmdBack->setToolTip(QStringLiteral("Trở về từ trước (Backspace)"));
    cmdEDicGo = new TDexButton(Layout1);
    cmdEDicGo->setObjectName(QStringLiteral("cmdEDicGo"));
    cmdEDicGo->setToolTip(QStringLiteral("Tra từ"));
    iconSearch = new TDexButton(Layout1);
    iconSearch->setFocusPolicy(Qt::NoFocus);
    if (data) {
        cmdBack->SetImage(data->dexBack);
        cmdEDicGo->SetImage(data->dexGo);
        iconSearch->SetImage(data->dexSearch);
    }
    cmdBack->setEnabled(false);
    cmdEDicGo->setEnabled(false);
    cmdBack->OnClick = [this](TControl*) { cmdBackClick(); };
    cmdEDicGo->OnClick = [this](TControl*) { cmdEDicGoClick(); };
    // The local pointer keeps the TSearchEdit type, while edWord stores the same object as a
    // TTimerDibEdit.
    auto* edit = new TSearchEdit(Layout1);
    edWord = edit;
    edit->SetFont(QFont(MapFontFamily(u"Seravek"), 13));
    // Two separate events: this one only decides whether the go button can be used, so a text of
    // blanks keeps it disabled. The prefix search hangs on OnChanged below, which ShowInEdit can
    // cancel.
    edit->OnTextEdited = [this] { cmdEDicGo->setEnabled(!edWord->Text().trimmed().isEmpty()); };
    edit->OnChanged = [this](TControl*) { SeekPrefix(edWord->Text()); };
    edit->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) { EditKeyDown(key, keyChar); };

    WordList = new TODFList(panWords);
    WordList->setObjectName(QStringLiteral("WordList"));
    WordList->SetFieldname(QStringLiteral("Word"));
    QFont listFont(MapFontFamily(u"Seravek"));
    listFont.setPixelSize(15);
    WordList->SetFont(listFont);
    WordList->SetItemHeight(IsTouchPlatform() ? 32 : kRowHeight);
    if (TDictManager* m = Manager()) {
        WordList->SetIcons(m->dexDic);
        WordList->SetTrailIcons(m->dexDic);
        if (m->dexDic)
            WordList->SetSpace(m->dexDic->Width() + 4);
    }
    WordList->OnClick = [this](TControl*) { ListClick(true); };
    WordList->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) { ListKeyDown(key, keyChar); };
    WordList->OnGetIconIndex = [this](TODFList*, int Index, int& Idx) { ListIconIndex(Index, Idx); };
    WordList->OnGetTrailIconIndex = [this](TODFList*, int Index, int& Idx) { ListTrailIconIndex(Index, Idx); };
    WordList->OnGetItemContent = [this](TODFList*, qint64 ARecNo, QString& Content) { ListItemContent(ARecNo, Content); };
    ABCSelector1 = new TABCSelector(panWords);
    ABCSelector1->SetUseExtent(true);
    ABCSelector1->OnCharClick = [this](TABCSelector*, const QString& AText) {
        HidePopups();
        SeekPrefix(AText);
    };
    // The strip's extent button toggles between the two list sizes, with FLargeList as the state.
    ABCSelector1->OnExtent = [this](TABCSelector*) {
        if (FLargeList)
            ShowSmallList();
        else
            ShowLargeList();
    };

    ltContent = new QWidget(this);
    ltContent->setObjectName(QStringLiteral("ltContent"));
    panButtons = NewShellPanel(ltContent, theme::words::ToolPanel.Argb());
    cmdSames = NewBarButton(17, QStringLiteral("Từ phái sinh / đồng nghĩa"));
    cmdSames->setObjectName(QStringLiteral("cmdSames"));
    cmdIdioms = NewBarButton(18, QStringLiteral("Thành ngữ"));
    cmdIdioms->setObjectName(QStringLiteral("cmdIdioms"));
    cmdBrief = NewBarButton(19, QStringLiteral("Hiện/Không hiện ví dụ trong nội dung (Ctrl+E)"));
    cmdBrief->setObjectName(QStringLiteral("cmdBrief"));
    cmdViewIdiom = NewBarButton(20, QStringLiteral("Hiện/Không hiện thành ngữ trong nội dung (Ctrl+I)"));
    cmdViewIdiom->setObjectName(QStringLiteral("cmdViewIdiom"));
    cmdKind = NewBarButton(22, QStringLiteral("Các từ loại (Spacebar)"));
    cmdKind->setObjectName(QStringLiteral("cmdKind"));
    cmdSearchImage = NewBarButton(21, QStringLiteral("Tìm ảnh của từ này trên Internet"));
    // Both buttons show a state, which their click handlers set again after each toggle. They
    // start unpressed, matching FBriefView false and FIdiomView true.
    cmdBrief->SetStaysPressed(true);
    cmdViewIdiom->SetStaysPressed(true);
    cmdKind->setEnabled(false);
    cmdSames->OnClick = [this](TControl*) { ShowPopup(panSames, Qt::AlignLeft); };
    cmdIdioms->OnClick = [this](TControl*) { ShowPopup(panIdioms, Qt::AlignHCenter); };
    cmdKind->OnClick = [this](TControl*) { ShowPopup(panKinds, Qt::AlignRight); };
    cmdBrief->OnClick = [this](TControl*) { cmdBriefClick(); };
    cmdViewIdiom->OnClick = [this](TControl*) { cmdViewIdiomClick(); };
    if (!EV()) {
        // The English-English entries have no derived words, examples to hide or idiom view.
        cmdSames->hide();
        cmdBrief->hide();
        cmdViewIdiom->hide();
    }

    panHeader = new QWidget(ltContent);
    docHeader = new TDocumentView(panHeader);
    docHeader->setObjectName(QStringLiteral("docHeader"));
    docHeader->SetEnableSelecting(false);
    cmdSound = new TDexButton(panHeader);
    if (data)
        cmdSound->SetImage(data->dexDicSound);
    cmdSound->setToolTip(QStringLiteral("Phát âm từ (Ctrl+S)"));
    cmdSound->SetBounds(0, 0, kSoundButton, kSoundButton);
    cmdSound->setEnabled(false);
    cmdSound->OnClick = [this](TControl*) { cmdSoundClick(); };
    docEDic = new TDocumentView(ltContent);
    docEDic->setObjectName(QStringLiteral("docEDic"));
    docEDic->SetOptions(EditorOption(eoNoModify) | EditorOption(eoObjectClick));
    docFooter = new TDocumentView(ltContent);
    docFooter->setObjectName(QStringLiteral("docFooter"));
    docFooter->SetEnableSelecting(false);
    docFooter->hide();
    for (TDocumentView* view : { docHeader, docEDic, docFooter }) {
        PrepareEntryView(FContext, *view, FLentPicture);
        view->OnMouseDown = [this](TControl*, Qt::MouseButton button, TShiftState shift, float x, float y) {
            DocMouseDown(button, shift.testFlag(TShiftFlag::Ctrl), x, y);
        };
    }
    for (TDocumentView* view : { docHeader, docEDic })
        view->OnObjClick = [this, view](QObject*, void*, TObjectInfo* Attr) { ObjClick(*view, Attr); };
    docEDic->OnTextClick = [this](QObject*) { DocTextClick(); };
    // The link's ikData goes along as the ID, so a link can ask for one homonym, whereas typed
    // words pass 0 and accept any.
    docEDic->OnHyperLink = [this](QObject*, THyperTextInfo* Info) {
        // A link names at most 255 8-bit characters.
        if (Info)
            SearchEDic(Info->Text().left(255), Info->ikData);
    };
    // A long press speaks the word at the pressed place, as a right click or Ctrl+click does
    // through DocMouseDown.
    docEDic->OnLongPressed = [this](QObject*) {
        UseDictionary();
        if (TDictManager* m = Manager())
            m->ClickSpeakWord(*docEDic, docEDic->LastPressedPos(), true);
    };
    docEDic->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState shift) {
        DocKeyDown(key, keyChar, shift.testFlag(TShiftFlag::Ctrl));
    };

    ltNotFound = new QWidget(this);
    ltNotFound->setObjectName(QStringLiteral("ltNotFound"));
    ltNotFound->setAutoFillBackground(true);
    NewFormatLabel(
        ltNotFound, QStringLiteral("Không tìm thấy từ:"), u"Segoe UI", 14, theme::words::NoteInk.Stored())
        ->SetBounds(12, 20, 220, 24);
    lbNotFound = NewFormatLabel(ltNotFound, QString(), u"Segoe UI", 16, theme::words::NotFoundInk.Stored());
    lbNotFound->setObjectName(QStringLiteral("lbNotFound"));
    lbNotFound->SetBounds(12, 48, 220, 28);
    ltNotFound->hide();

    panSames = NewPopup(QStringLiteral("~BDERIVATIVES"), SameList);
    panSames->setObjectName(QStringLiteral("panSames"));
    SameList->SetUseFormatText(true);
    panIdioms = NewPopup(QStringLiteral("~BIDIOMS"), IdiomList);
    panKinds = NewPopup(QString(), KindList);
    panKinds->setObjectName(QStringLiteral("panKinds"));
    SameList->SetOnChanged([this](QObject*) { SameListChanged(); });
    IdiomList->SetOnChanged([this](QObject*) { IdiomListChanged(); });
    KindList->SetOnChanged([this](QObject*) { KindListChanged(); });
    SameList->setObjectName(QStringLiteral("SameList"));
    IdiomList->setObjectName(QStringLiteral("IdiomList"));
    KindList->setObjectName(QStringLiteral("KindList"));

    // A press anywhere on the frame but inside a popup closes the popups.
    for (QWidget* w : std::initializer_list<QWidget*> { WordList, ABCSelector1, edWord, docHeader, docEDic, docFooter,
             cmdBack, cmdEDicGo, cmdSound })
        w->installEventFilter(this);
}

void TKyEnglishDicFrm::LoadResources()
{
    // The bar buttons took their pictures when they were made; the rows of the word list take
    // the manager's icons.
    WordList->RefreshContent();
}

// The paragraph colours are set only after the templates have loaded, because they address
// paragraphs by number.
void TKyEnglishDicFrm::LoadTemplates()
{
    if (!LoadEntryTemplates(FContext, { docHeader, docEDic, docFooter }, EV() ? 320 : 323, *docHeader, EV() ? 9 : 4))
        return;
    if (!EV()) {
        docHeader->SetParaColor(4, theme::words::EntryParaGround.Stored());
        docFooter->SetParaColor(5, theme::words::EntryParaGround.Stored());
    }
}

void TKyEnglishDicFrm::LoadData()
{
    TODFObj* dic = Dictionary();
    if (!dic)
        return;
    // Opening can fail, so Active() is asked again below before the table is used.
    dic->SetActive(true);
    WordList->SetODF(dic);
    WordList->Refresh();
    TODFFile* table = dic->Active() ? dic->ODF() : nullptr;
    // An empty table must leave here: std::clamp needs its lower bound to be no greater than its
    // upper, and with 0 records the range would be 1 to 0.
    if (!table || table->Reccount() == 0)
        return;
    TKyDataObj* data = FContext.Data;
    int n = data ? ReadConfigInt(data->ConfigFilename, EV() ? QStringLiteral("EVDic") : QStringLiteral("EEDic"), 1) : 1;
    // The saved place may not fit the table. With 3000 records, a saved 5000 becomes 3000 and a
    // saved 0 becomes 1.
    n = std::clamp(n, 1, int(table->Reccount()));
    WordList->SetSelIndex(n);
    // False keeps the start silent: the entry is shown as if clicked, but without automatic
    // speech.
    ListClick(false);
}

// Places everything from the frame's size, FLargeList and the present heights of the header and
// footer, so those must be set before the call. At 248 x 556 with the small list, the list is 216
// x 166 beside the alphabet strip and the entry area is 356 high. With a 44-pixel header and no
// footer, docEDic gets 356 - 45 - 44 = 267.
void TKyEnglishDicFrm::Arrange()
{
    const int w = width();
    const int h = height();
    const int words = FLargeList ? h : std::min(kWordsHeight, h);
    panWords->setGeometry(0, 0, w, words);
    Layout1->setGeometry(0, 0, w, kSearchBar);
    cmdBack->SetBounds(2, 2, 30, 30);
    iconSearch->SetBounds(36, 5, 24, 24);
    // The box takes what the back button, the icon and the go button leave, 248 - 62 - 36 = 150 in
    // a frame 248 wide, and never less than 40.
    edWord->SetBounds(62, 3, float(std::max(40, w - 62 - 36)), 28);
    cmdEDicGo->SetBounds(float(w - 32), 2, 30, 30);
    const int listHeight = std::max(0, words - kSearchBar);
    WordList->SetBounds(0, kSearchBar, float(std::max(1, w - kAlphabetWidth)), float(listHeight));
    ABCSelector1->SetBounds(float(w - kAlphabetWidth), kSearchBar, kAlphabetWidth, float(listHeight));

    const int top = kWordsHeight;
    ltContent->setGeometry(0, top, w, std::max(0, h - top));
    ltNotFound->setGeometry(0, top, w, std::max(0, h - top));
    const int ch = ltContent->height();
    panButtons->setGeometry(0, ch - kButtonBar, w, kButtonBar);
    int x = 8;
    // isHidden() is true only for a button hidden explicitly. isVisible() would also be false for
    // every button while the frame itself is not on screen, and the bar would then not be laid
    // out.
    for (TDexButton* b : { cmdSames, cmdIdioms, cmdKind, cmdSearchImage, cmdBrief, cmdViewIdiom }) {
        if (b->isHidden())
            continue;
        b->SetBounds(float(x), (kButtonBar - b->Height()) / 2, b->Width(), b->Height());
        x += int(b->Width()) + 12;
    }
    // ArrangeHeader has stored the height the heading needs in panHeader itself; it is read back
    // here, so a later resize of the frame keeps it.
    const int headerHeight = std::max(panHeader->height(), kMinHeader);
    panHeader->setGeometry(0, 0, w, headerHeight);
    docHeader->setGeometry(0, 0, w - kSoundButton - 4, headerHeight);
    cmdSound->SetBounds(float(w - kSoundButton - 2), float((headerHeight - kSoundButton) / 2), kSoundButton, kSoundButton);
    const int bottom = ch - kButtonBar;
    const int footer = docFooter->isVisible() ? docFooter->height() : 0;
    docFooter->setGeometry(0, bottom - footer, w, footer);
    docEDic->setGeometry(0, headerHeight, w, std::max(0, bottom - footer - headerHeight));
}

// Fits the header and the footer to their text, then lays out the rest. The views must be laid out
// first, since DocumentHeight() is read from them, and Arrange comes last because it takes its
// heights from the sizes set here.
void TKyEnglishDicFrm::ArrangeHeader()
{
    // Letting the views go lays them out; a view never held is laid out here.
    for (TDocumentView* view : { docHeader, docFooter }) {
        if (view->EnableUpdate())
            view->Refresh();
        else
            view->SetEnableUpdate(true);
    }
    panHeader->resize(panHeader->width(), std::max(docHeader->DocumentHeight() + 4, kMinHeader));
    const bool footer = docFooter->GetTextLength() > 0;
    if (footer) {
        docFooter->resize(docFooter->width(), docFooter->DocumentHeight() + (EV() ? 1 : 0));
    }
    docFooter->setVisible(footer);
    Arrange();
}

// Gives the whole height to the list. The flag is set first because Arrange reads it, and because
// HideNotFound brings the entry back only while it is false.
void TKyEnglishDicFrm::ShowLargeList()
{
    FLargeList = true;
    HidePopups();
    ltContent->hide();
    ltNotFound->hide();
    Arrange();
}

// Does nothing when the list is already small, so it can be called without asking first. The flag
// is cleared before HideNotFound, which would otherwise leave the entry hidden.
void TKyEnglishDicFrm::ShowSmallList()
{
    if (!FLargeList)
        return;
    FLargeList = false;
    HidePopups();
    ltContent->show();
    ABCSelector1->ShowSingleChar();
    HideNotFound();
    Arrange();
}

void TKyEnglishDicFrm::HidePopups()
{
    for (QWidget* p : { panSames, panIdioms, panKinds })
        p->hide();
}

// Opens one popup just above the button bar, closing the others first. For a titled list 100 high
// in a frame 556 high, the panel is 136 high at y = 556 - 45 - 136 = 375, and the list gets 136 -
// 30 - 6 = 100, its full height. A longer list is cut to the room of 503.
void TKyEnglishDicFrm::ShowPopup(QWidget* APopup, Qt::Alignment ASide)
{
    HidePopups();
    TOrvListControl* list = APopup == panSames ? SameList : APopup == panIdioms ? IdiomList : KindList;
    const int titled = APopup == panKinds ? 0 : 30;
    // As high as its rows, within the entry's room above the bar.
    const int room = std::max(60, height() - kButtonBar - 8);
    const int full = list->MaxHeight() + (APopup == panKinds ? 12 : 36);
    const int h = std::min(full, room);
    const int w = std::min(kPopupWidth, width());
    int x = APopup->x();
    if (ASide == Qt::AlignLeft)
        x = 0;
    else if (ASide == Qt::AlignRight)
        x = width() - w;
    else
        x = std::clamp(x, 0, std::max(0, width() - w));
    APopup->setGeometry(x, height() - kButtonBar - h, w, h);
    list->SetBounds(4, float(titled + 2), float(w - 8), float(std::max(10, h - titled - 6)));
    APopup->show();
    // ShowNotFound raises its page above its siblings, the popups among them, so the popup has to
    // be raised each time it opens.
    APopup->raise();
}

void TKyEnglishDicFrm::ShowNotFound(const QString& AWord)
{
    lbNotFound->SetText(QStringLiteral("~B") + AWord);
    ltContent->hide();
    ltNotFound->show();
    ltNotFound->raise();
    // The list above shows the headwords nearest the word, so a misspelt word still offers the
    // words it may have meant.
    ShowNearWords(AWord);
}

// Also called when the page is not showing. With the large list open, the entry stays hidden until
// ShowSmallList shows it.
void TKyEnglishDicFrm::HideNotFound()
{
    ltNotFound->hide();
    if (!FLargeList)
        ltContent->show();
}

// A FSoundPos of 0 means the entry has no sound.
void TKyEnglishDicFrm::AutoSpeakWord()
{
    if (AutoSpeakEnabled && FSoundPos != 0 && Manager())
        Manager()->SpeakWord(FSoundPos, false, false);
}

// The languages differ here. English-Vietnamese speaks a word it found and opens the not-found
// page for one it did not, leaving the focus alone in that case. English-English moves the focus
// to the entry either way and shows no such page.
void TKyEnglishDicFrm::cmdEDicGoClick()
{
    const QString text = edWord->Text().trimmed();
    if (text.isEmpty())
        return;
    UseDictionary();
    const bool found = SearchEDic(text, 0);
    if (EV() && found)
        AutoSpeakWord();
    if (!EV() || found)
        docEDic->setFocus(Qt::OtherFocusReason);
    if (EV() && !found)
        ShowNotFound(text);
}

// Loads the entry directly instead of through ListClick, which would put the entry being left back
// into the history, and Back would then swing between two entries.
void TKyEnglishDicFrm::cmdBackClick()
{
    if (FHistory.GetCount() == 0)
        return;
    QString unused;
    const std::int32_t v = FHistory.RemoveLast(unused);
    LoadEntry(v);
    // The count is asked after RemoveLast, so the button goes dead with the last step back.
    cmdBack->setEnabled(FHistory.GetCount() > 0);
    SelectRow(v);
    // The entry number also serves as a record number. It is checked against 1 to Reccount()
    // before the table moves, and the cast to unsigned is reached only for positive values.
    if (TODFObj* dic = Dictionary(); dic && dic->ODF() && v >= 1 && std::uint32_t(v) <= dic->ODF()->Reccount()) {
        dic->ODF()->Go(std::uint32_t(v));
        ShowInEdit(dic->ODF()->GetStringValue(u"Word"));
    }
    HideNotFound();
}

// The flag flips before the current entry is loaded again. The history is not touched, so Back
// does not step through changes of view.
void TKyEnglishDicFrm::cmdBriefClick()
{
    FBriefView = !FBriefView;
    LoadEntry(FCurrentWord);
    cmdBrief->SetIsPressed(FBriefView);
}

void TKyEnglishDicFrm::cmdViewIdiomClick()
{
    FIdiomView = !FIdiomView;
    LoadEntry(FCurrentWord);
    // Pressed means that idioms are hidden, the reverse of the flag, while cmdBrief above follows
    // its flag directly.
    cmdViewIdiom->SetIsPressed(!FIdiomView);
}

void TKyEnglishDicFrm::cmdSoundClick()
{
    if (FSoundPos != 0 && Manager())
        Manager()->SpeakWord(FSoundPos, false, true);
}

// Shows the entry of the selected row. Rows count from 1, so a row below 1 or past the last record
// is ignored. AFromList is true only for a real click on the list; start-up and the Enter or Space
// key pass false and stay silent.
void TKyEnglishDicFrm::ListClick(bool AFromList)
{
    TODFObj* dic = Dictionary();
    TDictManager* m = Manager();
    TODFFile* table = dic && dic->Active() ? dic->ODF() : nullptr;
    const int row = WordList->SelIndex();
    if (!m || !table || row < 1 || std::uint32_t(row) > table->Reccount())
        return;
    // GetStringValue and GetFl read the current record, so the table has to move to the row first.
    table->Go(std::uint32_t(row));
    const QString word = table->GetStringValue(u"Word");
    const std::int32_t p = table->GetFl(u"SoundPos");
    ShowInEdit(word);
    UseDictionary();
    const bool speak = p > 0 && AFromList && AutoSpeakEnabled;
    // The English-English list starts the sound at once; the second request below replays it.
    if (speak && !EV())
        m->SpeakWord(p, false, false);
    const std::int32_t meanings = m->FindWordAt(row);
    // The row may lead to the entry already shown. It is then neither loaded again nor added to
    // the history, so repeated clicks on one row leave a single step back.
    if (meanings != FCurrentWord) {
        // Runs before LoadEntry, while FCurrentWord still names the entry being left. The first
        // entry shown follows a 0, which is not stored, so Back stays disabled after start-up.
        if (FCurrentWord != 0)
            FHistory.AddItem(QString(), FCurrentWord);
        LoadEntry(meanings);
        cmdBack->setEnabled(FHistory.GetCount() > 0);
    }
    HideNotFound();
    if (speak)
        m->SpeakWord(p, true, false);
}

// Handles only the Enter keys. Clearing key and keyChar, which are references, tells the caller
// that the key is used up. English-English speaks a found word here, which its go button does not
// do.
void TKyEnglishDicFrm::EditKeyDown(int& key, QChar& keyChar)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    keyChar = QChar();
    if (EV()) {
        cmdEDicGoClick();
        return;
    }
    const QString text = edWord->Text().trimmed();
    if (text.isEmpty())
        return;
    UseDictionary();
    if (SearchEDic(text, 0))
        AutoSpeakWord();
    docEDic->setFocus(Qt::OtherFocusReason);
}

void TKyEnglishDicFrm::ShowInEdit(const QString& AText)
{
    // A text the frame shows starts no prefix search of its own, and a look-up ends the one the
    // typing started: it would select another row under the entry shown.
    edWord->CancelChange();
    edWord->EnableRaiseEvent = false;
    edWord->SetText(AText);
    edWord->EnableRaiseEvent = true;
}

// Carries a letter typed over the list or the entry into the search box. It replaces the old text
// and leaves the caret behind the letter, so typing "a" and then "b" gives "ab". Unlike ShowInEdit
// it leaves the edit's events on, so the letter can start a prefix search.
void TKyEnglishDicFrm::TypeIntoEdit(QChar c)
{
    edWord->setFocus(Qt::OtherFocusReason);
    edWord->SetText(QString(c));
    edWord->GoToTextEnd();
}

void TKyEnglishDicFrm::ListKeyDown(int& key, QChar& keyChar)
{
    // Backspace is used up even when there is nothing to go back to. Keys that match none of the
    // cases here keep their values and stay with the list.
    if (key == Qt::Key_Backspace) {
        if (cmdBack->isEnabled())
            cmdBackClick();
        key = 0;
        keyChar = QChar();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || keyChar == u' ') {
        ListClick(false);
        key = 0;
        keyChar = QChar();
        return;
    }
    if (IsTypedIntoEdit(keyChar)) {
        TypeIntoEdit(keyChar);
        key = 0;
        keyChar = QChar();
    }
}

void TKyEnglishDicFrm::DocKeyDown(int& key, QChar& keyChar, bool ctrl)
{
    // The key decides; a key event of 0 carries only its typed character.
    const int k = key != 0 ? key : keyChar.toUpper().unicode();
    bool handled = true;
    if (k == Qt::Key_Backspace) {
        if (cmdBack->isEnabled())
            cmdBackClick();
    } else if (k == Qt::Key_Space && !ctrl) {
        if (cmdKind->isEnabled())
            ShowPopup(panKinds, Qt::AlignRight);
    } else if (ctrl && EV() && k == Qt::Key_E) {
        cmdBriefClick();
    } else if (ctrl && EV() && k == Qt::Key_I) {
        cmdViewIdiomClick();
    } else if (ctrl && k == Qt::Key_S) {
        if (cmdSound->isEnabled())
            cmdSoundClick();
    } else if (!ctrl && (keyChar == u'S' || (EV() && (keyChar == u'E' || keyChar == u'I')))) {
        // The shortcuts' capitals typed without Ctrl do nothing.
    } else if (!ctrl && IsTypedIntoEdit(keyChar)) {
        TypeIntoEdit(keyChar);
    } else {
        handled = false;
    }
    if (handled) {
        key = 0;
        keyChar = QChar();
    }
}

void TKyEnglishDicFrm::DocMouseDown(Qt::MouseButton Button, bool ctrl, float X, float Y)
{
    HidePopups();
    // A plain left press only closes the popups. Speaking a word takes the right button or Ctrl.
    if (!ctrl && Button != Qt::RightButton)
        return;
    UseDictionary();
    if (TDictManager* m = Manager())
        m->ClickSpeakWord(*docEDic, QPointF(X, Y), true);
}

// Looks up the text a click has selected, provided it has 1 to 50 characters. In the
// English-Vietnamese frame the format at the start of the selection decides: format 1 opens the
// word in this frame, formats 3 and 15 go to the sub-dictionary, and others do nothing. The
// English-English frame sends any such text to the sub-dictionary, which uses the
// English-Vietnamese database.
void TKyEnglishDicFrm::DocTextClick()
{
    const int length = docEDic->GetSelLength();
    if (length < 1 || length > 50)
        return;
    TDictManager* m = Manager();
    if (!m)
        return;
    const QString text = docEDic->GetSelText();
    if (EV()) {
        if (docEDic->GetFormatID(docEDic->GetSelStart()) == 1) {
            UseDictionary();
            SearchEDic(text, 0);
        }
        // The look-up may have shown another entry: its selection's format decides.
        const std::uint8_t f = docEDic->GetSelLength() > 0 ? docEDic->GetFormatID(docEDic->GetSelStart()) : 0;
        if (docEDic->GetSelLength() > 0 && (f == 3 || f == 15)) {
            m->SetDicDatabase(m->odfEVDic);
            m->SubSearchEVDic(FContext.Entry<TSubDictHooks>(), docEDic->GetSelText());
        }
        return;
    }
    m->SetDicDatabase(m->odfEVDic);
    m->SubSearchEVDic(FContext.Entry<TSubDictHooks>(), text);
}

void TKyEnglishDicFrm::ObjClick(TDocumentView& ADoc, TObjectInfo* AInfo)
{
    ClickEntryObject(FContext, ADoc, *docEDic, AInfo, FEWordDisplaying, FSoundPos);
}

void TKyEnglishDicFrm::resizeEvent(QResizeEvent* event)
{
    // A resize by the user drops the not-found page; the size a hidden frame takes when it is
    // first shown does not.
    if (isVisible() && event->oldSize().isValid() && event->oldSize() != event->size())
        HideNotFound();
    Arrange();
}

// Receives presses on the bare frame and, by Qt's rule, those its child widgets ignore.
void TKyEnglishDicFrm::mousePressEvent(QMouseEvent*)
{
    HidePopups();
}

void TKyEnglishDicFrm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Qt shows children again together with their parent unless they were hidden explicitly, so an
    // open popup would otherwise be back when the frame returns.
    HidePopups();
}

bool TKyEnglishDicFrm::eventFilter(QObject* watched, QEvent* event)
{
    // The three buttons that open popups are left out, since ShowPopup closes the others itself.
    // The filter only watches: the base class returns false, so the press still reaches its
    // control.
    if (event->type() == QEvent::MouseButtonPress && watched != cmdSames && watched != cmdIdioms && watched != cmdKind)
        HidePopups();
    return QWidget::eventFilter(watched, event);
}
