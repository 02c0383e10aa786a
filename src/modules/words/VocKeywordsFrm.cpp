/*
 * Runs the keyword page: a searchable list of the whole table, a panel for the main word, a
 * category list, and a panel for the word under review. The lists identify a word by its 1-based
 * record number, and GoTo turns that into a position in the one shared table. Chosen words fly
 * into a selection list, from which a one-second timer draws words to show and speak. Setup must
 * run after the constructor, since it loads the pictures and opens the table. The destructor
 * stores the page's state in the context, and the next Setup restores it.
 */
#include "modules/words/WordsContext.h"
#include "controls/Theme.h"
#include "modules/words/VocKeywordsFrm.h"

#include "controls/ABCSelector.h"
#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/ODFList.h"
#include "controls/OrvListControl.h"
#include "controls/TimerDibEdit.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/VocPageParts.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"

#include <QFontMetricsF>
#include <QRandomGenerator>

namespace {

// The attribute bits that count as a category, 447 together. Bit 64 is not among them, so a word
// carrying just that bit is listed under OTHERS.
constexpr std::uint32_t kCategoryBits = 1 | 2 | 4 | 8 | 16 | 32 | 128 | 256;
// Ticks of one-second timers. The handlers test for more than these values, so they act on tick 11
// and tick 21.
constexpr int kFirstWaitTicks = 10;
constexpr int kSpeakTicks = 20;
// Pixels of the category captions: their size, and the least they shrink to on a narrow screen.
constexpr double kCategoryCaptionSize = 12;
constexpr double kCategoryCaptionMin = 9;

// What one category button needs: the short caption on the button, the longer title above the
// list, and the colour both use.
struct TCategoryButton {
    const char16_t* Caption;
    const char16_t* Title;
    theme::TThemeColor Colour;
};
// The position in this table is also the index into FCats and KeywordMasks, so rows may be added
// or reordered only together with those. Several loops also rely on there being ten.
constexpr TCategoryButton kCategories[] = {
    { u"BASICS", u"~BBASICS", theme::words::BasicsCategory },
    { u"GENERAL NOUNS", u"~BGENERAL NOUNS", theme::words::GeneralNounsCategory },
    { u"LIVING THINGS", u"~BLIVING THINGS", theme::words::LivingThingsCategory },
    { u"THINGS", u"~BTHINGS", theme::words::ThingsCategory },
    { u"PEOPLE", u"~BPEOPLE", theme::words::PeopleCategory },
    { u"SOCIAL", u"~BSOCIAL", theme::words::SocialCategory },
    { u"ADVs & PREPs", u"~BADVERBS AND PREPOSITIONS", theme::words::AdverbsCategory },
    { u"IDIOMS", u"~BIDIOMS", theme::words::IdiomsCategory },
    { u"OTHERS", u"~BOTHERS", theme::words::OthersCategory },
    { u"AmE vs BrE", u"~BAMERICAN vs BRITISH", theme::words::AmericanBritishCategory },
};

TDexButton* IconButton(QWidget* parent, std::function<void()> click, const QString& tip)
{
    // The button starts without a picture; LoadPictures gives it one later.
    TDexButton* b = NewGlyphButton(parent, QString(), nullptr, 0, theme::words::SmallToolSize);
    b->setToolTip(tip);
    b->OnClick = [click](TControl*) { click(); };
    return b;
}

TDocumentView* Document(QWidget* parent)
{
    auto* doc = new TDocumentView(parent);
    // The keywords' documents take their formats from the dictionary template.
    doc->SetDocumentType(dtUseTemplate);
    doc->SetEnableSelecting(false);
    doc->SetOptions(0);
    doc->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    doc->OnRecolor = [doc](QObject*) { ScaleDocumentParagraphs(*doc); };
    return doc;
}

} // namespace

// Tells whether a word belongs to the category of AMask. Two masks are not bit tests and must be
// handled first: the language mask asks for a non-zero ALang, and the others mask asks for a word
// with no category bit at all. A word with several bits belongs to several categories, so Attr 3
// passes for mask 1 and for mask 2.
bool KeywordInCategory(std::uint32_t AMask, std::int32_t AAttr, std::uint8_t ALang)
{
    if (AMask == KeywordLangMask)
        return ALang != 0;
    if (AMask == KeywordOthersMask)
        return (std::uint32_t(AAttr) & kCategoryBits) == 0;
    return (std::uint32_t(AAttr) & AMask) != 0;
}

int KeywordIcon(std::int32_t AAttr)
{
    // The first match in table order decides, so a word in several categories still gets one icon.
    // 8 is the icon for a word that matches none of the first eight masks.
    for (int i = 0; i < 8; ++i) {
        if (std::uint32_t(AAttr) & KeywordMasks[std::size_t(i)])
            return i;
    }
    return 8;
}

