#include "richtext/engine/LineCalculator.h"

#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorProcessor.h"

#include <QCoreApplication>
#include <QMetaObject>

TFELineCalculator::TFELineCalculator(TEditorProcessor& AInfo, bool* AKeepCalculating)
    : FInfo(AInfo)
    , KeepCalculating(AKeepCalculating)
{
    FInfo.PrepareLayout();
    FTimer.SetInterval(1);
    FTimer.OnTimer = [this] { Step(); };
    FTimer.SetEnabled(true);
}

TFELineCalculator::~TFELineCalculator() = default;

void TFELineCalculator::CalculateNextLine()
{
    if (FInfo.eiCurrentLine().tmEndOfDoc)
        return;
    FInfo.Lines().Add(FInfo.LayOutNextLine(idx, AbsY, Para));
}

void TFELineCalculator::Step()
{
    for (int i = 0; i < LinesPerStep; ++i) {
        if (FInfo.eiCurrentLine().tmEndOfDoc || !*KeepCalculating)
            break;
        CalculateNextLine();
    }
    if (!FInfo.eiCurrentLine().tmEndOfDoc && *KeepCalculating)
        return;
    FTimer.SetEnabled(false);
    // The finish runs from the event loop, outside this tick and outside any object it may free,
    // so that its handler can start another layout or free the control. A calculator that goes
    // first takes the call with it.
    const std::weak_ptr<char> alive = FAlive;
    TEditorProcessor* info = &FInfo;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive, info, this] {
            if (alive.expired())
                return;
            FRunning = false;
            info->CalculationDone();
        },
        Qt::QueuedConnection);
}
