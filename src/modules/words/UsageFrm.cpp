/*
 * Fills an owner-drawn list from a dictionary table and shows the article of the selected row, for
 * the usage, prefix and suffix screens. The base class holds the list, the settings key and the
 * seeking; a derived screen turns a record into a row and reacts to a new selection. Each row
 * carries a record number, so sorting never breaks the link to its article. Typing, letters and
 * links pass through SeekRow, whose selection change comes back as ListChanged, which loads the
 * article. LoadList is called from the derived constructors, after the children are arranged.
 */
#include "modules/words/UsageFrm.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictManager.h"
#include "modules/words/ActiveTable.h"
#include "modules/words/SearchEdit.h"
#include "modules/words/WordsContext.h"
#include "platform/ui/Screen.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"

#include <algorithm>

namespace {

constexpr int kArticleTemplate = 320;
constexpr std::uint8_t kUsedWordFormat = 1;

int CompareRows(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

// Takes a pointer to member because it runs in constructor initializer lists: without a data
// module it returns null instead of reading a member of nothing.
TODFObj* DataTable(const TScreenContext& AContext, TODFObj* TKyDataObj::*AMember)
{
    TKyDataObj* data = AContext.Data;
    return data ? data->*AMember : nullptr;
}

} // namespace

// ---- The list

TKyRefListFrm::TKyRefListFrm(QWidget* AOwner, TScreenContext& AContext, int AWordsHeight, TODFObj* ATable, const QString& AKey)
    : TKyWordRefFrm(AOwner, AContext, AWordsHeight)
    , FTable(ATable)
    , FKey(AKey)
{
    List = new TOrvListControl(panWords);
    List->SetMinimumHeight(36);
    // The number strip shows each row's icon.
    List->SetAutoNumbering(false);
    if (TDictManager* m = WordsDictionary(FContext))
        List->SetIcons(m->dexDic);
    if (!IsTouchPlatform())
        List->SetMinimumHeight(0);
    // Ignores the changes raised while LoadList works and those that leave no row selected, so
    // ListChanged starts from a user's or a seek's choice.
    List->SetOnChanged([this](QObject*) {
        if (!FFilling && List->ItemIndex() >= 0)
            ListChanged();
    });
    SetWordList(List);
    FMouseSpeak = TSpeakWords::Normal;
    FLongPressSpeak = TSpeakWords::Normal;
    LoadArticleTemplate(kArticleTemplate);
    docArticle->SetEnableSelecting(false);
}

TKyRefListFrm::~TKyRefListFrm()
{
    // A place that cannot be written only means the next visit starts where an earlier one left.
    if (TKyDataObj* data = FContext.Data)
        (void)WriteConfigInt(data->ConfigFilename, FKey, List->ItemIndex());
}

TODFObj* TKyRefListFrm::Table() const
{
    return FTable;
}

// Needs the overrides of RowOf and ListChanged, both pure virtual here, so a derived constructor
// has to call it; the base constructor cannot.
void TKyRefListFrm::LoadList()
{
    TODFFile* table = ActiveTable(FTable);
    FFilling = true;
    List->ListModel()->SetEnableUpdate(false);
    List->Clear();
    if (table) {
        // Record numbers start at 1. Go comes before RowOf, which reads the fields of the current
        // record.
        for (std::uint32_t n = 1; n <= table->Reccount(); ++n) {
            table->Go(n);
            const TRow row = RowOf(*table, n);
            TOrvListItem* item = List->AddItemData(row.Text, row.Data);
            if (item)
                item->Number = row.Icon;
        }
    }
    // From here a row's index no longer tells its record; only the item's data does.
    List->Sort(CompareRows);
    List->ListModel()->SetEnableUpdate(true);
    FFilling = false;
    TKyDataObj* data = FContext.Data;
    const int stored = data ? ReadConfigInt(data->ConfigFilename, FKey, 0) : 0;
    // With 25 rows a stored 40 becomes 24; an empty list gives -1 and nothing is selected.
    const int row = std::min(stored, List->Count() - 1);
    if (row < 0)
        return;
    // The row is set silently and ListChanged then called once by hand, so the first article loads
    // exactly once, whether or not setting the index raises a change.
    FFilling = true;
    List->SetItemIndex(row);
    FFilling = false;
    ListChanged();
}

bool TKyRefListFrm::SeekRow(const QString& AText)
{
    if (AText.isEmpty())
        return false;
    const int i = List->SeekNear(AText);
    if (i < 0)
        return false;
    // Seeking the row that is already current moves nothing, so the article is reloaded directly;
    // otherwise the list's change handler does it.
    if (i == List->ItemIndex())
        ListChanged();
    else
        List->SetItemIndex(i);
    return true;
}

void TKyRefListFrm::SearchChange()
{
    // Blanks alone keep the button disabled, and the usage screen's Enter key obeys the same
    // state.
    cmdGo->setEnabled(!edSearch->Text().trimmed().isEmpty());
}

// ---- Word usages

TKyUsageFrm::TKyUsageFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyRefListFrm(AOwner, AContext, 200, DataTable(AContext, &TKyDataObj::odfUsage), QStringLiteral("WordUsage"))
{
    // Usage entries speak a long-pressed word of formats 1, 3 and 15 only.
    FLongPressSpeak = TSpeakWords::English;
    docArticle->SetFontColor(kUsedWordFormat, theme::words::UsedWordInk.Stored());
    docArticle->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*docArticle); };
    cmdGo->OnClick = [this](TControl*) { cmdUsageGoClick(); };
    List->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) { TypeIntoSearch(key, keyChar); };
    // Laid out first, so that the stored row is scrolled into the list's real view.
    Arrange();
    LoadList();
}

