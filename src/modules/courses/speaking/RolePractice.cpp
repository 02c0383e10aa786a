/*
 * Connects a dialogue player's events to the widgets of a practice page. Bind puts handlers on the
 * player; some change the widgets directly, the others pass the event to a step the page has set.
 * Unbind clears them again, and the destructor runs it because the handlers hold a pointer to this
 * object. At the end of a practice, Finished swaps the practice widgets for the replay row and may
 * start the replay.
 */
#include "modules/courses/speaking/RolePractice.h"

#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "modules/courses/speaking/DialogSounds.h"
#include "platform/ui/ProgressBar.h"

#include <QLabel>

TRolePractice::TRolePractice(const TRolePracticeParts& parts, const TRolePracticeOptions& options)
    : FParts(parts)
    , FOptions(options)
{
}

TRolePractice::~TRolePractice()
{
    Unbind();
}

void TRolePractice::Bind(TDialogSounds* dialog)
{
    // Binding the same player again just replaces its handlers. Passing null lets go of the
    // current player and binds nothing.
    if (FDialog != dialog)
        Unbind();
    FDialog = dialog;
    if (!dialog)
        return;
    if (FOptions.TakeNotify)
        dialog->OnNotify = [this](QObject*, const TDialogSoundInfo& info) {
            // The page's step is looked up when the event comes, so it may be set or changed after
            // Bind.
            if (Notify)
                Notify(info);
        };
    dialog->OnPlay = [this](QObject*) {
        if (Play)
            Play();
    };
    dialog->OnStop = [this](QObject*) {
        if (Stop)
            Stop();
    };
    dialog->OnShowText = [this](QObject*, TDialogSoundItem* item) {
        if (ShowText)
            ShowText(item);
    };
    dialog->OnUpdateText = [this](QObject*, int start, int len) {
        if (UpdateText)
            UpdateText(start, len);
    };
    dialog->OnSilentWarning = [this](QObject*, bool show) {
        FParts.Silent->setVisible(show);
        // Text and warning take turns. The end of the warning brings back only the text; the state
        // picture and the stop button stay as they are.
        FParts.Text->setVisible(!show);
        if (show) {
            FParts.State->hide();
            FParts.StopPractice->hide();
        }
    };
    dialog->OnShowRecording = [this](QObject*, bool show) {
        FParts.State->SetFrameIndex(show ? 1 : 0);
        FParts.Meter->setVisible(show);
    };
    dialog->OnCharacterEvent = [this](QObject*, int id) {
        if (CharacterEvent)
            CharacterEvent(id);
    };
    dialog->OnPeakChanged = [this](QObject*) { FParts.Meter->update(); };
    dialog->OnNormalize = [this](QObject*, int pos, int max, bool finished) { Normalizing(pos, max, finished); };
    dialog->OnFinished = [this](QObject*) { Finished(); };
}

void TRolePractice::Unbind()
{
    // The player may outlive the page: nothing of its events may call the page any more.
    if (TDialogSounds* dialog = FDialog) {
        // Without TakeNotify the handler in OnNotify belongs to someone else and must be left in
        // place, just as Bind leaves it.
        if (FOptions.TakeNotify)
            dialog->OnNotify = nullptr;
        dialog->OnPlay = nullptr;
        dialog->OnStop = nullptr;
        dialog->OnShowText = nullptr;
        dialog->OnUpdateText = nullptr;
        dialog->OnSilentWarning = nullptr;
        dialog->OnShowRecording = nullptr;
        dialog->OnCharacterEvent = nullptr;
        dialog->OnPeakChanged = nullptr;
        dialog->OnNormalize = nullptr;
        dialog->OnFinished = nullptr;
    }
    FDialog = nullptr;
}

TProgressBar* TRolePractice::BuildNormalizeRow(QWidget* ARow)
{
    auto* label = NewFormLabel(ARow, QStringLiteral("Normalizing . . ."), u"Segoe UI", 15,
        theme::courses::PracticeNoteInk.Q());
    label->setObjectName(QStringLiteral("lbNormalizing"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(0, 0, 220, 22);
    // The bar is a child of the row and is destroyed with it. It ends at y = 36, so the row needs
    // at least that height.
    auto* bar = new TProgressBar(ARow);
    bar->setObjectName(QStringLiteral("pbNormalize"));
    bar->SetColors(theme::courses::PracticeRule.Q(), theme::Accent.Q());
    bar->setGeometry(0, 26, 220, 10);
    ARow->hide();
    return bar;
}

void TRolePractice::Normalizing(int APos, int AMax, bool AFinished)
{
    // The last call only hides the row; its position and maximum are not used.
    if (AFinished) {
        FParts.Normalizing->hide();
        return;
    }
    FParts.State->hide();
    FParts.Normalizing->show();
    FParts.NormalizeBar->SetMax(AMax);
    FParts.NormalizeBar->SetValue(APos);
}

void TRolePractice::Finished()
{
    FParts.State->hide();
    FParts.Meter->hide();
    FParts.StopPractice->hide();
    FParts.Replay->show();
    FParts.ReplayButton->setEnabled(true);
    FParts.StopReplay->setEnabled(false);
    // Runs last, so the page's replay step finds the row shown and its buttons set, and can change
    // them without being overwritten here.
    if (FOptions.ReplayWhenFinished && Replay)
        Replay();
}
