// The unit player's sound, links, marking and the panels that slide over it: the extra
// exercise, the translation and the word list.
#include "modules/courses/listening/LisUnit.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "exercises/ExerciseHolder.h"
#include "exercises/ExerciseKinds.h"
#include "foundation/ODFDate.h"
#include "foundation/ODFObj.h"
#include "foundation/SentenceList.h"
#include "imaging/MemoTexts.h"
#include "modules/courses/listening/LisData.h"
#include "modules/courses/listening/LisLinks.h"
#include "platform/LocalTime.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/ScreenContext.h"
#include "shell/SoundPlayer.h"

#include <QDate>
#include <QKeyEvent>
#include <QSlider>

#include <cmath>

namespace {

// Height of the strip above the exercise in the extra panel. ShowExtra adds it to the panel's
// height and takes it off the height the exercise may use.
constexpr int kExtraTopHeight = 30;
// Also the distance the word list is parked to the left: at x = -300 its right edge just touches
// the form, so it starts out of sight.
constexpr int kVocWidth = 300;

} // namespace

// Sound ------------------------------------------------------------------------------------------

void TKyLisUnitFrm::cmdPlayClick()
{
    // PlayerStop takes a set flag as a stop without repeat, and PlayRange leaves it set while a
    // range plays. Clearing it lets the auto-repeat button alone decide what happens at the end.
    FForceStop = false;
    // A link may have left its own range in the player, so both ends go back to 0 before playing.
    Player->SetStartPos(0);
    Player->SetEndPos(0);
    Player->Play();
    if (FCurrentHolder)
        FCurrentHolder->SetEnableTracking(false);
}

void TKyLisUnitFrm::cmdStopClick()
{
    // Must be set before Stop: PlayerStop reads it, and with auto-repeat pressed it would
    // otherwise start the sound again.
    FForceStop = true;
    Player->Stop();
    // PlayerStop returns before it reaches the buttons when UseMedia is false, so they are also
    // set here.
    cmdPlay->setEnabled(true);
    cmdStop->setEnabled(false);
    FForceStop = false;
}

// Handles the end of playing, whether the sound ran out or was stopped. The highlight and the link
// text are dropped first; then, with UseMedia set, the sound either restarts from 0 or the buttons
// go back to idle. A restart needs auto-repeat pressed and FForceStop clear.
void TKyLisUnitFrm::PlayerStop()
{
    Player->TextID.clear();
    if (FCurrentHolder) {
        FCurrentHolder->SetCurrentSentence(nullptr);
        FCurrentHolder->SetEnableTracking(true);
    }
    // PlayerPosition does nothing while the sentence equals FCurrSent. Without this reset, a sound
    // of one sentence would stay unmarked on its second pass.
    FCurrSent = nullptr;
    if (!UseMedia)
        return;
    if (FForceStop || !cmdAutoRepeat->IsPressed()) {
        cmdPlay->setEnabled(true);
        cmdStop->setEnabled(false);
        FForceStop = false;
        return;
    }
    Player->SetPosition(0);
    Player->Play();
    if (FCurrentHolder)
        FCurrentHolder->SetEnableTracking(false);
}

void TKyLisUnitFrm::PlayerPosition(qint64 APosition)
{
    // Set just around setValue, to tell this move of the slider from one made by the user.
    FBarMovedByProgram = true;
    MediaBar->setValue(int(APosition));
    FBarMovedByProgram = false;
    if (!FSents || !cmdHighlight->IsPressed())
        return;
    // A negative position counts as 0; cast to unsigned, -1 would become 4294967295, a time far
    // past the sentences.
    const TWaveSentence* s = FSents->ItemInTime(std::uint32_t(std::max<qint64>(APosition, 0)));
    // Reports that stay inside one sentence end here, so the holder is called only when the
    // sentence changes.
    if (s == FCurrSent)
        return;
    FCurrSent = s;
    if (FCurrentHolder)
        FCurrentHolder->SetCurrentSentence(s);
}

// Plays AStart to AEnd once and keeps AText in TextID, by which LinkClicked knows a second click
// on the same link. A request for the range already playing leaves it running.
void TKyLisUnitFrm::PlayRange(const QString& AText, int AStart, int AEnd)
{
    Speaker->Stop();
    if (Player->Playing() && Player->StartPos() == AStart && Player->EndPos() == AEnd)
        return;
    // Stopping the old sound runs PlayerStop, which clears TextID and might repeat. The flag is
    // therefore set before Stop, and the text and range are stored after it.
    FForceStop = true;
    Player->Stop();
    Player->TextID = AText;
    Player->SetStartPos(AStart);
    Player->SetEndPos(AEnd);
    // Set again after the stop's handling cleared it, so that a range ends without repeating.
    FForceStop = true;
    Player->Play();
}

