/*
 * Runs an endless fill-the-gap quiz, driven by timers and callbacks instead of a loop. The first
 * drawn record that passes PrepareQuestion becomes the question, five further records supply the
 * other words, and DealBoxes spreads the six over the answer boxes. A right click starts an
 * animation whose end adds the word to the list and plays its sound, and the end of the sound
 * starts the next search. FChosen and FWords carry a search from tick to tick, while FCurrentWord,
 * FCurrentExample and the blank's position carry the question from the search to the answer. Setup
 * reads the run's list and counters from the context and the destructor writes them back.
 */
#include "modules/words/WordsContext.h"
#include "modules/words/VocExampleFrm.h"

#include "controls/AnimateButton.h"
#include "controls/DEXImage.h"
#include "controls/DFCheckbox.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "platform/FontMapping.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/Timer.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/SoundPlayer.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>


namespace {

constexpr int kBackgroundPicture = 87;
constexpr int kBoardPicture = 88;
constexpr int kWaitingPicture = 89;
constexpr int kButtonPicture = 90;
constexpr int kBuzzSound = 352;
constexpr int kTemplate = 320;
constexpr int kTitleHeight = 44;
constexpr int kBoxWidth = 242;
constexpr int kBoxHeight = 44;
constexpr std::uint8_t kExamplePara = 1;
constexpr std::uint8_t kEnglishFormat = 3;
constexpr std::uint8_t kMeaningFormat = 0;
// The inks of the answer's signs, as format codes: the right word in the gap, a wrong box's word;
// "~C000000" goes back to the label's own colour.
constexpr QStringView kRightInk = u"~C1B7A34";
constexpr QStringView kWrongInk = u"~CC62828";
constexpr QStringView kOwnInk = u"~C000000";

const char16_t kDelimiters[] = u" ,.:;)(!?'\"][/=";

// The view is built from a pointer and so ends before the terminating zero, which therefore does
// not count as a delimiter. A hyphen is not in the set either: a blank that starts in "well-known"
// runs on over the hyphen.
bool IsDelimiter(QChar c) { return std::u16string_view(kDelimiters).find(c.unicode()) != std::u16string_view::npos; }

// The text with a final ".", unless it ends in ".", "!" or "?", then capitalised.
QString Sentence(QString AText)
{
    if (!AText.isEmpty() && !AText.endsWith(u'.') && !AText.endsWith(u'!') && !AText.endsWith(u'?'))
        AText += u'.';
    // The stop is added first, so the length that Capitalize tests includes it: "no" becomes "no."
    // and then "No.", while "no" alone would be too short to be capitalised.
    return Capitalize(AText);
}

QString WithoutCode(QString AText, const QString& ACode)
{
    // Removes every occurrence of the code, in upper or lower case.
    AText.remove(ACode, Qt::CaseInsensitive);
    return AText;
}

// A plain panel that paints a nine-patch picture over itself.
class TPicturePanel : public QWidget {
public:
    explicit TPicturePanel(QWidget* parent)
        : QWidget(parent)
    {
    }
    // Borrowed: the form owns the picture through FBkDib or FBoardDib. While it is null the panel
    // paints nothing of its own.
    const TDibObject* Picture { nullptr };
    float PictureScale { 1 };

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!Picture)
            return;
        QPainter p(this);
        Picture->Draw9Patches(p, QRectF(rect()), PictureScale, 1);
    }
};

} // namespace

// Searches in lower case but cuts the original sentence at the positions found. That works only
// while both have the same length, so a sentence whose length changes in lower case is refused. An
// empty result makes PrepareQuestion reject the record.
QString MaskWord(const QString& AWord, const QString& ASentence)
{
    const QLocale locale;
    const QString word = locale.toLower(AWord);
    const QString sentence = locale.toLower(ASentence);
    if (word.isEmpty() || sentence.size() != ASentence.size())
        return {};
    QString found = word;
    qsizetype at = sentence.indexOf(found);
    if (at < 0) {
        // Tried only when the plain word is absent. "study" gives "studie", which is found in "She
        // studies law."; "leaf" gives "leave", which is found in "leaves". A word without the
        // ending in question just repeats itself in that slot.
        const QString variants[] = {
            word + u'e',
            word.endsWith(u'y') ? word.chopped(1) + QStringLiteral("ie") : word,
            word.endsWith(u'f') ? word.chopped(1) + QStringLiteral("ve") : word,
            word + word.back(),
        };
        for (const QString& v : variants) {
            at = sentence.indexOf(v);
            if (at >= 0) {
                found = v;
                break;
            }
        }
        if (at < 0)
            return {};
    }
    // The blank also swallows the rest of the inflected word, so that no ending gives the answer
    // away. For "run" in "He runs to school every single day." the match covers 3 to 6, the "s"
    // moves the end to 7, and the result is "He _____ to school every single day."
    qsizetype end = at + found.size();
    while (end < ASentence.size() && !IsDelimiter(ASentence[end]))
        ++end;
    return ASentence.left(at) + QStringLiteral("_____") + ASentence.mid(end);
}

