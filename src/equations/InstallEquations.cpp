#include "equations/InstallEquations.h"

#include "equations/Equation.h"
#include "equations/SymbolObject.h"
#include "imaging/DibCanvasEquation.h"

namespace {

// The surface's inline equation: one row read from the text form.
class TInlineEquation final : public IInlineEquation {
public:
    // A damaged form in a text draws the elements read before the damage.
    void ImportFrom(const QString& St, int& Index) override { (void)FRow.ImportFrom(St, Index); }
    void SetFontSize(float Value) override { FRow.SetFontSize(Value); }
    void UpdateSpacing(float Value) override { FRow.UpdateSpacing(Value); }
    void SetBasePoint(QPointF Value) override { FRow.SetBasePoint(Value); }
    void Invalidate(TDibCanvas& ACanvas) override
    {
        // An empty row measures 16 wide; inline it takes no room.
        if (FRow.Count() > 0)
            FRow.Invalidate(ACanvas);
    }
    float GetWidth() const override { return FRow.Count() > 0 ? FRow.Width() : 0; }
    float GetHeight() const override { return FRow.Count() > 0 ? FRow.Height() : 0; }
    float GetAboveHeight() const override { return FRow.Count() > 0 ? FRow.AboveHeight() : 0; }
    void Draw(TDibCanvas& ACanvas) override { FRow.Draw(ACanvas); }
    void SetColor(std::uint32_t Value) override { FRow.SetColor(Value); }
    void SetTextColor(std::uint32_t Value) override { FRow.SetTextColor(Value); }

private:
    TEquation FRow;
};

} // namespace

void InstallEquations(const QString& dataFolder)
{
    SetSymbolTableFolder(dataFolder);
    InstallInlineEquationFactory([] { return std::make_unique<TInlineEquation>(); });
}

void UninstallEquations()
{
    InstallInlineEquationFactory({});
}