// Sorts a clicked text by its first two characters: those with ">>" or "||" and those shorter than
// two characters are ignored, "^^" can only open an extra exercise, and the rest can only stop or
// start a range of the sound.
void TKyLisUnitFrm::LinkClicked(const QString& AText)
{
    const QString text = AText.trimmed();
    if (text.size() < 2 || text.startsWith(u">>") || text.startsWith(u"||"))
        return;
    const TLisLink link = ParseListeningLink(text);
    if (text.startsWith(u"^^")) {
        if (link.Kind == ELisLinkKind::Extra)
            ShowExtra(link.Extra);
        return;
    }
    // PlayRange stored the trimmed text, so the trimmed text is compared. A second click thus
    // stops the sound; once it has ended, PlayerStop has cleared TextID and a click plays it
    // again.
    if (!Player->TextID.isEmpty() && text == Player->TextID) {
        FForceStop = true;
        Player->Stop();
        Player->TextID.clear();
        return;
    }
    if (link.Kind == ELisLinkKind::Range)
        PlayRange(text, link.Start, link.End);
}

// Extra exercises --------------------------------------------------------------------------------

void TKyLisUnitFrm::ShowExtra(int AIndex)
{
    // AIndex is used as a record number, and these count from 1, so 0 and below open nothing.
    if (AIndex <= 0)
        return;
    // The last exercise stays in ExtraContent, so asking for the same index again skips the table
    // and only brings the panel back.
    if (AIndex != FCurrentExtraIndex) {
        // Opening is judged by Active afterwards. The table stays open only until the package is
        // read; both ways on from here close it.
        odfExtra->SetActive(true);
        if (!odfExtra->Active())
            return;
        TODFFile* table = odfExtra->ODF();
        // Go ignores a number past the records and would leave another record's exercise.
        if (std::uint32_t(AIndex) > table->Reccount()) {
            odfExtra->SetActive(false);
            return;
        }
        FCurrentExtraIndex = AIndex;
        table->Go(std::uint32_t(AIndex));
        std::uint32_t size = 0;
        QByteArray package = table->ReadFromMemo(u"Content", size);
        odfExtra->SetActive(false);
        if (package.isEmpty())
            return;
        ExtraContent->Clear();
        if (!ExtraContent->AddExerciseEx(package))
            return;
    }
    if (!ExtraContent->Exercise())
        return;
    // The exercise grows with the main layout: at twice the standard width a 400-wide exercise
    // becomes 800, but no wider than the form. A standard width of 0 gives scale 1 instead of a
    // division by zero.
    const double scale = StandardSize.width() > 0 ? layoutMain->width() / StandardSize.width() : 1.0;
    const double w = std::min<double>(ExtraContent->ExerciseWidth() * scale, width());
    const double h = std::min<double>(ExtraContent->ExerciseHeight() * scale, height() - kExtraTopHeight);
    // The 4 is a margin of 2 on either side, matching the offsets given to ExtraContent below. An
    // exercise of 500 x 300 gives a panel of 504 x 334.
    const int pw = int(std::round(w)) + 4, ph = int(std::round(h)) + 4 + kExtraTopHeight;
    panExtra->resize(pw, ph);
    panExtraTop->SetBounds(0, 0, float(pw), kExtraTopHeight);
    cmdCloseExtra->move(pw - cmdCloseExtra->width() - 4, (kExtraTopHeight - cmdCloseExtra->height()) / 2);
    ExtraContent->SetBounds(2, kExtraTopHeight + 2, float(w), float(h));
    // Starts just past the right edge, resting on the bottom, and slides left until its right edge
    // meets the form's.
    panExtra->move(width(), height() - ph);
    panExtra->setProperty("closing", false);
    panExtra->show();
    panExtra->raise();
    aniExtra->StopValue = float(width() - pw);
    aniExtra->Start();
}

void TKyLisUnitFrm::cmdCloseExtraClick()
{
    // Opening and closing share aniExtra, so this property records which way the panel is going;
    // ShowExtra sets it to false.
    panExtra->setProperty("closing", true);
    aniExtra->StopValue = float(width());
    aniExtra->Start();
}

// Marking ----------------------------------------------------------------------------------------

