#pragma once
// The framework's horizontal progress bar: Value out of Max as a filled part of a rounded track,
// painted with its own colours.

#include <QColor>
#include <QWidget>

class TProgressBar : public QWidget {
public:
    explicit TProgressBar(QWidget* parent = nullptr);

    double Max() const { return FMax; }
    // A Max of 0 or less shows an empty track.
    void SetMax(double value);
    double Value() const { return FValue; }
    void SetValue(double value);
    // The filled part of the track, 0 ... 1.
    double Fraction() const;

    void SetColors(QColor track, QColor bar);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double FMax { 100 };
    double FValue { 0 };
    QColor FTrack { 0x3A, 0x4A, 0x5A };
    QColor FBar { 0x30, 0x94, 0xD2 };
};
