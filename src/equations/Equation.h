#pragma once
// An equation is a tree of rows (TEquation: elements laid out on one base line) and elements
// (TEquationItem and one subclass a kind: a text run, a script, a symbol, ...), an element owning
// the child rows it holds. Coordinates are logical units of the drawing surface, y downwards;
// sizes are points; colours stored RGB (0x00BBGGRR).
//
// The owner of a row drives it in this order: build or load the tree; SetFontSize; UpdateSpacing
// (the surface's space width); SetBasePoint (left end of the base line); Invalidate (surface);
// then read Width, Height, AboveHeight, BelowHeight and Draw. Any change needs a new Invalidate.
//
// Elements lay their child rows out, then place them and lay them out again at their places. So
// that the cost does not double with every level of nesting, one Invalidate from outside is one
// layout pass: a row laid out earlier in the pass whose sizes cannot have changed since is moved
// to its new base point instead (its elements follow when the pass ends), with the same result.

#include "equations/FontID.h"
#include "foundation/Result.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QByteArray;
class TByteReader;
class TByteWriter;
class TDibCanvas;
class TEqFields;
class TEqReader;
class TEqWriter;
class TEquation;
class TEquationItem;
enum class TEqForm;

// Called instead of drawing by an empty text run or a symbol without glyph, so that an editor can
// paint a placeholder box at Rt.
using TEQDrawRegionEvent = std::function<void(TEquationItem* Sender, const QRectF& Rt)>;

// Created elements start at font size 12 and spacing 8; loaded ones at 0 and 0 until their row
// gives them a size and a spacing.
enum class TItemOrigin { Created, Loaded };

// Format versions an element remembers from the buffer form it was read from.
inline constexpr std::uint32_t EquationVersion = 0x00020000;
inline constexpr std::uint32_t EquationOldVersion = 0x00010000;

class TEquationItem {
public:
    explicit TEquationItem(TItemOrigin AOrigin = TItemOrigin::Created);
    virtual ~TEquationItem();
    TEquationItem(const TEquationItem&) = delete;
    TEquationItem& operator=(const TEquationItem&) = delete;

    float Spacing() const { return FSpace; }
    int ItemStyle() const { return FEQStyle; }
    TEquation* ParentObj() const { return FParentObj; }
    // Stores the parent and repairs the back links of the whole subtree below.
    void SetParentObj(TEquation* AParent);

    int Count() const { return int(FEQList.size()); }
    bool HasChildList() const { return FHasList; }
    const TEquation* Items(int index) const { return GetItem(index); }
    TEquation* Items(int index) { return GetItem(index); }
    const TEquation* GetItem(int index) const;
    TEquation* GetItem(int index);
    // Appends (inserts) a row when the kind has child rows; the row's parent becomes this element.
    void AddItem(std::unique_ptr<TEquation> ARow);
    void InsertItem(int index, std::unique_ptr<TEquation> ARow);
    void Delete(int index);
    int IndexOf(const TEquation* ARow) const;
    // Appends an element to child row index; null (and the element dropped) without that row.
    TEquationItem* AddToRow(int index, std::unique_ptr<TEquationItem> AItem);

    float FontSize() const { return FFontSize; }
    virtual void SetFontSize(float Value);
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t Value);
    std::uint32_t TextColor() const { return FTextColor; }
    void SetTextColor(std::uint32_t Value);
    // Not stored: the row's spacing, handed to every child row.
    void SetSpacing(float Value);
    void SetDrawRegionEvent(const TEQDrawRegionEvent& AEvent);
    int SpacingFirst() const { return FSpacingFirst; }
    void SetSpacingFirst(int Value) { FSpacingFirst = Value; }
    std::uint32_t Version() const { return FVersion; }

    QRectF Rect() const { return FRect; }
    QPointF BasePoint() const { return FBasePoint; }
    virtual void SetBasePoint(QPointF Value);
    float Width() const;
    float Height() const;
    float AboveHeight() const;
    float BelowHeight() const;

    virtual QString GetExpression() const { return {}; }
    virtual void SetExpression(const QString&) { }

    // One point of space scaled to the font; the thickness of bars and frames (at least 1).
    float DefaultCharSpace() const { return FFontSize / 12 * 96 / 72; }
    float DefaultLineWidth() const;

    virtual void ArrangeChildren(TDibCanvas&) { }
    virtual void Calculate(TDibCanvas& ACanvas) = 0;
    virtual void Paint(TDibCanvas& ACanvas) = 0;
    // Text colour and font size onto the surface, then Paint.
    virtual void Draw(TDibCanvas& ACanvas);
    // Lays out the child rows, then Calculate.
    virtual void Invalidate(TDibCanvas& ACanvas);

    // Left and top edges inside, right and bottom outside.
    bool PtInRegion(QPointF Pt) const;
    // The text run under Pt, or null.
    virtual TEquationItem* PtInExpression(QPointF Pt);

    // The three stored forms: common record, child rows, own fields. Write in the buffer form marks
    // the element as of the current version.
    void Write(TEqWriter& AWriter);
    bool Read(TEqReader& AReader);
    std::uint32_t GetObjectSize() const;
    // The kind's own fields as text, in stored order.
    QStringList FieldValues() const;

