#pragma once
// Where the unit player puts a unit's word list: the learner's current vocabulary notebook,
// opened for adding words. The vocabulary module installs the opener (the courses cannot reach
// it themselves); until one is installed the notebook cannot be opened.

#include <functional>
#include <memory>

class TODFObj;

// Opens the notebook with the fields "Date" (packed date), "Word" (text) and "Meaning" (memo);
// an inactive or null component when it cannot be opened, after the opener said so.
using TOpenVocabularyNotebook = std::function<std::unique_ptr<TODFObj>()>;

TOpenVocabularyNotebook& ListeningNotebookOpener();
