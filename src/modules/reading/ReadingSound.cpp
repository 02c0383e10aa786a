// The reader's sound, look-up and chapter word list.
#include "modules/reading/ReadingFrm.h"

#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/OnScreenKeyboard.h"
#include "controls/OrvListControl.h"
#include "controls/TrackBar.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "imaging/MemoTexts.h"
#include "modules/reading/BookLibFrm.h"
#include "modules/reading/ReadingVocabulary.h"
#include "platform/LocalTime.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"
#include "shell/SoundPlayer.h"

#include <QDate>
#include <QPointer>
#include <QRegularExpression>

namespace {

const QString kSound = QStringLiteral("Sound");
const QString kSents = QStringLiteral("Sents");
// Counted in characters after trimming; LookUp ignores a longer selection, so a whole sentence is
// not sent to the dictionary.
constexpr int kMaxLookUp = 30;

// A row's plain form: its text without the word's "~N" and "~n" marks.
QString PlainRow(const QString& ARow)
{
    QString plain = ARow;
    // One case-insensitive removal takes out both marks: "~Ncat:~n a pet" becomes "cat: a pet".
    plain.remove(QStringLiteral("~N"), Qt::CaseInsensitive);
    return plain;
}

// The first colon ends the word; a row without one is all word.
QString RowWord(const QString& APlain)
{
    const qsizetype colon = APlain.indexOf(u':');
    return colon < 0 ? APlain : APlain.left(colon);
}

// Only the first colon splits, so a meaning may hold colons itself: "cat: a: b" gives "a: b". A
// row without a colon gives an empty meaning.
QString RowMeaning(const QString& APlain)
{
    const qsizetype colon = APlain.indexOf(u':');
    return colon < 0 ? QString() : APlain.mid(colon + 1).trimmed();
}

bool SameWord(const QString& a, const QString& b)
{
    return SameTextAscii(a.trimmed(), b.trimmed());
}

} // namespace

int TKyReadingFrm::CurrentSentence() const
{
    return FSentences.IndexOf(FCurrSent);
}

// Preparing and playing ------------------------------------------------------------------------

void TKyReadingFrm::CloseSound()
{
    // Slow play is switched off and FForceStop raised before the player stops, so that a
    // PlayerStop run by that stop takes its final branch and does not start the pause timer again.
    timeSlow.SetEnabled(false);
    FSlowPlaying = false;
    FForceStop = true;
    // FCurrSent points at an entry of FSentences, so the two are cleared together; a pointer kept
    // past the clear would dangle.
    FSentences.Clear();
    FCurrSent = nullptr;
    Player->Stop();
    Player->Close();
    FForceStop = false;
    if (FHighlight != QPoint())
        SetHighlight(nullptr);
    layoutSound->hide();
}

void TKyReadingFrm::PrepareSound()
{
    TODFFile* table = odfBook.ODF();
    bool ready = false;
    // The tests run left to right: the table must exist before its fields are asked about, and a
    // chapter gets sound only from record 2 on and only if both memo fields are there.
    if (table && FRecord >= 2 && IsFieldOfType(table, kSound, ftMemo) && IsFieldOfType(table, kSents, ftMemo)) {
        table->Go(std::uint32_t(FRecord));
        QString file;
        qint64 position = 0;
        std::uint32_t length = 0;
        // The player reads the recording where it lies, so it must lie in one piece.
        ready = table->MemoInPlace(kSound, file, position, length) && length > 0
            && Player->LoadFromODAMemo(&odfBook, FRecord, kSound) && Player->Ready();
    }
    if (!ready) {
        Player->Close();
        layoutSound->hide();
        return;
    }
    // The flag tells scMediaChange that these moves are not the user's; without it, setting up the
    // track bar would seek in the recording.
    FMediaFromPlayer = true;
    scMedia->SetMax(Player->Length());
    scMedia->SetValue(0);
    FMediaFromPlayer = false;
    FSentences.Clear();
    FCurrSent = nullptr;
    // LoadFromODFMemo is given no record number, so the table is put on the chapter's record again
    // after the player has loaded from the same book.
    table->Go(std::uint32_t(FRecord));
    // A damaged sentence list leaves the chapter's sound playing without its sentences marked.
    (void)FSentences.LoadFromODFMemo(&odfBook, kSents);
    layoutSound->show();
    cmdPlay->setEnabled(true);
    cmdSlowPlay->setEnabled(true);
    cmdStop->setEnabled(false);
    FEnableReadSent = true;
}