protected:
    // Stores a changed size (false when it is the same); the pass then lays the rows holding the
    // element out anew instead of moving them.
    bool StoreFontSize(float Value);
    // Moves the positions the kind keeps beside FRect, FBasePoint and its rows by D.
    virtual void MoveOwnGeometry(QPointF) { }
    // The kind's own fields, in stored order, for reading, writing and sizing alike.
    virtual void OwnFields(TEqFields&) { }
    // After the own fields were read.
    virtual void FieldsRead() { }
    // Creates a child row (and the child list) with this element as parent, at its base point.
    TEquation* AddRow();
    // The child list, for kinds that keep no row yet.
    void MakeChildList() { FHasList = true; }
    void CallDrawRegion(const QRectF& Rt);
    // The rectangle of an accent without content: 16 wide, one text line high about the base line.
    QRectF EmptyRect(const TDibCanvas& ACanvas) const;

    float FSpace { 8 };
    int FEQStyle { 0 };
    TEquation* FParentObj { nullptr };
    std::vector<std::unique_ptr<TEquation>> FEQList;
    bool FHasList { false };
    float FFontSize { 12 };
    std::uint32_t FColor { 0 };
    std::uint32_t FTextColor { 0 };
    QRectF FRect;
    QPointF FBasePoint;
    int FSpacingFirst { 0 };
    std::uint32_t FVersion { 0 };
    TEQDrawRegionEvent FOnDrawRegion;

private:
    friend class TEquation;
    // Moves everything the last layout placed by D, child rows included.
    void MoveLaidOut(QPointF D);

    // The last layout measured in the element's own size: the surface took it.
    bool FOwnFont { false };
    // The last Calculate resized a row after things had been placed by it.
    bool FStale { false };
    // The last laying out of the rows before Calculate, and the last of those rows laid out in
    // the font the row before it left (empty, or measuring in the surface's font): a later size
    // of a row before that one leaves it out of date.
    std::uint64_t FPreLayout { 0 };
    int FLastEntryDependentRow { -1 };
};

class TEquation {
public:
    TEquation();
    ~TEquation();
    TEquation(const TEquation&) = delete;
    TEquation& operator=(const TEquation&) = delete;

    TEquationItem* ParentObj() const { return FParentObj; }
    void SetParentObj(TEquationItem* AParent);
    // Repairs the back links of every element below this row.
    void UpdateParents();

