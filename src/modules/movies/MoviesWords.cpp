// The movies screen: the film's word list and its way into the vocabulary notebook.
#include "modules/movies/MoviesFrm.h"

#include "controls/DibEdit.h"
#include "controls/DexButton.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "modules/movies/MovieWordList.h"
#include "platform/LocalTime.h"
#include "platform/SaveFile.h"
#include "shell/ScreenContext.h"

#include <QDate>
#include <QFile>

namespace {

// A word file holds a few hundred lines; anything larger is not one.
constexpr qint64 kMaxWordFile = qint64(4) << 20;

} // namespace

// Saving and adding to the notebook both need a row, so call this after any step that can take the
// count to or from zero.
void TKyMoviesFrm::UpdateVocButtons()
{
    const bool rows = ListVocs->Count() > 0;
    cmdSaveVoc->setEnabled(rows);
    cmdAddToVocStudy->setEnabled(rows);
}

void TKyMoviesFrm::edWordChange()
{
    const bool both = !edWord->Text().trimmed().isEmpty() && !edMeaning->Text().trimmed().isEmpty();
    cmdAddVoc->setEnabled(both);
    cmdModifyVoc->setEnabled(both && FEditedRow != -1);
}

void TKyMoviesFrm::cmdAddVocClick()
{
    const QString entry = edWord->Text().trimmed() + u':' + edMeaning->Text();
    ListVocs->AddItem(FormatWordEntry(entry), true);
    edWord->SetText(QString());
    edMeaning->SetText(QString());
    cmdModifyVoc->hide();
    FEditedRow = -1;
    FVocModified = true;
    edWord->setFocus();
    UpdateVocButtons();
}

// Takes the selected row apart into the two edit boxes and remembers it in FEditedRow, which turns
// the boxes from entering a new word to changing an old one. The word is then looked up and
// spoken, unless it is blank.
void TKyMoviesFrm::ListVocsDblClick()
{
    const int row = ListVocs->ItemIndex();
    if (row < 0)
        return;
    QString word, meaning;
    SplitWordEntry(ListVocs->GetItem(row), word, meaning);
    edWord->SetText(word);
    edMeaning->SetText(meaning);
    FEditedRow = row;
    // FEditedRow still had its old value while the texts were being filled, so the button states
    // are worked out again here instead of relying on edWordChange.
    const bool both = !word.trimmed().isEmpty() && !meaning.trimmed().isEmpty();
    cmdAddVoc->setEnabled(both);
    cmdModifyVoc->setEnabled(both);
    cmdModifyVoc->show();
    if (!word.trimmed().isEmpty()) {
        FContext.SearchEDic(word, 0, true, true, true);
        FContext.SpeakWord(word);
    }
}

void TKyMoviesFrm::cmdModifyVocClick()
{
    const int row = ListVocs->ItemIndex();
    if (row < 0)
        return;
    ListVocs->SetItem(row, FormatWordEntry(edWord->Text().trimmed() + u':' + edMeaning->Text()));
    FVocModified = true;
    edWord->SetText(QString());
    edMeaning->SetText(QString());
    FEditedRow = -1;
    cmdModifyVoc->setEnabled(false);
    cmdModifyVoc->hide();
    edWord->setFocus();
}

// A change of selection drops the unfinished edit, unless Modify is enabled and the selection is
// still on the row being edited.
void TKyMoviesFrm::ListVocsChanged()
{
    if (cmdModifyVoc->isEnabled() && ListVocs->ItemIndex() == FEditedRow)
        return;
    edWord->SetText(QString());
    edMeaning->SetText(QString());
    FEditedRow = -1;
    cmdModifyVoc->hide();
}

void TKyMoviesFrm::ListVocsDelete()
{
    const int row = ListVocs->ItemIndex();
    // The row under edit cannot be deleted. Deleting another one moves the rows below it up, which
    // is why FEditedRow is cleared afterwards rather than left on an index that may now name a
    // different word.
    if (row < 0 || row == FEditedRow)
        return;
    ListVocs->DeleteItem(row);
    FVocModified = true;
    FEditedRow = -1;
    cmdModifyVoc->hide();
    UpdateVocButtons();
}

// An explicit save of an empty list is refused with a message and leaves the file as it is.
// SaveWordListIfChanged goes round this check by calling SaveMovieVocabulary itself when the list
// has been emptied.
void TKyMoviesFrm::cmdSaveVocClick()
{
    if (FCurrentMedia.isEmpty())
        return;
    if (ListVocs->Count() > 0)
        SaveMovieVocabulary(KwvFileOf(FCurrentMedia));
    else
        Message(QStringLiteral("The vocabulary list is empty.\r\nNothing to be saved!"), mbxWarning,
            QMessageBox::Ok);
}

