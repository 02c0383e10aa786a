#pragma once
// The background layout of a long document: a GUI-thread timer lays out a few lines a tick,
// appending them as a full layout would, until the document ends or the engine's
// KeepCalculatingLines is cleared; then the engine's CalculationDone runs from the event loop.
// The document and the justification state never leave the GUI thread. The engine owns the
// calculator: a new layout or the engine's end stops it, and a finish not yet delivered is
// dropped with it.

#include "platform/ui/Timer.h"

#include <cstdint>
#include <memory>

class TEditorProcessor;
class TParagraphItem;

class TFELineCalculator {
public:
    // Lines laid out each tick.
    static constexpr int LinesPerStep = 40;

    // Prepares the engine's layout and starts ticking.
    TFELineCalculator(TEditorProcessor& AInfo, bool* AKeepCalculating);
    ~TFELineCalculator();
    TFELineCalculator(const TFELineCalculator&) = delete;
    TFELineCalculator& operator=(const TFELineCalculator&) = delete;

    // Still laying out, or its finish not yet delivered.
    bool Running() const { return FRunning; }

private:
    void Step();
    void CalculateNextLine();

    TEditorProcessor& FInfo;
    std::uint32_t idx { 0 };
    std::int64_t AbsY { 0 };
    TParagraphItem* Para { nullptr };
    bool* KeepCalculating { nullptr };
    bool FRunning { true };
    TTimer FTimer;
    // Expires with the calculator, so that a finish still queued is dropped.
    std::shared_ptr<char> FAlive { std::make_shared<char>() };
};
