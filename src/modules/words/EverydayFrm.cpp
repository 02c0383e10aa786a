/*
 * Shows three hint panels, one above the other: a word, a grammar point and a spoken phrase.
 * RestoreX reuses the record number held in the screen context's TEverydayRunState, or calls PickX
 * when there is none yet, and both end in ShowX, which checks the number, remembers it and fills
 * the panel. The word and grammar tables belong to the frame and are set inactive after a record
 * is read, while the phrase table is the data object's and is left as it is. Sound comes from two
 * players, the frame's Speaker for phrases and the dictionary manager for words, and events of
 * both lead to UpdateSoundButtons. FrameResize measures the phrase texts, so it has to run again
 * whenever they change.
 */
#include "modules/words/EverydayFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "foundation/VietTables.h"
#include "imaging/DibObject.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/ActiveTable.h"
#include "modules/words/DictManager.h"
#include "modules/words/WordsContext.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"
#include "shell/SoundPlayer.h"

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// Fixed heights in pixels: the word panel, then the strips above and below the grammar text.
// FrameResize gives the grammar view whatever height remains between those strips.
constexpr int kVocHeight = 90;
constexpr int kGramTop = 43;
constexpr int kGramBottom = 42;
constexpr int kSoundPicture = 134;
constexpr int kNextPicture = 336;
constexpr int kSearchPicture = 337;
constexpr int kGrammarTemplate = 335;
constexpr int kRoundButton = 36;

// Null without a data object. The table is shared with the rest of the program, so no method here
// sets it inactive, unlike odfCommWords and odfGrammar.
TODFObj* Phrases(const TScreenContext& AContext)
{
    TKyDataObj* data = AContext.Data;
    return data ? data->odfPhrases : nullptr;
}

// Without the resource file the list is still returned, just with no picture assigned, so
// CreateControls can build its buttons either way. The owner deletes the list.
TDEXImage* PictureList(QObject* owner, TOrvResourceFile* pack, int id)
{
    auto* list = new TDEXImage(owner);
    list->SetScale(2);
    if (pack) {
        const std::unique_ptr<TDibObject> dib = pack->GetDibObject(id);
        list->AssignDib(dib.get());
    }
    return list;
}

TDexButton* RoundButton(QWidget* parent, TDEXImage* image, const QString& hint)
{
    auto* b = new TDexButton(parent);
    b->SetImage(image);
    b->setToolTip(hint);
    // Only the size counts here; FrameResize gives the button its place.
    b->SetBounds(0, 0, kRoundButton, kRoundButton);
    return b;
}

// A panel's title in the hints' dark blue.
TFxLabel* Title(QWidget* parent, const QString& text)
{
    TFxLabel* label = NewFormatLabel(
        parent, QStringLiteral("~B") + text, u"Segoe UI", 15, theme::words::PanelTitleInk.Stored());
    label->SetWordWrap(false);
    return label;
}

// The 8-bit memo texts carry letters above 255 as character references.
QString HintText(TODFObj* odf, int ANum, const QString& AField)
{
    return DecodeCharRefs(ReadMemoAnsiText(odf, ANum, AField));
}

} // namespace

// Picks from a range shortened by one and then steps over ACurrent. For 1 to 5 with 3 current, n
// is 4 and r comes out as 1 to 4; 1 and 2 stay, 3 and 4 become 4 and 5, so each of the other four
// records has the same chance.
std::int32_t TKyEverydayFrm::DrawRecord(std::int32_t AFirst, std::int32_t ALast, std::int32_t ACurrent)
{
    if (ALast < AFirst)
        return 0;
    if (ALast == AFirst)
        return AFirst;
    // An ACurrent outside the range, such as the 0 of a frame that has shown nothing yet, excludes
    // no record: n is then the full count and r is not shifted.
    const bool inRange = ACurrent >= AFirst && ACurrent <= ALast;
    const std::int32_t n = ALast - AFirst + 1 - (inRange ? 1 : 0);
    // The two returns above leave at least two records, so n is at least 1 here and bounded() has
    // a range to draw from.
    std::int32_t r = AFirst + std::int32_t(QRandomGenerator::global()->bounded(n));
    // Drawing among the others and stepping over the current one never repeats it.
    if (inRange && r >= ACurrent)
        ++r;
    return r;
}

