/*
 * Drives a reference screen over the odfSynAnts table: a list of headwords picks a record, and
 * LoadEntry shows its caption and article. Typing only moves the list's selection, while a list
 * click, the go button, Return and an article link load an entry. List rows and table records
 * share one numbering, so a selected index goes straight to LoadEntry and a Seek result straight
 * to SelectRow. The selected row is saved on destruction and read back by LoadData.
 */
#include "modules/words/ThesaurusFrm.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/ODFList.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/ActiveTable.h"
#include "modules/words/SearchEdit.h"
#include "modules/words/WordStemming.h"
#include "platform/FontMapping.h"
#include "platform/ui/Screen.h"
#include "richtext/view/DocumentView.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"

#include <algorithm>

namespace {

constexpr int kThesaurusTemplate = 322;

TODFObj* SynAnts(const TScreenContext& AContext)
{
    TKyDataObj* data = AContext.Data;
    return data ? data->odfSynAnts : nullptr;
}

} // namespace

TKyThesaurusFrm::TKyThesaurusFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyWordRefFrm(AOwner, AContext, 200)
{
    FLookUpAnyFormat = true;
    ListSynAnts = new TODFList(panWords);
    ListSynAnts->setObjectName(QStringLiteral("ListSynAnts"));
    ListSynAnts->SetFieldname(QStringLiteral("Word"));
    QFont font(MapFontFamily(u"Seravek"));
    font.setPointSizeF(12.1);
    ListSynAnts->SetFont(font);
    ListSynAnts->SetItemHeight(IsTouchPlatform() ? 32 : 22);
    ListSynAnts->OnClick = [this](TControl*) { ListSynAntsClick(); };
    ListSynAnts->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            keyChar = QChar();
            ListSynAntsClick();
        }
    };
    SetWordList(ListSynAnts);
    cmdGo->OnClick = [this](TControl*) { cmdSynAntGoClick(); };
    Arrange();
    // Loading comes last because it selects a row and fills the article, which needs the list and
    // the layout in place.
    LoadData();
}

// Qt deletes child widgets in the base destructor, after this body, so the list can still be asked
// for its row. A row reached by typing alone is saved as well, even if its article was not opened.
TKyThesaurusFrm::~TKyThesaurusFrm()
{
    // A place that cannot be written only means the next visit starts where an earlier one left.
    if (TKyDataObj* data = FContext.Data)
        (void)WriteConfigInt(data->ConfigFilename, QStringLiteral("Thesaurus"), ListSynAnts->SelIndex());
}

void TKyThesaurusFrm::LoadData()
{
    LoadArticleTemplate(kThesaurusTemplate);
    TODFFile* table = ActiveTable(SynAnts(FContext));
    ListSynAnts->SetODF(SynAnts(FContext));
    ListSynAnts->Refresh();
    if (!table || table->Reccount() == 0)
        return;
    TKyDataObj* data = FContext.Data;
    // The saved row is cut to the table's size: 5000 saved against 4200 records opens 4200.
    // FirstPlainWord is an argument, so its scan runs on each visit, even when a saved row exists.
    const int n = std::min(ReadConfigInt(data->ConfigFilename, QStringLiteral("Thesaurus"), FirstPlainWord(*table)),
        int(table->Reccount()));
    if (n < 1)
        return;
    ListSynAnts->SetSelIndex(n);
    ListSynAntsClick();
}

int TKyThesaurusFrm::FirstPlainWord(TODFFile& ATable)
{
    // The list sorts "'tween" and "a-bomb" before the words a reader starts with: a first opening
    // shows the first headword of letters alone.
    for (std::uint32_t r = 1; r <= ATable.Reccount(); ++r) {
        ATable.Go(r);
        const QString word = ATable.GetStringValue(u"Word");
        if (!word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); }))
            return int(r);
    }
    // With no such headword the first row serves as the default.
    return 1;
}

void TKyThesaurusFrm::SelectRow(std::int32_t ARow)
{
    ListSynAnts->SetSelIndex(ARow);
    // With the top row at 10 and 5 rows visible, rows 10 to 14 leave the list still and row 15
    // becomes the new top. The minimum of 1 keeps the range from being empty when the list reports
    // no visible rows.
    if (ARow < ListSynAnts->TopIndex() || ARow >= ListSynAnts->TopIndex() + std::max(1, ListSynAnts->VisibleRows()))
        ListSynAnts->SetTopIndex(ARow);
}

void TKyThesaurusFrm::LoadEntry(std::int32_t ARecord)
{
    TODFFile* table = ActiveTable(SynAnts(FContext));
    if (!table || ARecord < 1 || std::uint32_t(ARecord) > table->Reccount())
        return;
    table->Go(std::uint32_t(ARecord));
    lbCaption->SetText(QStringLiteral("~B") + table->GetStringValue(u"Word"));
    LoadArticle(SynAnts(FContext), ARecord);
    FShown = ARecord;
    ShowSmallList();
}

std::int32_t TKyThesaurusFrm::SearchWord(const QString& AText)
{
    const QString word = ReduceWord(AText);
    TODFFile* table = ActiveTable(SynAnts(FContext));
    if (word.isEmpty() || !table)
        return 0;
    // Seek gets the form ReduceWord returns, not the text as typed. A miss leaves both the
    // selection and the article unchanged, and the caller tells it by a result below 1.
    const std::int32_t r = std::int32_t(table->Seek(word));
    if (r > 0) {
        SelectRow(r);
        LoadEntry(r);
    }
    return r;
}

void TKyThesaurusFrm::ListSynAntsClick()
{
    LoadEntry(ListSynAnts->SelIndex());
}

void TKyThesaurusFrm::SearchChange()
{
    // Text of blanks alone keeps the button off, matching the trimmed test in cmdSynAntGoClick.
    cmdGo->setEnabled(!edSearch->Text().trimmed().isEmpty());
}

void TKyThesaurusFrm::SearchChanged()
{
    TODFFile* table = ActiveTable(SynAnts(FContext));
    if (!table || edSearch->Text().isEmpty())
        return;
    // SeekNear only brings the list close to the typed text; the article stays until an entry is
    // chosen.
    const std::int32_t found = table->SeekNear(edSearch->Text());
    if (found > 0)
        SelectRow(found);
}

void TKyThesaurusFrm::SearchKeyDown(int& key, QChar& keyChar)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    keyChar = QChar();
    // Return obeys the button's state, so an empty search field gives neither a search nor a
    // message.
    if (!cmdGo->isEnabled())
        return;
    cmdSynAntGoClick();
    if (docArticle->isVisible() && docArticle->isEnabled())
        docArticle->setFocus(Qt::OtherFocusReason);
}

void TKyThesaurusFrm::cmdSynAntGoClick()
{
    const QString text = edSearch->Text();
    // SearchWord shows the entry as part of this test, so the message below is reached only by a
    // text that is not blank and was not found.
    if (text.trimmed().isEmpty() || SearchWord(text) > 0)
        return;
    FContext.MessageDialog(QStringLiteral("Cannot find this word."), mtError, mbOK);
}

void TKyThesaurusFrm::ArticleLink(const QString& ATarget)
{
    SearchWord(ATarget);
}

void TKyThesaurusFrm::CharClick(const QString& AText)
{
    TODFFile* table = ActiveTable(SynAnts(FContext));
    if (!table || AText.isEmpty())
        return;
    const std::int32_t found = table->SeekNear(AText);
    if (found > 0)
        SelectRow(found);
}