TKyVocKeywordsFrm::TKyVocKeywordsFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyVocChildFrm(AOwner, AContext)
{
    lbTitle->SetText(QStringLiteral("~B3,000 KEYWORDS"));
    if (TKyDataObj* data = FContext.Data)
        FTable = data->odfKeywords;
    // These image lists are still empty here. The controls below get their pointers, and
    // LoadPictures fills them in Setup.
    dexAllWords = new TDEXImage(this);
    dexIcons = new TDEXImage(this);
    dexSearchIcon = new TDEXImage(this);
    // Gives 0 to bound - 1. Being a member, the source of chance can be replaced; callers must
    // pass a bound above 0.
    Random = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };

    panBackground = NewRoundPanel(this, theme::words::KeywordsGround.Argb(), 0);
    panBackground->OnPainting = [this](TControl* sender, QPainter& painter, const QRectF& rect) {
        // The background picture arrives in Setup, so painting before that has to cope with none.
        if (FDibBk && !FDibBk->IsEmpty())
            FDibBk->Draw9Patches(painter, rect, 2, sender->AbsoluteOpacity());
    };
    panBackground->OnResize = [this](TControl*) { panBackgroundResize(); };

    ltList = new QWidget(panBackground);
    DexPicture1 = new TDexPicture(ltList);
    DexPicture1->SetPicture(dexAllWords);
    DexPicture1->SetStretch(true);
    edSearch = new TTimerDibEdit(ltList);
    edSearch->SetPromptText(QStringLiteral("type a word to search"));
    edSearch->OnChanged = [this](TControl*) { edSearchChanged(); };
    DexPicture2 = new TDexPicture(edSearch);
    DexPicture2->SetPicture(dexSearchIcon);
    DexPicture2->SetHitTest(false);
    WordList = new TODFList(ltList);
    WordList->SetODF(FTable);
    WordList->SetFieldname(QStringLiteral("Word"));
    WordList->SetItemHeight(24);
    // Room for the category icon before the word.
    WordList->SetSpace(22);
    WordList->SetIcons(dexIcons);
    WordList->SetTextColor(theme::words::TextInk.Stored());
    if (TDictManager* dm = WordsDictionary(FContext))
        WordList->SetTrailIcons(dm->dexDic);
    // Moving through the list shows the word silently; a click is what speaks it.
    WordList->OnPosChange = [this](TODFList*, int position) { ShowMainWord(position, false); };
    WordList->OnClick = [this](TControl*) { SpeakKeyword(FCurrentWordIndex, true); };
    WordList->OnDblClick = [this](TControl*) {
        TODFFile* t = GoTo(WordList->SelIndex());
        if (t)
            FContext.SearchEDic(t->GetStringValue(u"Word"), 0, true, false, true);
    };
    WordList->OnGetIconIndex = [this](TODFList*, int index, int& idx) {
        // A row whose record cannot be reached leaves idx as the list passed it in.
        if (TODFFile* t = GoTo(index))
            idx = KeywordIcon(t->GetFl(u"Attr"));
    };
    WordList->OnGetTrailIconIndex = [this](TODFList*, int index, int& idx) {
        TODFFile* t = GoTo(index);
        // -1 means no icon, for words without a sound; the selected row takes picture 11, the
        // others picture 5.
        idx = !t || t->GetFl(u"SoundPos") <= 0 ? -1 : index == WordList->SelIndex() ? 11 : 5;
    };
    ABCSelector1 = new TABCSelector(ltList);
    ABCSelector1->OnCharClick = [this](TABCSelector*, const QString& text) { ABCSelector1CharClick(text); };

    panMain = NewRoundPanel(panBackground, theme::words::PanelPaper.Argb(0xF8), 8);
    lbMainWord = NewPageLabel(panMain, QStringLiteral("Merriweather"), 16, theme::words::MainWordInk.Stored(),
        QStringLiteral("~Bword"));
    cmdMainSound = IconButton(panMain, [this] { SpeakKeyword(FCurrentWordIndex, false); }, QStringLiteral("Listen"));
    cmdAdd = IconButton(panMain, [this] { cmdAddClick(); }, QStringLiteral("Add to the selected words"));
    docMain = Document(panMain);

    layoutCats = new QWidget(panBackground);
    layoutButtons = new QWidget(layoutCats);
    for (int i = 0; i < 10; ++i) {
        const TCategoryButton& c = kCategories[i];
        theme::TPillLook look = theme::words::GoPill;
        look.Fill = c.Colour;
        look.Font.Pixels = float(kCategoryCaptionSize);
        TDexButton* b = NewPillButton(layoutButtons, QString(), QString::fromUtf16(c.Caption), look);
        // No glyph above: the caption is centred and wraps between its words.
        b->SetGlyphLayout(TPicButtonLayout::blTop);
        b->SetGlyphMargin(0);
        b->setObjectName(QStringLiteral("cmdCat_%1").arg(i + 1, 2, 10, QChar(u'0')));
        b->OnClick = [this, i](TControl*) { cmdCatClick(i); };
        FCats[std::size_t(i)] = b;
    }
    lbCategory = NewPageLabel(layoutCats, QStringLiteral("MyriadProCond"), 15, theme::words::TextInk.Stored(),
        QStringLiteral("~BBASICS"));
    SubWordList = new TOrvListControl(layoutCats);
    QFont merri(QStringLiteral("Merriweather"));
    merri.setPointSizeF(14);
    SubWordList->SetFont(merri);
    SubWordList->SetTextColor(theme::words::TextInk.Stored());
    SubWordList->SetShowNumber(true);
    SubWordList->SetAutoNumbering(false);
    SubWordList->SetIndent(4 + 28);
    if (TDictManager* dm = WordsDictionary(FContext))
        SubWordList->SetIcons(dm->dexDic);
    SubWordList->SetCanFocus(true);
    SubWordList->OnMouseClicked = [this](QObject*, float, float, TShiftState) {
        // The item data is the record number stored by ShowKeywordCategory, so the word opens
        // without a search.
        if (SubWordList->ItemIndex() >= 0)
            ShowMainWord(SubWordList->GetItemData(SubWordList->ItemIndex()), true);
    };
    SubWordList->OnDblClick = [this](TControl*) {
        if (SubWordList->ItemIndex() >= 0)
            FContext.SearchEDic(SubWordList->GetItem(SubWordList->ItemIndex()), 0, true, false, true);
    };

    panSub = NewRoundPanel(panBackground, theme::words::PanelPaper.Argb(0xF8), 8);
    lbSubWord = NewPageLabel(panSub, QStringLiteral("Merriweather"), 16, theme::words::SubWordInk.Stored(),
        QStringLiteral("~Bword to learn"));
    cmdSubSound = IconButton(panSub, [this] { SpeakKeyword(FCurrentSubWordIndex, false); }, QStringLiteral("Listen"));
    cmdSearch = IconButton(panSub, [this] {
        // Labels hold "~B" before the word; mid(2) takes it off so that the bare word is looked
        // up.
        const QString word = lbSubWord->Text().mid(2);
        if (!word.isEmpty())
            FContext.SearchEDic(word, 0, true, false, true);
    }, QStringLiteral("Look up"));
    docSub = Document(panSub);

    layoutSelect = NewRoundPanel(panBackground, theme::words::PanelPaper.Argb(0xF0), 8);
    lbSelected = NewPageLabel(layoutSelect, QStringLiteral("Segoe UI"), 11, theme::words::LabelInk.Stored(),
        QStringLiteral("~BSelected words:"));
    cmdRemove = IconButton(layoutSelect, [this] { cmdRemoveClick(); }, QStringLiteral("Remove"));
    cmdRemove->setEnabled(false);
    cmdStop = NewPillButton(layoutSelect, QString(), QStringLiteral("STOP"), theme::words::StopPill);
    cmdStop->OnClick = [this](TControl*) { cmdStopClick(); };
    cmdPlay = NewPillButton(layoutSelect, QString(), QStringLiteral("AUTO PLAY"), theme::words::GoPill);
    cmdPlay->OnClick = [this](TControl*) { cmdPlayClick(); };
    // Both start disabled. AUTO PLAY becomes available with the first word added, or after a stop.
    cmdStop->setEnabled(false);
    cmdPlay->setEnabled(false);
    ListSelected = new TOrvListControl(layoutSelect);
    QFont seravek(QStringLiteral("Seravek"));
    seravek.setPointSizeF(12.2);
    ListSelected->SetFont(seravek);
    ListSelected->SetTextColor(theme::words::TextInk.Stored());
    ListSelected->SetShowNumber(false);
    ListSelected->SetAutoLineHeight(false);
    ListSelected->SetCanFocus(true);
    ListSelected->SetOnChanged([this](QObject*) { ListSelectedChanged(); });
    ListSelected->SetOnMeasureItem([this](QObject*, int, TOrvListItem* p, int& h) {
        TOrvListModel* m = ListSelected->ListModel();
        const float w = m->ItemWidth();
        // The text is measured at the width the drawing below leaves it, 4 pixels off each side;
        // with another width, lines could wrap differently from what was measured. The extra 8
        // pixels cover the gap and the padding.
        if (TDibCanvas* dc = m->DibCanvas())
            h = int(std::ceil(m->MeasureText(*dc, QRectF(0, 0, std::max(1.0f, w - 8), 2), p->Content, {}, false))) + 8;
    });
    ListSelected->SetOnDrawItem([this](QObject*, TDibCanvas& c, int, TOrvListItem* p, bool selected) {
        TOrvListModel* m = ListSelected->ListModel();
        // The chip starts 3 pixels down in its row, which leaves a gap between neighbouring chips.
        const QRectF r(p->x, p->y + 3, m->ItemWidth(), p->Height - 3);
        const std::uint32_t fill
            = selected ? theme::words::SelectedWordFill.Stored() : theme::words::WordChipFill.Stored();
        const std::uint32_t frame
            = selected ? theme::words::SelectedWordFrame.Stored() : theme::words::WordChipFrame.Stored();
        c.FillRect(r, fill, 1.0f);
        c.Rectangle(r, frame, 1.0f, 1.0f);
        const TColor text = selected ? theme::TextOnDark.Stored() : ListSelected->TextColor();
        m->DrawText(c, r.adjusted(4, 1, -4, -1), p->Content, {}, RGBToAlphaColor(text), TTextAlign::Center, false, true);
    });

    cmdShowSub = IconButton(panBackground, [this] { cmdShowSubClick(); }, QStringLiteral("Selected words"));

    wordAni = NewRoundPanel(panBackground, theme::words::FlyingWordPanel.Argb(0xE0), 6);
    lbWordAni = NewPageLabel(wordAni, QStringLiteral("Merriweather"), 14, theme::words::MainWordInk.Stored());
    wordAni->hide();
    // Each animation moves one coordinate and rereads the other, so the two can run together and
    // make up one flight.
    FloatAnimation1 = std::make_unique<TFloatAnimation>(this, [this](float y) { wordAni->move(wordAni->x(), int(std::lround(y))); });
    FloatAnimation1->Duration = 0.5f;
    FloatAnimation1->Interpolation = TInterpolationType::Bounce;
    // Only the vertical animation reports its end, so one flight adds one word.
    FloatAnimation1->OnFinish = [this](TFloatAnimation*) { FloatAnimation1Finish(); };
    FloatAnimationX = std::make_unique<TFloatAnimation>(this, [this](float x) { wordAni->move(int(std::lround(x)), wordAni->y()); });
    FloatAnimationX->Duration = 0.5f;
    FloatAnimationX->Interpolation = TInterpolationType::Bounce;
    FloatAnimationX->AnimationType = TAnimationType::In;

    // Both timers tick once a second and count in Tag, so a wait can be restarted by zeroing the
    // Tag without touching the timer.
    for (TTimer* t : { &firstWait, &timerSpeak }) {
        t->SetEnabled(false);
        t->SetInterval(1000);
    }
    firstWait.OnTimer = [this] { firstWaitTimer(); };
    timerSpeak.OnTimer = [this] { timerSpeakTimer(); };

    // The template goes in before the views are first laid out: their lines point into its
    // paragraph formats.
    TKyDataObj* data = FContext.Data;
    if (const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr) {
        for (TDocumentView* doc : { docMain, docSub }) {
            doc->LoadTemplateFromResource(pack.get(), 320);
            ScaleDocumentParagraphs(*doc);
        }
    }
}

