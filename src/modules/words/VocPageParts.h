#pragma once
// Small makers of the lexicon and keywords pages' parts: one-line labels and rounded panels
// without outline.

#include <QString>

#include <cstdint>

class QWidget;
class TAdvPanel;
class TFxLabel;

// The stored colour of an 0xRRGGBB value.
constexpr std::uint32_t StoredColor(std::uint32_t rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// A label of one line in a family at a size; its colour in the stored form.
TFxLabel* NewPageLabel(QWidget* AParent, const QString& AFamily, float APoints, std::uint32_t AColor,
    const QString& AText = {});
// A panel filled with an ARGB colour, its corners rounded by ARadius.
TAdvPanel* NewRoundPanel(QWidget* AParent, std::uint32_t AFill, float ARadius);
