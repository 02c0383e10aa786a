/*
 * Finds, creates, probes and opens notebook tables in the user folder, and turns the records of
 * one day or month into the word list. A notebook name comes from the settings file or the files
 * panel, becomes a path through the user alias, and is opened once a probe recognises a notebook.
 * OpenVocabularyFile activates odfVoc; LoadWords then reads it by FCurrentDate into FWordList,
 * from which FillWordList builds the rows. Date, mode and stickers outlive the screen in
 * TVocRunState, written by the destructor and read back by Setup. PrepareAddVocabulary opens the
 * same working notebook through a separate table object, without the screen.
 */
#include "modules/words/VocUserFrm.h"

#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/MemoTexts.h"
#include "modules/words/VocNotebook.h"
#include "modules/words/WordsContext.h"
#include "modules/words/VocReview.h"
#include "modules/words/VocSticker.h"
#include "modules/words/VocWord.h"
#include "platform/LocalTime.h"
#include "platform/ui/MultiView.h"
#include "shell/ScreenContext.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"
#include "shell/SoundPlayer.h"
#include "platform/ui/Timer.h"
#include "scene/view/Viewer.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QCalendarWidget>
#include <QLocale>
#include <QVariantAnimation>

namespace {

const QString kCannotOpen = QStringLiteral("Không mở được file cơ sở dữ liệu!");
const QString kBadName = QStringLiteral("Tên file không hợp lệ.\nTên không được trống, không chứa \"/\", \"\\\", \"..\" hay ký tự điều khiển.");
const QString kMemoRebuilt = QStringLiteral("File nghĩa của sổ từ vựng bị mất.\nCác từ vẫn được giữ, phần nghĩa của chúng để trống.");

TPathAlias* UserAlias(const TKyDataObj* AData)
{
    return AData ? AData->UserAlias : nullptr;
}

// The component handed to other screens: freeing it, after the caller closed it, syncs the
// notebook, so the words the caller reported stored survive a power cut too.
class TVocAddingObj final : public TODFObj {
public:
    using TODFObj::TODFObj;
    // The table is closed before the sync, so that what closing writes is on file when the files
    // are synced. An object that was never given a path skips the sync.
    ~TVocAddingObj() override
    {
        SetActive(false);
        if (!FPath.isEmpty())
            SyncNotebookFiles(FPath);
    }
    // The notebook's full path.
    QString FPath;
};

// Turns a calendar date into the number form that FCurrentDate and LastVocDate hold. Setup reads 0
// in LastVocDate as "no date kept".
double DateValue(const QDate& d)
{
    double v = 0;
    EncodeDate(d.year(), d.month(), d.day(), v);
    return v;
}

} // namespace

// ---- Class operations

QString TKyVocUserFrm::GetVocabularyFilename(const TKyDataObj* AData)
{
    const TKyDataObj* data = AData;
    if (!data)
        return DefaultVocabularyName;
    return ReadConfigString(data->ConfigFilename, VocabularyFilenameKey, DefaultVocabularyName);
}

// Returns an empty string when there is no user alias; callers take that as "no file". Otherwise
// the path comes back whether or not the creation worked, so a caller has to probe the file before
// using it.
QString TKyVocUserFrm::PrepareVocFile(const TKyDataObj* AData, const QString& AName)
{
    TPathAlias* alias = UserAlias(AData);
    const QString name = AName.isEmpty() ? DefaultVocabularyName : AName;
    if (!alias)
        return QString();
    // An empty argument to GetFullPath stands for the user folder itself. NotebookFileIn picks the
    // file name within that folder, and the outer call makes it a full path again.
    const QString path = alias->GetFullPath(NotebookFileIn(alias->GetFullPath(QString()), name));
    if (!QFileInfo::exists(path))
        CreateVocabularyFile(path);
    return path;
}

TODFObj* TKyVocUserFrm::PrepareAddVocabulary(TScreenContext& AContext)
{
    TODFObj* table = OpenAddingNotebook(AContext.Data, [&AContext](const QString& AMessage) {
        AContext.MessageDialog(AMessage, mtError, mbOK);
    });
    // The kept state is reset after a successful opening; a failed one leaves date, mode and
    // stickers as they were. A LastVocDate of 0 makes the next Setup fall back to today.
    if (table) {
        TVocRunState& state = AContext.Entry<TVocRunState>();
        state.LastVocDate = 0;
        state.LastVocMonthMode = false;
        state.LastStickers.clear();
    }
    return table;
}

