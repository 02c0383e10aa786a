#pragma once
// An equation in a document (code 257): it owns its equation and font record, lays the equation
// out for its size and draws it from a picture rendered once at the document's scale.

#include "equations/FontID.h"
#include "foundation/Result.h"
#include "richtext/engine/ObjectItem.h"

#include <QFont>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class TDibCanvas;
class TEquation;

class TFEEquationObj : public TObjectItem {
public:
    // Takes AEq (null: an object without equation, 10 x 10) in AFont.
    TFEEquationObj(TEditorInfo* AInfo, std::uint8_t AID, std::unique_ptr<TEquation> AEq, const QFont& AFont);
    ~TFEEquationObj() override;
    // The stored head and the equation's buffer form; the document's font handler may change
    // the font. A damaged equation keeps the elements read before the damage.
    static Result<std::unique_ptr<TObjectItem>> CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
        std::span<const std::byte> AData);
    std::unique_ptr<TObjectItem> CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const override;

    void DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint) override;
    std::uint32_t GetDataSize() const override;
    void WriteTo(TByteWriter& w) override;

    // After the equation editor: the content becomes a copy of Value (null keeps it) in AFont,
    // laid out again; the picture is rendered anew on the next drawing.
    void ResetEquation(TEquation* Value, const QFont& AFont);
    // Drops the rendered picture.
    void Invalidate() { FBm = QImage(); }
    void CopyToClipboard() { }

    TEquation* Equation() const { return FEQ.get(); }
    const TFontID& FontID() const { return FFontID; }
    // The rendered picture, in device pixels; null until drawn.
    const QImage& Picture() const { return FBm; }

private:
    TFEEquationObj(TEditorInfo* AInfo, const TObjectInfo& AStored);
    // A surface at the document's scale with the font of FFontID, the equation given its font
    // size and spacing and laid out on it.
    void Prepare(TDibCanvas& ACanvas) const;
    // Lays out and sets oiSize, the sizes and the natural size.
    void UpdateSizes();
    void Render();

    std::unique_ptr<TEquation> FEQ;
    QImage FBm;
    TFontID FFontID;
};

// A deep copy of a row through its text form.
std::unique_ptr<TEquation> CopyEquation(TEquation& ARow);
