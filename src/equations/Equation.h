#pragma once
// An equation is a tree of rows (TEquation: elements laid out on one base line) and elements
// (TEquationItem and one subclass a kind: a text run, a script, a symbol, ...), an element owning
// the child rows it holds. Coordinates are logical units of the drawing surface, y downwards;
// sizes are points; colours stored RGB (0x00BBGGRR).
//
// The owner of a row drives it in this order: build or load the tree; SetFontSize; UpdateSpacing
// (the surface's space width); SetBasePoint (left end of the base line); Invalidate (surface);
// then read Width, Height, AboveHeight, BelowHeight and Draw. Any change needs a new Invalidate.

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
    TEquation* Items(int index) const { return GetItem(index); }
    TEquation* GetItem(int index) const;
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
    TEquationItem* Items(int index) const { return GetItem(index); }
    TEquationItem* GetItem(int index) const;
    // Add places the item after the last one (or at BasePoint + (1, 0)); null is ignored.
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem);
    TEquationItem* Insert(int index, std::unique_ptr<TEquationItem> AItem);
    void Delete(int index);
    // The element taken out of the row, or null for an index outside it.
    std::unique_ptr<TEquationItem> Take(int index);
    int IndexOf(const TEquationItem* AItem) const;
    void Clear();

    QPointF BasePoint() const { return FBasePoint; }
    void SetBasePoint(QPointF Value) { FBasePoint = Value; }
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
    // keep the elements read before it, return false and leave the reason in LastError.
    void Write(TByteWriter& AStream);
    bool Read(TByteReader& AStream);
    void SaveItems(TByteWriter& ABuffer);
    bool LoadItems(TByteReader& ABuffer);
    void ExportTo(QString& St, int& Index);
    bool ImportFrom(const QString& St, int& Index);
    std::uint32_t GetObjectSize() const;
    // 136 bytes of font record and the row's declared size.
    std::uint32_t GetSize() const;
    std::uint32_t DataSize() const { return GetSize(); }
    // The font record of AFont, then the buffer form; the block must hold GetSize bytes (the
    // spare bytes at the end are written as zeros). False for a block too small.
    bool SaveToBuffer(std::span<std::byte> ABlock, const QFont& AFont);
    QByteArray SaveToBuffer(const QFont& AFont);
    // AFont, when given, takes the stored font record.
    bool LoadFromBuffer(std::span<const std::byte> ABlock, QFont* AFont);
    // The equation file: header, font record, stream form; written through a temporary file.
    bool SaveToFile(const QString& AFileName, const QFont& AFont);
    bool LoadFromFile(const QString& AFileName, QFont* AFont);
    const TError& LastError() const { return FLastError; }

    // Stored forms of the row for the element readers and writers (EquationFormats.cpp).
    void WriteRow(TEqWriter& AWriter);
    bool ReadRow(TEqReader& AReader);

private:
    bool Finish(TEqReader& AReader);
    bool ReadBytes(TEqForm AForm, TByteReader& ABytes);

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
};
