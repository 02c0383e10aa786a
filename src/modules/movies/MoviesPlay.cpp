// The movies screen: opening a film and its subtitles, playing, following the script, and the
// subtitle tools.
#include "controls/Theme.h"
#include "modules/movies/MoviesFrm.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OrvListControl.h"
#include "controls/TrackBar.h"
#include "modules/movies/MovieWordList.h"
#include "modules/movies/SubtitleEditFrm.h"
#include "platform/ui/Timer.h"
#include "platform/video/VideoPlayer.h"
#include "richtext/view/DocumentView.h"
#include "shell/ScreenContext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>

namespace {

constexpr std::int64_t kStepMs = 500;
// A look-up takes a word or a short phrase, not a paragraph.
constexpr int kMaxLookUp = 30;

// Only the last suffix is replaced: "films/Up.en.ass" with ".srt" becomes "films/Up.en.srt". A
// bare file name gets "./" in front, since path() is then ".".
QString WithExtension(const QString& AName, const QString& AExt)
{
    const QFileInfo fi(AName);
    return fi.path() + u'/' + fi.completeBaseName() + AExt;
}

} // namespace

// --- Opening ----------------------------------------------------------------------------------

void TKyMoviesFrm::cmdOpenClick()
{
    // Both questions come before the file dialog, while the old film is still whole. A refusal
    // over the subtitles skips the word list question.
    if (!QuerySaveSubtitles() || !SaveWordListIfChanged())
        return;
    const QString file = ChooseMovie ? ChooseMovie() : QString();
    if (!file.isEmpty())
        OpenMovie(file);
}

void TKyMoviesFrm::OpenMovie(const QString& AFile)
{
    StopPlaying();
    // Must run before FSRTMan.Clear(): it commits text still being typed and resets
    // FModifyingItem, so no pointer to a dropped cue is left behind.
    SelectSubtitle(nullptr);
    cmdOpen->setEnabled(false);
    ltInstructions->hide();
    Viewer->hide();
    lbFilename->hide();
    lbInfo->hide();
    lbOpening->show();
    lbOpening->raise();
    Doc->Clear();
    FSRTMan.Clear();
    SubtList->Clear();
    FCurrentItem = nullptr;
    FCurrentSubtitleFile.clear();
    for (TDexButton* b : { cmdSave, cmdSaveAs, cmdSubtTool })
        b->setEnabled(false);
    cmdReturn->hide();
    cmdSubtTool->show();
    FEnableReadSent = false;
    lbSubTitle->clear();
    // Lets the opening label paint before the player's Open holds up the event loop. User input is
    // left out, so a click cannot start another handler while the screen is half reset.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    if (!FPlayer->Open(AFile))
        lbInfo->SetText(QStringLiteral("Cannot open this movie."));
    FCurrentMedia = AFile;
    lbFilename->SetText(QStringLiteral("Filename: ~B") + QFileInfo(AFile).fileName().toUpper());
    // HasMedia decides, not the result of Open. Without media the "Cannot open" text set above
    // stays in lbInfo; with media it is replaced by size and length.
    if (FPlayer->HasMedia()) {
        const std::int64_t length = FPlayer->Duration();
        const QSize size = FPlayer->VideoSize();
        lbInfo->SetText(QStringLiteral("Movie size: %1 × %2 — Length: %3")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(TMovieSubtitleManager::TimeToStr(length)));
        FMovingThumb = true;
        scMedia->SetMax(double(length));
        scMedia->SetValue(0);
        FMovingThumb = false;
        // Subtitles are loaded before cmdPlayClick, so the cues are in place when the first timer
        // tick looks for them.
        FindSubtitleFile();
        ltInstructions->hide();
        Viewer->show();
        for (QWidget* w : std::initializer_list<QWidget*> { scMedia, cmdLoad, cmdBackward, cmdForward, cmdFullScreen,
                 edWord, edMeaning, Viewer })
            w->setEnabled(true);
        cmdHelp->show();
        cmdHideHelp->hide();
        cmdPlayClick();
        SubtitleCtrl->SetMovieLength(length);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*> { cmdPlay, cmdStop, cmdBackward, cmdForward, cmdFullScreen,
                 cmdLoad, cmdSave, cmdSaveAs, cmdSubtTool })
            w->setEnabled(false);
    }
    ltSubtTools->hide();
    ltScript->show();
    ShowTimingEditor(false);
    cmdOpen->setEnabled(true);
    cmdPlaySelected->hide();

    ListVocs->Clear();
    const QString words = KwvFileOf(AFile);
    if (QFileInfo::exists(words))
        LoadMovieVocabulary(words);
    edWord->SetText(QString());
    edMeaning->SetText(QString());
    cmdModifyVoc->hide();
    FEditedRow = -1;
    // Cleared only after the list is filled and the word boxes are emptied, so nothing those steps
    // set counts as an edit of the new film's list.
    FVocModified = false;
    UpdateVocButtons();
    lbFilename->show();
    lbInfo->show();
    lbOpening->hide();
}

