// A beginners' lesson's "VocList" memo as its vocabulary page reads it (UTF-16 up to the first
// zero): its lines as word cards, and the word text the page hands to the games, read back as
// the game scenes read it. Cards keep their lines' order, a word holds no colon or backslash, a
// class is empty or closes with ")", and the scenes find every card's word, meaning and line
// number again.
#include "FuzzEnvironment.h"

#include "modules/words/ABCVocFrm.h"
#include "modules/words/VocGames.h"

#include <QStringList>

#include <cstdint>
#include <vector>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QString text = fuzz::Utf16UpToZero(data, size);
    const std::vector<TVocListLine> cards = ParseVocList(text);
    const qsizetype lineCount = text.count(u'\n') + text.count(u'\r') + 1;
    QString words;
    int previous = -1;
    for (const auto& [line, v] : cards) {
        Check(line > previous && line < lineCount);
        previous = line;
        Check(v.Word == v.Word.trimmed() && !v.Word.contains(u':') && !v.Word.contains(u'\\'));
        Check(v.Kind.isEmpty() || v.Kind.endsWith(u')'));
        Check(!v.Kind.contains(u'\\') && !v.Meaning.contains(u'\\'));
        Check(!v.Meaning.contains(u'\r') && !v.Meaning.contains(u'\n'));
        if (!text.contains(u'\\'))
            Check(v.Picture == 0);
        words += GameWordLine(v.Word, v.Meaning, line) + QStringLiteral("\r\n");
    }

    // As the scenes read the text: lines at CR LF, those with a colon and a backslash after it.
    std::size_t n = 0;
    for (const QString& line : words.split(QStringLiteral("\r\n"))) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0 || line.lastIndexOf(u'\\') < colon)
            continue;
        Check(n < cards.size());
        const TGameWord g = ReadGameWordLine(line);
        const auto& [number, v] = cards[n++];
        Check(g.Word == v.Word && g.Meaning == v.Meaning && g.Number == number);
    }
    Check(n == cards.size());
    return 0;
}
