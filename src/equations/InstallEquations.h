#pragma once
// Hands the equation model to the layers below it: the drawing surface's "~E" ... "~e" markup then
// lays out and draws real equations, with glyphs from the symbol table in dataFolder (empty: the
// program's data folder). Made once by the program, the content tools and the tests.

#include <QString>

void InstallEquations(const QString& dataFolder = {});
// Takes the model away again: inline equations measure and draw as nothing.
void UninstallEquations();