TKyVocKeywordsFrm::~TKyVocKeywordsFrm()
{
    // The entry belongs to the context and outlives this page. The selection is saved as text
    // alone, without record numbers; SelectedRecord finds them again when they are needed.
    TKeywordsRunState& s = FContext.Entry<TKeywordsRunState>();
    s.Category = FCurrentCategory;
    s.WordIndex = FCurrentWordIndex;
    s.SubWordIndex = FCurrentSubWordIndex;
    s.Selected = ListSelected->Text();
    // An animation that ends during teardown must not call back into a page that is half gone.
    FloatAnimation1->OnFinish = nullptr;
    firstWait.SetEnabled(false);
    timerSpeak.SetEnabled(false);
}

void TKyVocKeywordsFrm::LoadPictures()
{
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    // Without the resource file the page still works, just without pictures.
    if (!pack)
        return;
    FDibBk = pack->GetDibObject(79);
    LoadImageList(*dexAllWords, *pack, 80);
    LoadImageList(*dexIcons, *pack, 81);
    LoadImageList(*dexSearchIcon, *pack, 83);
    const std::pair<TDexButton*, int> glyphs[] = { { cmdMainSound, 82 }, { cmdSubSound, 82 }, { cmdSearch, 83 },
        { cmdAdd, 84 }, { cmdRemove, 85 }, { cmdShowSub, 86 } };
    for (const auto& [button, id] : glyphs)
        LoadButtonGlyph(*button, *pack, id);
}

