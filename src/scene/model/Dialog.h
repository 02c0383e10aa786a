#pragma once
// The dialogue object (style 35): plays a list of lines one after the other; a line names a scene
// sound and runs a script when it starts and one when it ends; between lines the object waits a
// number of ticks. When the last line of the range has ended, OnEnd runs.
//
//   inactive --Play / SetActive(true)--> waiting --countdown at 0: PlayItem--> speaking
//   speaking --sound ended: ItemFinished--> waiting ... --past the range: NextItem--> inactive

#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"

#include <memory>
#include <vector>

class TDialogItem {
public:
    // The record text: sound number, TAB, OnPlay, TAB, OnFinish (CR LF inside a script as
    // character 27).
    static std::unique_ptr<TDialogItem> CreateFromText(const QString& st);
    QString ToString() const;
    // Compiles the two scripts and binds them to the scene and the object.
    void Prepare(TDGScene* AParent, TDGObjBase* AObj);
    void ExecutePlay(TDGObjBase* AObj);
    void ExecuteFinish(TDGObjBase* AObj);

    std::unique_ptr<TMacroList> macroPlay;
    std::unique_ptr<TMacroList> macroFinish;
    std::int16_t SoundID { -1 };
    std::int32_t Tag { 0 };
    QString OnPlay;
    QString OnFinish;
};

class TDGObjDialog : public TDGObjBase, public IDGItemSource, public IDGRangePlayer {
public:
    TDGObjDialog();
    ~TDGObjDialog() override;

    void CopyFrom(const TDGObjBase& Source) override;
    [[nodiscard]] Result<bool> ReadFromStream(TByteReader& f, std::int32_t Version) override;
    void BeforePlay() override;
    void SetActive(bool Value) override;
    void DoSoundEndEvent(std::int32_t SoundID) override;
    void Action(TDGDibContext* ADib) override;
    void Draw(TDGDibContext*) override { }
    bool MouseMove(float, float) override { return false; }
    bool MouseDown(float, float) override { return false; }
    bool MouseUp(float, float, TMouseGestureInfo&) override { return false; }
    const TPropertyTable& Properties() const override;
    void SoundRemoved(int Idx) override;

    // Lines AFrom to ATo; nothing without lines.
    void Play(int AFrom, int ATo);
    // IDGRangePlayer: the lines of the range.
    void PlayFrames(int Start, int Stop) override { Play(Start, Stop); }
    // IDGItemSource: a line's sound name and number.
    QString GetItemText(int Index) const override;
    std::int32_t GetItemData(int Index) const override;
    void SetItemText(int Index, const QString& Value);
    void SetItemData(int Index, int ID);
    TDialogItem* GetActions(int Index) const;
    int ActionCount() const { return int(FActions.size()); }
    void AddLine(std::unique_ptr<TDialogItem> line) { FActions.push_back(std::move(line)); }
    int Interval() const { return FInterval; }
    void SetInterval(int Value) { FInterval = std::int16_t(Value < 0 ? 0 : Value); }
    int CurrentItem() const { return FCurrentItem; }
    bool Speaking() const { return FSpeaking; }
    bool Pausing() const { return FPausing; }

private:
    void AddRecordText(const QString& value);
    void NextItem();
    // False when the line is silent and the next one is due at once.
    bool PlayItem(int i);
    void ItemFinished(int i);
    bool HasSound(const TDialogItem& line) const;

    std::vector<std::unique_ptr<TDialogItem>> FActions;
    int FCurrentItem { -1 };
    bool FSpeaking { false };
    std::int16_t FInterval { 10 };
    int CountTime { 0 };
    int FFrom { 0 };
    int FTo { 0 };
    bool FPausing { false };
    int FSelIndex { -1 };
};
