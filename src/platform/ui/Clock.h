#pragma once
// The one clock behind every timer, gesture and animation of the program. Tests switch it to
// manual time and drive it with Advance, so nothing that waits on time has to sleep.

#include <QDate>
#include <QTime>
#include <QtGlobal>

class TClock {
public:
    // Milliseconds on a monotonic clock.
    static qint64 NowMs();
    // Milliseconds since local midnight, 0 ... 86,399,999.
    static qint64 MillisecondOfDay();

    // Manual time stands still until Advance moves it. Every enabled TTimer and every running Qt
    // animation (QVariantAnimation, QPropertyAnimation) then follows it instead of the wall clock,
    // and so does the local date and time (LocalNow), from timeOfDay on day; without a day, on
    // ManualDay, so that nothing a test stores or shows depends on the day it runs.
    static void UseManualTime(QTime timeOfDay = QTime(12, 0), QDate day = QDate());
    static QDate ManualDay() { return QDate(2024, 6, 12); }
    static void UseRealTime();
    static bool IsManual();
    // Moves manual time on by ms: each due timer fires at its own moment, in time order, with
    // animations brought to that moment first. Queued calls waiting at each step (Qt starts its
    // animations through them) are delivered before time moves. Does nothing in real time.
    static void Advance(qint64 ms);
};