// Moves the shared table to record N and returns it, or null when the table is closed or N is out
// of range. Records count from 1, so with 3000 of them both 0 and 3001 give null. The fields read
// through the result belong to N only until something else moves the table, so callers read them
// at once or call GoTo again.
TODFFile* TKyVocKeywordsFrm::GoTo(int N)
{
    TODFFile* t = FTable && FTable->Active() ? FTable->ODF() : nullptr;
    if (!t || N < 1 || std::uint32_t(N) > t->Reccount())
        return nullptr;
    t->Go(std::uint32_t(N));
    return t;
}

void TKyVocKeywordsFrm::Setup()
{
    LoadPictures();
    // The table has to be open before the list refreshes and before any word is shown, as GoTo
    // finds nothing in a closed one.
    if (FTable)
        FTable->SetActive(true);
    WordList->Refresh();
    FCurrentWordIndex = 0;
    FCurrentSubWordIndex = 0;
    WordList->SetSelIndex(1);
    firstWait.Tag = 0;
    firstWait.SetEnabled(true);
    cmdSubSound->hide();
    cmdSearch->hide();

    TKeywordsRunState& s = FContext.Entry<TKeywordsRunState>();
    // A saved category that matches no other mask falls back to button 0. Going through
    // cmdCatClick brings back the button, the title and the list together.
    int button = 0;
    for (int i = 1; i < 10; ++i) {
        if (KeywordMasks[std::size_t(i)] == s.Category)
            button = i;
    }
    cmdCatClick(button);
    ShowMainWord(s.WordIndex > 0 ? s.WordIndex : 1, false);
    // Comes after the two buttons were hidden above, because ShowSubWord shows them again as the
    // word requires.
    if (s.SubWordIndex > 0)
        ShowSubWord(s.SubWordIndex, false);
    // The rows come back as text without record numbers. The saved copy is cleared, since the list
    // now holds the selection and the destructor writes it anew.
    if (!s.Selected.isEmpty()) {
        ListSelected->SetText(s.Selected);
        ListSelected->Refresh();
        s.Selected.clear();
    }
    FContext.ShowReferences(false);
    ABCSelector1->SetTextSize(11);
}

