#pragma once
// What the vocabulary games share between the notebook and a beginners' lesson: which words fit
// which game, the word text handed to the game scene, and the place of the scene viewer.

#include <QRect>
#include <QSize>
#include <QString>

// The games by their number, as the scenes and the buttons know them.
enum TVocGame : int {
    GameLearning = 1,
    GameMatching = 2,
    GameRetyping = 3,
};

// The length rule of each game, in UTF-16 units: learning 3 to 28 with every space-separated part
// at most 14, matching 1 to 27, retyping 3 to 14; false for any other game number.
bool IsWordFitForGame(const QString& AWord, int AGame);
// How many fitting words a game needs: 2 for learning, 5 for the other two.
int GameMinimumWords(int AGame);
// "Learning.gmf", "Matching.gmf" or "Retyping.gmf"; empty for another number.
QString GameSceneFile(int AGame);
// The message of a game that cannot start, by the number of rows the word list shows.
QString TooFewWordsMessage(int AGame, int ARows);

// One line of the word text: word, ":", meaning, "\" and the word's number. A line break in the
// word or the meaning becomes a space, since the lines are joined by CR LF; a backslash stays, the
// scenes read the number after the last one.
QString GameWordLine(const QString& AWord, const QString& AMeaning, int ANumber);
// The same line appended to AText, with no text made for it on the way.
void AppendGameWordLine(QString& AText, const QString& AWord, const QString& AMeaning, int ANumber);
struct TGameWord {
    QString Word;
    QString Meaning;
    int Number { -1 };
};
// A line read as the game scenes read it: the word up to the first ":", the number after the last
// "\" (-1 when there is none or it is no number), the meaning between.
TGameWord ReadGameWordLine(const QString& ALine);

// The viewer's place in a page of ASize, keeping the scenes' 32:15: as high as the page and
// centred across it when the page is wider than high, else as wide and centred down it.
QRect GamePlayerRect(QSize ASize);

// The information box when some sounds are missing and the connection test fails.
extern const QString GameSoundsOfflineMessage;
// The information box when a game's scene is missing or does not load.
extern const QString GameSceneFailedMessage;