TODFObj* TKyVocUserFrm::OpenAddingNotebook(const TKyDataObj* AData, const std::function<void(const QString&)>& AError)
{
    QString name = GetVocabularyFilename(AData);
    // A settings file edited by hand never names a file outside the user folder.
    if (CheckNotebookName(name).isEmpty())
        name = DefaultVocabularyName;
    const QString path = PrepareVocFile(AData, name);
    TVocFileKind kind = path.isEmpty() ? TVocFileKind::None : ProbeVocabularyFile(path);
    // The rebuilt memo file is not announced here, whereas OpenVocabularyFile shows a warning for
    // the same repair.
    if (kind == TVocFileKind::MemoMissing && RepairMissingMemo(path))
        kind = TVocFileKind::Notebook;
    // A table that is not a notebook is never opened for writing.
    if (kind == TVocFileKind::Notebook) {
        auto* table = new TVocAddingObj();
        table->FPath = path;
        table->SetAlias(UserAlias(AData));
        table->SetFilename(QFileInfo(path).fileName());
        table->SetOpenMode(omReadWrite);
        // File name, modes and alias are set before activation because they govern how the table
        // is opened. Exclusive sharing keeps others out while the caller appends.
        table->SetShareMode(osExclusive);
        table->SetActive(true);
        // The probe looked at the file before it was opened; this tests the table actually held.
        // On failure the delete below closes it again, and the caller gets the message and null.
        if (table->Active() && IsVocabularyTable(table->ODF()))
            return table;
        delete table;
    }
    AError(kCannotOpen);
    return nullptr;
}

// ---- The screen

TKyVocUserFrm::~TKyVocUserFrm()
{
    // The run state is saved first, while the stickers still exist: StickersText describes the
    // board, and FStickers is emptied at the end of this destructor.
    TVocRunState& state = FContext.Entry<TVocRunState>();
    state.LastVocDate = FCurrentDate;
    state.LastVocMonthMode = FMonth;
    state.LastStickers = StickersText();
    // Nothing that runs on its own may reach the screen while it goes.
    timeIdle->SetEnabled(false);
    for (QVariantAnimation* a : { showStickerAni, tornAni, moveAni }) {
        // Disconnecting before stop() matters, since stopping an animation emits signals that
        // would otherwise call into a form being destroyed.
        QObject::disconnect(a, nullptr, this, nullptr);
        a->stop();
    }
    // The callback is cleared so that the end of a sound cannot call back into the form during the
    // rest of the teardown.
    Speaker->OnStop = nullptr;
    timeShowTask->SetEnabled(false);
    Player->Close();
    for (TSticker* s : FStickers)
        delete s;
    FStickers.clear();
}

// An empty AFile gives the user folder itself. Without an alias the result is empty, which callers
// test before touching the disk.
QString TKyVocUserFrm::UserPath(const QString& AFile) const
{
    TPathAlias* alias = UserAlias(FContext.Data);
    return alias ? alias->GetFullPath(AFile) : QString();
}

// The order counts. FFilename must be known before the files are listed, because its row is
// marked; the notebook must be open before words are loaded, or LoadWords returns at once; and the
// stickers come back after that load, because it clears the board.
void TKyVocUserFrm::Setup()
{
    LoadPictures();
    FFilename = GetVocabularyFilename(FContext.Data);
    ListVocabularyFiles();
    OpenVocabularyFile();
    const TVocRunState& state = FContext.Entry<TVocRunState>();
    FCurrentDate = state.LastVocDate != 0 ? state.LastVocDate : DateValue(LocalToday());
    {
        int y = 0, m = 0, d = 0;
        DecodeDate(FCurrentDate, y, m, d);
        TheDate->setSelectedDate(QDate(y, m, d));
    }
    // LoadWords updates the title too, but returns before doing so when no notebook is open.
    UpdateDateTitle();
    FMonth = state.LastVocMonthMode;
    if (FMonth)
        LoadMonthWords();
    else
        LoadDayWords();
    cmdAdd->setEnabled(false);
    cmdSearch->hide();
    cmdAuto->show();
    FCurrentFilter = 0;
    FillFilterList();
    cmdUpClick();
    RestoreStickers();
    FContext.ShowReferences(false);
    popupSettings->HideMaster();
}