void TKyVocKeywordsFrm::ShowMainWord(int N, bool ASpeak)
{
    FCurrentWordIndex = N;
    TODFFile* t = GoTo(N);
    if (!t)
        return;
    LoadEditorFromMemo(FTable, N, docMain, QStringLiteral("Meanings"));
    // Positions the table again, because the load was given the same table and may have moved it.
    t = GoTo(N);
    lbMainWord->SetText(QStringLiteral("~B") + t->GetStringValue(u"Word"));
    cmdMainSound->setVisible(t->GetFl(u"SoundPos") > 0);
    // Asks whether the button is shown within its panel, which holds for a word with a sound even
    // while the page itself is not on screen.
    if (ASpeak && cmdMainSound->isVisibleTo(panMain))
        SpeakKeyword(N, true);
    // Restarts the review's count, so the next word does not come right after the user opened one.
    timerSpeak.Tag = 0;
}

// The counterpart of ShowMainWord for the review panel, reached from the selection list, the
// review timer and Setup. The look-up button stays hidden until the first word gets here. It also
// zeroes the review count, which gives each new word its full time.
void TKyVocKeywordsFrm::ShowSubWord(int N, bool ASpeak)
{
    FCurrentSubWordIndex = N;
    TODFFile* t = GoTo(N);
    if (!t)
        return;
    LoadEditorFromMemo(FTable, N, docSub, QStringLiteral("Meanings"));
    t = GoTo(N);
    lbSubWord->SetText(QStringLiteral("~B") + t->GetStringValue(u"Word"));
    const std::int32_t sound = t->GetFl(u"SoundPos");
    cmdSubSound->setVisible(sound > 0);
    cmdSearch->setVisible(true);
    if (ASpeak && sound > 0) {
        if (TDictManager* dm = WordsDictionary(FContext))
            dm->SpeakWord(sound, false, false);
    }
    timerSpeak.Tag = 0;
}

// Speaks record N and does nothing without the record or a dictionary. AOnlyAvailable is handed on
// to the dictionary: clicks in the lists pass true, the Listen buttons pass false.
void TKyVocKeywordsFrm::SpeakKeyword(int N, bool AOnlyAvailable)
{
    TODFFile* t = GoTo(N);
    TDictManager* dm = WordsDictionary(FContext);
    if (!t || !dm)
        return;
    const std::int32_t sound = t->GetFl(u"SoundPos");
    dm->SetDicDatabase(dm->odfEVDic);
    dm->SpeakWord(sound, AOnlyAvailable, true);
}

// Makes one index choose the button, the title with its colour, and the mask, which keeps the
// three in step. An index outside 0 to 9 is ignored.
void TKyVocKeywordsFrm::cmdCatClick(int AIndex)
{
    if (AIndex < 0 || AIndex >= 10)
        return;
    TDexButton* b = FCats[std::size_t(AIndex)];
    SetCategoryButtons(b);
    lbCategory->SetText(QString::fromUtf16(kCategories[AIndex].Title));
    lbCategory->SetFontColor(b->Colors()->BackColor());
    ShowKeywordCategory(KeywordMasks[std::size_t(AIndex)]);
}

void TKyVocKeywordsFrm::SetCategoryButtons(TDexButton* APressed)
{
    // The chosen button is the disabled one, which marks the choice and also keeps a second click
    // from refilling the same list.
    for (TDexButton* b : FCats)
        b->setEnabled(b != APressed);
}

void TKyVocKeywordsFrm::ShowKeywordCategory(std::uint32_t AMask)
{
    FCurrentCategory = AMask;
    // Updates stay off while rows are added, as a category can hold a large part of the table.
    // They must be turned on again below on every path, so do not return from inside the loop.
    SubWordList->ListModel()->SetEnableUpdated(false);
    SubWordList->Clear();
    TODFFile* t = FTable && FTable->Active() ? FTable->ODF() : nullptr;
    const std::uint32_t count = t ? t->Reccount() : 0;
    for (std::uint32_t n = 1; n <= count; ++n) {
        t->Go(n);
        if (!KeywordInCategory(AMask, t->GetFl(u"Attr"), t->GetFb(u"Lang")))
            continue;
        // The record number goes along as item data, which lets a click open the word directly.
        TOrvListItem* item = SubWordList->AddItemData(t->GetStringValue(u"Word"), int(n));
        // Image 5 of the word-list icons is the sound mark.
        item->Number = t->GetFl(u"SoundPos") > 0 ? 6 : 0;
    }
    SubWordList->ListModel()->SetEnableUpdated(true);
}