bool TKyMoviesFrm::WriteMovieVocabulary(const QString& AName)
{
    QStringList rows;
    for (int i = 0; i < ListVocs->Count(); ++i)
        rows.append(ListVocs->GetItem(i));
    // Written whole through a temporary file, so a failed save keeps the old list.
    if (!SaveWholeFile(AName, KwvBytesOfRows(rows)))
        return false;
    // Cleared after a successful write only, so a failed save leaves the list marked as changed
    // and the next SaveWordListIfChanged tries again.
    FVocModified = false;
    return true;
}

void TKyMoviesFrm::SaveMovieVocabulary(const QString& AName)
{
    if (!WriteMovieVocabulary(AName)) {
        Message(QStringLiteral("Cannot read vocabulary file!"), mbxError, QMessageBox::Ok);
        return;
    }
    if (ListVocs->Count() > 0)
        Message(QStringLiteral("Vocabulary file has been successfully saved!"), mbxInformation,
            QMessageBox::Ok);
}

QStringList TKyMoviesFrm::ReadMovieVocabulary(const QString& AName)
{
    QFile f(AName);
    // The size is checked before reading, so an oversized file is refused rather than cut at the
    // limit. A failure gives the caller an empty list, the same as a file without entries.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxWordFile) {
        Message(QStringLiteral("Cannot read vocabulary file!"), mbxError, QMessageBox::Ok);
        return {};
    }
    return KwvEntriesOfBytes(f.read(kMaxWordFile));
}

void TKyMoviesFrm::LoadMovieVocabulary(const QString& AName)
{
    const QStringList entries = ReadMovieVocabulary(AName);
    if (entries.isEmpty())
        return;
    // One layout for the whole file.
    ListVocs->SetEnableUpdate(false);
    for (const QString& e : entries)
        ListVocs->AddItem(FormatWordEntry(e), false);
    ListVocs->SetEnableUpdate(true);
    UpdateVocButtons();
}

bool TKyMoviesFrm::SaveWordListIfChanged()
{
    if (!FVocModified || FCurrentMedia.isEmpty())
        return true;
    // An emptied list is saved too, or the deleted words would come back with the film.
    if (ListVocs->Count() > 0)
        cmdSaveVocClick();
    else
        SaveMovieVocabulary(KwvFileOf(FCurrentMedia));
    return true;
}

void TKyMoviesFrm::cmdAddToVocStudyClick()
{
    if (ListVocs->Count() == 0) {
        Message(QStringLiteral("There is nothing in the vocabulary list to add!"), mbxWarning, QMessageBox::Ok);
        return;
    }
    if (Message(QStringLiteral("Do you really want to add the word list\r\ninto Vocabulary Study?"),
            mbxConfirmation, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        AddWordsToVocabularyStudy();
}

void TKyMoviesFrm::AddWordsToVocabularyStudy()
{
    if (!FContext.OnOpenNotebook) {
        Message(QStringLiteral("Không mở được file cơ sở dữ liệu!"), mbxError, QMessageBox::Ok);
        return;
    }
    std::unique_ptr<TODFObj> notebook = FContext.OpenNotebook();
    if (!notebook || !notebook->Active() || !notebook->ODF())
        return;
    TODFFile& table = *notebook->ODF();
    const QDate today = LocalToday();
    for (int i = 0; i < ListVocs->Count(); ++i) {
        const QString plain = PlainWordEntry(ListVocs->GetItem(i));
        // Rows are split at the first colon: "run:go: fast" gives the word "run" and the meaning
        // "go: fast". A row without a colon is passed over before a record is appended, so it
        // leaves no blank one behind.
        const qsizetype colon = plain.indexOf(u':');
        if (colon < 0)
            continue;
        if (!table.AppendBlank())
            break;
        table.SetFd(u"Date", { std::uint16_t(today.year()), std::uint8_t(today.month()), std::uint8_t(today.day()) });
        table.SetStringValue(u"Word", plain.left(colon));
        // AppendBlank has just added the record at the end, so Reccount is its number and the
        // meaning lands beside the word set above.
        WriteMemoUnicodeText(notebook.get(), int(table.Reccount()), QStringLiteral("Meaning"), plain.mid(colon + 1));
    }
    table.Flush();
    // The notebook is flushed, closed and released before the message, which waits for the user,
    // so the table is not held open in the meantime.
    notebook->SetActive(false);
    notebook.reset();
    Message(QStringLiteral("The words have successfully add to Vocabulary Study."), mbxInformation,
        QMessageBox::Ok);
}