void TKyVocUserFrm::ActiveChanged(bool OnOff)
{
    // isVisibleTo(this) asks whether the page is shown within this form, so the answer holds even
    // while the window itself is hidden or minimised.
    if (layoutLearning->isVisibleTo(this)) {
        // A game stands still while the program is in the background.
        if (!Player->Playing())
            return;
        if (OnOff) {
            Player->Resume();
            Player->setFocus();
        } else {
            Player->Pause();
        }
        return;
    }
    if (!layoutInput->isVisibleTo(this))
        return;
    if (OnOff)
        UpdateIdleTimer();
    else
        timeIdle->SetEnabled(false);
}

// Rebuilds the list from the folder. Call it after FFilename changes, since the mark on the
// working row is decided here.
void TKyVocUserFrm::ListVocabularyFiles()
{
    ListFiles->ListModel()->SetEnableUpdated(false);
    ListFiles->Clear();
    const QString folder = UserPath(QString());
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        // Unsorted: in the order the file system gives them. Hidden work files are skipped.
        for (const QString& file : dir.entryList({ QStringLiteral("*.odf") }, QDir::Files, QDir::Unsorted)) {
            if (!IsVocabularyFile(dir.filePath(file)))
                continue;
            // Cuts the four characters of the extension: "user.odf" becomes "user". The folder
            // filter ignores case, so "USER.ODF" is listed as well.
            const QString name = file.left(file.size() - 4);
            const bool working = name.compare(FFilename, Qt::CaseInsensitive) == 0;
            // The ~B and ~b marks become part of the row text, so SelectedFileName has to strip
            // them. The trail icon index 1 is what ListFilesChanged uses to recognise the working
            // notebook.
            TOrvListItem* item = ListFiles->AddItem(working ? QStringLiteral("~B") + name + QStringLiteral("~b") : name, false);
            item->Number = 1;
            item->TrailIconIndex = working ? 1 : 0;
        }
    }
    ListFiles->ListModel()->SetEnableUpdated(true);
    // The two buttons sit beside a particular row, and after a rebuild that row may be elsewhere
    // or gone.
    cmdSelFile->hide();
    cmdDelFile->hide();
}

void TKyVocUserFrm::OpenVocabularyFile()
{
    if (FFilename.isEmpty())
        FFilename = DefaultVocabularyName;
    const QString file = NotebookFileIn(UserPath(QString()), FFilename);
    const QString path = UserPath(file);
    if (!path.isEmpty() && !QFileInfo::exists(path)) {
        CreateVocabularyFile(path);
        ListVocabularyFiles();
    }
    // The former notebook is closed before the new one is probed and before the table object gets
    // another file name.
    odfVoc->SetActive(false);
    TVocFileKind kind = path.isEmpty() ? TVocFileKind::None : ProbeVocabularyFile(path);
    if (kind == TVocFileKind::MemoMissing && RepairMissingMemo(path)) {
        kind = TVocFileKind::Notebook;
        FContext.MessageDialog(kMemoRebuilt, mtWarning, mbOK);
    }
    // Another table of that name is neither replaced nor opened for writing.
    if (kind == TVocFileKind::Notebook) {
        odfVoc->SetFilename(file);
        odfVoc->SetActive(true);
    }
    // The label and the settings file are changed after a confirmed opening, so a notebook that
    // failed to open is not remembered for the next run.
    if (odfVoc->Active() && IsVocabularyTable(odfVoc->ODF())) {
        lbFilename->SetText(QStringLiteral("~B") + FFilename);
        if (TKyDataObj* data = FContext.Data)
            WriteConfigString(data->ConfigFilename, VocabularyFilenameKey, FFilename);
        ListReviewDates();
    } else {
        odfVoc->SetActive(false);
        FContext.MessageDialog(kCannotOpen, mtError, mbOK);
    }
}

