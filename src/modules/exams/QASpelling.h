#pragma once
// The spelling services the Q&A editors ask of the screen context. The dictionary module
// installs them; unset, no word is reported and nothing is marked.

#include <QString>

#include <functional>

class TFormatEditor;
class TProgressBar;

struct TQASpellingHooks {
    // True when the English-Vietnamese dictionary has the word.
    std::function<bool(const QString& AWord)> WordExist;
    // Marks the editor's unknown words, showing its progress.
    std::function<void(TFormatEditor& ADoc, TProgressBar* Progress)> CheckSpelling;
};