QString Capitalize(const QString& AText)
{
    if (AText.size() < 3)
        return AText;
    return QLocale().toUpper(AText.left(1)) + AText.mid(1);
}

bool IsExampleCandidate(std::uint32_t AAttributes, const QString& AWord)
{
    return (AAttributes & dict_attr::Examples) != 0 && (AAttributes & dict_attr::PassOver) == 0 && AWord.size() >= 3;
}

std::vector<TExampleParagraph> QualifyingExamples(const TEditorBuffer& ABuffer)
{
    std::vector<TExampleParagraph> out;
    const char16_t* text = ABuffer.TextBuffer();
    const std::uint8_t* formats = ABuffer.FormatBuffer();
    const std::uint32_t n = ABuffer.TextLength();
    const auto consider = [&](std::uint32_t start, std::uint32_t end, std::uint8_t para) {
        if (para != kExamplePara || end <= start)
            return;
        // Words are counted by their spaces: "She has a lot of old books" has six and just
        // qualifies. Trimming keeps spaces at either end out of the count, and the colon is
        // dropped before it.
        QString english;
        for (std::uint32_t i = start; i < end; ++i)
            if (formats[i] == kEnglishFormat && text[i] != u':')
                english += QChar(text[i]);
        if (english.trimmed().count(u' ') >= 6)
            out.push_back({ start, end - start });
    };
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (text[i] != chCR)
            continue;
        // The format slot of a break holds the format of the paragraph it ends, whereas the slots
        // of the other characters hold character formats. That is why the slot at i is passed as
        // the paragraph's format.
        consider(start, i, formats[i]);
        // CR LF counts as one break and a lone CR as one too. In "a", CR, LF, "b" the CR is at 1
        // and the next paragraph starts at 3. If the text ends with a break, start equals n and
        // the closing call finds an empty paragraph, which it drops.
        start = i + 1 < n && text[i + 1] == chLF ? i + 2 : i + 1;
    }
    // The last paragraph has no break: its format lies after the text.
    consider(start, n, formats[n]);
    return out;
}

// Sorts the paragraph's characters by format alone, wherever they stand, and drops those of other
// formats. Unlike the word count in QualifyingExamples, it keeps colons in the English part.
// Either result may be empty, and PrepareQuestion checks for that.
void SplitExample(const TEditorBuffer& ABuffer, const TExampleParagraph& APara, QString& AExample, QString& AMeaning)
{
    const char16_t* text = ABuffer.TextBuffer();
    const std::uint8_t* formats = ABuffer.FormatBuffer();
    QString example;
    QString meaning;
    // Clipped to the buffer's length, so a paragraph reaching beyond the text is read only up to
    // its end.
    const std::uint32_t end = std::min(APara.Start + APara.Length, ABuffer.TextLength());
    for (std::uint32_t i = APara.Start; i < end; ++i) {
        if (formats[i] == kEnglishFormat)
            example += QChar(text[i]);
        else if (formats[i] == kMeaningFormat)
            meaning += QChar(text[i]);
    }
    AExample = example.trimmed();
    AMeaning = meaning.trimmed();
}