// Scans the whole table and keeps the undeleted records of the shown day, or of its month when
// AMonth is true. Without an open notebook the current list stays as it is.
void TKyVocUserFrm::LoadWords(bool AMonth)
{
    timeIdle->SetEnabled(false);
    if (!odfVoc->Active())
        return;
    // The board only ever shows words of the list beside it, which is built afresh.
    StopPaperFlight(false);
    RemoveAllStickers();
    // FModifyTag is a row number in the old list, so an edit in progress cannot survive the
    // rebuild.
    FModifyTag = -1;
    FWordList.clear();
    int year = 0, month = 0, day = 0;
    DecodeDate(FCurrentDate, year, month, day);
    TODFFile* table = odfVoc->ODF();
    const std::uint32_t count = table->Reccount();
    // Records are numbered from 1 to Reccount() inclusive, deleted ones included, so a record
    // keeps its number here even when earlier ones are skipped.
    for (std::uint32_t n = 1; n <= count; ++n) {
        table->Go(n);
        if (table->Deleted())
            continue;
        const TODFDate d = table->GetFd(VocFieldDate);
        // With day 5 of month 3 shown, a record of day 7 in the same month and year is skipped in
        // day mode and kept in month mode.
        if (d.Year != year || d.Month != month || (!AMonth && d.Day != day))
            continue;
        const QString word = table->GetStringValue(VocFieldWord);
        const QString meaning = ReadMemoUnicodeText(odfVoc, int(n), VocFieldMeaning);
        // The record number travels with the word, and FillWordList hands it to the row, because
        // row positions differ from record numbers once records are filtered out.
        FWordList.push_back(std::make_unique<TKyVocWord>(WordsDictionary(FContext), word, meaning, std::int32_t(n)));
    }
    lbCount->SetText(QStringLiteral("~B") + QString::number(FWordList.size()));
    // The mode is stored before the title is updated, so the title can follow the list just
    // loaded.
    FMonth = AMonth;
    UpdateDateTitle();
    cmdStickAll->setEnabled(!FWordList.empty());
    cmdStick->hide();
    cmdDelWord->hide();
    FLastWordReadIndex = -1;
    FillWordList();
}

void TKyVocUserFrm::LoadDayWords()
{
    LoadWords(false);
}

void TKyVocUserFrm::LoadMonthWords()
{
    LoadWords(true);
}

void TKyVocUserFrm::FillWordList()
{
    FContext.KillFocus();
    // Updates are held back while the rows are replaced, and switched on again once the list is
    // complete.
    ListVocs->ListModel()->SetEnableUpdated(false);
    ListVocs->Clear();
    for (const auto& word : FWordList) {
        TOrvListItem* item = ListVocs->AddItemData(WordRowText(word->VocWord, word->VocMeaning), word->RecordIndex);
        item->Number = word->HasSound ? 3 : 0;
    }
    ListVocs->ListModel()->SetEnableUpdated(true);
    ListVocs->SetItemIndex(-1);
}

// ---- The working-file block

void TKyVocUserFrm::cmdUpClick()
{
    // Folds the files block. cmdUp and cmdDown trade places so that one of them shows; Setup calls
    // this to start folded.
    FFilesExpanded = false;
    cmdUp->hide();
    cmdDown->show();
    ArrangeSettings();
}

void TKyVocUserFrm::cmdDownClick()
{
    FFilesExpanded = true;
    cmdUp->show();
    cmdDown->hide();
    ArrangeSettings();
}

void TKyVocUserFrm::cmdSettingsClick()
{
    if (popupSettings->IsShowed())
        popupSettings->HideMaster();
    else
        popupSettings->ShowMaster();
}

void TKyVocUserFrm::cmdNewFileClick()
{
    // The creation block takes over the exact place of the files block, which is hidden meanwhile;
    // cmdNewCancelClick swaps them back.
    layoutCreateFile->setGeometry(layoutFiles->geometry());
    layoutFiles->hide();
    layoutCreateFile->show();
    layoutCreateFile->raise();
    edFile->SetText(QString());
    // Called directly so that the OK button matches the emptied box whether or not SetText reports
    // a change.
    edFileChange();
    edFile->setFocus();
}

void TKyVocUserFrm::edFileChange()
{
    cmdNewOK->setEnabled(!edFile->Text().trimmed().isEmpty());
}