TKyEverydayFrm::TKyEverydayFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    resize(260, 464);
    TKyDataObj* data = FContext.Data;
    odfCommWords = new TODFObj(this);
    odfGrammar = new TODFObj(this);
    if (data) {
        odfCommWords->SetAlias(data->AppAlias);
        odfGrammar->SetAlias(data->AppAlias);
    }
    odfCommWords->SetFilename(QStringLiteral("CommWords.oda"));
    odfGrammar->SetFilename(QStringLiteral("GrammarSum.oda"));
    Speaker = new TBassSoundPlayer(this);
    Speaker->OnPlay = [this](TBassSoundPlayer*) { SpeakerPlay(); };
    Speaker->OnStop = [this](TBassSoundPlayer*) { SpeakerStop(); };
    // A word sound plays through the dictionary manager's player, not through Speaker.
    if (TDictManager* m = WordsDictionary(FContext))
        FWordSoundWatch = m->WatchWordSound([this](bool) { UpdateSoundButtons(); });
    // The order matters. UpdateSoundButtons uses the buttons CreateControls makes, and its first
    // call catches a word that is already playing when the frame opens. The grammar template is
    // loaded before RestoreGrammar fills the view, and FrameResize comes last because the speaking
    // panel's height is measured from the restored phrase.
    CreateControls();
    UpdateSoundButtons();
    LoadResources();
    RestoreWord();
    RestoreGrammar();
    RestorePhrase();
    FrameResize();
}

TKyEverydayFrm::~TKyEverydayFrm()
{
    // The player's stop event must not reach buttons that are going.
    Speaker->OnPlay = nullptr;
    Speaker->OnStop = nullptr;
    // The watcher captures this, so it must be taken back before the frame is gone, or the
    // manager's next word sound would call into a deleted object. A key of 0 means that no watcher
    // was registered.
    if (TDictManager* m = WordsDictionary(FContext); m && FWordSoundWatch != 0)
        m->UnwatchWordSound(FWordSoundWatch);
}

