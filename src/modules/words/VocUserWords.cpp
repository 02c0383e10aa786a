// The notebook screen's word board and word list: new words typed, checked in the dictionary,
// stored and flown into the list; stored words edited, removed and heard; words proposed from
// the dictionary by kind.
#include "modules/words/WordsContext.h"
#include "modules/words/VocUserFrm.h"

#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "imaging/DibCanvas.h"
#include "modules/words/DictManager.h"
#include "modules/words/VocNotebook.h"
#include "modules/words/VocReview.h"
#include "modules/words/VocTransformEffect.h"
#include "modules/words/VocWord.h"
#include "platform/ui/Control.h"
#include "platform/ui/Timer.h"
#include "shell/MessageFrm.h"
#include "shell/SoundPlayer.h"

#include <QLocale>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

namespace {

const QString kCannotStore = QStringLiteral("Không lưu được từ vào sổ từ vựng!");

// Points the manager at odfEVDic before asking and does not restore the database selected earlier.
// With no dictionary manager the word counts as having no sound, so its row gets icon 0.
bool WordHasSound(TDictManager* manager, const QString& word)
{
    if (!manager)
        return false;
    manager->SetDicDatabase(manager->odfEVDic);
    return manager->WordHasSound(word);
}

} // namespace

// Puts the word board into new-word mode: empty fields, FModifyTag at -1 and cmdAdd in place of
// cmdModify. cmdModify has to be hidden before edWordChange runs, because edWordChange takes its
// state as the sign of edit mode.
void TKyVocUserFrm::StartNewWord()
{
    edWord->SetText(QString());
    edMeanings->SetText(QString());
    edWord->show();
    edMeanings->show();
    FModifyTag = -1;
    cmdModify->hide();
    cmdNew->hide();
    cmdAdd->show();
    lbBoardTitle->SetText(QStringLiteral("~BNew word"));
    edWordChange();
    if (edWord->isVisible() && edWord->isEnabled())
        edWord->setFocus();
    ResetIdleCounter();
}

void TKyVocUserFrm::edMeaningsChange()
{
    // The meaning counts as typed even when it is blanks alone; the word must hold more.
    const bool ready = !edWord->Text().trimmed().isEmpty() && !edMeanings->Text().isEmpty();
    cmdAdd->setEnabled(ready);
    cmdModify->setEnabled(ready);
}

void TKyVocUserFrm::edWordChange()
{
    edMeaningsChange();
    const QString word = edWord->Text().trimmed();
    cmdSearch->setVisible(!word.isEmpty());
    // isHidden tells whether the button itself was hidden, whereas isVisible would also be false
    // while the whole page is hidden. In edit mode the selection must stay, so the typed word is
    // not looked up.
    if (!cmdModify->isHidden() || ListVocs->Count() == 0)
        return;
    const int row = FindWordRow(word);
    if (row >= 0)
        ListVocs->SetItemIndex(row);
}