TKyRefListFrm::TRow TKyUsageFrm::RowOf(TODFFile& ATable, std::uint32_t ANum)
{
    TRow row;
    row.Text = ATable.GetStringValue(u"Word");
    // "At" is the number of the record holding the article. Record 7 with "At" 7 gets icon 1; with
    // "At" 3 it gets icon 2 and opens the article of record 3.
    row.Data = ATable.GetFw(u"At");
    // Icon 1: the entry's own article; 2: it leads to another entry's.
    row.Icon = std::uint32_t(row.Data) == ANum ? 1 : 2;
    return row;
}

void TKyUsageFrm::UsageListChanged()
{
    const int i = List->ItemIndex();
    TODFFile* table = ActiveTable(Table());
    if (i < 0 || !table)
        return;
    const int at = List->GetItemData(i);
    // A number outside the table loads no article, yet the search box and caption still take the
    // row's text.
    if (at >= 1 && std::uint32_t(at) <= table->Reccount()) {
        table->Go(std::uint32_t(at));
        LoadArticle(Table(), at);
    }
    ShowInSearch(List->GetItem(i));
    // The caption reads the search box, so ShowInSearch has to come first.
    lbCaption->SetText(QStringLiteral("~B") + edSearch->Text());
    const QString word = edSearch->Text();
    const int found = word.isEmpty() ? -1 : docArticle->Find(0, word, kUsedWordFormat, 0, false);
    // The end is the start plus the word's length: a five-letter word found at 12 gives 12 and 17.
    if (found >= 0)
        docArticle->SetHighlight(std::uint32_t(found), std::uint32_t(found + word.size()), true);
    ShowSmallList();
}

int TKyUsageFrm::SearchUsage(const QString& AWord)
{
    // Compares whole rows, unlike SeekRow: "rai" does not settle for "rain". Of equal rows the
    // first wins.
    for (int i = 0; i < List->Count(); ++i) {
        if (List->GetItem(i).compare(AWord, Qt::CaseInsensitive) == 0) {
            if (i == List->ItemIndex())
                UsageListChanged();
            else
                List->SetItemIndex(i);
            return i;
        }
    }
    return -1;
}

void TKyUsageFrm::CharClick(const QString& AText)
{
    SeekRow(AText);
}

void TKyUsageFrm::SearchChanged()
{
    SeekRow(edSearch->Text());
}