// Selects the entry nearest to AText in the word list. The letter strip and the search box both
// come here. The text is lowered before the search, and a result of 0 or less leaves the selection
// alone.
void TKyVocKeywordsFrm::ABCSelector1CharClick(const QString& AText)
{
    TODFFile* t = FTable && FTable->Active() ? FTable->ODF() : nullptr;
    if (!t || AText.isEmpty())
        return;
    const std::int32_t n = t->SeekNear(AText.toLower());
    if (n > 0)
        WordList->SetSelIndex(n);
}

void TKyVocKeywordsFrm::edSearchChanged()
{
    const QString text = edSearch->Text().trimmed();
    // Clearing the box keeps the current word instead of jumping to the start.
    if (!text.isEmpty())
        ABCSelector1CharClick(text);
}

bool TKyVocKeywordsFrm::SelectIfListed(const QString& AWord)
{
    for (int i = 0; i < ListSelected->Count(); ++i) {
        // The comparison is exact, including case. A match is selected, so the user sees where the
        // word already is.
        if (ListSelected->GetItem(i) == AWord) {
            ListSelected->SetItemIndex(i);
            return true;
        }
    }
    return false;
}

void TKyVocKeywordsFrm::cmdAddClick()
{
    const QString word = lbMainWord->Text().mid(2);
    // One flight at a time: the flying word has a single slot, and a second click would overwrite
    // it before the first word has landed.
    if (word.isEmpty() || SelectIfListed(word) || FloatAnimation1->Running())
        return;
    if (!layoutSelect->isVisibleTo(panBackground)) {
        panSub->hide();
        layoutSelect->show();
    }
    // The word and its record are kept from this moment, since the user may open another word
    // during the half second of flight.
    FFlyingWord = word;
    FFlyingRecord = FCurrentWordIndex;
    lbWordAni->SetText(QStringLiteral("~B") + word);
    // 8 pixels on either side of the text, and at least 80 in all: a text of 100 gives 116, one of
    // 40 gives 80.
    const int w = std::max(80, int(lbWordAni->GetTextSize().width()) + 16);
    wordAni->setGeometry(60, 18, w, 30);
    lbWordAni->setGeometry(8, 3, w - 16, 24);
    wordAni->show();
    wordAni->raise();
    // The start values repeat the position set above; if they differed, the word would jump on the
    // first frame. The stops put its centre on the centre of the selection panel: with y 8 and
    // height 600, a 30-high word stops at 293.
    FloatAnimation1->StartValue = 18;
    FloatAnimation1->StopValue = float(layoutSelect->y() + layoutSelect->height() / 2 - wordAni->height() / 2);
    FloatAnimationX->StartValue = 60;
    FloatAnimationX->StopValue = float(layoutSelect->x() + layoutSelect->width() / 2 - w / 2);
    FloatAnimation1->Start();
    FloatAnimationX->Start();
}

void TKyVocKeywordsFrm::FloatAnimation1Finish()
{
    wordAni->hide();
    ListSelected->AddItemData(FFlyingWord, FFlyingRecord);
    ListSelected->Refresh();
    // While a review is running AUTO PLAY stays disabled, and the new word simply joins the draw.
    cmdPlay->setEnabled(!timerSpeak.Enabled());
}

// Returns the record number of a selected row, or 0 when there is none. A number already stored is
// used directly. Otherwise the word is sought in the table and its record stored in the row, so
// the search is done once.
int TKyVocKeywordsFrm::SelectedRecord(int ARow)
{
    const int data = ListSelected->GetItemData(ARow);
    if (data > 0)
        return data;
    // A row restored from the run's text carries no record: its word finds it.
    TODFFile* t = FTable && FTable->Active() ? FTable->ODF() : nullptr;
    const QString word = ListSelected->GetItem(ARow);
    if (!t || word.isEmpty())
        return 0;
    const std::uint32_t n = t->Seek(word);
    // Accepts the record only if its word is exactly the one sought.
    if (n > 0 && t->GetStringValue(u"Word") == word) {
        ListSelected->SetItemData(ARow, int(n));
        return int(n);
    }
    return 0;
}

void TKyVocKeywordsFrm::ListSelectedChanged()
{
    const int row = ListSelected->ItemIndex();
    cmdRemove->setEnabled(row >= 0);
    // With no row selected the last word stays on show. Selecting a row opens the word and speaks
    // it.
    if (row >= 0) {
        if (const int n = SelectedRecord(row); n > 0)
            ShowSubWord(n, true);
    }
}

