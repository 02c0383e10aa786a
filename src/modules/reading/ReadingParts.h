#pragma once
// Small makers shared by the reading module's frames: the filled buttons of its dark screens and
// the font of their labels.

#include <QFont>
#include <QString>
#include <QStringView>

#include <cstdint>

class QWidget;
class TDexButton;

// A rounded, filled caption button; colours are stored 0x00BBGGRR values.
TDexButton* NewPillButton(QWidget* parent, const QString& caption, std::uint32_t fill, std::uint32_t fillDown,
    std::uint32_t ink);
// The orange button of the module's actions (READ, DOWNLOAD, RETRY).
TDexButton* NewActionButton(QWidget* parent, const QString& caption);

// A font of a Windows family (mapped to its free family) at a pixel size.
QFont ReadingFont(QStringView family, int pixels, bool bold = false);
