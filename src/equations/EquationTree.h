#pragma once
// A row and everything below it as indented text lines, one an element or row, for the dump tool
// and the tests: kind code and class, colours, own fields in stored order, and laid-out geometry.

#include <QString>

class TEquation;

enum class TTreeGeometry { Without, With };

QString EquationTree(const TEquation& ARow, TTreeGeometry AGeometry = TTreeGeometry::Without);