void TKyMoviesFrm::FindSubtitleFile()
{
    const QFileInfo fi(FCurrentMedia);
    const QString base = fi.path() + u'/' + fi.completeBaseName();
    // The first existing name wins, so for Up.mkv the order is Up.English.srt, Up.Eng.srt, Up.srt.
    // If that file cannot be read, the later names are not tried; if none exists, the manager
    // stays empty as OpenMovie left it.
    for (const char* ext : { ".English.srt", ".Eng.srt", ".srt" }) {
        const QString name = base + QLatin1StringView(ext);
        if (QFileInfo::exists(name)) {
            LoadSubtitle(name);
            return;
        }
    }
}

// Replaces the cues, so FModifyingItem must not point at an old one: OpenMovie and cmdLoadClick
// both call SelectSubtitle(nullptr) first. The format is chosen by the suffix in any letter case,
// and an unknown suffix ends in the same error box as a failed read.
void TKyMoviesFrm::LoadSubtitle(const QString& AName)
{
    if (!AName.isEmpty()) {
        const QString ext = QFileInfo(AName).suffix().toUpper();
        bool ok = false;
        if (ext == u"SRT")
            ok = FSRTMan.LoadSRTFile(AName).ok();
        else if (ext == u"SMI")
            ok = FSRTMan.ImportFromSMI(AName).ok();
        else if (ext == u"ASS")
            ok = FSRTMan.ImportFromASS(AName).ok();
        else
            FSRTMan.Clear();
        if (!ok) {
            FCurrentItem = nullptr;
            SubtList->Clear();
            Message(QStringLiteral("Cannot read subtitle file!"), mbxError, QMessageBox::Ok);
            return;
        }
        // Saving writes SRT only, so an imported Up.smi is remembered as Up.srt beside it, and a
        // later Save does not write over the source.
        FCurrentSubtitleFile = ext == u"SRT" ? AName : WithExtension(AName, QStringLiteral(".srt"));
        // Sorting has to precede FillSubtitleList, because a row of SubtList is used directly as
        // the cue's index in the manager.
        FSRTMan.Sort();
        RebuildScript();
    } else {
        FSRTMan.Clear();
    }
    FCurrentItem = nullptr;
    FillSubtitleList();
    cmdPlaySelected->hide();
    FEnableReadSent = true;
    lbSubTitle->clear();
    cmdReturn->hide();
    cmdSubtTool->show();
    const bool any = FSRTMan.Count() > 0;
    for (TDexButton* b : { cmdSubtTool, cmdSave, cmdSaveAs })
        b->setEnabled(any);
}

void TKyMoviesFrm::RebuildScript() { FSRTMan.ConvertToDoc(*Doc, theme::movies::ScriptInk.Stored()); }

void TKyMoviesFrm::FillSubtitleList()
{
    // While this is set SubtListChanged returns at once, so adding rows does not select cues.
    FFilling = true;
    SubtList->Clear();
    for (int i = 0; i < FSRTMan.Count(); ++i)
        SubtList->AddItem(FSRTMan.Items(i)->GetOptimizedTitle(), false);
    FFilling = false;
}

// --- Playing ----------------------------------------------------------------------------------

