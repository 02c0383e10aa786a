#pragma once
// What the drawing surface's inline markup needs of an equation between "~E" and "~e": the
// equations library sits above imaging, so it installs a factory here; until one is installed an
// inline equation is consumed from the text and measures and draws as nothing.

#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TDibCanvas;

// One inline equation, created for one measuring or drawing pass and freed right after it.
class IInlineEquation {
public:
    virtual ~IInlineEquation() = default;
    // Replaces the items by those read from the equation's text form at Index, advancing Index.
    virtual void ImportFrom(const QString& St, int& Index) = 0;
    virtual void SetFontSize(float Value) = 0;
    // Spacing derived from the surface's space width, in logical units.
    virtual void UpdateSpacing(float Value) = 0;
    // Left end and base line of the row, in the surface's logical units.
    virtual void SetBasePoint(QPointF Value) = 0;
    // Lays the items out from the base point on the surface and computes the region.
    virtual void Invalidate(TDibCanvas& ACanvas) = 0;
    // Logical units; 0 when not positive.
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    // From the region's top to the base line; 0 when the base line lies above the top.
    virtual float GetAboveHeight() const = 0;
    virtual void Draw(TDibCanvas& ACanvas) = 0;
    // Stored RGB colours 0x00BBGGRR: lines and symbols, and text.
    virtual void SetColor(std::uint32_t Value) = 0;
    virtual void SetTextColor(std::uint32_t Value) = 0;
};

using TInlineEquationFactory = std::function<std::unique_ptr<IInlineEquation>()>;

// Installs (or, with an empty factory, removes) the equation model used by every surface.
void InstallInlineEquationFactory(TInlineEquationFactory AFactory);

// A new empty equation of the installed model, or null when none is installed.
std::unique_ptr<IInlineEquation> CreateInlineEquation();
