#pragma once
// One equation of every element kind, built as the equation editor builds it (through the
// editing model, with its placeholder texts filled in), and a sheet that draws them all with
// their kind codes, for looking at.

#include "equations/EquationModel.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

struct TKindSample {
    // The kind code the sample shows; read-only codes appear as the kind they create.
    int Kind { 0 };
    QString Label;
    std::unique_ptr<TEquationModel> Model;
};

std::vector<TKindSample> KindSamples();

// The samples in a grid of labelled cells on white at AScale device pixels a unit; each
// sample's cell (device pixels) goes to ACells when given.
QImage DrawKindSheet(const QFont& AFont, float AScale, std::vector<QRect>* ACells = nullptr);