// Plays one stretch of the recording and labels it through TextID, which RangeIsPlaying compares
// later. A range from 1200 to 3400 is labelled "1200-3400", so both places must build the text in
// the same way.
void TKyReadingFrm::PlayRange(std::uint32_t AStart, std::uint32_t AEnd)
{
    Player->SetStartPos(AStart);
    Player->SetEndPos(AEnd);
    Player->Play();
    Player->TextID = QStringLiteral("%1-%2").arg(AStart).arg(AEnd);
}

bool TKyReadingFrm::RangeIsPlaying(const TWaveSentence& ASentence) const
{
    return Player->Playing() && Player->TextID == QStringLiteral("%1-%2").arg(ASentence.WaveStart).arg(ASentence.WaveEnd);
}

void TKyReadingFrm::SetHighlight(const TWaveSentence* ASentence)
{
    if (!ASentence) {
        FHighlight = QPoint();
        docRead->SetHighlight(0, 0, false);
        return;
    }
    // The end is the last lit character, not the one after it: a sentence starting at 10 with
    // length 5 lights 10 to 14.
    FHighlight = QPoint(ASentence->TextStart, ASentence->TextStart + ASentence->TextLen - 1);
    docRead->SetHighlight(std::uint32_t(FHighlight.x()), std::uint32_t(FHighlight.y()), true);
}

void TKyReadingFrm::cmdPlayClick()
{
    // With nothing selected, or no sentences to map a selection to, both limits are reset to 0 and
    // play goes on from the present position; it rewinds only when the position has reached the
    // end.
    if (docRead->GetSelLength() <= 0 || FSentences.Count() == 0) {
        Player->SetStartPos(0);
        Player->SetEndPos(0);
        if (Player->Position() >= qint64(Player->Length()))
            Player->SetPosition(0);
    } else {
        const int first = docRead->GetSelStart();
        // The last selected character counts, hence the minus one: a selection from 40 with length
        // 10 ends at 49. Without it, a selection ending exactly with a sentence would pull in the
        // next one. Play is thereby widened to whole sentences at both ends.
        const int last = first + docRead->GetSelLength() - 1;
        if (const TWaveSentence* s = FSentences.ItemAtText(first))
            Player->SetStartPos(s->WaveStart);
        if (const TWaveSentence* s = FSentences.ItemAtText(last))
            Player->SetEndPos(s->WaveEnd);
    }
    FForceStop = false;
    Player->Play();
}

void TKyReadingFrm::cmdStopClick()
{
    // Raised before the player stops, so that PlayerStop clears the lit sentence instead of moving
    // slow play on to the next one. It stays raised until a later play command lowers it.
    FForceStop = true;
    if (FSlowPlaying)
        EndSlowPlay();
    FSlowPlaying = false;
    Player->Stop();
}

void TKyReadingFrm::PlayerPlayOrStop()
{
    // Slow play counts as busy even in its silent pauses, so the stop button stays usable between
    // two sentences and play cannot be started on top.
    const bool busy = Player->Playing() || FSlowPlaying;
    cmdPlay->setEnabled(!busy);
    cmdStop->setEnabled(busy);
    cmdSlowPlay->setEnabled(!busy);
}