void TKyEverydayFrm::CreateControls()
{
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    // dexSound serves both sound buttons and dexNext all three buttons that draw another item. The
    // search picture has a single user, so a local variable is enough; the frame owns it as its
    // parent.
    dexSound = PictureList(this, pack.get(), kSoundPicture);
    dexNext = PictureList(this, pack.get(), kNextPicture);
    TDEXImage* searchPicture = PictureList(this, pack.get(), kSearchPicture);

    panVoc = NewShellPanel(this, theme::words::PanelPaper.Argb());
    Title(panVoc, QStringLiteral("Do you know this word?"))->SetBounds(10, 6, 200, 22);
    lbWord = NewFormatLabel(panVoc, QString(), u"Seravek", 19, theme::words::TextInk.Stored());
    lbWord->setObjectName(QStringLiteral("lbWord"));
    lbWord->SetWordWrap(false);
    cmdSoundWord = RoundButton(panVoc, dexSound, QStringLiteral("Nghe đọc từ"));
    cmdSoundWord->setObjectName(QStringLiteral("cmdSoundWord"));
    cmdNextWord = RoundButton(panVoc, dexNext, QStringLiteral("Từ khác"));
    cmdSearchWord = RoundButton(panVoc, searchPicture, QStringLiteral("Tra từ điển"));
    cmdSearchWord->setObjectName(QStringLiteral("cmdSearchWord"));
    cmdSoundWord->OnClick = [this](TControl*) { cmdSoundWordClick(); };
    cmdNextWord->OnClick = [this](TControl*) { cmdNextWordClick(); };
    cmdSearchWord->OnClick = [this](TControl*) { cmdSearchWordClick(); };

    panGrammar = NewShellPanel(this, theme::words::PanelPaper.Argb());
    ltGramTop = new QWidget(panGrammar);
    Title(ltGramTop, QStringLiteral("Do you know this?"))->SetBounds(10, 10, 200, 22);
    cmdNextGrammar = RoundButton(ltGramTop, dexNext, QStringLiteral("Điểm ngữ pháp khác"));
    cmdNextGrammar->OnClick = [this](TControl*) { cmdNextGrammarClick(); };
    docGrammar = new TDocumentView(panGrammar);
    docGrammar->setObjectName(QStringLiteral("docGrammar"));
    docGrammar->SetDocumentType(dtUseTemplate);
    docGrammar->SetOptions(EditorOption(eoNoModify));
    // The height is worked out from ftEmSize and not from the incoming ftHeight, so a repeated
    // call for the same format does not make it grow: an em size of 14 gives 16 each time.
    docGrammar->SetOnCreateFont([](QObject*, TCharFormatHelper& f) {
        f.ftFaceName = DocumentFontFace(f.ftFaceName);
        f.ftHeight = std::int16_t(f.ftEmSize + 2);
    });
    ltGramBottom = new QWidget(panGrammar);
    cmdGrammar = NewTextButton(ltGramBottom, QStringLiteral("DETAILS"), 13, theme::words::PanelTitleInk.Stored(), true);
    cmdGrammar->setObjectName(QStringLiteral("cmdGrammar"));
    cmdGrammar->SetBounds(0, 0, 84, 32);
    cmdGrammar->OnClick = [this](TControl*) { cmdGrammarClick(); };

    panSpeaking = NewShellPanel(this, theme::words::PanelPaper.Argb());
    Title(panSpeaking, QStringLiteral("Speaking"))->SetBounds(10, 6, 200, 22);
    lbDesc = NewFormatLabel(panSpeaking, QString(), u"Segoe UI", 15, theme::words::DescInk.Stored());
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    lbSpeaking = NewFormatLabel(panSpeaking, QString(), u"Merriweather", 19, theme::words::HeadWordInk.Stored());
    lbSpeaking->setObjectName(QStringLiteral("lbSpeaking"));
    cmdSoundSpeak = RoundButton(panSpeaking, dexSound, QStringLiteral("Nghe câu nói"));
    cmdSoundSpeak->setObjectName(QStringLiteral("cmdSoundSpeak"));
    cmdNextSpeaking = RoundButton(panSpeaking, dexNext, QStringLiteral("Câu khác"));
    cmdSoundSpeak->OnClick = [this](TControl*) { cmdSoundSpeakClick(); };
    cmdNextSpeaking->OnClick = [this](TControl*) { cmdNextSpeakingClick(); };
}

void TKyEverydayFrm::LoadResources()
{
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    // A template that does not read leaves the view its default formats.
    if (pack)
        docGrammar->LoadTemplateFromResource(pack.get(), kGrammarTemplate);
}

// A record number outside the table blanks the label and leaves FVocIndex and the run state at the
// last valid word. The 0 that DrawRecord returns for an empty table ends up here too.
void TKyEverydayFrm::ShowWord(std::int32_t ARecord)
{
    TODFFile* table = ActiveTable(odfCommWords);
    if (!table || ARecord < 1 || std::uint32_t(ARecord) > table->Reccount()) {
        lbWord->SetText(QString());
        odfCommWords->SetActive(false);
        return;
    }
    FVocIndex = ARecord;
    // The run state lives in the screen context, so the next frame made on it starts with this
    // word.
    FContext.Entry<TEverydayRunState>().LastHintWord = ARecord;
    // The field reads that follow take their values from the current record, so Go comes first,
    // and the table is set inactive only once both values are copied out. The sound position is
    // kept in a member so that the sound button needs no table access.
    table->Go(std::uint32_t(ARecord));
    FVocSoundPos = table->GetFl(u"SoundPos");
    lbWord->SetText(QStringLiteral("~B") + table->GetStringValue(u"Word"));
    odfCommWords->SetActive(false);
}