// Builds the widgets and wires the callbacks, but starts nothing: the timers are created disabled,
// and Setup sets the quiz going. The widgets belong to their Qt parents. The animations and timers
// are unique_ptr members and so are destroyed before the base class deletes the child widgets
// their callbacks use.
TKyVocExampleFrm::TKyVocExampleFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyVocChildFrm(AOwner, AContext)
{
    setObjectName(QStringLiteral("KyVocExampleFrm"));
    lbTitle->SetText(QStringLiteral("LEARNING BY ~BEXAMPLES"));

    auto* background = new TPicturePanel(this);
    background->setObjectName(QStringLiteral("panBackground"));
    // The header knows this panel and panBoard only as QWidget, because TPicturePanel is local to
    // this source. LoadPictures casts both back with static_cast, so they must remain
    // TPicturePanel objects.
    panBackground = background;
    layoutMain = new QWidget(panBackground);
    layoutMain->setObjectName(QStringLiteral("layoutMain"));
    layoutMain->resize(620, 589);
    lbNotes = NewFormLabel(layoutMain,
        QStringLiteral("Các câu ví dụ được lấy ngẫu nhiên từ từ điển Anh-Việt. Giúp bạn thu thập thêm từ vựng đồng thời lưu ý "
                       "các ví dụ và cách dùng từ trong câu."),
        u"Segoe UI", 14, theme::words::ExampleInk.Q());
    lbNotes->setObjectName(QStringLiteral("lbNotes"));
    lbNotes->setWordWrap(true);
    lbNotes->setGeometry(10, 6, 600, 52);
    auto* board = new TPicturePanel(layoutMain);
    board->setObjectName(QStringLiteral("panBoard"));
    board->PictureScale = 2;
    panBoard = board;
    panBoard->setGeometry(0, 64, 620, 430);
    const auto label = [](QWidget* parent, const char* name, QStringView family, float points) {
        auto* l = new TFxLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        QFont f(MapFontFamily(family));
        f.setPointSizeF(points);
        l->SetFont(f);
        l->SetWordWrap(true);
        return l;
    };
    lbExample = label(panBoard, "lbExample", u"Merriweather", 16);
    lbExample->setObjectName(QStringLiteral("lbExample"));
    lbMeaning = label(panBoard, "lbMeaning", u"Merriweather", 15);
    lbMeaning->setObjectName(QStringLiteral("lbMeaning"));
    lbExample->setGeometry(40, 36, 540, 120);
    lbMeaning->setGeometry(40, 164, 540, 80);
    dexButton = new TDEXImage(this);
    dexWaiting = new TDEXImage(this);
    for (int i = 0; i < 6; ++i) {
        auto* box = new TDFCheckbox(panBoard);
        box->setObjectName(QStringLiteral("cmdWord%1").arg(i + 1));
        box->SetGroupName(QStringLiteral("ex_answers"));
        box->SetImages(dexButton);
        // The word beside its glyph, both at the top of the box.
        box->SetVertTextAlign(TTextAlign::Leading);
        // Two columns of three rows: box 5 (i = 4) goes to x = 336, y = 261 + 48 = 309. The
        // columns are 256 apart and a box is at most 242 wide, so neighbours do not overlap.
        box->setGeometry(i < 3 ? 80 : 336, 261 + 48 * (i % 3), kBoxWidth, kBoxHeight);
        box->setCursor(Qt::PointingHandCursor);
        // Tags count from 1, the indexes into FBoxes and FBoxWords from 0. The tag is captured by
        // value, so each box keeps its own.
        const int tag = i + 1;
        box->OnClick = [this, tag](TControl*) { cmdWordClick(tag); };
        box->hide();
        FBoxes[std::size_t(i)] = box;
    }
    Waiting = new TAnimateButton(panBoard);
    Waiting->setObjectName(QStringLiteral("Waiting"));
    Waiting->SetImage(dexWaiting);
    Waiting->setGeometry(286, 300, 48, 48);
    // Never shown: it serves as the loader that turns an entry's memo into the text and format
    // buffers PrepareQuestion reads.
    Doc = new TDocumentView(panBoard);
    Doc->setObjectName(QStringLiteral("Doc"));
    Doc->hide();

    layoutResult = new QWidget(layoutMain);
    layoutResult->setObjectName(QStringLiteral("layoutResult"));
    layoutResult->setGeometry(0, 504, 620, 60);
    lbResult = label(layoutResult, "lbResult", u"Arial", 16);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    lbResult->SetTextAlign(TTextAlign::Center);
    lbResult->setGeometry(160, 8, 300, 40);
    // At s = 1.2 the width is 360 and the left edge 310 - 180 = 130, so the centre stays at 310.
    aniResult = std::make_unique<TFloatAnimation>(this, [this](float s) {
        // The label grows about its centre.
        const int w = int(300 * s);
        lbResult->setGeometry(310 - w / 2, 8, w, 40);
    });
    aniResult->StartValue = 1;
    aniResult->StopValue = 1.2f;
    aniResult->Duration = 1;
    aniResult->Interpolation = TInterpolationType::Bounce;
    // The animation stops at 1.2, so the label has to be put back to its resting size here.
    aniResult->OnFinish = [this](TFloatAnimation*) { lbResult->setGeometry(160, 8, 300, 40); };

    panLeft = new QWidget(this);
    panLeft->setObjectName(QStringLiteral("panLeft"));
    panLeft->setAutoFillBackground(true);
    {
        QPalette pal = panLeft->palette();
        pal.setColor(QPalette::Window, theme::words::ListPaper.Q());
        panLeft->setPalette(pal);
    }
    auto* heading = NewFormLabel(panLeft, QStringLiteral("LIST OF WORDS "), u"MyriadProCond", 18, theme::words::FormInk.Q(), true);
    heading->setObjectName(QStringLiteral("lbListHeading"));
    heading->setGeometry(8, 4, 240, 30);
    ListWords = new TOrvListControl(panLeft);
    ListWords->setObjectName(QStringLiteral("ListWords"));
    ListWords->SetUseFormatText(true);
    ListWords->SetIndent(4);
    ListWords->SetShowNumber(false);
    ListWords->OnMouseClicked = [this](QObject*, float x, float y, TShiftState) { ListWordsMouseClicked(x, y); };
    panLeft->hide();

    lbWordAni = label(this, "lbWordAni", u"Seravek", 14);
    lbWordAni->setObjectName(QStringLiteral("lbWordAni"));
    lbWordAni->SetWordWrap(false);
    lbWordAni->resize(240, 30);
    lbWordAni->hide();
    // One animation per axis, each leaving the other coordinate as it finds it. Only the
    // horizontal one has an OnFinish, so a landing is reported once.
    FloatAnimation1 = std::make_unique<TFloatAnimation>(this, [this](float x) { lbWordAni->move(int(x), lbWordAni->y()); });
    FloatAnimation1->Duration = 1;
    FloatAnimation1->Interpolation = TInterpolationType::Bounce;
    FloatAnimation1->OnFinish = [this](TFloatAnimation*) { FloatAnimation1Finish(); };
    FloatAnimation1Y = std::make_unique<TFloatAnimation>(this, [this](float y) { lbWordAni->move(lbWordAni->x(), int(y)); });
    FloatAnimation1Y->Duration = 1;
    FloatAnimation1Y->Interpolation = TInterpolationType::Bounce;
    FloatAnimation1Y->AnimationType = TAnimationType::In;

    StartWait = std::make_unique<TTimer>();
    StartWait->SetEnabled(false);
    StartWait->SetInterval(300);
    StartWait->OnTimer = [this] {
        // Disabled before anything else, which makes the wait a single shot.
        StartWait->SetEnabled(false);
        StartQuestion();
    };
    SearchTimer = std::make_unique<TTimer>();
    SearchTimer->SetEnabled(false);
    SearchTimer->SetInterval(10);
    SearchTimer->OnTimer = [this] { SearchTick(); };
    WrongSign = std::make_unique<TTimer>();
    WrongSign->SetEnabled(false);
    WrongSign->SetInterval(WrongSignTime);
    WrongSign->OnTimer = [this] { EndWrongSign(); };

    Speaker = new TBassSoundPlayer(this);
    Speaker->OnStop = [this](TBassSoundPlayer*) { SpeakerStop(); };
    // Has no OnStop, unlike Speaker: the end of the buzzer must not move the quiz on to another
    // question.
    BuzzSound = new TBassSoundPlayer(this);
}