void TKyUsageFrm::SearchKeyDown(int& key, QChar& keyChar)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The key is consumed even while the button is disabled. Enter reloads the selected row
        // and seeks nothing, as typing has already moved the selection.
        key = 0;
        keyChar = QChar();
        if (cmdGo->isEnabled())
            UsageListChanged();
    } else if (key == Qt::Key_Down) {
        key = 0;
        List->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Prefixes and suffixes

TKyAffixFrm::TKyAffixFrm(QWidget* AOwner, TScreenContext& AContext, TAffix AKind)
    : TKyRefListFrm(AOwner, AContext, 240,
          DataTable(AContext, AKind == TAffix::Prefix ? &TKyDataObj::odfPrefix : &TKyDataObj::odfSuffix),
          AKind == TAffix::Prefix ? QStringLiteral("Prefixes") : QStringLiteral("Suffixes"))
    , FKind(AKind)
{
    docArticle->SetParaColor(4, theme::words::EntryParaGround.Stored());
    docArticle->SetFontColor(1, theme::words::AffixInk.Stored());
    docArticle->SetFontColor(4, theme::words::AffixMeaningInk.Stored());
    docArticle->SetFontColor(5, theme::words::TextInk.Stored());
    // The go button has nothing to do here.
    cmdGo->setEnabled(false);
    // Laid out first, so that the stored row is scrolled into the list's real view.
    Arrange();
    // FKind is set by now, which RowOf depends on. Virtual calls made during this constructor stop
    // at this class, so overrides of the prefix screen do not take part yet.
    LoadList();
}

QString TKyAffixFrm::RowStart(const QString& AText) const
{
    // A typed "ant" can reach "anti-" as it stands, while a typed "ne" has to become "-ne" to
    // reach "-ness".
    return FKind == TAffix::Prefix ? AText : u'-' + AText;
}

TKyRefListFrm::TRow TKyAffixFrm::RowOf(TODFFile& ATable, std::uint32_t ANum)
{
    TRow row;
    row.Text = FKind == TAffix::Prefix ? ATable.GetStringValue(u"Pre") + u'-' : u'-' + ATable.GetStringValue(u"Suf");
    // Each affix has its own article, so the row names its own record and keeps the default icon.
    row.Data = int(ANum);
    return row;
}

void TKyAffixFrm::AffixListChanged()
{
    const int i = List->ItemIndex();
    TODFFile* table = ActiveTable(Table());
    if (i < 0 || !table)
        return;
    LoadArticle(Table(), List->GetItemData(i));
    // Only the caption takes the row's text; "-ness" put into the search box would get a second
    // hyphen from RowStart when sought.
    lbCaption->SetText(QStringLiteral("~B") + List->GetItem(i));
    ShowSmallList();
}

void TKyAffixFrm::CharClick(const QString& AText)
{
    SeekRow(RowStart(AText));
}

void TKyAffixFrm::SearchChanged()
{
    SeekRow(RowStart(edSearch->Text()));
}

void TKyAffixFrm::SearchKeyDown(int& key, QChar& keyChar)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        keyChar = QChar();
        // Enter does not ask the go button, which stays disabled on these screens.
        AffixListChanged();
    } else if (key == Qt::Key_Down) {
        key = 0;
        List->setFocus(Qt::OtherFocusReason);
    }
}

void TKyAffixFrm::ArticleLink(const QString& ATarget)
{
    if (!ATarget.isEmpty())
        SeekRow(FKind == TAffix::Prefix ? ATarget + u'-' : u'-' + ATarget);
}

TKyPrefixFrm::TKyPrefixFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyAffixFrm(AOwner, AContext, TAffix::Prefix)
{
    // The base loaded the first article before this screen's own face rules were in place.
    docArticle->RecreateFonts();
}

void TKyPrefixFrm::ArticleFont(TCharFormatHelper& AFormat, const QString& AStoredFace)
{
    if (AFormat.ftIndex == 11) {
        AFormat.ftFaceName = DocumentFontFace(QStringLiteral("Segoe UI"));
        AFormat.ftHeight = 12;
    }
    // Tests the stored face, not the one set above, and comes last: format 11 stored in Arial ends
    // up in Tahoma.
    if (AStoredFace == u"Arial") {
        AFormat.ftFaceName = DocumentFontFace(QStringLiteral("Tahoma"));
        AFormat.ftHeight = 12;
    }
}

TKySuffixFrm::TKySuffixFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyAffixFrm(AOwner, AContext, TAffix::Suffix)
{
}