void TKyVocKeywordsFrm::cmdRemoveClick()
{
    timerSpeak.Tag = 0;
    if (ListSelected->ItemIndex() >= 0)
        ListSelected->DeleteItem(ListSelected->ItemIndex());
    // Asks for the selection again, since deleting may have left no row selected.
    cmdRemove->setEnabled(ListSelected->ItemIndex() >= 0);
}

void TKyVocKeywordsFrm::cmdShowSubClick()
{
    // The state is read once before either panel changes, so exactly one of them is shown
    // afterwards.
    const bool sub = panSub->isVisibleTo(panBackground);
    layoutSelect->setVisible(sub);
    panSub->setVisible(!sub);
}

// Puts timers and buttons into the running state, for the AUTO PLAY button and for the automatic
// start alike. It stops firstWait, which would otherwise start the review a second time. No word
// is shown here: cmdPlayClick shows one at once, while an automatic start waits for the first full
// count.
void TKyVocKeywordsFrm::StartReview()
{
    timerSpeak.Tag = 0;
    timerSpeak.SetEnabled(true);
    firstWait.SetEnabled(false);
    cmdStop->setEnabled(true);
    cmdPlay->setEnabled(false);
}

void TKyVocKeywordsFrm::cmdPlayClick()
{
    StartReview();
    ShowNextWordToLearn();
}

void TKyVocKeywordsFrm::cmdStopClick()
{
    // Also cancels an automatic start that is still pending. Play may be enabled with nothing
    // selected, because the review then draws from the whole table.
    firstWait.SetEnabled(false);
    timerSpeak.SetEnabled(false);
    cmdStop->setEnabled(false);
    cmdPlay->setEnabled(true);
}

void TKyVocKeywordsFrm::firstWaitTimer()
{
    if (++firstWait.Tag > kFirstWaitTicks) {
        firstWait.Tag = 0;
        StartReview();
    }
}

void TKyVocKeywordsFrm::timerSpeakTimer()
{
    if (++timerSpeak.Tag > kSpeakTicks) {
        timerSpeak.Tag = 0;
        ShowNextWordToLearn();
        // The review panel may be hidden behind the selection, so it is brought back when a new
        // word arrives.
        if (!panSub->isVisibleTo(panBackground)) {
            layoutSelect->hide();
            panSub->show();
        }
    }
}

// Draws the next word at random, from the selection if it has more than two words and otherwise
// from the whole table. A draw that hits the word on show is repeated, so the same word seldom
// comes twice running.
void TKyVocKeywordsFrm::ShowNextWordToLearn()
{
    const QString shown = lbSubWord->Text().mid(2);
    // The draws are bounded: a selection whose every word is the one shown takes the last draw.
    if (ListSelected->Count() > 2) {
        int row = 0;
        for (int i = 0; i < MaxReviewDraws; ++i) {
            row = Random(ListSelected->Count());
            if (ListSelected->GetItem(row).compare(shown, Qt::CaseInsensitive) != 0)
                break;
        }
        // A row whose word is not in the table gives 0, and the panel keeps its word until the
        // next turn.
        if (const int n = SelectedRecord(row); n > 0)
            ShowSubWord(n, true);
        return;
    }
    TODFFile* t = FTable && FTable->Active() ? FTable->ODF() : nullptr;
    const int count = t ? int(t->Reccount()) : 0;
    if (count < 1)
        return;
    int n = 1;
    for (int i = 0; i < MaxReviewDraws; ++i) {
        // Random counts from 0 and records from 1: with 3000 records this gives 1 to 3000.
        n = Random(count) + 1;
        t->Go(std::uint32_t(n));
        if (t->GetStringValue(u"Word").compare(shown, Qt::CaseInsensitive) != 0)
            break;
    }
    ShowSubWord(n, true);
}

void TKyVocKeywordsFrm::resizeEvent(QResizeEvent* event)
{
    TKyVocChildFrm::resizeEvent(event);
    // The top 44 pixels stay free above the panel.
    panBackground->setGeometry(0, 44, width(), std::max(0, height() - 44));
    panBackgroundResize();
}

void TKyVocKeywordsFrm::layoutButtonsResize()
{
    // w is the step from one button to the next, including a gap of 6. At a width of 280 a button
    // is 51.2 wide and the step 57.2, so the fifth ends at 280.
    const double w = (layoutButtons->width() - 24) / 5.0 + 6;
    // A caption breaks between its words onto a second line; only a word wider than its button
    // makes the captions shrink together, never below a readable size.
    QFont f(FCats[0]->TextSettings().Family);
    f.setBold(true);
    f.setPixelSize(kCategoryCaptionSize);
    const QFontMetricsF metrics(f);
    double widest = 0;
    for (const TCategoryButton& c : kCategories)
        for (const QString& word : QString::fromUtf16(c.Caption).split(u' '))
            widest = std::max(widest, metrics.horizontalAdvance(word));
    // A word has w - 12 pixels of room. With 45.2 of room, a widest word of 50 gives size 10.8,
    // and one of 70 would give 7.7 and is held at 9.
    const float points = float(std::clamp(kCategoryCaptionSize * (w - 12) / std::max(1.0, widest),
        kCategoryCaptionMin, kCategoryCaptionSize));
    for (TDexButton* b : FCats) {
        TButtonTextSettings text = b->TextSettings();
        // Sets the text only when the size changes, which spares the ten buttons needless updates
        // during a resize.
        if (text.Size != points) {
            text.Size = points;
            b->SetTextSettings(text);
        }
    }
    for (int i = 0; i < 10; ++i) {
        const int column = i % 5;
        const int row = i / 5;
        // Two rows 50 apart and 44 high take up 94 pixels, the height panBackgroundResize gives
        // the button area.
        FCats[std::size_t(i)]->SetBounds(float(w * column), float(row * 50), float(w - 6), 44);
    }
}