TKyVocExampleFrm::~TKyVocExampleFrm()
{
    SearchTimer->SetEnabled(false);
    WrongSign->SetEnabled(false);
    // Speaker is a child widget's sibling in ownership terms, deleted by the base class after this
    // class's members are gone. Without its callback, a stop during teardown cannot reach
    // StartQuestion; the next line does the same for the flight.
    Speaker->OnStop = nullptr;
    FloatAnimation1->OnFinish = nullptr;
    TExampleRunState& state = FContext.Entry<TExampleRunState>();
    // The list's text is read from the widget itself, so this has to happen here, while ListWords
    // still exists.
    state.Words = WordListText();
    state.Mark = FMarkResult;
    state.Total = FTotalExamples;
}

void TKyVocExampleFrm::Setup()
{
    // Has to come first, because the glyph test below reads the height of the image list loaded
    // here.
    LoadPictures();
    // A box lines its word up with its glyph: without the glyph picture the word would sit
    // centred on nothing, half above the box.
    const bool glyphs = dexButton->Height() > 0;
    for (TDFCheckbox* box : FBoxes)
        box->SetImages(glyphs ? dexButton : nullptr);
    const TExampleRunState& state = FContext.Entry<TExampleRunState>();
    FMarkResult = state.Mark;
    FTotalExamples = state.Total;
    ShowResult();
    if (!state.Words.isEmpty())
        RestoreWordList(state.Words);
    FContext.ShowReferences(false);
    // The first search begins only after this wait, once Setup has restored the list and the
    // counters.
    StartWait->SetEnabled(true);
}