void TKyLisUnitFrm::PlaceResult()
{
    // The current y is kept, so only the width, height and left edge change and a running slide
    // keeps its place.
    panResult->setGeometry(0, panResult->y(), Content->width(), 40);
    lbResult->SetBounds(0, 0, float(Content->width()), 40);
}

void TKyLisUnitFrm::cmdDoneClick()
{
    if (!FCurrentHolder)
        return;
    const float mark = FCurrentHolder->Done();
    // Another holder, such as the extra exercise, is marked without the result strip, which
    // belongs to the main exercise.
    if (FCurrentHolder == Content) {
        // The mark is a fraction shown as whole points: 0.756 becomes 76.
        lbResult->SetText(QStringLiteral("~BResult: %1/100").arg(std::lround(mark * 100)));
        panResult->move(0, Content->height());
        // Must come before StopValue is worked out, since it gives the strip the height of 40
        // subtracted there. With Content 600 high the strip slides from 600 up to 560.
        PlaceResult();
        panResult->show();
        panResult->raise();
        aniResult->StopValue = float(Content->height() - panResult->height());
        aniResult->Start();
    }
    UpdateMarkButtons();
}

void TKyLisUnitFrm::cmdKeyClick()
{
    if (!FCurrentHolder)
        return;
    FCurrentHolder->Answer();
    UpdateMarkButtons();
    // The strip shows the mark of an earlier cmdDoneClick, which no longer fits once the answers
    // are filled in.
    panResult->hide();
}

void TKyLisUnitFrm::cmdRedoClick()
{
    if (!FCurrentHolder)
        return;
    FCurrentHolder->Redo();
    UpdateMarkButtons();
    panResult->hide();
}

// Translation ------------------------------------------------------------------------------------

void TKyLisUnitFrm::cmdHelpClick()
{
    // The panel covers the form and is laid out from the current size at each opening, which is
    // why resizeEvent can simply hide it.
    panTrans->SetBounds(0, 0, float(width()), float(height()));
    const int w = width(), h = height();
    if (auto* caption = panTrans->findChild<TFxLabel*>(QStringLiteral("lbTranslation")))
        caption->SetBounds(16, 8, float(w - 80), 32);
    cmdTransClose->SetBounds(float(w - 48), 8, 36, 32);
    // The lower limit of 0 keeps sizes from going negative: a form 50 high would give -14.
    docTrans->SetBounds(16, 48, float(std::max(0, w - 32)), float(std::max(0, h - 64)));
    panTrans->show();
    panTrans->raise();
}

// The word list ----------------------------------------------------------------------------------

void TKyLisUnitFrm::FillWordList()
{
    VocList->Clear();
    for (const QString& line : exercises::SplitLines(FUnitItem->Vocabulary())) {
        if (line.trimmed().isEmpty())
            continue;
        // The word before the colon in the marked colour, brackets in italic.
        QString row = QStringLiteral("~M");
        // A line "cat (n):x" becomes "~Mcat ~I(n)~i:~M x"; the second ~M ends the marked colour.
        // The colon must stay in the row, because AddWordsToNotebook splits there.
        for (const QChar c : line) {
            if (c == u':')
                row += QStringLiteral(":~M ");
            else if (c == u'(')
                row += QStringLiteral("~I(");
            else if (c == u')')
                row += QStringLiteral(")~i");
            else
                row += c;
        }
        VocList->AddItem(row, true);
    }
    VocList->SetItemIndex(-1);
    cmdVoc->show();
}

void TKyLisUnitFrm::cmdVocClick()
{
    cmdVoc->hide();
    const int h = std::max(120, height() - 80);
    panVocs->setGeometry(-kVocWidth, 40, kVocWidth, h);
    DexPicture1->setGeometry(8, 6, std::max(1, dexVocCaption->Width()), std::max(1, dexVocCaption->Height()));
    cmdCloseVoc->SetBounds(kVocWidth - 40, 6, 32, 32);
    // The list begins below the caption, but not above 44, which clears the close button ending at
    // 38. With h 500, top 44 and addH 36 the list is 404 high and ends at 448, leaving 8 before
    // the add button at 456.
    const int top = std::max(44, dexVocCaption->Height() + 12);
    const int addH = std::max(36, cmdAddToVoc->Image() ? cmdAddToVoc->Image()->Height() : 36);
    VocList->SetBounds(4, float(top), kVocWidth - 8, float(std::max(0, h - top - addH - 16)));
    cmdAddToVoc->SetBounds(float((kVocWidth - addH) / 2), float(h - addH - 8), float(addH), float(addH));
    panVocs->show();
    panVocs->raise();
    FloatAnimation1->StopValue = 32;
    FloatAnimation1->Start();
}