void TKyReadingFrm::PlayerStop()
{
    PlayerPlayOrStop();
    // A stop reported when the player is already running again belongs to the earlier range and
    // must not unlight or advance anything.
    if (Player->Playing())
        return;
    if (FForceStop || !FSlowPlaying) {
        FCurrSent = nullptr;
        SetHighlight(nullptr);
        return;
    }
    // Slow play goes on after a pause, unless the pause already runs.
    if (timeSlow.Enabled())
        return;
    // The lit sentence is left alone here, so it stays marked through the pause. With three
    // sentences, finishing index 2 raises FSlowSent to 3, which equals the count and ends slow
    // play.
    ++FSlowSent;
    if (FSlowSent >= FSentences.Count()) {
        EndSlowPlay();
        return;
    }
    // FSlowTime is in seconds and the timer in milliseconds: 5 gives 5000.
    timeSlow.SetInterval(FSlowTime * 1000);
    timeSlow.SetEnabled(true);
}

void TKyReadingFrm::PlayerPosition(qint64 APosition)
{
    // While the user holds the track bar, the player's progress must not pull it away; the
    // sentence is still followed below.
    if (!FMediaHeld) {
        FMediaFromPlayer = true;
        scMedia->SetValue(double(APosition));
        FMediaFromPlayer = false;
    }
    // A negative position is raised to 0 first, as the unsigned cast would turn it into a huge
    // time.
    TWaveSentence* s = FSentences.ItemInTime(std::uint32_t(std::max<qint64>(0, APosition)));
    // The view is touched only when the sentence changes. In a gap between sentences the search
    // gives null, and the last one stays lit.
    if (s && s != FCurrSent) {
        FCurrSent = s;
        SetHighlight(s);
    }
}

void TKyReadingFrm::scMediaChange()
{
    // Only a move by the user seeks. The bar is then set to the position the player really took,
    // with the flag raised so that a nested call of this handler does not seek again.
    if (!FMediaFromPlayer) {
        Player->SetPosition(qint64(scMedia->Value()));
        FMediaFromPlayer = true;
        scMedia->SetValue(double(Player->Position()));
    }
    FMediaFromPlayer = false;
}

void TKyReadingFrm::cmdSlowPlayClick()
{
    if (FSlowPlaying || FSentences.Count() == 0)
        return;
    // Ordinary play is ended as a forced stop while FSlowPlaying is still false, so it cannot be
    // taken for the end of a slow sentence.
    FForceStop = true;
    Player->Stop();
    FForceStop = false;
    const TWaveSentence* at = FSentences.ItemInTime(std::uint32_t(scMedia->Value()));
    // Slow play begins with the sentence at the track bar's time, or with the first one when that
    // time falls in none.
    FSlowSent = at ? FSentences.IndexOf(at) : 0;
    FSlowPlaying = true;
    timeSlow.SetInterval(FSlowTime * 1000);
    PlaySlowSentence();
}

// Shared by the button, which starts slow play, and the timer, which continues it. FSlowSent must
// be set before the call; the sentence is lit at once, without waiting for a position report.
void TKyReadingFrm::PlaySlowSentence()
{
    const TWaveSentence* s = FSentences.Items(FSlowSent);
    if (!s)
        return;
    PlayRange(s->WaveStart, s->WaveEnd);
    SetHighlight(s);
    PlayerPlayOrStop();
}

void TKyReadingFrm::timeSlowTimer()
{
    if (FSlowSent < 0 || FSlowSent >= FSentences.Count())
        return;
    // Switching the timer off makes each pause run once. It must come before playing, because
    // PlayerStop does not advance while the timer is enabled, and slow play would stay on this
    // sentence.
    timeSlow.SetEnabled(false);
    PlaySlowSentence();
}

void TKyReadingFrm::EndSlowPlay()
{
    // Both are cleared before the player stops, so that this stop neither advances FSlowSent nor
    // starts another pause.
    FSlowPlaying = false;
    timeSlow.SetEnabled(false);
    FForceStop = true;
    Player->Stop();
    cmdSlowPlay->setEnabled(true);
    cmdPlay->setEnabled(true);
    cmdStop->setEnabled(false);
    FCurrSent = nullptr;
    SetHighlight(nullptr);
    FMediaFromPlayer = true;
    scMedia->SetValue(double(Player->Position()));
    FMediaFromPlayer = false;
}