void TKyEverydayFrm::RestoreWord()
{
    const std::int32_t last = FContext.Entry<TEverydayRunState>().LastHintWord;
    if (last <= 0)
        PickWord();
    else
        ShowWord(last);
}

void TKyEverydayFrm::PickWord()
{
    TODFFile* table = ActiveTable(odfCommWords);
    if (!table) {
        lbWord->SetText(QString());
        return;
    }
    // The table is still active at this point; ShowWord sets it inactive on its valid and its
    // invalid path alike.
    ShowWord(DrawRecord(1, std::int32_t(table->Reccount()), FVocIndex));
}

void TKyEverydayFrm::ShowGrammar(std::int32_t ARecord)
{
    TODFFile* table = ActiveTable(odfGrammar);
    // Unlike ShowWord, a bad number leaves the text on display untouched.
    if (!table || ARecord < 1 || std::uint32_t(ARecord) > table->Reccount())
        return;
    FGrammarIndex = ARecord;
    FContext.Entry<TEverydayRunState>().LastHintGrammar = ARecord;
    // Updates are held back while the memo replaces the document, and must be switched on again
    // afterwards. The origin then goes back to 0, so that a new point starts at its top even if
    // the previous one had been scrolled down.
    docGrammar->SetEnableUpdate(false);
    LoadEditorFromMemo(odfGrammar, ARecord, docGrammar, QStringLiteral("Content"));
    docGrammar->SetEnableUpdate(true);
    docGrammar->SetOriginY(0);
    odfGrammar->SetActive(false);
}

void TKyEverydayFrm::RestoreGrammar()
{
    const std::int32_t last = FContext.Entry<TEverydayRunState>().LastHintGrammar;
    if (last <= 0)
        PickGrammar();
    else
        ShowGrammar(last);
}

void TKyEverydayFrm::PickGrammar()
{
    TODFFile* table = ActiveTable(odfGrammar);
    if (table)
        ShowGrammar(DrawRecord(1, std::int32_t(table->Reccount()), FGrammarIndex));
}

// The label texts set here change the height the speaking panel needs, but this method does not
// lay anything out. The constructor and cmdNextSpeakingClick call FrameResize after it.
void TKyEverydayFrm::ShowPhrase(std::int32_t ARecord)
{
    TODFFile* table = ActiveTable(Phrases(FContext));
    // Records below FirstPhrase exist in the table but are not hints, so they are refused like
    // numbers past the end.
    if (!table || ARecord < FirstPhrase || std::uint32_t(ARecord) > table->Reccount())
        return;
    FSpeakingIndex = ARecord;
    FContext.Entry<TEverydayRunState>().LastHintPhrase = ARecord;
    lbDesc->SetText(HintText(Phrases(FContext), ARecord, QStringLiteral("EDesc")));
    lbSpeaking->SetText(QStringLiteral("~B") + HintText(Phrases(FContext), ARecord, QStringLiteral("Content")) + QStringLiteral("~b"));
}

void TKyEverydayFrm::RestorePhrase()
{
    const std::int32_t last = FContext.Entry<TEverydayRunState>().LastHintPhrase;
    if (last <= 0)
        PickPhrase();
    else
        ShowPhrase(last);
}

void TKyEverydayFrm::PickPhrase()
{
    TODFFile* table = ActiveTable(Phrases(FContext));
    // With 300 records the draw covers 228 to 300. With fewer than 228 the range is empty,
    // DrawRecord gives 0 and ShowPhrase keeps the panel as it was.
    if (table)
        ShowPhrase(DrawRecord(FirstPhrase, std::int32_t(table->Reccount()), FSpeakingIndex));
}