void TKyLisUnitFrm::cmdCloseVocClick()
{
    FloatAnimation2->StopValue = float(-panVocs->width());
    FloatAnimation2->Start();
}

void TKyLisUnitFrm::cmdAddToVocClick()
{
    // The answer arrives through a callback that may run after the form is gone; the QPointer is
    // null by then and nothing is added.
    QPointer<TKyLisUnitFrm> self(this);
    Message(QStringLiteral("Bạn thực sự muốn đưa các từ hiện thời vào danh sách học từ vựng?"), mtConfirmation, mbYes | mbNo,
        [self](int result) {
            if (self && result == mrYes)
                self->AddWordsToNotebook();
        });
}

void TKyLisUnitFrm::AddWordsToNotebook()
{
    const QDate today = LocalToday();
    std::unique_ptr<TODFObj> notebook = FContext.OpenNotebook();
    if (!FContext.OnOpenNotebook)
        Message(QStringLiteral("Không mở được file cơ sở dữ liệu!"), mtError, mbOK);
    if (!notebook || !notebook->Active() || !notebook->ODF())
        return;
    TODFFile& table = *notebook->ODF();
    for (int i = 0; i < VocList->Count(); ++i) {
        if (!table.AppendBlank())
            break;
        table.SetFd(u"Date", { std::uint16_t(today.year()), std::uint8_t(today.month()), std::uint8_t(today.day()) });
        // The rows carry the marks put in by FillWordList. Stripped, "cat: x" gives the word "cat"
        // and the meaning "x"; a row without a colon is all word and gets no memo.
        const QString text = StripFormatMarks(VocList->GetItem(i));
        const qsizetype colon = text.indexOf(u':');
        const QString word = (colon < 0 ? text : text.left(colon)).trimmed();
        const QString meaning = colon < 0 ? QString() : text.mid(colon + 1).trimmed();
        table.SetStringValue(u"Word", word);
        if (!meaning.isEmpty())
            WriteMemoUnicodeText(notebook.get(), int(table.RecNo()), QStringLiteral("Meaning"), meaning);
    }
    table.Flush();
    notebook->SetActive(false);
    Message(QStringLiteral("Các từ đã được đưa vào danh sách học từ vựng!"), mtInformation, mbOK);
}

// Keys and resizing ------------------------------------------------------------------------------

bool TKyLisUnitFrm::FrameKeyDown(int AKey, Qt::KeyboardModifiers AModifiers)
{
    // True means the key was used; on false keyPressEvent hands it to the base class. Keys without
    // Ctrl or Meta are left alone, so plain typing is not caught.
    if (!(AModifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    // isHidden asks about the button's own state, whereas isVisible would also be false while a
    // parent is hidden.
    const auto usable = [](TDexButton* b) { return !b->isHidden() && b->isEnabled(); };
    switch (AKey) {
    case Qt::Key_Escape:
        if (UseMedia && cmdStop->isEnabled()) {
            cmdStopClick();
            return true;
        }
        return false;
    case Qt::Key_A:
        if (usable(cmdMain)) {
            cmdMainClick();
            return true;
        }
        return false;
    case Qt::Key_H:
        cmdHighlight->SetIsPressed(!cmdHighlight->IsPressed());
        return true;
    case Qt::Key_P:
        // One key both plays and stops, depending on which button is enabled. It counts as used
        // even when the unit has no media.
        if (UseMedia) {
            if (cmdPlay->isEnabled())
                cmdPlayClick();
            else if (cmdStop->isEnabled())
                cmdStopClick();
        }
        return true;
    case Qt::Key_R:
        cmdAutoRepeat->SetIsPressed(!cmdAutoRepeat->IsPressed());
        return true;
    case Qt::Key_S:
        if (usable(cmdScript)) {
            cmdScriptClick();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TKyLisUnitFrm::keyPressEvent(QKeyEvent* event)
{
    if (FrameKeyDown(event->key(), event->modifiers()))
        event->accept();
    else
        TKyLisInterface::keyPressEvent(event);
}

void TKyLisUnitFrm::resizeEvent(QResizeEvent* event)
{
    TKyLisInterface::resizeEvent(event);
    // These two panels were sized for the old form, and their next opening lays them out afresh.
    // The word list may stay open, as only its height is adjusted.
    panExtra->hide();
    panTrans->hide();
    if (panVocs->isVisible())
        panVocs->resize(panVocs->width(), std::max(120, height() - 100));
    LayoutTaskButtons();
}