void TKyVocKeywordsFrm::panBackgroundResize()
{
    const int W = panBackground->width();
    const int H = panBackground->height();
    const int listWidth = 230;
    ltList->setGeometry(8, 8, listWidth, std::max(0, H - 16));
    DexPicture1->setGeometry(0, 0, listWidth, 40);
    edSearch->setGeometry(0, 44, listWidth, 34);
    DexPicture2->setGeometry(std::max(0, listWidth - 32), 2, 30, 30);
    WordList->setGeometry(0, 82, listWidth - 26, std::max(0, ltList->height() - 82));
    ABCSelector1->setGeometry(listWidth - 24, 82, 24, std::max(0, ltList->height() - 82));

    const int mainX = listWidth + 16;
    // At least wide enough for the longest word of a category caption at its least size.
    const int mainWidth = std::clamp(W / 3, 280, 380);
    // Of the height between the margins, 11/20 goes to the main word: at H 616 that is 330, and
    // the category area runs from 346 to 608.
    const int mainHeight = std::max(0, (H - 16) * 11 / 20);
    panMain->setGeometry(mainX, 8, mainWidth, mainHeight);
    lbMainWord->setGeometry(12, 6, std::max(0, mainWidth - 100), 32);
    cmdMainSound->move(mainWidth - 84, 4);
    cmdAdd->move(mainWidth - 44, 4);
    docMain->setGeometry(8, 44, std::max(0, mainWidth - 16), std::max(0, mainHeight - 52));
    layoutCats->setGeometry(mainX, mainHeight + 16, mainWidth, std::max(0, H - mainHeight - 24));
    layoutButtons->setGeometry(0, 0, mainWidth, 94);
    layoutButtonsResize();
    lbCategory->setGeometry(4, 98, mainWidth - 8, 26);
    SubWordList->setGeometry(0, 128, mainWidth, std::max(0, layoutCats->height() - 128));

    const int R = panMain->x() + panMain->width();
    const int subWidth = 300;
    // The review panel sits at the right edge but stays at least 56 clear of the main column. At W
    // 800 that means x 582 and a width of 210 instead of 300.
    const int subX = std::max(W - subWidth - 16, R + 56);
    panSub->setGeometry(subX, 8, std::max(0, std::min(subWidth, W - subX - 8)), std::max(0, H - 16));
    lbSubWord->setGeometry(12, 6, std::max(0, panSub->width() - 100), 32);
    cmdSubSound->move(panSub->width() - 84, 4);
    cmdSearch->move(panSub->width() - 44, 4);
    docSub->setGeometry(8, 44, std::max(0, panSub->width() - 16), std::max(0, panSub->height() - 52));
    cmdShowSub->move(R + 16, 12);
    const int A = subX - (R + 16);
    // A is the room between the main column and the review panel. W 1200 leaves 242, enough for
    // the selection to stand in between. W 1000 leaves 89, so the selection takes the review
    // panel's place and cmdShowSub switches between them.
    if (A < 200) {
        const int x = cmdShowSub->x() + cmdShowSub->width() + 16;
        layoutSelect->setGeometry(x, 8, std::max(0, W - x - 8), std::max(0, H - 16));
        layoutSelect->hide();
        cmdShowSub->show();
    } else {
        layoutSelect->setGeometry(cmdShowSub->x(), 8, A, std::max(0, H - 16));
        layoutSelect->show();
        cmdShowSub->hide();
    }
    // Each layout pass ends with the review panel on show, so resizing a narrow page also closes
    // an open selection.
    panSub->show();
    const int sw = layoutSelect->width();
    lbSelected->setGeometry(8, 6, std::max(0, sw - 56), 26);
    cmdRemove->move(std::max(0, sw - 44), 2);
    // The two buttons share the width with 8 pixels before, between and after: at 242 each is 109
    // wide, starting at 8 and at 125.
    cmdPlay->setGeometry(8, 40, std::max(0, (sw - 24) / 2), 32);
    cmdStop->setGeometry(16 + std::max(0, (sw - 24) / 2), 40, std::max(0, (sw - 24) / 2), 32);
    ListSelected->setGeometry(8, 80, std::max(0, sw - 16), std::max(0, layoutSelect->height() - 88));
}