void TKyEverydayFrm::cmdSoundWordClick()
{
    if (TDictManager* m = WordsDictionary(FContext))
        m->SpeakWord(FVocSoundPos, false, true);
}

void TKyEverydayFrm::cmdNextWordClick()
{
    PickWord();
    // Another word is also spoken at once. PickWord has to run first, since it sets the
    // FVocSoundPos that is played here.
    cmdSoundWordClick();
}

void TKyEverydayFrm::cmdSearchWordClick()
{
    TODFFile* table = ActiveTable(odfCommWords);
    if (!table || FVocIndex < 1 || std::uint32_t(FVocIndex) > table->Reccount())
        return;
    // Only the record's index and sound position are kept in members, so the word and its ID are
    // read again. Both are copied before the table is set inactive and the search starts.
    table->Go(std::uint32_t(FVocIndex));
    const QString word = table->GetStringValue(u"Word");
    const int id = table->GetFb(u"ID");
    odfCommWords->SetActive(false);
    FContext.SearchEDic(word, id, true, false, true);
}

void TKyEverydayFrm::cmdSoundSpeakClick()
{
    TODFFile* table = ActiveTable(Phrases(FContext));
    if (!table || FSpeakingIndex < FirstPhrase || std::uint32_t(FSpeakingIndex) > table->Reccount())
        return;
    // LoadFromODFMemo is given a field name but no record number, so the table must already stand
    // on the phrase being shown.
    table->Go(std::uint32_t(FSpeakingIndex));
    const bool loaded = Speaker->LoadFromODFMemo(Phrases(FContext), QStringLiteral("Sound"));
    Speaker->TextID = QStringLiteral("Speaking");
    // A phrase whose recording does not load stays silent.
    if (loaded)
        Speaker->Play();
}

void TKyEverydayFrm::SpeakerPlay()
{
    UpdateSoundButtons();
}

void TKyEverydayFrm::SpeakerStop()
{
    UpdateSoundButtons();
}

void TKyEverydayFrm::UpdateSoundButtons()
{
    // Either player playing holds both buttons: one sound at a time.
    const TDictManager* m = WordsDictionary(FContext);
    // Both players are asked for their state each time, and the bool handed to the word watcher is
    // ignored. So when one sound ends while the other still runs, the buttons stay disabled.
    const bool playing = Speaker->MediaPlaying() || (m && m->WordSoundPlaying());
    cmdSoundWord->setEnabled(!playing);
    cmdSoundSpeak->setEnabled(!playing);
}

void TKyEverydayFrm::cmdNextGrammarClick()
{
    PickGrammar();
    FrameResize();
}

void TKyEverydayFrm::cmdNextSpeakingClick()
{
    PickPhrase();
    // The new phrase may wrap to a different number of lines, which changes the speaking panel's
    // height and with it the space left for the grammar panel.
    FrameResize();
}

void TKyEverydayFrm::cmdGrammarClick()
{
    TODFFile* table = ActiveTable(odfGrammar);
    if (!table || FGrammarIndex < 1 || std::uint32_t(FGrammarIndex) > table->Reccount())
        return;
    table->Go(std::uint32_t(FGrammarIndex));
    const QString code = table->GetStringValue(u"Code");
    odfGrammar->SetActive(false);
    int unit = 0;
    QString part;
    // A code that names no unit makes the click do nothing.
    if (GrammarUnitOf(code, unit, part))
        FContext.LoadGrammarUnit(unit, part);
}

// "012B" gives unit 12 and part "B". "12" is too short and "000" gives unit 0, so both return
// false. APart is set in every case, so callers go by the result.
bool TKyEverydayFrm::GrammarUnitOf(const QString& ACode, int& AUnit, QString& APart)
{
    const QString digits = ACode.left(3);
    // The digit test is needed because toInt alone would also take a sign or leading spaces, as in
    // "+12".
    bool ok = digits.size() == 3 && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    AUnit = ok ? digits.toInt(&ok) : 0;
    APart = ACode.mid(3);
    return ok && AUnit > 0;
}

