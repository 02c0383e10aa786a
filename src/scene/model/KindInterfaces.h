#pragma once
// The services object kinds give the scene's scripts and runtime: each kind implements the
// interface of its services, and a caller finds it on the object with a cast. A call on an object
// without the interface does nothing (ClearKind below holds the one choice among several).

#include <QString>

#include <cstdint>

class TDGObjBase;

// The scroll bar (style 33).
class IDGScrollbar {
public:
    virtual ~IDGScrollbar() = default;
    // Image IDs of the bar's buttons; -1 for none.
    virtual void SetBoxButtonID(int ID) = 0;
    virtual void SetUpButtonID(int ID) = 0;
    virtual void SetDownButtonID(int ID) = 0;
    virtual void SetSmallStyle(bool Value) = 0;
};

// The background (style 0): a picture of its own with a pen on it.
class IDGPenTarget {
public:
    virtual ~IDGPenTarget() = default;
    virtual void MoveTo(float X, float Y) = 0;
    virtual void LineTo(float X, float Y) = 0;
    virtual void BarTo(float X, float Y) = 0;
    virtual void ElippseTo(float X, float Y) = 0;
    virtual void DrawObject(TDGObjBase* Obj, bool UseLocal) = 0;
    virtual void SetGraphAttr(std::uint32_t Color, int Width) = 0;
    virtual void Clear() = 0;
};

// Objects that move to a point or along a path to it: sprites (12, 26) and moving buttons (27).
class IDGMover {
public:
    virtual ~IDGMover() = default;
    virtual void MoveTo(float X, float Y) = 0;
    virtual void PathTo(float X, float Y) = 0;
};

// What plays a range of its frames or lines on a script's command: frame players and the
// dialogue (35).
class IDGRangePlayer {
public:
    virtual ~IDGRangePlayer() = default;
    virtual void PlayFrames(int Start, int Stop) = 0;
    // The range counted from the first frame of the kind's own range, where it has one.
    virtual void PlayFramesEx(int Start, int Stop) { PlayFrames(Start, Stop); }
};

// Frame players: the sprite (12) resets, the extended sprite (26) restarts.
class IDGFramePlayer : public IDGRangePlayer {
public:
    // Kept between 1 and the frame count.
    virtual void SetPlayFrom(int Frame) = 0;
    virtual void SetPlayTo(int Frame) = 0;
    // Plays again between the two limits (backwards when the end is below the start).
    virtual void Replay() = 0;
    // The current frame (or item).
    virtual int CurrentFrame() const = 0;
    // The first frame of the sprite's range; 0 for a kind without one.
    virtual int SourceFrame() const { return 0; }

    // A start of 0 or less plays on from the current frame, a stop of 0 or less ends at the first.
    void PlayFrames(int Start, int Stop) override
    {
        SetPlayFrom(Start <= 0 ? CurrentFrame() : Start);
        SetPlayTo(Stop <= 0 ? 1 : Stop);
        Replay();
    }
    void PlayFramesEx(int Start, int Stop) override
    {
        const int base = SourceFrame() - 1;
        if (base < 0) {
            PlayFrames(Start, Stop);
            return;
        }
        SetPlayFrom(Start <= 0 ? CurrentFrame() : Start + base);
        SetPlayTo((Stop <= 0 ? 1 : Stop) + base);
        Replay();
    }
};

// The path mover (style 42).
class IDGPathMover {
public:
    virtual ~IDGPathMover() = default;
    virtual void PathTo(float X, float Y) = 0;
    virtual void Clear() = 0;
};

// The particle emitter (style 32).
class IDGParticleEmitter {
public:
    virtual ~IDGParticleEmitter() = default;
    virtual void ClearAll() = 0;
};

// The scroll box (style 57), a kind of group.
class IDGScrollBox {
public:
    virtual ~IDGScrollBox() = default;
    virtual void Scroll(int Delta) = 0;
};

// What reads as a list of items: the item lists below and the dialogue's lines (35).
class IDGItemSource {
public:
    virtual ~IDGItemSource() = default;
    // Empty outside the range.
    virtual QString GetItemText(int Index) const = 0;
    // Outside the range 0 for a list, -1 for the dialogue.
    virtual std::int32_t GetItemData(int Index) const = 0;
};

// Item lists: the scene string list (63) and the list box (39).
class IDGItemList : public IDGItemSource {
public:
    virtual void AddItem(const QString& Text, std::int32_t Data) = 0;
    virtual void DeleteItem(int Index) = 0;
    virtual void Clear() = 0;
};

// What the list box (39) adds to an item list.
class IDGListBox : public IDGItemList {
public:
    virtual int GetItemIconIndex(int Index) const = 0;
    virtual int GetItemTrailIconIndex(int Index) const = 0;
    virtual void Sort() = 0;
    virtual void UpdateControl() = 0;
};

// The scene's table object (38): the current record of its open table file.
class IDGTableFile {
public:
    virtual ~IDGTableFile() = default;
    // The field's kind: 3 text, 2 number, 5 logical; 0 without a table or such a field.
    virtual std::uint8_t GetField(const QString& Name, double& Value, QString& Text) const = 0;
    virtual void SetField(const QString& Name, std::int32_t Value, const QString& Text) = 0;
    // A new blank record at the end, or at the current one, while the object is active.
    virtual bool AppendBlank() = 0;
    virtual bool InsertBlank() = 0;
    virtual bool Flush() = 0;
};

// The exercise holder (56).
class IDGExerciseHolder {
public:
    virtual ~IDGExerciseHolder() = default;
    virtual void Clear() = 0;
};

// The tracker (34).
class IDGTracker {
public:
    virtual ~IDGTracker() = default;
    virtual void EnableItem(const QString& Name, bool Enabled) = 0;
};

// The sound player (45).
class IDGSoundPlayer {
public:
    virtual ~IDGSoundPlayer() = default;
    // Stops a playing sound and runs its stop handling.
    virtual void Stop() = 0;
    // Ends playback and frees its sound.
    virtual void Close() = 0;
};

class TDibFont;

// The font a label (30) or a text field (31) draws with: a platform font by name, or its bitmap
// font when UseDibFont (a text field has no underline).
struct TSceneTextFont {
    QString Name;
    int Size { 12 };
    bool Bold { false };
    bool Italic { false };
    bool Underline { false };
    std::uint32_t Color { 0 };
    bool UseDibFont { false };
};

class IDGTextObject {
public:
    virtual ~IDGTextObject() = default;
    virtual TSceneTextFont TextFont() const = 0;
    // The bitmap font; null while it has none.
    virtual TDibFont* DibFont() const = 0;
};

// The bitmap-font object (40): its font, loaded when the object is activated.
class IDGDibFontObject {
public:
    virtual ~IDGDibFontObject() = default;
    virtual TDibFont* DibFont() const = 0;
    virtual std::uint32_t FontColor() const = 0;
    virtual bool Outline() const = 0;
    virtual std::uint32_t OutColor() const = 0;
    virtual bool Shadow() const = 0;
    virtual std::uint32_t ShadColor() const = 0;
};

// The script's Clear on Obj: a list box empties and shows it, a path mover, an exercise holder, a
// pen's picture, a particle emitter or an item list empties, a sound player closes; any other
// kind is left as it is.
void ClearKind(TDGObjBase* Obj);
