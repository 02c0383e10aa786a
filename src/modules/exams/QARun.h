#pragma once
// The exam runs as the test screen starts them: a frame over the options page, made from the
// page's options, that calls OnNewQA when the user leaves it (after it has released itself).
// The runs install their makers here; until a run is installed its START button starts nothing.

#include "modules/exams/QAOptions.h"

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class TDocumentView;

class TKyQARunFrm : public QWidget {
public:
    using QWidget::QWidget;
    // Builds the question set and starts.
    virtual void CreateFromOptions(const TQAOptions& AOptions) = 0;
    std::function<void(QObject* Sender)> OnNewQA;
    // Fixes the draw of library questions; none draws from the system's entropy.
    std::optional<std::uint32_t> Seed;
};

struct TQARunMakers {
    std::function<TKyQARunFrm*(QWidget* AOwner)> Normal;
    std::function<TKyQARunFrm*(QWidget* AOwner)> Funny;
};

// The one set of makers of the running program.
TQARunMakers& QARunMakers();