void TKyMoviesFrm::PlayRange(std::int64_t AStart, std::int64_t AEnd)
{
    // A start below the end is a range to seek to and stop after. The Play button passes 0, 0,
    // which goes on from the present position; equal bounds then tell Timer1Timer that there is no
    // stop point.
    const bool valid = AStart < AEnd;
    // StopPlaying keeps the bounds, so the same range asked for again does nothing until other
    // bounds are set. cmdPlaySelectedClick zeroes them first to get past this test.
    if (valid && AStart == FMediaStart && AEnd == FMediaEnd)
        return;
    if (valid) {
        FPlayer->Stop();
        FPlayer->SetPosition(AStart);
        // A jump back to a line would otherwise leave the last cue in the bar.
        ShowCueText(AStart);
    }
    FMediaStart = AStart;
    FMediaEnd = AEnd;
    FPlayer->Play();
    // The buttons and the timer follow what the player reports, not what was asked, so a Play that
    // does not start leaves cmdPlay enabled and the timer off.
    const bool playing = FPlayer->Playing();
    cmdPlay->setEnabled(!playing);
    cmdStop->setEnabled(playing);
    Timer1->SetEnabled(playing);
}

void TKyMoviesFrm::StopPlaying()
{
    FPlayer->Stop();
    // Play comes back only if a film is loaded; this also runs at the start of OpenMovie, when
    // there may be none.
    cmdPlay->setEnabled(FPlayer->HasMedia());
    cmdStop->setEnabled(false);
    Timer1->SetEnabled(false);
    Doc->SetHighlight(0, 0, false);
}

void TKyMoviesFrm::TogglePlay()
{
    if (!FPlayer->HasMedia())
        return;
    // Resuming goes through PlayRange(0, 0), so a sentence stopped half-way no longer stops at its
    // own end when started again.
    if (FPlayer->Playing())
        StopPlaying();
    else
        cmdPlayClick();
}

void TKyMoviesFrm::ShowCurrentTime(std::int64_t ATime)
{
    lbCurrentTime->SetText(TMovieSubtitleManager::TimeToStr(ATime));
}

void TKyMoviesFrm::cmdBackwardClick()
{
    const std::int64_t pos = FPlayer->Position();
    // From 1200 the step goes to 700; at 500 or less nothing happens, so the target stays above
    // zero.
    if (pos <= kStepMs)
        return;
    FPlayer->SetPosition(pos - kStepMs);
    ShowCurrentTime(pos - kStepMs);
    ShowSubtitleAt(pos - kStepMs);
}

void TKyMoviesFrm::cmdForwardClick()
{
    const std::int64_t pos = FPlayer->Position();
    // In a film of 10000 ms a step from 9499 reaches 9999, but one from 9500 is refused. The step
    // therefore cannot land on the duration, which Timer1Timer takes as the end of the film.
    if (pos + kStepMs >= FPlayer->Duration())
        return;
    FPlayer->SetPosition(pos + kStepMs);
    // Time and cue are refreshed here because the timer is off while the film is stopped.
    ShowCurrentTime(pos + kStepMs);
    ShowSubtitleAt(pos + kStepMs);
}

void TKyMoviesFrm::Timer1Timer()
{
    const std::int64_t pos = FPlayer->Position();
    // The thumb's value serves as the last position shown, so a tick without movement skips the
    // display work. The stop test below still runs on such a tick.
    if (double(pos) != scMedia->Value()) {
        // The thumb is left alone while the user holds it, otherwise each tick would pull it away.
        if (!scMedia->IsPressed()) {
            FMovingThumb = true;
            scMedia->SetValue(double(pos));
            FMovingThumb = false;
        }
        ShowCurrentTime(pos);
        // Equal bounds mean open play, where the script and the visible timing editor follow the
        // film.
        if (FPlayer->Playing() && FMediaStart == FMediaEnd) {
            ShowSubtitleAt(pos);
            if (SubtitleCtrl->isVisible())
                SubtitleCtrl->SetMoviePosition(pos);
        } else if (FPlayer->Playing()) {
            // A range keeps the script's highlight (or the user's selection); the bar follows.
            ShowCueText(pos);
        }
        update();
    }
    // The end is noticed on a tick, so a range of 1000 to 3000 stops at the first tick that reads
    // 3000 or more and can run slightly over.
    const bool rangeDone = FMediaStart != FMediaEnd && pos >= FMediaEnd;
    // A player that stopped by itself also comes through here, which sets the buttons right and
    // turns the timer off.
    if (pos >= FPlayer->Duration() || !FPlayer->Playing() || rangeDone)
        StopPlaying();
}

