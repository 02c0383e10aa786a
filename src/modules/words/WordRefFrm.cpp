/*
 * Lays out and drives a word reference pane: a search bar, a word list with an alphabet strip, and
 * an article view below. Keys typed in the article move to the search edit, clicked text is looked
 * up in the English-Vietnamese dictionary, and mouse or long presses speak a word. Arrange places
 * the parts from the frame's size, FWordsHeight and FLargeList, so a change to either field needs
 * a call to it.
 */
#include "modules/words/WordRefFrm.h"

#include "controls/ABCSelector.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/SearchEdit.h"
#include "modules/words/WordsContext.h"
#include "platform/FontMapping.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/ShellParts.h"

#include <algorithm>

namespace {

constexpr int kSearchBar = 34;
constexpr int kAlphabetWidth = 32;
// The caption strip: the label takes rows 0 to 31, the line is row 33, and the article starts at
// row 34.
constexpr int kCaption = 34;
// Closing the large list leaves every screen's word panel this high.
constexpr int kSmallWords = 200;

} // namespace

TKyWordRefFrm::TKyWordRefFrm(QWidget* AOwner, TScreenContext& AContext, int AWordsHeight)
    : QWidget(AOwner)
    , FWordsHeight(AWordsHeight)
    , FContext(AContext)
{
    // Qt holds back the resize event of a widget not yet shown, so Arrange doesn't run before the
    // parts below exist.
    resize(248, 556);
    TKyDataObj* data = FContext.Data;
    panWords = new QWidget(this);
    panWords->setObjectName(QStringLiteral("panWords"));
    Layout1 = new QWidget(panWords);
    iconSearch = new TDexButton(Layout1);
    iconSearch->setFocusPolicy(Qt::NoFocus);
    cmdGo = new TDexButton(Layout1);
    cmdGo->setToolTip(QStringLiteral("Tra từ"));
    cmdGo->setEnabled(false);
    if (data) {
        iconSearch->SetImage(data->dexSearch);
        cmdGo->SetImage(data->dexGo);
    }
    edSearch = new TSearchEdit(Layout1);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->SetFont(QFont(MapFontFamily(u"Seravek"), 13));
    edSearch->OnTextEdited = [this] { SearchChange(); };
    edSearch->OnChanged = [this](TControl*) { SearchChanged(); };
    edSearch->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) { SearchKeyDown(key, keyChar); };
    ABCSelector1 = new TABCSelector(panWords);
    ABCSelector1->setObjectName(QStringLiteral("ABCSelector1"));
    ABCSelector1->SetUseExtent(true);
    ABCSelector1->OnCharClick = [this](TABCSelector*, const QString& AText) { CharClick(AText); };
    ABCSelector1->OnExtent = [this](TABCSelector*) {
        if (FLargeList)
            ShowSmallList();
        else
            ShowLargeList();
    };

    ltContent = new QWidget(this);
    ltContent->setObjectName(QStringLiteral("ltContent"));
    lbCaption = NewFormatLabel(ltContent, QString(), u"Seravek", 18, theme::words::HeadWordInk.Stored());
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCaption->SetTextAlign(TTextAlign::Center);
    lbCaption->SetWordWrap(false);
    FCaptionLine = new QWidget(ltContent);
    FCaptionLine->setAutoFillBackground(true);
    QPalette line = FCaptionLine->palette();
    line.setColor(QPalette::Window, theme::words::CaptionLine.Q());
    FCaptionLine->setPalette(line);
    docArticle = new TDocumentView(ltContent);
    docArticle->setObjectName(QStringLiteral("docArticle"));
    docArticle->SetDocumentType(dtUseTemplate);
    docArticle->SetOptions(EditorOption(eoNoModify) | EditorOption(eoObjectClick));
    docArticle->SetOnCreateFont([this](QObject*, TCharFormatHelper& f) {
        // Read before AdjustDocumentFont gets the format to work on, so ArticleFont receives the
        // face name as the document gave it beside the adjusted format.
        const QString stored = f.ftFaceName;
        AdjustDocumentFont(f);
        f.ftHeight = std::int16_t(f.ftHeight - 1);
        ArticleFont(f, stored);
    });
    docArticle->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) { TypeIntoSearch(key, keyChar); };
    docArticle->OnTextClick = [this](QObject*) { ArticleTextClick(); };
    docArticle->OnHyperLink = [this](QObject*, THyperTextInfo* Info) {
        // A link target holds at most 255 8-bit characters.
        if (Info)
            ArticleLink(Info->Text().left(255));
    };
    docArticle->OnMouseDown = [this](TControl*, Qt::MouseButton button, TShiftState shift, float x, float y) {
        ArticleMouseDown(button, shift.testFlag(TShiftFlag::Ctrl), x, y);
    };
    docArticle->OnLongPressed = [this](QObject*) { ArticleLongPressed(); };
}

// The result tells only whether the resource file could be opened, not whether the template AItem
// was read from it.
bool TKyWordRefFrm::LoadArticleTemplate(int AItem)
{
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    if (!pack)
        return false;
    // A template that does not read leaves the view its default formats.
    docArticle->LoadTemplateFromResource(pack.get(), AItem);
    return true;
}

void TKyWordRefFrm::LoadArticle(TODFObj* ATable, std::int32_t ARecord)
{
    // Updates are off during the load so that a half-filled article isn't painted.
    docArticle->SetEnableUpdate(false);
    LoadEditorFromMemo(ATable, ARecord, docArticle, QStringLiteral("Content"));
    docArticle->SetEnableUpdate(true);
    // The view may still be scrolled down from the article before; the new one starts at its top.
    docArticle->SetOriginY(0);
}

