#pragma once
// The demo equation files, Data/Equations/NAME.eqf, from the text forms in content/equations.

#include <QString>
#include <QStringList>

bool WriteDemoEquations(const QString& source, const QString& data, QStringList& made, QString& error);
