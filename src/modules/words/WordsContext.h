#pragma once
// What the words module keeps in the screen context: the program's dictionary module, which the
// start-up makes after the context, and the vocabulary hub's state for the rest of the run.

#include "shell/ScreenContext.h"

#include <functional>

class TDictManager;

// How the screens reach the dictionary module; it may come and go while the context lives.
struct TWordsDictionary {
    std::function<TDictManager*()> Manager;
};

// The dictionary module of the program; null before it is made or where a test gives none.
inline TDictManager* WordsDictionary(TScreenContext& AContext)
{
    const TWordsDictionary& entry = AContext.Entry<TWordsDictionary>();
    return entry.Manager ? entry.Manager() : nullptr;
}

// The sub-screen the next vocabulary hub opens first.
struct TVocHubRunState {
    int LastChild { 0 };
};