void TKyWordRefFrm::ShowLargeList()
{
    // FWordsHeight is left alone, because Arrange uses the frame's full height while this flag is
    // set.
    FLargeList = true;
    ltContent->hide();
    Arrange();
}

void TKyWordRefFrm::ShowSmallList()
{
    // Without an open large list nothing changes, so a height given to the constructor survives
    // the call. After a real close it is replaced: a frame made with 260 comes back with 200.
    if (!FLargeList)
        return;
    FLargeList = false;
    FWordsHeight = kSmallWords;
    ltContent->show();
    ABCSelector1->ShowSingleChar();
    Arrange();
}

bool TKyWordRefFrm::TypeIntoSearch(int& key, QChar& keyChar)
{
    if (!IsTypedIntoEdit(keyChar))
        return false;
    edSearch->setFocus(Qt::OtherFocusReason);
    // The key replaces the old text: typing c in the article turns dog into c, and with the caret
    // at the end a following a makes ca. Events stay on here, unlike in ShowInSearch.
    edSearch->SetText(QString(keyChar));
    edSearch->GoToTextEnd();
    // Clearing both values marks the key as used, so the article view doesn't act on it as well.
    key = 0;
    keyChar = QChar();
    return true;
}

void TKyWordRefFrm::ShowInSearch(const QString& AText)
{
    // Events are off while the text goes in, so that showing a word doesn't come back as a search.
    // The flag ends up true whatever it was before.
    edSearch->EnableRaiseEvent = false;
    edSearch->SetText(AText);
    edSearch->EnableRaiseEvent = true;
}

void TKyWordRefFrm::ArticleTextClick()
{
    const int length = docArticle->GetSelLength();
    TDictManager* m = WordsDictionary(FContext);
    // Selections of 1 to 50 characters are looked up, both ends included; an empty one or one of
    // 51 is ignored.
    if (length < 1 || length > 50 || !m)
        return;
    // Only the format at the start of the selection counts: text that begins in format 1 and runs
    // on into another is still looked up, unlike text that begins in format 2, unless
    // FLookUpAnyFormat is set.
    const std::uint8_t f = docArticle->GetFormatID(docArticle->GetSelStart());
    if (!FLookUpAnyFormat && f != 1 && f != 3)
        return;
    m->SetDicDatabase(m->odfEVDic);
    m->SubSearchEVDic(FContext.Entry<TSubDictHooks>(), docArticle->GetSelText());
}

void TKyWordRefFrm::SpeakAt(const QPointF& APoint, TSpeakWords AWords)
{
    TDictManager* m = WordsDictionary(FContext);
    if (!m)
        return;
    // The manager's current dictionary is shared state, so it is chosen anew before each request.
    m->SetDicDatabase(m->odfEVDic);
    if (AWords == TSpeakWords::Normal)
        m->ClickSpeakWordNormal(*docArticle, APoint, false);
    else
        m->ClickSpeakWord(*docArticle, APoint, AWords == TSpeakWords::Any);
}

void TKyWordRefFrm::ArticleMouseDown(Qt::MouseButton Button, bool ctrl, float X, float Y)
{
    // Ctrl works with whichever button, the right button also without it; a plain left press
    // speaks nothing and is left to the text click.
    if (ctrl || Button == Qt::RightButton)
        SpeakAt(QPointF(X, Y), FMouseSpeak);
}

void TKyWordRefFrm::ArticleLongPressed()
{
    // The long press event carries no position, so the view is asked where the press was.
    SpeakAt(docArticle->LastPressedPos(), FLongPressSpeak);
}

void TKyWordRefFrm::Arrange()
{
    const int w = width();
    const int h = height();
    // With a frame of 248 by 556 and FWordsHeight 200, the list gets 216 by 166 and the article
    // 248 by 322. In a frame only 150 high the word panel shrinks to 150 and the article area to
    // 0.
    const int words = FLargeList ? h : std::min(FWordsHeight, h);
    panWords->setGeometry(0, 0, w, words);
    Layout1->setGeometry(0, 0, w, kSearchBar);
    iconSearch->SetBounds(4, 5, 24, 24);
    // The edit starts at 30 and leaves 36 on the right for cmdGo: at width 248 it is 182 wide and
    // ends at 212, before the button at 215.
    edSearch->SetBounds(30, 3, float(std::max(40, w - 30 - 36)), 28);
    cmdGo->SetBounds(float(w - 33), 1, 32, 32);
    const int listHeight = std::max(0, words - kSearchBar);
    // Bounds rather than geometry: a list laid out while hidden takes its size at once.
    if (FList)
        FList->SetBounds(0, kSearchBar, float(std::max(1, w - kAlphabetWidth)), float(listHeight));
    ABCSelector1->SetBounds(float(w - kAlphabetWidth), kSearchBar, kAlphabetWidth, float(listHeight));
    ltContent->setGeometry(0, words, w, std::max(0, h - words));
    lbCaption->SetBounds(4, 0, float(std::max(10, w - 8)), kCaption - 2);
    FCaptionLine->setGeometry(8, kCaption - 1, std::max(0, w - 16), 1);
    // Uses the height ltContent was given just above, so it must come after that call.
    docArticle->setGeometry(0, kCaption, w, std::max(0, ltContent->height() - kCaption));
}

void TKyWordRefFrm::resizeEvent(QResizeEvent*)
{
    // While the list is large it follows the frame's height.
    Arrange();
}
