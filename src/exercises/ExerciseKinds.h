#pragma once
// What the exercise kinds share: the host's measuring and drawing hooks, the least row height of
// the list-like kinds, and the small readers of their content texts.

#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>

class TDibCanvas;
class TSentenceList;

// The host gives the height Content needs in Rt (AHeight), or draws it there and gives the height
// it took.
using TExerciseMeasureItem = std::function<void(QObject* Sender, const QRectF& Rt, const QString& Content, float& AHeight)>;
using TExerciseDrawItem
    = std::function<void(QObject* Sender, TDibCanvas& ACanvas, const QRectF& Rt, const QString& Content, float& AHeight)>;

namespace exercises {

// A host's handler called with Sender in place of the model; null stays null, so the model
// measures and draws by itself again.
TExerciseMeasureItem WithSender(QObject* Sender, TExerciseMeasureItem handler);
TExerciseDrawItem WithSender(QObject* Sender, TExerciseDrawItem handler);

// 24 units on the desktop, 32 on touch screens.
int LeastRowHeight();
// Lines split at CR, LF or CR LF; empty lines are kept, a final line break adds none.
QStringList SplitLines(QStringView text);
// Leading and trailing CR and LF removed.
QString TrimLineBreaks(QStringView text);
// A whole decimal number (surrounding spaces allowed), 0 for anything else, a huge one included.
int ToIntOrZero(QStringView text);

// The sentence ranges of timed texts ("label:start-end", decimal times): each such text becomes
// "0:" and the range as two 7-digit numbers, and each range is listed once, sorted as text, the
// innermost kept. Texts that are not timed are left as they are.
std::unique_ptr<TSentenceList> TimedSentences(
    int count, const std::function<QString(int)>& text, const std::function<void(int, const QString&)>& setText);
// A random index of 0 ... n - 1 other than i (n of at least 2).
int RandomOther(int i, int n);

// Colour text as the stored settings carry it: "$" and hexadecimal digits, a decimal number, or a
// colour name ("clRed"); fallback for anything else.
std::uint32_t ColorFromText(QStringView text, std::uint32_t fallback = 0);

} // namespace exercises
