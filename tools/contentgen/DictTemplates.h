#pragma once
// The document templates of the two English dictionaries (items 320 and 323 of the GUI resource
// file): the character and paragraph formats their entries are written and shown with. The
// screens find headwords, idioms, word classes and examples by these format numbers.

#include <QByteArray>

#include <cstdint>

class TEditorInfo;

// The English-Vietnamese template.
namespace ev_format {
inline constexpr std::uint8_t Meaning = 0, CrossRef = 1, Number = 2, Example = 3, Headword = 4, WordClass = 5,
                              Label = 6, Phonetic = 11, Idiom = 15;
}
namespace ev_para {
inline constexpr std::uint8_t Normal = 0, Example = 1, Closing = 2, Meaning = 3, Idiom = 4, WordClass = 5,
                              IdiomExample = 6, IdiomMeaning = 7, IdiomHeading = 8, Heading = 9;
}

// The English-English template.
namespace ee_format {
inline constexpr std::uint8_t Gloss = 0, Synonym = 1, Number = 2, Example = 3, Headword = 4, WordClass = 5,
                              Label = 6, Phonetic = 11, Idiom = 14;
}
namespace ee_para {
inline constexpr std::uint8_t Normal = 0, Example = 1, Sense = 2, Synonyms = 3, Heading = 4, Closing = 5,
                              Idiom = 6, IdiomGloss = 7, WordClass = 8;
}

inline constexpr int EVDicTemplateItem = 320;
inline constexpr int EEDicTemplateItem = 323;

// Gives the document the formats of a template; false for a name that is none.
bool BuildDictTemplate(TEditorInfo& doc, int item);
// The template as its stream; empty for a number that is no dictionary template.
QByteArray DictTemplateData(int item);