void TKyVocExampleFrm::LoadPictures()
{
    const TKyDataObj* data = FContext.Data;
    // Without a data object or a resource file the method stops here, and the quiz goes on without
    // pictures and buzzer.
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    if (!pack)
        return;
    FBkDib = pack->GetDibObject(kBackgroundPicture);
    FBoardDib = pack->GetDibObject(kBoardPicture);
    // The panels keep plain pointers into FBkDib and FBoardDib, so whoever replaces those pictures
    // must set the pointers again.
    static_cast<TPicturePanel*>(panBackground)->Picture = FBkDib.get();
    static_cast<TPicturePanel*>(panBoard)->Picture = FBoardDib.get();
    LoadImageList(*dexButton, *pack, kButtonPicture);
    LoadImageList(*dexWaiting, *pack, kWaitingPicture);
    Doc->LoadTemplateFromResource(pack.get(), kTemplate);
    BuzzSound->LoadFromResource(pack.get(), kBuzzSound);
}

void TKyVocExampleFrm::ShowResult()
{
    // "Result 3/5" means that five questions were answered, three of them without a wrong click.
    lbResult->SetText(QStringLiteral("~BResult %1/%2").arg(FMarkResult).arg(FTotalExamples));
}

// The timer itself is the flag; SearchTick disables it on each way a search can end.
bool TKyVocExampleFrm::Searching() const { return SearchTimer->Enabled(); }

// Reached from the opening wait, from the end of a flight or a sound, and from a sound that cannot
// be had. Ending the wrong sign first clears FWrongBox before new words are dealt. Hiding the
// boxes also locks them, as cmdWordClick ignores a hidden box.
void TKyVocExampleFrm::StartQuestion()
{
    EndWrongSign();
    lbExample->hide();
    lbMeaning->hide();
    for (TDFCheckbox* box : FBoxes)
        box->hide();
    Waiting->show();
    Waiting->Animate(0, 4, 100, abssCycle);
    // An empty FChosen is what tells DrawOnce that the next accepted record must supply the
    // question.
    FChosen.clear();
    FWords.clear();
    FDraws = 0;
    FGaveUp = false;
    // The draws run from the timer, a batch a tick, so the window stays alive meanwhile and
    // nothing runs on once the screen is gone.
    SearchTimer->SetEnabled(true);
}

// Moves the table's current record to r and leaves it there. ATable.ODF() must not be null. The
// attributes are cast to unsigned because the highest bit is one of the flags tested.
std::uint32_t TKyVocExampleFrm::AttributesOf(TODFObj& ATable, std::uint32_t r, QString& AWord) const
{
    TODFFile& t = *ATable.ODF();
    t.Go(r);
    AWord = t.GetStringValue(u"Word").trimmed();
    return std::uint32_t(t.GetFl(u"Attributes"));
}

bool TKyVocExampleFrm::DrawOnce(TODFObj& ATable, std::uint32_t N)
{
    const bool first = FChosen.empty();
    // The upper bound is exclusive: the first stage draws from 1 to N, the later one from 1 to N -
    // 1. With N = 2 that is 1 or 2 at first, then only 1.
    const auto r = std::int32_t(first ? FRandom.bounded(1u, N + 1) : FRandom.bounded(1u, N));
    // Keeps the six records distinct; a repeated record costs a draw and changes nothing else.
    if (std::find(FChosen.begin(), FChosen.end(), r) != FChosen.end())
        return false;
    QString word;
    if (!IsExampleCandidate(AttributesOf(ATable, std::uint32_t(r), word), word))
        return false;
    // Only the first stage loads and parses an entry; the five others need just their word. A
    // refusal leaves FChosen empty, so the next draw tries again for a question.
    if (first && !PrepareQuestion(r))
        return false;
    // FChosen and FWords grow together, with the question's record and word at the front. The
    // sixth entry completes the search.
    FChosen.push_back(r);
    FWords << word;
    return FChosen.size() == 6;
}

void TKyVocExampleFrm::SearchTick()
{
    TDictManager* dict = WordsDictionary(FContext);
    // Looked up afresh on each tick, so a table that has been closed meanwhile yields N = 0 and
    // ends the search.
    TODFObj* table = dict ? dict->odfEVDic : nullptr;
    const std::uint32_t N = table && table->Active() && table->ODF() ? table->ODF()->Reccount() : 0;
    // Five further records are drawn from 1 to N - 1, so fewer than two records can never do.
    if (N < 2) {
        SearchTimer->SetEnabled(false);
        FGaveUp = true;
        return;
    }
    for (int i = 0; i < DrawsPerTick; ++i) {
        // 4000 draws at 40 a tick fill 100 ticks, and the tick after them gives up. With 10 ms
        // between ticks, a fruitless search lasts at least about a second.
        if (FDraws >= MaxDraws) {
            SearchTimer->SetEnabled(false);
            FGaveUp = true;
            return;
        }
        ++FDraws;
        if (DrawOnce(*table, N)) {
            SearchTimer->SetEnabled(false);
            DealBoxes();
            return;
        }
    }
}