// Taps and clicks on the text ------------------------------------------------------------------

void TKyReadingFrm::docReadMouseDown(Qt::MouseButton AButton, bool ACtrl, const QPointF& APoint)
{
    // Only a right press, or any button with Ctrl, speaks a word; a plain press is left to
    // selection and tapping.
    if (!ACtrl && AButton != Qt::RightButton)
        return;
    // The tap that ends this press plays no sentence.
    FEnableReadSent = false;
    FContext.ClickSpeakWord(*docRead, APoint);
}

void TKyReadingFrm::docReadTap(const QPointF& APoint)
{
    // The sound bar is shown only once PrepareSound has succeeded, so its visibility also tells
    // that a recording is loaded.
    if (layoutSound->isVisible() && FEnableReadSent) {
        int index = -1;
        docRead->WordAtPos(APoint, &index);
        if (index >= 0)
            PlaySentenceAt(index);
    }
    // Restored even when the tap was skipped, so a speaking press silences just one tap.
    FEnableReadSent = true;
}

// AIndex is a character position in the text, not a sentence number; a position outside the
// sentences does nothing.
void TKyReadingFrm::PlaySentenceAt(int AIndex)
{
    const TWaveSentence* s = FSentences.Count() > 0 ? FSentences.ItemAtText(AIndex) : nullptr;
    if (!s)
        return;
    if (RangeIsPlaying(*s)) {
        FCurrSent = nullptr;
        SetHighlight(nullptr);
        return;
    }
    cmdStopClick();
    // cmdStopClick has just raised this flag, so it is lowered again before the new sentence
    // starts.
    FForceStop = false;
    PlayRange(s->WaveStart, s->WaveEnd);
}

void TKyReadingFrm::docReadTextClick()
{
    LookUp(docRead->GetSelText());
}

void TKyReadingFrm::LookUp(const QString& AText)
{
    const QString text = AText.trimmed();
    if (text.isEmpty() || text.size() > kMaxLookUp)
        return;
    const QString headword = FContext.SearchEDic(text, 0, true, true, true).trimmed();
    // Without an entry the word looked up stands in.
    edWord->SetText(headword.isEmpty() ? text : headword);
}

// The word box and its buttons -----------------------------------------------------------------

int TKyReadingFrm::RowOfWord(const QString& AWord) const
{
    // Compares words only, without marks, meaning or outer spaces, and returns the first row that
    // matches.
    for (int i = 0; i < ListWords->Count(); ++i) {
        if (SameWord(RowWord(PlainRow(ListWords->GetItem(i))), AWord))
            return i;
    }
    return -1;
}

void TKyReadingFrm::UpdateWordButtons()
{
    // Searching needs a word, adding needs a word and a meaning, and export needs at least one
    // row. A box holding only spaces counts as empty.
    const bool word = !edWord->Text().trimmed().isEmpty();
    cmdSearch->setEnabled(word);
    cmdAdd->setEnabled(word && !edMeaning->Text().trimmed().isEmpty());
    cmdVocAdd->setEnabled(ListWords->Count() > 0);
}

void TKyReadingFrm::edWordChange()
{
    UpdateWordButtons();
    // An empty box searches for nothing, so it cannot match a row whose word is empty. When no row
    // matches, the list keeps its selection.
    const int row = edWord->Text().trimmed().isEmpty() ? -1 : RowOfWord(edWord->Text());
    if (row >= 0)
        ListWords->SetItemIndex(row);
}

void TKyReadingFrm::edMeaningChange()
{
    cmdAdd->setEnabled(!edWord->Text().trimmed().isEmpty() && !edMeaning->Text().trimmed().isEmpty());
}

void TKyReadingFrm::cmdSearchClick()
{
    edWord->SetText(edWord->Text().trimmed());
    if (edWord->Text().isEmpty())
        return;
    // The returned headword is not used here, unlike in LookUp, so the box keeps what was typed.
    FContext.SearchEDic(edWord->Text(), 0, true, true, true);
}