void TKyMoviesFrm::ShowSubtitleAt(std::int64_t ATime)
{
    // Overlapping cues show together, the earliest first; the script lights them as one range.
    const std::vector<TSubtitleItem*> shown = FSRTMan.ItemsAtTime(ATime);
    TSubtitleItem* item = shown.empty() ? nullptr : shown.front();
    const QString text = TMovieSubtitleManager::ShownText(shown);
    // The highlight runs to the furthest end among the shown cues: one at 10 with length 20 and
    // one at 31 with length 15 light 10 to 46.
    int end = 0;
    for (const TSubtitleItem* s : shown)
        end = std::max(end, s->siDocStart + s->siDocLen);
    // The first cue alone is not enough to compare: a second, overlapping cue may join or leave
    // while the first stays, and then only the text differs.
    if (item == FCurrentItem && (!item || lbSubTitle->text() == text))
        return;
    // Playback moves FCurrentItem alone. FModifyingItem, the cue whose text is in edTrans, stays,
    // so typing during play is committed to the right cue.
    FCurrentItem = item;
    if (item) {
        if (ltScript->isVisible())
            Doc->SetHighlight(std::uint32_t(item->siDocStart), std::uint32_t(end), true);
        lbSubTitle->setText(text);
    } else {
        lbSubTitle->clear();
        Doc->SetHighlight(0, 0, false);
    }
}

// Leaves FCurrentItem and the script's highlight untouched, which is why range playback uses it in
// place of ShowSubtitleAt.
void TKyMoviesFrm::ShowCueText(std::int64_t ATime)
{
    const QString text = TMovieSubtitleManager::ShownText(FSRTMan.ItemsAtTime(ATime));
    if (lbSubTitle->text() != text)
        lbSubTitle->setText(text);
}

// --- The script -------------------------------------------------------------------------------

void TKyMoviesFrm::PlaySentenceAt(int APos)
{
    if (FSRTMan.Count() == 0)
        return;
    TSubtitleItem* item = FSRTMan.ItemAtText(APos);
    if (!item)
        return;
    PlayRange(item->siTimeFrom, item->siTimeTo);
    // During a range the timer updates only the subtitle bar, so this highlight lasts until
    // StopPlaying clears it.
    Doc->SetHighlight(std::uint32_t(item->siDocStart), std::uint32_t(item->siDocStart + item->siDocLen), false);
}

void TKyMoviesFrm::DocTap(const QPointF& APoint)
{
    if (!FEnableReadSent) {
        // The tap that goes with a spoken word plays nothing; the next one plays again.
        FEnableReadSent = true;
        return;
    }
    if (FCurrentMedia.isEmpty() || !FPlayer->HasMedia())
        return;
    // Stays -1 if WordAtPos sets no index, and the tap then plays nothing.
    int index = -1;
    Doc->WordAtPos(APoint, &index);
    if (index >= 0)
        PlaySentenceAt(index);
}

void TKyMoviesFrm::DocMouseDown(Qt::MouseButton AButton, int AShift, float X, float Y)
{
    const TShiftState shift = TShiftState::fromInt(AShift);
    if (AButton == Qt::RightButton) {
        DocTap(QPointF(X, Y));
        return;
    }
    if (AButton == Qt::LeftButton && shift.testFlag(TShiftFlag::Ctrl)) {
        // Makes DocTap swallow the tap belonging to this click, so speaking a word does not also
        // start its sentence.
        FEnableReadSent = false;
        FContext.ClickSpeakWord(*Doc, QPointF(X, Y));
    }
}

