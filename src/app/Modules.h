#pragma once
// Fills the shell's registry with the screens and panels of the modules. Until a module is built,
// its entry is the shell's placeholder.

void InstallModules();