void TKyEverydayFrm::FrameResize()
{
    const int w = width();
    const int h = height();
    // The speaking panel is as high as its two texts at the frame's width.
    const int textWidth = std::max(40, w - 20);
    // The first SetBounds fixes the width at which the text wraps, GetTextSize then tells the
    // height it needs there, and the second SetBounds applies it. lbSpeaking below is handled in
    // the same way, in a narrower column that leaves room for its button.
    lbDesc->SetBounds(10, 30, float(textWidth), 20);
    const int descHeight = int(std::ceil(lbDesc->GetTextSize().height()));
    lbDesc->SetBounds(10, 30, float(textWidth), float(std::max(descHeight, 1)));
    const int speakTop = 30 + descHeight + 4;
    const int speakWidth = std::max(40, w - 20 - kRoundButton - 6);
    lbSpeaking->SetBounds(10, float(speakTop), float(speakWidth), 24);
    const int speakHeight = int(std::ceil(lbSpeaking->GetTextSize().height()));
    lbSpeaking->SetBounds(10, float(speakTop), float(speakWidth), float(std::max(speakHeight, 1)));
    cmdSoundSpeak->SetBounds(float(w - kRoundButton - 8), float(speakTop), kRoundButton, kRoundButton);
    cmdNextSpeaking->SetBounds(float(w - kRoundButton - 8), 2, kRoundButton, kRoundButton);
    // The panel ends 24 pixels below the phrase or its sound button, whichever reaches lower. With
    // a description 20 high, speakTop is 54; a phrase 24 high ends at 78 but the button at 90, so
    // s is 114.
    const int s = std::max(speakTop + speakHeight, speakTop + kRoundButton) + 24;

    panVoc->setGeometry(0, 0, w, kVocHeight);
    lbWord->SetBounds(10, 36, float(std::max(40, w - 3 * (kRoundButton + 4) - 14)), 40);
    float x = float(w - 8);
    // Placed from the right edge inwards. In a frame 260 wide the search button starts at 216, the
    // next button at 176 and the sound button at 136, which is just where the word label, 126 wide
    // from 10, ends.
    for (TDexButton* b : { cmdSearchWord, cmdNextWord, cmdSoundWord }) {
        x -= kRoundButton;
        b->SetBounds(x, 38, kRoundButton, kRoundButton);
        x -= 4;
    }
    // The 8 is two gaps of 4, above and below the grammar panel. At a height of 464 with s at 114,
    // g is 252, and the panel runs from 94 to 346 with the speaking panel starting at 350. In a
    // low frame g stops at 0.
    const int g = std::max(0, h - kVocHeight - s - 8);
    panGrammar->setGeometry(0, kVocHeight + 4, w, g);
    ltGramTop->setGeometry(0, 0, w, kGramTop);
    cmdNextGrammar->SetBounds(float(w - kRoundButton - 8), 4, kRoundButton, kRoundButton);
    docGrammar->setGeometry(0, kGramTop, w, std::max(0, g - kGramTop - kGramBottom));
    ltGramBottom->setGeometry(0, std::max(0, g - kGramBottom), w, kGramBottom);
    cmdGrammar->SetBounds(float(w - 84 - 10), 5, 84, 32);
    panSpeaking->setGeometry(0, h - s, w, s);
}

void TKyEverydayFrm::resizeEvent(QResizeEvent*)
{
    // The width decides how the phrase texts wrap, so they are measured again on each resize.
    // FrameResize moves only child widgets, so it does not trigger itself.
    FrameResize();
}

void TKyEverydayFrm::paintEvent(QPaintEvent*)
{
    // The gaps between the panels.
    QPainter p(this);
    p.fillRect(rect(), theme::words::EverydayGround.Q());
}
