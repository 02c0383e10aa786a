#pragma once
// Small builders shared by the movie screens: pictures of the GUI resource file, icon buttons,
// plain filled panels and labels.

#include <QImage>
#include <QString>

#include <cstdint>

class QWidget;
class TControl;
class QObject;
class TDEXImage;
class TDexButton;
class TFxLabel;
class TScreenContext;

namespace movies {

// Picture AID of the GUI resource file; empty when there is none.
QImage Picture(const TScreenContext& AContext, int AID);
// The theme's round button with picture AID of the GUI resource file and a hint.
TDexButton* IconButton(const TScreenContext& AContext, QWidget* AParent, int AID, const QString& AHint, float ASize = 36);
// The frames of strip AID at scale 2, owned by AOwner; empty when there is none.
TDEXImage* Strip(const TScreenContext& AContext, QObject* AOwner, int AID);
// A control filled with one ARGB colour.
TControl* Panel(QWidget* AParent, std::uint32_t AColor);
// A label that reads the "~" markup.
TFxLabel* Caption(QWidget* AParent, const QString& AText, float ASize, std::uint32_t AColor);

} // namespace movies