// Needs exactly six words in FWords, which DrawOnce guarantees when it returns true. Each word is
// taken out of the copy as it is dealt, so none is dealt twice and the answer can land in any box.
void TKyVocExampleFrm::DealBoxes()
{
    QStringList left = FWords;
    for (std::size_t i = 0; i < FBoxes.size(); ++i) {
        TDFCheckbox* box = FBoxes[i];
        const int pick = left.size() > 1 ? int(FRandom.bounded(qint64(left.size()))) : 0;
        FBoxWords[i] = left.takeAt(pick);
        // The caption must be set before the box is measured. A text 130.3 wide gives a box of
        // 131, and one wider than 242 is held at 242.
        ShowBoxWord(int(i), false);
        const QSizeF size = box->CalcTextSize(box->Text(), kBoxWidth);
        box->resize(int(std::min<qreal>(kBoxWidth, std::ceil(size.width()))), kBoxHeight);
        box->SetIsChecked(false);
    }
    // Each question starts as countable; the first wrong click takes that away until the next
    // deal.
    FCountResult = true;
    lbExample->show();
    lbMeaning->show();
    for (TDFCheckbox* box : FBoxes)
        box->show();
    Waiting->StopAnimation();
    Waiting->hide();
}

// All the refusals come before the first field is set, so a rejected record leaves the current
// question's fields as they were. Doc, however, may already hold the rejected entry.
bool TKyVocExampleFrm::PrepareQuestion(std::int32_t r)
{
    TDictManager* dict = WordsDictionary(FContext);
    if (!dict || !dict->odfEVDic)
        return false;
    if (!LoadEditorFromMemo(dict->odfEVDic, r, Doc, QStringLiteral("Meanings")))
        return false;
    const TEditorBuffer& buffer = Doc->Engine().EditorBuffer();
    const std::vector<TExampleParagraph> paras = QualifyingExamples(buffer);
    if (paras.empty())
        return false;
    const TExampleParagraph& para = paras[paras.size() > 1 ? std::size_t(FRandom.bounded(quint32(paras.size()))) : 0];
    QString example;
    QString meaning;
    SplitExample(buffer, para, example, meaning);
    if (example.isEmpty())
        return false;
    // The sentence gets its final form before it is masked, because FBlankAt and FBlankLength are
    // later applied to FCurrentExample and must refer to the same text.
    example = Sentence(example);
    QString word;
    AttributesOf(*dict->odfEVDic, std::uint32_t(r), word);
    const QString blanked = MaskWord(word, example);
    if (blanked.isEmpty() || meaning.isEmpty())
        return false;
    FCurrentWord = word;
    FCurrentExample = example;
    FCurrentMeaning = Sentence(meaning);
    FCurrentSound = r;
    FBlankAt = blanked.indexOf(QStringLiteral("_____"));
    // The blank's five underscores replace this many characters. "He runs to school every single
    // day." has 35 characters and its masked form 36, so 35 - (36 - 5) = 4, the length of "runs";
    // FBlankAt is 3.
    FBlankLength = example.size() - (blanked.size() - 5);
    // Both labels are still hidden when a search sets them; DealBoxes shows them once the other
    // five words are found.
    lbExample->SetText(QStringLiteral("~B") + blanked);
    lbMeaning->SetText(QStringLiteral("~I") + FCurrentMeaning);
    ArrangeBoard();
    return true;
}

void TKyVocExampleFrm::ArrangeBoard()
{
    // Measured after the text is set. A text 51.2 high makes the label 52 high, and with its top
    // at 36 the meaning moves to 36 + 52 + 8 = 96. The example never gets less than 30.
    const QSizeF size = lbExample->GetTextSize();
    lbExample->resize(lbExample->width(), std::max(30, int(std::ceil(size.height()))));
    lbMeaning->move(lbMeaning->x(), lbExample->y() + lbExample->height() + 8);
}

QString TKyVocExampleFrm::BoxWord(int ATag) const
{
    // Box doubles as the range check, so the index is used only for tags 1 to 6.
    return Box(ATag) ? FBoxWords[std::size_t(ATag - 1)] : QString();
}

void TKyVocExampleFrm::ShowBoxWord(int AIndex, bool AWrong)
{
    const std::size_t i = std::size_t(AIndex);
    FBoxes[i]->SetText(QStringLiteral("~B") + (AWrong ? kWrongInk.toString() : QString()) + FBoxWords[i]);
}

