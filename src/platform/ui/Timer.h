#pragma once
// The framework's timer: OnTimer every Interval milliseconds while Enabled, on the GUI thread.
// It runs on QTimer in real time and on TClock's schedule in manual time.

#include <QObject>
#include <QTimer>

#include <functional>

class TTimer : public QObject {
public:
    explicit TTimer(QObject* parent = nullptr);
    ~TTimer() override;

    int Interval() const { return FInterval; }
    // Restarts the countdown; 0 or less stops the ticks.
    void SetInterval(int ms);
    bool Enabled() const { return FEnabled; }
    // Turning the timer on starts a new countdown; setting the same value changes nothing.
    void SetEnabled(bool enabled);

    std::function<void()> OnTimer;
    int Tag { 0 };

private:
    friend class TClock;
    bool Running() const { return FEnabled && FInterval > 0; }
    void Arm();
    void Tick();

    QTimer FQTimer;
    int FInterval { 1000 };
    bool FEnabled { true };
    // Manual time: when the next tick is due; ticks due at the same moment come in the order they
    // were scheduled.
    qint64 FDue { 0 };
    qint64 FOrder { 0 };
};