void TKyReadingFrm::cmdAddClick()
{
    edWord->SetText(edWord->Text().trimmed());
    const QString word = edWord->Text();
    if (word.isEmpty())
        return;
    // The word "cat" with the meaning "a pet" gives "~Ncat:~n a pet", the same shape
    // ShowChapterWords builds, so PlainRow can undo it.
    const QString row = QStringLiteral("~N") + word + QStringLiteral(":~n ") + edMeaning->Text().trimmed();
    // Clean-up shared by a new row and an updated one. It holds a bare pointer to the form, so the
    // dialog's answer must check self before calling it.
    const auto added = [this] {
        FWordModified = true;
        edWord->SetText(QString());
        edMeaning->SetText(QString());
        edWord->setFocus();
        UpdateWordButtons();
    };
    const int existing = RowOfWord(word);
    if (existing < 0) {
        ListWords->AddItem(row, true);
        added();
        return;
    }
    QPointer<TKyReadingFrm> self(this);
    FContext.MessageDialog(QStringLiteral("Từ \"%1\" đã có trong danh sách rồi. Bạn có muốn cập nhật lại ghi chú nghĩa của nó không?").arg(word),
        mtConfirmation, mbYes | mbNo, [self, existing, row, added](int result) {
            // The answer may come after the form is gone or the list has become shorter, so both
            // are checked before the row is replaced.
            if (!self || result != mrYes || existing >= self->ListWords->Count())
                return;
            self->ListWords->SetItem(existing, row);
            added();
        });
}

void TKyReadingFrm::ListWordsMouseClicked()
{
    const int i = ListWords->ItemIndex();
    if (i < 0)
        return;
    const QString plain = PlainRow(ListWords->GetItem(i));
    edWord->SetText(RowWord(plain));
    // A row without a colon carries no meaning, and the meaning box then keeps its text.
    if (plain.contains(u':'))
        edMeaning->SetText(RowMeaning(plain));
}

void TKyReadingFrm::DeleteWord()
{
    if (ListWords->ItemIndex() < 0)
        return;
    QPointer<TKyReadingFrm> self(this);
    FContext.MessageDialog(QStringLiteral("Bạn muốn xóa từ đang chọn trong danh sách?"), mtConfirmation, mbYes | mbNo,
        [self](int result) {
            if (!self || result != mrYes)
                return;
            // The selection is read again, since it may have changed while the question was open;
            // the row deleted is the one selected at the answer.
            const int i = self->ListWords->ItemIndex();
            if (i < 0)
                return;
            self->ListWords->DeleteItem(i);
            self->FWordModified = true;
            self->cmdVocAdd->setEnabled(self->ListWords->Count() > 0);
            self->ListWordsChanged();
        });
}

// Keeps the single delete button on the selected row, and hides it when nothing is selected or the
// row is scrolled out of view. It must run again whenever rows or the selection change.
void TKyReadingFrm::ListWordsChanged()
{
    const int i = ListWords->ItemIndex();
    if (i < 0) {
        cmdWordDelete->hide();
        return;
    }
    const QRectF row = ListWords->GetItemRect(i);
    if (!row.intersects(QRectF(ListWords->rect()))) {
        cmdWordDelete->hide();
        return;
    }
    // Set against the right edge: a list 300 wide with a button 40 wide puts it at 260. The height
    // is one less than the row's, but never negative.
    cmdWordDelete->SetBounds(float(ListWords->width() - cmdWordDelete->width()), float(row.top()), float(cmdWordDelete->width()),
        float(std::max(0.0, row.height() - 1)));
    cmdWordDelete->show();
    cmdWordDelete->raise();
}

// Loading and storing the word list ------------------------------------------------------------

QString TKyReadingFrm::WordListText() const
{
    QStringList rows;
    for (int i = 0; i < ListWords->Count(); ++i)
        rows << PlainRow(ListWords->GetItem(i));
    // The backslash separates rows and is what ShowChapterWords splits at; the two must agree.
    return rows.join(u'\\');
}