// May be called at any time: with no box signed it merely stops the timer. The timer, the next
// click and StartQuestion all come through here.
void TKyVocExampleFrm::EndWrongSign()
{
    WrongSign->SetEnabled(false);
    if (FWrongBox < 0)
        return;
    ShowBoxWord(FWrongBox, false);
    FBoxes[std::size_t(FWrongBox)]->SetIsChecked(false);
    FWrongBox = -1;
}

void TKyVocExampleFrm::cmdWordClick(int ATag)
{
    TDFCheckbox* box = Box(ATag);
    // The boxes are hidden during search, flight and sound, so a late click cannot count the same
    // answer twice.
    if (!box || !box->isVisible())
        return;
    // FWrongBox remembers a single box, so an earlier sign has to be undone before a second wrong
    // click within the 900 ms sets its own.
    EndWrongSign();
    // Words are compared, not boxes: if two drawn records share a headword, either box is right.
    if (BoxWord(ATag) != FCurrentWord) {
        FCountResult = false;
        BuzzSound->Play();
        // The buzzer alone is easily missed: the word stays red, its box ticked, for a moment.
        FWrongBox = ATag - 1;
        ShowBoxWord(FWrongBox, true);
        box->SetIsChecked(true);
        WrongSign->SetEnabled(true);
        return;
    }
    RightAnswer(box);
}

void TKyVocExampleFrm::RightAnswer(TDFCheckbox* ABox)
{
    // A box that is not one of the six is turned away before updates are switched off, so they
    // cannot stay off.
    const auto at = std::find(FBoxes.begin(), FBoxes.end(), ABox);
    if (at == FBoxes.end())
        return;
    // Hiding the boxes, filling the gap and placing the flying word then appear as one repaint.
    setUpdatesEnabled(false);
    for (TDFCheckbox* box : FBoxes)
        box->hide();
    const QString word = FBoxWords[std::size_t(at - FBoxes.begin())];
    // The gap shows what it held, in green, while the word flies to the list.
    if (FBlankAt >= 0 && FBlankLength > 0 && FBlankAt + FBlankLength <= FCurrentExample.size())
        lbExample->SetText(QStringLiteral("~B") + FCurrentExample.left(FBlankAt) + kRightInk.toString()
            + FCurrentExample.mid(FBlankAt, FBlankLength) + kOwnInk.toString() + FCurrentExample.mid(FBlankAt + FBlankLength));
    lbWordAni->SetText(word);
    // The box lies in the board and the flying label in the form, so the position must be mapped.
    // The box is already hidden, but hiding leaves its geometry intact.
    const QPoint from = ABox->mapTo(this, QPoint(0, 0));
    lbWordAni->move(from.x(), from.y() - lbWordAni->height());
    lbWordAni->show();
    lbWordAni->raise();
    setUpdatesEnabled(true);
    // Halfway down the list and 24 in from its left edge. FrameResize gives the list a size even
    // when its panel is hidden, so there is a target in narrow windows too.
    const QPoint target = ListWords->mapTo(this, QPoint(24, ListWords->height() / 2));
    FloatAnimation1->StartValue = float(lbWordAni->x());
    FloatAnimation1->StopValue = float(target.x());
    FloatAnimation1Y->StartValue = float(lbWordAni->y());
    FloatAnimation1Y->StopValue = float(target.y());
    // Built now and kept until the word lands. ListWordsMouseClicked relies on this shape, with
    // the headword alone on the first line.
    FFlyingEntry = QStringLiteral("~M") + word + QStringLiteral("~M\r\n") + FCurrentExample;
    FloatAnimation1Y->Start();
    FloatAnimation1->Start();
    // Every right answer raises the total, but the mark rises, and the result label bounces, only
    // if no wrong box was clicked first.
    ++FTotalExamples;
    if (FCountResult)
        ++FMarkResult;
    ShowResult();
    if (FCountResult)
        aniResult->Start();
}

void TKyVocExampleFrm::FloatAnimation1Finish()
{
    lbWordAni->hide();
    ListWords->AddItem(FFlyingEntry, true);
    ListWords->Refresh();
    if (FCurrentSound <= 0)
        StartQuestion();
    else
        PlayQuestionSound(FCurrentSound);
}