void TKyVocUserFrm::cmdNewOKClick()
{
    // Typing the working notebook's own name, in any letter case, just closes the block. The name
    // of another existing notebook opens it with its words, since OpenVocabularyFile creates a
    // file when none exists.
    const QString typed = edFile->Text().trimmed();
    if (!typed.isEmpty() && typed.compare(FFilename, Qt::CaseInsensitive) != 0) {
        const QString name = CheckNotebookName(typed);
        if (name.isEmpty()) {
            // The block stays open so that the name can be mended.
            FContext.MessageDialog(kBadName, mtError, mbOK);
            return;
        }
        FFilename = name;
        OpenVocabularyFile();
        UpdateDateTitle();
        // This also leaves month mode, because LoadDayWords resets FMonth.
        LoadDayWords();
        ListVocabularyFiles();
    }
    cmdNewCancelClick();
}

void TKyVocUserFrm::cmdNewCancelClick()
{
    layoutCreateFile->hide();
    layoutFiles->show();
}

QString TKyVocUserFrm::SelectedFileName() const
{
    const int row = ListFiles->ItemIndex();
    if (row < 0 || row >= ListFiles->Count())
        return QString();
    QString text = ListFiles->GetItem(row);
    // The removal ignores case, so both marks go at once: "~Buser~b" becomes "user".
    text.remove(QStringLiteral("~b"), Qt::CaseInsensitive);
    return text;
}

void TKyVocUserFrm::ListFilesChanged()
{
    const int row = ListFiles->ItemIndex();
    const TOrvListItem* item = row >= 0 ? ListFiles->GetListItem(row) : nullptr;
    const QRectF r = item ? ListFiles->GetItemRect(row) : QRectF();
    // The buttons are hidden for the working notebook, which can be neither chosen again nor
    // deleted, and for a row partly scrolled out of the list, where they would stick out past its
    // edge.
    if (!item || item->TrailIconIndex > 0 || r.top() < 0 || r.bottom() > ListFiles->height()) {
        cmdSelFile->hide();
        cmdDelFile->hide();
        return;
    }
    // Centres the buttons on the row. With the list at 100, the row top at 60, a row height of 30
    // and a button height of 20, y is 100 + 60 + 5 = 165.
    const int y = ListFiles->y() + int(r.top()) + (int(r.height()) - cmdDelFile->height()) / 2;
    const int right = ListFiles->x() + ListFiles->width() - 14;
    cmdDelFile->move(right - cmdDelFile->width(), y);
    // Placed from the delete button's new x, so that button has to be moved first.
    cmdSelFile->move(cmdDelFile->x() - 4 - cmdSelFile->width(), y);
    cmdSelFile->show();
    cmdDelFile->show();
    cmdSelFile->raise();
    cmdDelFile->raise();
}

void TKyVocUserFrm::cmdSelFileClick()
{
    const QString name = SelectedFileName();
    if (!name.isEmpty() && name + VocabularyExtension != odfVoc->Filename()) {
        FFilename = name;
        OpenVocabularyFile();
        ListVocabularyFiles();
        UpdateDateTitle();
        LoadDayWords();
    }
    ListFiles->SetItemIndex(-1);
    cmdSelFile->hide();
    cmdDelFile->hide();
}

void TKyVocUserFrm::cmdDelFileClick()
{
    const QString name = SelectedFileName();
    if (name.isEmpty())
        return;
    const QString path = UserPath(name + VocabularyExtension);
    // The open notebook is refused here too, independently of whether its row offers the button.
    if (name + VocabularyExtension == odfVoc->Filename()) {
        FContext.MessageDialog(QStringLiteral("File đang dùng, không xóa được!"), mtError, mbOK);
        return;
    }
    if (!QFileInfo::exists(path)) {
        FContext.MessageDialog(QStringLiteral("File không tồn tại trên đĩa!"), mtError, mbOK);
        return;
    }
    FContext.MessageDialog(QStringLiteral("Bạn thực sự muốn xóa file %1 này?").arg(QLocale().toUpper(name)),
        mtConfirmation, mbYes | mbNo, [this, path](int result) {
            if (result != mrYes)
                return;
            // Only a notebook is removed: the list may be older than the folder.
            if (IsVocabularyFile(path))
                RemoveNotebookFiles(path);
            ListVocabularyFiles();
        });
}
