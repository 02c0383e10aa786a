#pragma once
// What a role-practice page shows while the dialogue player drives it, wired once for the
// conversation and the speaking pages: the turn's text, the silence warning, the recording state
// and level meter, the normalising bar, and the replay row at the end. Each page makes these
// parts in its own look and gives its own steps (its play buttons, the speaker's picture).

#include <QPointer>

#include <functional>

class QLabel;
class QWidget;
class TDexButton;
class TDexPicture;
class TDialogSoundItem;
class TDialogSounds;
class TProgressBar;
struct TDialogSoundInfo;

// The page's parts that the player's events change.
struct TRolePracticeParts {
    QLabel* Text { nullptr };
    QLabel* Silent { nullptr };
    TDexPicture* State { nullptr };
    TDexButton* StopPractice { nullptr };
    QWidget* Meter { nullptr };
    QWidget* Replay { nullptr };
    TDexButton* ReplayButton { nullptr };
    TDexButton* StopReplay { nullptr };
    QWidget* Normalizing { nullptr };
    TProgressBar* NormalizeBar { nullptr };
};

struct TRolePracticeOptions {
    // The page follows the player's notes itself; a page whose dialogue list already does (the
    // conversation's) leaves them there.
    bool TakeNotify { true };
    // The learner's replay starts by itself once the recordings are ready.
    bool ReplayWhenFinished { true };
};

class TRolePractice {
public:
    TRolePractice(const TRolePracticeParts& parts, const TRolePracticeOptions& options);
    // Gives back the events it holds.
    ~TRolePractice();
    TRolePractice(const TRolePractice&) = delete;
    TRolePractice& operator=(const TRolePractice&) = delete;

    // Takes the player's eleven events (ten without TakeNotify), letting go of an earlier player.
    void Bind(TDialogSounds* dialog);
    void Unbind();

    // Fills a page's normalising row, 220 wide: the label "Normalizing . . ." centred over its
    // bar, which is returned. The row starts hidden.
    static TProgressBar* BuildNormalizeRow(QWidget* ARow);

    // The normalising bar, then the replay row; both as the player's events call them.
    void Normalizing(int APos, int AMax, bool AFinished);
    void Finished();

    // The page's own steps; each is called only when set.
    std::function<void(const TDialogSoundInfo& info)> Notify;
    std::function<void()> Play;
    std::function<void()> Stop;
    std::function<void(TDialogSoundItem* item)> ShowText;
    std::function<void(int start, int len)> UpdateText;
    std::function<void(int id)> CharacterEvent;
    std::function<void()> Replay;

private:
    const TRolePracticeParts FParts;
    const TRolePracticeOptions FOptions;
    QPointer<TDialogSounds> FDialog;
};