void TKyMoviesFrm::DocTextClick()
{
    const QString text = Doc->GetSelText().trimmed();
    // The length is taken after trimming: 30 characters are looked up, 31 are ignored.
    if (text.isEmpty() || text.size() > kMaxLookUp)
        return;
    FContext.SearchEDic(text, 0, true, true, true);
}

// The same limit as in cmdPlaySelectedClick, which ignores fewer than three characters.
void TKyMoviesFrm::DocDocSelect() { cmdPlaySelected->setVisible(Doc->GetSelLength() > 2); }

void TKyMoviesFrm::cmdPlaySelectedClick()
{
    const int len = Doc->GetSelLength();
    if (len < 3)
        return;
    // Always plays, even the range that played last.
    FMediaStart = FMediaEnd = 0;
    const int start = Doc->GetSelStart();
    // With start 100 and length 12 this gives 110, one before the last selected character. The
    // loop below then steps back over line breaks, so a selection that ends in them still finds
    // the cue it covers; it stops at start and does not read beyond the text.
    int last = start + len - 2;
    const char16_t* text = Doc->TextBuffer();
    const int size = Doc->TextLength();
    while (last > start && last < size && (text[last] == u'\r' || text[last] == u'\n'))
        --last;
    TSubtitleItem* first = FSRTMan.ItemAtText(start);
    TSubtitleItem* second = FSRTMan.ItemAtText(last);
    // Plays from the start of the first cue to the end of the last, whole cues even when the
    // selection cuts into them. Both ends must hit a cue.
    if (first && second)
        PlayRange(first->siTimeFrom, second->siTimeTo);
}

// --- Tools mode -------------------------------------------------------------------------------

void TKyMoviesFrm::cmdSubtToolClick()
{
    // With ltScript hidden, ShowSubtitleAt still updates the subtitle bar but lights no script
    // text.
    ltScript->hide();
    ltSubtTools->show();
    cmdSubtTool->hide();
    cmdReturn->show();
    ShowTimingEditor(true);
    if (FSRTMan.HasModified())
        RebuildScript();
}

void TKyMoviesFrm::cmdReturnClick()
{
    ltSubtTools->hide();
    ltScript->show();
    cmdReturn->hide();
    cmdSubtTool->show();
    ShowTimingEditor(false);
}

void TKyMoviesFrm::SelectSubtitle(TSubtitleItem* AItem)
{
    // The old cue's text must be committed before edTrans is refilled and FModifyingItem moves on.
    // Selecting the same cue again commits nothing and reloads its title.
    if (AItem != FModifyingItem && FTransModified)
        CommitSubtitleText();
    FCurrentItem = AItem;
    FModifyingItem = AItem;
    if (AItem) {
        FFilling = true;
        edTrans->SetText(AItem->Title());
        FFilling = false;
    }
    // Reset after SetText, so loading a title does not count as the user's edit. For null the old
    // text stays in edTrans, but CommitSubtitleText has no cue to write it to.
    FTransModified = false;
    lbID->SetText(AItem ? AItem->ToStringWithFormat() : QStringLiteral(" "));
    // FModifyingItem is already set here, so if the editor reports this selection back,
    // EditorItemSelected does not select again.
    if (AItem)
        SubtitleCtrl->SelectItem(AItem);
}

void TKyMoviesFrm::CommitSubtitleText()
{
    // The lookup confirms that the cue is still in the manager before it is used; a removed one is
    // skipped and its typed text dropped.
    if (FModifyingItem && FSRTMan.IndexOf(FModifyingItem) >= 0) {
        QString text = edTrans->Text();
        // The editor breaks lines with LF; titles keep the file's CR LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
        // Compared after the line breaks are evened out, so a mere LF against CR LF difference
        // does not count as a change.
        if (text != FModifyingItem->Title()) {
            FModifyingItem->SetTitle(text);
            const int row = FSRTMan.IndexOf(FModifyingItem);
            if (row < SubtList->Count())
                SubtList->SetItem(row, FModifyingItem->GetOptimizedTitle());
            cmdSaveAs->setEnabled(true);
            FSRTMan.Changed();
        }
    }
    FTransModified = false;
}