// Looks at the word part of each row and ignores case, so Cat finds cat. The list may hold a word
// twice; the first row wins, and -1 means none.
int TKyVocUserFrm::FindWordRow(const QString& AWord) const
{
    for (int i = 0; i < ListVocs->Count(); ++i)
        if (SplitWordRow(ListVocs->GetItem(i)).Word.compare(AWord, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Checks a phrase part by part, in lower case, and stops at the first one missing, so the message
// names a single part as it was typed. Without a dictionary manager the first part already fails
// and no word can be added.
bool TKyVocUserFrm::CheckWordsInDictionary(const QString& AWord)
{
    TDictManager* manager = WordsDictionary(FContext);
    // Split at every space, so that two spaces in a row leave an empty part, which is no word.
    for (const QString& part : AWord.split(u' ')) {
        if (!manager || !manager->WordExist(QLocale().toLower(part))) {
            FContext.ShowMessage(QStringLiteral("The word ~B") + part + QStringLiteral("~b doesn't exist in the dictionary."));
            return false;
        }
    }
    return true;
}

void TKyVocUserFrm::cmdAddClick()
{
    const QString word = edWord->Text().trimmed();
    if (word.isEmpty())
        return;
    if (FindWordRow(word) < 0) {
        AddWord();
        return;
    }
    FContext.MessageDialog(QStringLiteral("Từ đã có trong danh sách. Bạn muốn thêm từ này một lần nữa?"), mtConfirmation,
        mbYes | mbNo, [this](int result) {
            if (result == mrYes)
                AddWord();
        });
}

// Returns the number of the new record, or 0 when nothing was stored; AddWord goes on just for a
// number above 0. The word is filed under FCurrentDate.
std::uint32_t TKyVocUserFrm::StoreWord(const QString& AWord, const QString& AMeaning)
{
    TODFFile* table = odfVoc->Active() ? odfVoc->ODF() : nullptr;
    if (!table)
        return 0;
    int year = 0, month = 0, day = 0;
    DecodeDate(FCurrentDate, year, month, day);
    const TODFDate date { std::uint16_t(year), std::uint8_t(month), std::uint8_t(day) };
    if (!AppendVocabularyWord(*table, date, AWord, AMeaning) || !CommitNotebook(*table)) {
        table->ClearError();
        FContext.MessageDialog(kCannotStore, mtError, mbOK);
        return 0;
    }
    return table->Reccount();
}

// Stores the word first and shows it afterwards. The word enters FWordList at once, but its row
// waits in the FPending members until the paper lands in PaperFlightFinished, so during the flight
// FWordList is one longer than ListVocs.
void TKyVocUserFrm::AddWord()
{
    FContext.KillFocus();
    if (!odfVoc->Active())
        return;
    const QString word = edWord->Text().trimmed();
    if (word.isEmpty() || !CheckWordsInDictionary(word))
        return;
    // A paper still in the air lands first, so that the rows keep the order of the words.
    StopPaperFlight(true);
    const QString typed = edMeanings->Text();
    const std::uint32_t record = StoreWord(word, typed.trimmed());
    if (record == 0)
        return;
    // Taken before the row exists: 0 means this is the first word in the list shown, so its date
    // may be missing from the list of dates until that is rebuilt.
    const int before = ListVocs->Count();
    FWordList.push_back(std::make_unique<TKyVocWord>(WordsDictionary(FContext), word, typed.trimmed(), std::int32_t(record)));
    FPendingText = WordRowText(word, typed);
    FPendingRecord = int(record);
    FPendingIcon = WordHasSound(WordsDictionary(FContext), word) ? 3 : 0;
    if (before == 0)
        ListReviewDates();
    // The paper carries the fields as they were typed.
    MakePaperImage();
    edWord->SetText(QString());
    edMeanings->SetText(QString());
    edWordChange();
    ResetIdleCounter();
    StartPaperFlight();
}

void TKyVocUserFrm::MakePaperImage()
{
    FPaperContent = QImage();
    if (FTornPaper.isNull())
        return;
    QImage paper(FTornPaper.size(), QImage::Format_ARGB32_Premultiplied);
    paper.fill(Qt::transparent);
    // Set before the painter is made, so that it works in units: the offset 81 lands on pixel 162.
    paper.setDevicePixelRatio(2);
    QPainter p(&paper);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QPointF(0, 0), FTornPaper);
    const auto drawField = [&p](TDibEditBase* edit, QPointF at) {
        const QImage* surface = edit->DibCanvas() ? edit->DibCanvas()->Bitmap() : nullptr;
        if (surface && !surface->isNull())
            p.drawImage(QRectF(at, QSizeF(edit->width(), edit->height())), *surface, QRectF(surface->rect()));
    };
    // Where the fields lie on the sheet (two pixels a unit: 162, 24 and 162, 80).
    drawField(edWord, QPointF(81, 12));
    drawField(edMeanings, QPointF(81, 40));
    // The painter is closed before the image is copied, since QImage cannot share its pixels while
    // being painted on.
    p.end();
    FPaperContent = paper;
}

void TKyVocUserFrm::StartPaperFlight()
{
    panPaper->move(FTornOrigin.toPoint());
    FPaperEffect->SetAngle(0);
    panPaper->show();
    panPaper->raise();
    panPaper->update();
    FPaperTarget = QPointF(ListVocs->mapTo(panBackground, QPoint(0, ListVocs->height() / 2)));
    tornAni->start();
}

// Ends a flight early. With AddRow the pending row is added at once; without it the paper just
// vanishes, although the word is already stored and in FWordList, so the list must be filled anew
// to show it.
void TKyVocUserFrm::StopPaperFlight(bool AddRow)
{
    if (!PaperFlying())
        return;
    // Stopping the tear would start the move; the row is handled here instead.
    QSignalBlocker torn(tornAni);
    QSignalBlocker move(moveAni);
    tornAni->stop();
    moveAni->stop();
    if (AddRow) {
        PaperFlightFinished();
    } else {
        panPaper->hide();
        FPaperContent = QImage();
    }
}

// Also called straight from StopPaperFlight. It uses the FPending members, so they must not be
// overwritten while a paper flies; AddWord lands the old one before setting them.
void TKyVocUserFrm::PaperFlightFinished()
{
    panPaper->hide();
    FPaperContent = QImage();
    FPaperEffect->SetAngle(0);
    panPaper->move(FTornOrigin.toPoint());
    TOrvListItem* item = ListVocs->AddItemData(FPendingText, FPendingRecord);
    item->Number = int(std::lround(FPendingIcon));
    lbCount->SetText(QStringLiteral("~B") + QString::number(FWordList.size()));
    if (edWord->isVisible())
        edWord->setFocus();
    cmdDelWord->hide();
    cmdStick->hide();
    cmdStickAll->setEnabled(ListVocs->Count() > 0);
}

void TKyVocUserFrm::ListVocsDblClick()
{
    EditRow(ListVocs->ItemIndex());
}

void TKyVocUserFrm::EditRow(int ARow)
{
    if (ARow < 0 || ARow >= ListVocs->Count())
        return;
    const TWordRow parts = SplitWordRow(ListVocs->GetItem(ARow));
    // In edit mode first, so that the typed word selects no other row.
    FModifyTag = ARow;
    cmdModify->show();
    cmdAdd->hide();
    cmdNew->show();
    edWord->SetText(parts.Word);
    edMeanings->SetText(parts.Meaning);
    edWordChange();
    lbBoardTitle->SetText(QStringLiteral("~BModify word"));
    cmdSearchClick();
    SpeakWordAt(ARow);
}

void TKyVocUserFrm::cmdModifyClick()
{
    // The row being edited, not the one selected now; a row removed meanwhile stores nothing.
    const int row = FModifyTag;
    if (row < 0 || row >= ListVocs->Count() || std::size_t(row) >= FWordList.size() || !odfVoc->Active())
        return;
    TKyVocWord* word = FWordList[std::size_t(row)].get();
    TODFFile* table = odfVoc->ODF();
    const QString newWord = edWord->Text().trimmed();
    const QString meaning = edMeanings->Text();
    // The stored meaning is compared first, so that an unchanged one is passed on as null.
    const bool meaningChanged = ReadMemoUnicodeText(odfVoc, word->RecordIndex, VocFieldMeaning) != meaning;
    if (!ChangeVocabularyWord(*table, std::uint32_t(word->RecordIndex), newWord, meaningChanged ? &meaning : nullptr)
        || !CommitNotebook(*table)) {
        table->ClearError();
        FContext.MessageDialog(kCannotStore, mtError, mbOK);
        return;
    }
    word->ResetWord(newWord, meaning);
    ListVocs->ListModel()->SetEnableUpdated(false);
    ListVocs->SetItem(row, WordRowText(newWord, meaning));
    if (TOrvListItem* item = ListVocs->GetListItem(row))
        item->Number = WordHasSound(WordsDictionary(FContext), newWord) ? 3 : 0;
    ListVocs->ListModel()->SetEnableUpdated(true);
    RedrawStickerOfWord(row);
    StartNewWord();
}

// Removes the selected word from the table, the sticker board, the list and FWordList in turn. The
// sticker goes before the erase, as it is found by row. The other words keep their RecordIndex, so
// deleting must not renumber records. Editing row 5 while row 2 is deleted leaves FModifyTag at 4.
void TKyVocUserFrm::DeleteCurrentWord()
{
    const int row = ListVocs->ItemIndex();
    if (row < 0 || row >= ListVocs->Count() || std::size_t(row) >= FWordList.size() || !odfVoc->Active())
        return;
    TODFFile* table = odfVoc->ODF();
    const std::uint32_t record = std::uint32_t(FWordList[std::size_t(row)]->RecordIndex);
    // The record goes first: a word that could not be removed keeps its row and its sticker.
    if (!DeleteVocabularyWord(*table, record) || !CommitNotebook(*table)) {
        table->ClearError();
        FContext.MessageDialog(kCannotStore, mtError, mbOK);
        return;
    }
    RemoveStickerOfWord(row);
    ListVocs->DeleteItem(row);
    ListVocs->SetItemIndex(-1);
    FWordList.erase(FWordList.begin() + row);
    // The row being edited moves up with the rows after it, or is gone.
    if (FModifyTag == row)
        FModifyTag = -1;
    else if (FModifyTag > row)
        --FModifyTag;
    lbCount->SetText(QStringLiteral("~B") + QString::number(FWordList.size()));
    cmdDelWord->hide();
    cmdStick->hide();
    cmdStickAll->setEnabled(ListVocs->Count() > 0);
    ResetIdleCounter();
}

void TKyVocUserFrm::ListVocsChanged()
{
    const int row = ListVocs->ItemIndex();
    if (row < 0 || row >= ListVocs->Count()) {
        cmdStick->hide();
        cmdDelWord->hide();
        return;
    }
    const QRectF r = ListVocs->GetItemRect(row);
    if (r.top() < 0 || r.bottom() > ListVocs->height()) {
        cmdStick->hide();
        cmdDelWord->hide();
        return;
    }
    const int bar = ListVocs->Scrollbar() && ListVocs->Scrollbar()->isVisible() ? ListVocs->Scrollbar()->width() : 0;
    // The row's rectangle is in list coordinates and the buttons are children of panWords, so the
    // list's own position is added. With the list at y = 76, a row centre at 100 and a button 40
    // high, y is 156.
    const int y = ListVocs->y() + int(r.center().y()) - cmdStick->height() / 2;
    cmdStick->move(ListVocs->x() + ListVocs->width() - bar - cmdStick->width() - 2, y);
    cmdDelWord->move(cmdStick->x() - cmdDelWord->width() - 2, y);
    cmdStick->show();
    cmdDelWord->show();
    cmdStick->raise();
    cmdDelWord->raise();
}

// When no sound starts, the speaker's OnStop cannot be counted on to follow, so the idle timer is
// updated here.
void TKyVocUserFrm::SpeakWordAt(int ARow)
{
    Speaker->Stop();
    if (ARow < 0 || std::size_t(ARow) >= FWordList.size() || !FWordList[std::size_t(ARow)]->Speak(*Speaker))
        UpdateIdleTimer();
}

void TKyVocUserFrm::cmdSearchClick()
{
    FContext.KillFocus();
    if (!edWord->Text().trimmed().isEmpty())
        FContext.SearchEDic(edWord->Text(), 0, true, true, true);
    ResetIdleCounter();
}

// Proposes a random dictionary word that fits the chosen kind and has both a meaning and a sound.
// The meaning field stays empty for the user to fill in.
void TKyVocUserFrm::cmdAutoClick()
{
    FContext.KillFocus();
    StartNewWord();
    FProposedRecord = 0;
    TDictManager* manager = WordsDictionary(FContext);
    TODFFile* ev = manager && manager->odfEVDic && manager->odfEVDic->Active() ? manager->odfEVDic->ODF() : nullptr;
    if (!ev || ev->Reccount() < 2)
        return;
    QRandomGenerator random(QRandomGenerator::global()->generate());
    // A bounded number of draws: a kind the dictionary lacks leaves the board as it is.
    for (int draw = 0; draw < MaxProposalDraws; ++draw) {
        // bounded leaves out its upper limit: with 5 records it gives 0 to 3, so n runs from 1 to
        // 4. An FProposedRecord of 0 stands for no proposal, and the check for two records above
        // keeps the limit from being 0.
        const std::uint32_t n = 1 + random.bounded(ev->Reccount() - 1);
        ev->Go(n);
        const std::uint32_t attributes = std::uint32_t(ev->GetFl(u"Attributes"));
        // One common bit is enough for a match: filter 4 accepts attributes 6. Filter 0 means no
        // chosen kind and turns away words marked PassOver.
        const bool kind = FCurrentFilter != 0 ? (attributes & FCurrentFilter) != 0 : (attributes & dict_attr::PassOver) == 0;
        if (!kind || ev->GetFm(u"Meanings").mfSize == 0 || ev->GetFl(u"SoundPos") <= 0)
            continue;
        FProposedRecord = n;
        const QString word = ev->GetStringValue(u"Word");
        edWord->SetText(word);
        edMeanings->SetText(QString());
        edWordChange();
        FContext.SearchEDic(word, 0, true, true, true);
        // edWordChange may have selected a row holding this same word; the selection is dropped
        // again.
        ListVocs->SetItemIndex(-1);
        if (edMeanings->isVisible() && edMeanings->isEnabled())
            edMeanings->setFocus();
        return;
    }
}

void TKyVocUserFrm::FillFilterList()
{
    ListFilter->ListModel()->SetEnableUpdated(false);
    ListFilter->Clear();
    for (const TWordKind& k : WordKinds()) {
        const QString text = QString::fromLatin1(k.Text);
        TOrvListItem* item = ListFilter->AddItemData(text, int(k.Mask));
        item->Number = 0;
        item->Enabled = text != u"---";
    }
    ListFilter->ListModel()->SetEnableUpdated(true);
    ListFilter->SetItemIndex(0);
}

void TKyVocUserFrm::cmdFilterClick()
{
    ShowPopup(panFilters, cmdFilter->mapTo(this, QPoint(0, cmdFilter->height())));
}

// With no valid row the previous filter stays. The new one is used at the next cmdAutoClick.
void TKyVocUserFrm::ListFilterChanged()
{
    const int row = ListFilter->ItemIndex();
    if (row < 0 || row >= ListFilter->Count())
        return;
    FCurrentFilter = std::uint32_t(ListFilter->GetItemData(row));
    HidePopups();
}
