#pragma once
// The embedded objects of a document, in drawing order (a later one lies on top): it hands out
// ids, finds an object by id, name or placeholder, reads and writes the object section of the
// document stream, places floating objects and draws them in bands of the page, and passes the
// pointer to the object on top.
//
// An inline object is one U+0001 in the text whose format byte is its id (1 ... 255); a floating
// one has no character and is anchored to the line starting at oiAnchorAt.

#include "foundation/IntRect.h"
#include "foundation/Result.h"
#include "richtext/engine/ObjectItem.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class QPainter;
class TByteWriter;
class TEditorInfo;

class TEditorObjects {
public:
    // Ids are 8-bit; 0 is none.
    static constexpr int MaxObjects = 255;

    explicit TEditorObjects(TEditorInfo& AInfo) : EditorInfo(AInfo) { }
    ~TEditorObjects();
    TEditorObjects(const TEditorObjects&) = delete;
    TEditorObjects& operator=(const TEditorObjects&) = delete;

    int Count() const { return int(List.size()); }
    // The object section's length as SaveTo writes it: a picture that is not linked counts its
    // head and its DEX encoding, as it is re-encoded when written.
    std::uint32_t Size() const;
    bool ShowContent() const { return FShowContent; }
    // Also hands the value to every picture.
    void SetShowContent(bool Value);

    void Clear() { List.clear(); }
    // Appends as it is; the list owns it.
    void Add(std::unique_ptr<TObjectItem> Obj);
    // Removes and frees it.
    void Delete(TObjectItem* Obj);
    // Takes it out of the list without freeing it (to move it into another list); null when it
    // is not here.
    std::unique_ptr<TObjectItem> Take(TObjectItem* Obj);
    TObjectItem* GetObject(int Index) const;
    static TObjectItem* FindObjectByID(const TEditorObjects& Objs, std::uint8_t ID);
    TObjectItem* FindObjectByID(std::uint8_t ID) const { return FindObjectByID(*this, ID); }
    // The smallest id from 1 that no object has; 0 when all 255 are taken.
    std::uint8_t GetNewID() const;
    // Obj under a new id, bound to this document with the list's ShowContent; false (Obj
    // dropped) for null or when no id is free.
    bool AddNewObject(std::unique_ptr<TObjectItem> Obj);
    // A copy of another document's object under a new id; the id, or 0.
    std::uint8_t NewObjectFrom(const TObjectItem* Obj);
    // For each placeholder in Index ... Index + Len - 1 of this document's text, a copy of the
    // object of Objs its byte names, under a new id; a placeholder without one becomes a blank.
    void AddFrom(const TEditorObjects& Objs, std::uint32_t Index, std::uint32_t Len);
    // An object from its text form, keeping the id it names; null (nothing added) for an
    // unknown kind or a list of 255 objects.
    TObjectItem* NewObjectFromText(QStringView AText);
    // A picture from the stream record at the start of ARecord, under a new id; null when the
    // record is damaged or no id is free.
    TObjectItem* InsertImageFromBuffer(std::span<const std::byte> ARecord);
    void DeleteObject(std::uint8_t ID);

    // The character index of the placeholder whose byte is ID; -1 when none.
    std::int64_t IndexOf(std::uint8_t ID) const;
    std::int64_t GetObjectIndex(int Index) const;
    // The id of the first object named AText exactly; -1 when none.
    int ObjectOfTextIndex(QStringView AText) const;

    // From the last object to the first.
    TObjectItem* ObjectAt(int X, int Y) const;
    bool MouseDown(int X, int Y, TObjectItem*& OnObject);
    bool MouseUp(int X, int Y);
    TObjectItem* DblClick(int X, int Y) const;

    // Action of every object visible in the document's bounds.
    void Action(QPainter& ACanvas);
    void EnableActivate(bool Enable);
    void ResetObjects();
    // Every object fitted into the bounds less 100 by less 80; nothing for an empty list.
    void FitObjects();
    void Hide();
    void FontIncrease(int AInc);
    void SetDarkMode(bool Value);
    void ZeroObjPos();
    void ScrollObjects(int XAmount, int YAmount);
    void InvalidPositionObjects();
    void InvalidDrawingStateObjects();
    void ValidDrawingStateObjects();

    // Places the floating objects anchored in Idx ... Idx + Len + 2 at AbsY; whether any was.
    bool UpdateFloatedPositionAt(std::uint32_t Idx, std::uint32_t Len, std::int32_t AbsY);
    // Places every floating object at the line that holds its anchor.
    void UpdateFloatedPosition();
    // Moves a floating object that the user dragged; whether its place changed.
    bool SetFloatedAt(TObjectItem* Obj, int X, int Y);
    // The largest oiPosition + Height; 0 for an empty list.
    std::int64_t GetObjsHeight() const;
    // The first object in list order that wraps the band.
    TObjectItem* GetWrapObjectAt(std::int64_t AbsY, int AHeight) const;

    // The floating objects whose box meets the bounds, from the first shown line down.
    void DrawFloatedObjectAt(QPainter& ACanvas);
    // The floating objects of a printed band starting at document y AbsY; with CheckHeight only
    // those that end within the bounds. Each keeps the canvas offset for hit tests.
    void PrintFloatedObjectAt(QPainter& ACanvas, std::int64_t AbsY, bool CheckHeight, int FOrgX, int FOrgY);
    // The floating objects that lie wholly within the bounds, drawn at Zoom.
    void PreviewFloatedObjectAt(QPainter& ACanvas, std::int64_t AbsY, float Zoom);

    void MoveUp(TObjectItem* Obj);
    void MoveDown(TObjectItem* Obj);
    void BringToFront(TObjectItem* Obj);
    void SendToBack(TObjectItem* Obj);

    // Whether a picture came from an older DEX image, so that saving changes the document.
    bool HasOldImageFormat() const;

    // The object section: every object's record in list order.
    void SaveTo(TByteWriter& w);
    bool SaveToStream(QIODevice& AStream);
    // Appends ACount records read at Index (the list then holds at most 255); the offset after
    // them. A record of an
    // unknown kind is skipped by its length. A section that runs past the block, or a record
    // whose kind data does not fit it, is refused whole: nothing is appended.
    Result<std::size_t> LoadFrom(std::span<const std::byte> Buffer, std::size_t Index, std::uint32_t ACount);

    // The list's objects, for the document's own tables (the stream, the clipboard block).
    const std::vector<std::unique_ptr<TObjectItem>>& Items() const { return List; }
    void Swap(TEditorObjects& Other) { List.swap(Other.List); }

    std::uint8_t Language { 0 };
    bool ExpertMode { false };
    TEditorInfo& EditorInfo;

private:
    int IndexOfObject(const TObjectItem* Obj) const;
    void Adopt(TObjectItem& Obj);
    // x and y at which a floating object of a band starting at top is drawn.
    QPoint FloatedPlace(const TObjectItem& Obj, std::int64_t top) const;
    bool BoxMeetsBounds(const TObjectItem& Obj, std::int64_t top) const;

    std::vector<std::unique_ptr<TObjectItem>> List;
    bool FShowContent { true };
};