    int Count() const { return int(FList.size()); }
    const TEquationItem* Items(int index) const { return GetItem(index); }
    TEquationItem* Items(int index) { return GetItem(index); }
    const TEquationItem* GetItem(int index) const;
    TEquationItem* GetItem(int index);
    // Add places the item after the last one (or at BasePoint + (1, 0)); null is ignored.
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem);
    TEquationItem* Insert(int index, std::unique_ptr<TEquationItem> AItem);
    void Delete(int index);
    // The element taken out of the row, or null for an index outside it.
    std::unique_ptr<TEquationItem> Take(int index);
    int IndexOf(const TEquationItem* AItem) const;
    void Clear();

    QPointF BasePoint() const { return FBasePoint; }
    void SetBasePoint(QPointF Value);
    float FontSize() const { return FFontSize; }
    void SetFontSize(float Value);
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t Value);
    std::uint32_t TextColor() const { return FTextColor; }
    void SetTextColor(std::uint32_t Value);
    void UpdateSpacing(float Value);
    void SetDrawRegionEvent(const TEQDrawRegionEvent& AEvent);

    void Invalidate(TDibCanvas& ACanvas);
    void Draw(TDibCanvas& ACanvas);
    TEquationItem* PtInExpression(QPointF Pt);

    QRectF Region() const { return FRegion; }
    // The rectangle an owning element assigned, or the region when it has no width or height.
    QRectF BoundsRect() const;
    void SetBoundsRect(const QRectF& Value) { FBoundsRect = Value; }
    float Baseline() const { return FBaseline; }
    float Width() const;
    float Height() const;
    float AboveHeight() const;
    float BelowHeight() const;

    // Stored forms of the row (EquationFormats.cpp). Readers replace the elements; on damage they
    // keep the elements read before it and return the reason, which LastError keeps as well.
    void Write(TByteWriter& AStream);
    Result<void> Read(TByteReader& AStream);
    void SaveItems(TByteWriter& ABuffer);
    Result<void> LoadItems(TByteReader& ABuffer);
    void ExportTo(QString& St, int& Index);
    Result<void> ImportFrom(const QString& St, int& Index);
    std::uint32_t GetObjectSize() const;
    // 136 bytes of font record and the row's declared size.
    std::uint32_t GetSize() const;
    std::uint32_t DataSize() const { return GetSize(); }
    // The font record of AFont, then the buffer form; the block must hold GetSize bytes (the
    // spare bytes at the end are written as zeros). False for a block too small.
    bool SaveToBuffer(std::span<std::byte> ABlock, const QFont& AFont);
    QByteArray SaveToBuffer(const QFont& AFont);
    // AFont, when given, takes the stored font record.
    Result<void> LoadFromBuffer(std::span<const std::byte> ABlock, QFont* AFont);
    // The equation file: header, font record, stream form; written through a temporary file.
    bool SaveToFile(const QString& AFileName, const QFont& AFont);
    Result<void> LoadFromFile(const QString& AFileName, QFont* AFont);
    const TError& LastError() const { return FLastError; }

    // Stored forms of the row for the element readers and writers (EquationFormats.cpp).
    void WriteRow(TEqWriter& AWriter);
    bool ReadRow(TEqReader& AReader);

private:
    friend class TEquationItem;
    Result<void> Finish(TEqReader& AReader);
    Result<void> ReadBytes(TEqForm AForm, TByteReader& ABytes);

    // Layout passes (Equation.cpp).
    void LayOutElements(TDibCanvas& ACanvas);
    // Moves a row laid out earlier in this pass to its base point, when nothing it was laid out
    // from has changed since; false when it must be laid out.
    bool MoveInsteadOfLayout(TDibCanvas& ACanvas);
    // The row and its elements by D; the elements' positions are moved when next needed.
    void MoveLaidOut(QPointF D);
    void ApplyShift();
    // Every shift still pending below this row, at the end of a pass.
    void ApplyShiftsBelow();

    TEquationItem* FParentObj { nullptr };
    std::vector<std::unique_ptr<TEquationItem>> FList;
    QRectF FRegion;
    QRectF FBoundsRect;
    QPointF FBasePoint;
    float FBaseline { 0 };
    std::uint32_t FColor { 0 };
    std::uint32_t FTextColor { 0 };
    float FFontSize { 12 };
    TError FLastError;

    // The pass of the last layout that may be moved instead of repeated (0: none), with the base
    // point that layout's positions belong to and what it found on the surface.
    std::uint64_t FLaidPass { 0 };
    QPointF FLaidBase;
    // The Calculate, or the element's laying out of its rows before it, that laid the row out
    // last, and where the row came in the latter.
    std::uint64_t FLaidInCalc { 0 };
    int FPreOrder { -1 };
    // The pass in which the row's element last placed it. A row its element leaves where it was
    // (a limit not shown) does not move with the element either.
    std::uint64_t FPlacedPass { 0 };
    // Still to be added to every position of the elements and the rows below them.
    QPointF FPendingShift;
    float FEntryFont { 0 };
    float FExitFont { 0 };
    // An element measured in the font the surface had before it, not in a size of its own.
    bool FEntryDependent { false };
    // Laying the row out again would give what the last layout gave: no element below took a
    // new size after it was laid out.
    bool FSettled { true };
};
