/*
 * Holds the one opener shared by everyone who opens the vocabulary notebook.
 */
#include "modules/courses/listening/LisNotebook.h"

TOpenVocabularyNotebook& ListeningNotebookOpener()
{
    // Built on the first call and empty until someone assigns to it through the returned
    // reference, so test it before calling.
    static TOpenVocabularyNotebook opener;
    return opener;
}