void TKyMoviesFrm::SubtListChanged()
{
    if (FFilling)
        return;
    // Null stands for no usable row, and the cue being edited then stays selected.
    TSubtitleItem* item = FSRTMan.Items(SubtList->ItemIndex());
    if (!item)
        return;
    if (item != FModifyingItem && FTransModified)
        CommitSubtitleText();
    SelectSubtitle(item);
}

void TKyMoviesFrm::SubtListDblClick()
{
    SubtListChanged();
    if (TSubtitleItem* item = FSRTMan.Items(SubtList->ItemIndex())) {
        FPlayer->SetPosition(item->siTimeFrom);
        // Called directly because the timer may be off; it brings the thumb and the time to the
        // new position.
        Timer1Timer();
    }
}

void TKyMoviesFrm::EditorItemSelected(TSubtitleItem* AItem)
{
    if (AItem != FCurrentItem && FTransModified)
        CommitSubtitleText();
    const int row = FSRTMan.IndexOf(AItem);
    if (row < 0)
        return;
    SubtList->SetItemIndex(row);
    // Moving the row may already have selected the cue through SubtListChanged, so this avoids
    // doing it twice.
    if (FModifyingItem != AItem)
        SelectSubtitle(AItem);
}

void TKyMoviesFrm::EditorListChanged()
{
    // Must come first: with the flag still set, SelectSubtitle(nullptr) would commit the old text
    // into the list the editor has just changed.
    FTransModified = false;
    FillSubtitleList();
    SelectSubtitle(nullptr);
}

// --- Saving subtitles -------------------------------------------------------------------------

void TKyMoviesFrm::SaveSubtitle(const QString& AName)
{
    if (FSRTMan.SaveToFile(WithExtension(AName, QStringLiteral(".srt"))))
        Message(QStringLiteral("Subtitle file has been successfully saved!"), mbxInformation, QMessageBox::Ok);
    else
        Message(QStringLiteral("Cannot create file!"), mbxInformation, QMessageBox::Ok);
}

void TKyMoviesFrm::cmdSaveClick()
{
    // Text still in edTrans is not yet in the manager and would be missing from the file.
    if (FTransModified)
        CommitSubtitleText();
    if (FCurrentSubtitleFile.isEmpty())
        cmdSaveAsClick();
    else
        SaveSubtitle(FCurrentSubtitleFile);
}

void TKyMoviesFrm::cmdSaveAsClick()
{
    if (FTransModified)
        CommitSubtitleText();
    const QString name = ChooseSaveName ? ChooseSaveName() : QString();
    if (name.isEmpty())
        return;
    SaveSubtitle(name);
    // SaveSubtitle returns nothing, so the modified state tells whether it worked. After a failure
    // the former file name is kept.
    if (!FSRTMan.HasModified())
        FCurrentSubtitleFile = WithExtension(name, QStringLiteral(".srt"));
}

bool TKyMoviesFrm::QuerySaveSubtitles()
{
    // Typed text that is not committed would not show in HasModified, and the question would be
    // skipped.
    if (FTransModified)
        CommitSubtitleText();
    if (!FSRTMan.HasModified())
        return true;
    switch (Message(QStringLiteral("You've made changes in subtitle.\r\nDo you want to save it now?"),
        mbxConfirmation, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // Yes asks for a name even when a subtitle file is already known.
        cmdSaveAsClick();
        // A cancelled or failed save keeps the changes, and the screen.
        return !FSRTMan.HasModified();
    case QMessageBox::No:
        // The changes are not discarded here, so if the user then cancels the file dialog they are
        // still there and the question comes again next time.
        return true;
    default:
        return false;
    }
}

void TKyMoviesFrm::cmdLoadClick()
{
    if (!QuerySaveSubtitles())
        return;
    const QString name = ChooseSubtitle ? ChooseSubtitle() : QString();
    if (name.isEmpty())
        return;
    // Lets go of the edited cue before LoadSubtitle replaces the list it belongs to. A cancelled
    // dialog has returned by now, with cues and selection unchanged.
    SelectSubtitle(nullptr);
    LoadSubtitle(name);
    SubtitleCtrl->SetMovieLength(FPlayer->Duration());
}
