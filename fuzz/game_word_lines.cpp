// The word text the notebook hands to a game scene, and that text read back as the scenes read it.
// The first byte picks the game, the rest is UTF-16 of words and meanings, each ended by a zero
// character. Every word that fits the game comes back once, in order, with its own number; a word
// without a colon comes back with its meaning, its line breaks spaces.
#include "FuzzEnvironment.h"

#include "modules/words/VocGames.h"

#include <QStringList>

#include <cstdint>
#include <vector>

using fuzz::Check;

namespace {

// Each CR LF, CR or LF one space.
QString OneLine(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        out += text[i] == u'\r' || text[i] == u'\n' ? QChar(u' ') : text[i];
        i += pair;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const int game = data[0] % 4;
    QString all;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        all += QChar(char16_t(data[i] | data[i + 1] << 8));
    const QStringList parts = all.split(QChar(0));
    struct TWord {
        QString Word, Meaning;
        int Number;
    };
    std::vector<TWord> fitting;
    QString text;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& word = parts[i];
        const QString& meaning = parts[i + 1];
        const int number = int(i / 2);
        // As the notebook builds the text for a game.
        if (!IsWordFitForGame(word, game))
            continue;
        if (!text.isEmpty())
            text += u"\r\n";
        AppendGameWordLine(text, word, meaning, number);
        Check(text.endsWith(GameWordLine(word, meaning, number)));
        fitting.push_back({ word, meaning, number });
    }
    if (game < GameLearning)
        Check(fitting.empty());

    // As the scenes read it: lines at CR LF, those with a colon and a backslash after it.
    std::size_t n = 0;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0 || line.lastIndexOf(u'\\') < colon)
            continue;
        Check(n < fitting.size());
        const TWord& w = fitting[n++];
        const TGameWord g = ReadGameWordLine(line);
        Check(g.Number == w.Number);
        if (!w.Word.contains(u':'))
            Check(g.Word == OneLine(w.Word) && g.Meaning == OneLine(w.Meaning));
    }
    Check(n == fitting.size());
    return 0;
}
