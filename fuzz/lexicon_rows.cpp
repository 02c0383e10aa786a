// A lexicon group's "Words" memo as the lexicon reads it (UTF-16 up to the first zero): its lines
// as word rows, each row as the selection row the notebook is given, and that row split into the
// word and meaning the notebook stores. A word is trimmed and holds no colon or backslash; a line
// without format marks reaches the notebook as its own word and meaning.
#include "FuzzEnvironment.h"

#include "exercises/ExerciseKinds.h"
#include "modules/words/LexiconText.h"

#include <cstdint>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QString text = fuzz::Utf16UpToZero(data, size);
    for (const QString& line : exercises::SplitLines(text)) {
        if (line.trimmed().isEmpty())
            continue;
        const TLexWordLine w = ParseLexWordLine(line);
        Check(w.Word == w.Word.trimmed() && !w.Word.contains(u':') && !w.Word.contains(u'\\'));
        Check(!w.Meaning.contains(u'\\') && !w.Meaning.contains(u'\r') && !w.Meaning.contains(u'\n'));
        if (!line.contains(u'\\'))
            Check(w.Picture == 0);

        const QString row = LexWordRowText(w);
        const QString selection = LexSelectionRow(row);
        Check(!selection.isEmpty());
        QString word, meaning;
        SplitLexSelection(selection, word, meaning);
        if (line.contains(u'~'))
            continue;
        QString plain = w.Meaning;
        plain.remove(QStringLiteral("~I")).remove(QStringLiteral("~i"));
        Check(word == w.Word && meaning == plain);
    }
    return 0;
}