// Whatever is lacking, be it the dictionary, the field, the position or the sound, the quiz moves
// on through StartQuestion; otherwise it would stop after the flight.
void TKyVocExampleFrm::PlayQuestionSound(std::int32_t ARecord)
{
    // The quiz keeps the entry's record; its sound is named by the record's "SoundPos".
    TDictManager* dict = WordsDictionary(FContext);
    // Stays 0 when the table or the field is not there, and the test below treats that as having
    // no sound.
    std::int32_t pos = 0;
    if (dict && dict->odfEVDic && dict->odfEVDic->Active() && dict->odfEVDic->ODF()) {
        TODFFile& t = *dict->odfEVDic->ODF();
        t.Go(std::uint32_t(ARecord));
        if (t.GetStructOfName(u"SoundPos"))
            pos = t.GetFl(u"SoundPos");
    }
    if (!dict || pos <= 0 || !dict->SoundReady(pos))
        return StartQuestion();
    dict->SetDicDatabase(dict->odfEVDic);
    // A sound from the server comes on a worker; the quiz goes on when it is there.
    FSoundWaiting = true;
    // FSoundWaiting is set before the call, so a callback that arrives at once is not overwritten.
    // If the sound plays, the callback returns and SpeakerStop starts the next question; otherwise
    // the callback does so itself.
    dict->FetchSoundWordAt(pos, this, [this](const QByteArray& sound) {
        FSoundWaiting = false;
        if (!sound.isEmpty() && Speaker->OpenMemory(sound)) {
            Speaker->Play();
            // A sound that cannot play sends no stop: the next question starts here.
            if (Speaker->Playing())
                return;
        }
        StartQuestion();
    });
}

void TKyVocExampleFrm::SpeakerStop() { StartQuestion(); }

void TKyVocExampleFrm::ListWordsMouseClicked(float X, float Y)
{
    const int row = ListWords->GetItemAt(X, Y);
    // A click beside the rows falls back on the selected item; with none selected nothing happens.
    const int at = row >= 0 ? row : ListWords->ItemIndex();
    if (at < 0)
        return;
    // For the entry "~Mrun~M" with its sentence below, the first line is "~Mrun~M" and the search
    // gets "run".
    const QString first = ListWords->GetItem(at).section(QStringLiteral("\r\n"), 0, 0);
    FContext.SearchEDic(WithoutCode(first, QStringLiteral("~M")), 0, true, true, true);
}

// An entry contains a CR LF of its own, so that becomes a backslash and CR LF is left free to
// separate the entries. RestoreWordList reverses this and reads each backslash as a line break.
QString TKyVocExampleFrm::WordListText() const
{
    QStringList lines;
    for (int i = 0; i < ListWords->Count(); ++i)
        lines << QString(ListWords->GetItem(i)).replace(QStringLiteral("\r\n"), QStringLiteral("\\"));
    return lines.join(QStringLiteral("\r\n"));
}

// Appends without clearing, which suits Setup's call on a new list. Updates are off meanwhile, so
// the list is not repainted for each entry.
void TKyVocExampleFrm::RestoreWordList(const QString& AText)
{
    ListWords->setUpdatesEnabled(false);
    for (const QString& line : AText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        ListWords->AddItem(QString(line).replace(u'\\', QStringLiteral("\r\n")), false);
    ListWords->setUpdatesEnabled(true);
    ListWords->Refresh();
}

void TKyVocExampleFrm::resizeEvent(QResizeEvent* event)
{
    TKyVocChildFrm::resizeEvent(event);
    FrameResize();
}

void TKyVocExampleFrm::FrameResize()
{
    const int W = width();
    const int H = std::max(0, height() - kTitleHeight);
    // The board side keeps at least 670. W = 900 gives a list of 230, and W = 1200 would give 530
    // but is capped at 300. At W = 855 the rest is exactly 185, which is not enough, and the list
    // is hidden.
    const int a = std::min(W - 670, 300);
    if (W - 670 > 185) {
        panLeft->setGeometry(0, kTitleHeight, a, H);
        panLeft->show();
        panBackground->setGeometry(a, kTitleHeight, W - a, H);
    } else {
        panLeft->hide();
        // Even hidden, the panel keeps a usable width, since the list below takes its size from it
        // and the flying word aims at that list.
        panLeft->resize(185, H);
        panBackground->setGeometry(0, kTitleHeight, W, H);
    }
    ListWords->setGeometry(0, 36, panLeft->width(), std::max(0, H - 36));
    // Centred, but never beyond the top left corner. At 768 x 574 the background is 768 x 530: x =
    // (768 - 620) / 2 = 74, while the layout's height of 589 would give a negative y, so y = 0.
    layoutMain->move(std::max(0, (panBackground->width() - layoutMain->width()) / 2),
        std::max(0, (panBackground->height() - layoutMain->height()) / 2));
}