void TKyReadingFrm::ShowChapterWords()
{
    ListWords->SetEnableUpdate(false);
    ListWords->Clear();
    const QString stored = LoadChapterWords(&odfBook, FRecord);
    // Splitting an empty text would still yield one empty line, and the list would show a blank
    // row.
    if (!stored.isEmpty()) {
        for (const QString& line : stored.split(u'\\')) {
            const qsizetype colon = line.indexOf(u':');
            // For "cat: a pet" the left part keeps its colon and the meaning is trimmed, giving
            // "~Ncat:~n a pet".
            if (colon < 0)
                ListWords->AddItem(line, false);
            else
                ListWords->AddItem(QStringLiteral("~N") + line.left(colon + 1) + QStringLiteral("~n ") + line.mid(colon + 1).trimmed(), false);
        }
    }
    ListWords->SetItemIndex(-1);
    ListWords->SetEnableUpdate(true);
    // The list now equals what is stored. Edits of the previous chapter must be saved before this
    // point, as they no longer count as unsaved.
    FWordModified = false;
    UpdateWordButtons();
    cmdWordDelete->hide();
}

void TKyReadingFrm::StoreWordList()
{
    if (!FWordModified || FRecord < 1 || !odfBook.Active())
        return;
    // A list that did not reach the disk stays marked, so the next store tries again.
    if (!SaveChapterWords(&odfBook, FRecord, WordListText())) {
        FContext.MessageDialog(QStringLiteral("Không lưu được danh sách từ của chương này!"), mtError, mbOK);
        return;
    }
    FWordModified = false;
}

bool TKyReadingFrm::CanLeaveChapter()
{
    // The list is written to the record in FRecord, so this must run before FRecord moves to
    // another chapter.
    StoreWordList();
    return true;
}

// Export to the vocabulary notebook ------------------------------------------------------------

void TKyReadingFrm::cmdVocAddClick()
{
    if (ListWords->Count() == 0)
        return;
    QPointer<TKyReadingFrm> self(this);
    FContext.MessageDialog(QStringLiteral("Bạn thực sự muốn đưa các từ hiện thời vào danh sách học từ vựng?"), mtConfirmation,
        mbYes | mbNo, [self](int result) {
            if (self && result == mrYes)
                self->AddWordsToNotebook();
        });
}

void TKyReadingFrm::AddWordsToNotebook()
{
    const QDate today = LocalToday();
    std::unique_ptr<TODFObj> notebook = FContext.OpenNotebook();
    if (!FContext.OnOpenNotebook)
        FContext.MessageDialog(QStringLiteral("Không mở được file cơ sở dữ liệu!"), mtError, mbOK);
    // Beyond this point the notebook and its table are known to exist.
    if (!notebook || !notebook->Active() || !notebook->ODF())
        return;
    TODFFile& table = *notebook->ODF();
    for (int i = 0; i < ListWords->Count(); ++i) {
        const QString plain = PlainRow(ListWords->GetItem(i));
        // A row without a colon has no meaning to learn and is passed over.
        if (!plain.contains(u':'))
            continue;
        // When no record can be added the loop ends; the words already added are still flushed
        // below.
        if (!table.AppendBlank())
            break;
        table.SetFd(u"Date", { std::uint16_t(today.year()), std::uint8_t(today.month()), std::uint8_t(today.day()) });
        table.SetStringValue(u"Word", RowWord(plain).trimmed());
        // The meaning is written by record number; Reccount is the number of the record just
        // appended, so nothing may be appended in between.
        WriteMemoUnicodeText(notebook.get(), int(table.Reccount()), QStringLiteral("Meaning"), RowMeaning(plain));
    }
    table.Flush();
    notebook->SetActive(false);
    ShowInfoMessage(QStringLiteral("Các từ đã được đưa vào danh sách học từ vựng!"));
}
