/*
 * Holds the rules the vocabulary games share: which words a game takes, which message explains a
 * refusal, and how a word travels to a scene as text. The writer and the reader of a word line
 * mirror each other, so a change to the separators has to be made in both. The functions keep no
 * state, and unknown game numbers fall to a default branch.
 */
#include "modules/words/VocGames.h"

#include "platform/Rounding.h"

#include <charconv>

const QString GameSoundsOfflineMessage = QStringLiteral(
    "Một số từ trong danh sách chưa tải phần phát âm và bạn cũng đang không kết nối internet nên bạn sẽ không nghe đọc được.");

// The words the crossword page shows for the same failure.
const QString GameSceneFailedMessage = QStringLiteral("Không mở được game!");

bool IsWordFitForGame(const QString& AWord, int AGame)
{
    const qsizetype n = AWord.size();
    switch (AGame) {
    case GameLearning: {
        if (n < 3 || n > 28)
            return false;
        // No part between spaces longer than 14 (counted in place: a month of words is checked
        // on every game button).
        qsizetype run = 0;
        // "living room" counts 6, drops to 0 at the space, then counts 4, so it fits; 15 letters
        // in a row do not.
        for (const QChar c : AWord) {
            run = c == u' ' ? 0 : run + 1;
            if (run > 14)
                return false;
        }
        return true;
    }
    case GameMatching: return n >= 1 && n <= 27;
    case GameRetyping: return n >= 3 && n <= 14;
    default: return false;
    }
}

int GameMinimumWords(int AGame)
{
    return AGame == GameLearning ? 2 : 5;
}

QString GameSceneFile(int AGame)
{
    switch (AGame) {
    case GameLearning: return QStringLiteral("Learning.gmf");
    case GameMatching: return QStringLiteral("Matching.gmf");
    case GameRetyping: return QStringLiteral("Retyping.gmf");
    default: return QString();
    }
}

QString TooFewWordsMessage(int AGame, int ARows)
{
    // The row count tells a short list from one whose words do not fit: matching with 4 rows gets
    // the first text, with 7 rows of which 3 fit the second.
    if (AGame == GameLearning)
        return ARows < 2 ? QStringLiteral("Bạn cần có ít nhất 2 từ trong danh sách để học bằng chức năng này!")
                         : QStringLiteral("Không có từ hợp lệ nào để học bằng chức năng này (từ hợp lệ là từ không quá dài).");
    return ARows < 5 ? QStringLiteral("Bạn cần có ít nhất 5 từ trong danh sách để học bằng chức năng này!")
                     : QStringLiteral("Bạn cần ít nhất 5 từ hợp lệ để học bằng chức năng này (từ hợp lệ là từ không quá dài).");
}

namespace {

// A word or meaning on several lines would otherwise split its word line in two: each break
// (CR LF, CR or LF) becomes one space. By hand, since a regular expression matches nothing in a
// text that is not valid UTF-16.
void AppendOnOneLine(QString& AText, const QString& APart)
{
    if (!APart.contains(u'\r') && !APart.contains(u'\n')) {
        AText += APart;
        return;
    }
    for (qsizetype i = 0; i < APart.size(); ++i) {
        const QChar c = APart[i];
        // Steps over the LF while c still holds the CR, so "a\r\nb" gives "a b" with one space.
        if (c == u'\r' && i + 1 < APart.size() && APart[i + 1] == u'\n')
            ++i;
        AText += c == u'\r' || c == u'\n' ? QChar(u' ') : c;
    }
}

} // namespace

QString GameWordLine(const QString& AWord, const QString& AMeaning, int ANumber)
{
    QString line;
    AppendGameWordLine(line, AWord, AMeaning, ANumber);
    return line;
}

void AppendGameWordLine(QString& AText, const QString& AWord, const QString& AMeaning, int ANumber)
{
    AppendOnOneLine(AText, AWord);
    AText += u':';
    AppendOnOneLine(AText, AMeaning);
    AText += u'\\';
    // A 32-bit int needs at most 11 characters with its sign, so the conversion cannot run out of
    // room. to_chars writes no terminator, hence the length taken from the end pointer.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, ANumber).ptr;
    AText += QLatin1StringView(digits, end - digits);
}

TGameWord ReadGameWordLine(const QString& ALine)
{
    TGameWord w;
    QString text = ALine;
    // The number is cut off before the colon is looked for, and from the right: "a:b\c\12" gives
    // 12, "a" and "b\c".
    if (const qsizetype slash = text.lastIndexOf(u'\\'); slash >= 0) {
        bool ok = false;
        const int n = text.mid(slash + 1).trimmed().toInt(&ok);
        w.Number = ok ? n : -1;
        text.truncate(slash);
    }
    const qsizetype colon = text.indexOf(u':');
    w.Word = colon >= 0 ? text.left(colon) : text;
    w.Meaning = colon >= 0 ? text.mid(colon + 1) : QString();
    return w;
}

QRect GamePlayerRect(QSize ASize)
{
    const double W = ASize.width();
    const double H = ASize.height();
    // A page of 960 by 300 gives a width of 640 at x 160; one of 640 by 900 gives a height of 300
    // at y 300.
    if (W > H) {
        const double w = H * 32 / 15;
        return QRect(RoundHalfEven((W - w) / 2), 0, RoundHalfEven(w), int(H));
    }
    const double h = W * 15 / 32;
    return QRect(0, RoundHalfEven((H - h) / 2), int(W), RoundHalfEven(h));
}
