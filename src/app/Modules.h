#pragma once
// Fills the shell's registry with the screens and panels of the modules. Until a module is built,
// its entry is the shell's placeholder.

class TDictManager;

void InstallModules();
// The dictionary module of the running program; null before the main window makes it and after
// it is freed. The program's main and the context filled here reach it this way; the screens get
// it from their context.
TDictManager* DictManager();
