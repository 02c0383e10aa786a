#pragma once
// The exam runs as the test screen starts them: a frame over the options page, made from the
// page's options, that calls OnNewQA when the user leaves it (after it has released itself).
// The program installs the makers as an entry of the screen context; until a run is installed its
// START button starts nothing.

#include "modules/exams/QAOptions.h"

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class TDocumentView;
class TScreenContext;

class TKyQARunFrm : public QWidget {
public:
    TKyQARunFrm(QWidget* AOwner, TScreenContext& AContext)
        : QWidget(AOwner)
        , FContext(AContext)
    {
    }
    // Builds the question set and starts.
    virtual void CreateFromOptions(const TQAOptions& AOptions) = 0;
    std::function<void(QObject* Sender)> OnNewQA;
    // Fixes the draw of library questions; none draws from the system's entropy.
    std::optional<std::uint32_t> Seed;

protected:
    TScreenContext& FContext;
};

struct TQARunMakers {
    std::function<TKyQARunFrm*(QWidget* AOwner, TScreenContext& AContext)> Normal;
    std::function<TKyQARunFrm*(QWidget* AOwner, TScreenContext& AContext)> Funny;
};
