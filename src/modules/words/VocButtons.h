#pragma once
// The filled caption buttons of the lexicon and keywords pages: white bold text on a face of the
// given colour, in the buttons' stored form (0x00BBGGRR).

#include <QString>

#include <cstdint>

class QWidget;
class TDexButton;

// The stored colour of an 0xRRGGBB value.
constexpr std::uint32_t StoredColor(std::uint32_t rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

TDexButton* NewCaptionButton(QWidget* AParent, const QString& AText, std::uint32_t AFaceRgb, float APoints = 11);
