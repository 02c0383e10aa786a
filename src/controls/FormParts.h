#pragma once
// Small makers of a form's plain parts: a filled panel without outline, a label in a Windows
// family (mapped to its free family), and image lists and button glyphs from the GUI resource
// pack by item number.

#include <QColor>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QLabel;
class QObject;
class QPainter;
class QWidget;
class TAdvPanel;
class TDEXImage;
class TDexButton;
class TOrvResourceFile;

// A plain widget named name that its owner paints through paint.
QWidget* NewPaintedWidget(QWidget* parent, const QString& name, std::function<void(QPainter&)> paint);
// A panel filled with an ARGB colour and no outline.
TAdvPanel* NewFlatPanel(QWidget* parent, std::uint32_t fill);
// Gives each part without an object name the name beside it (a form's member name), so tests and
// other code find a part by name instead of through the form's members; a null part is passed over.
void NameParts(std::initializer_list<std::pair<QObject*, const char*>> parts);
// A label at a pixel size.
QLabel* NewFormLabel(QWidget* parent, const QString& text, QStringView family, int pixels, QColor colour,
    bool bold = false);

// An image list from item AID of the pack at scale 2 (the pack stores pictures at twice the
// logical size); an item the pack lacks leaves the list empty.
void LoadImageList(TDEXImage& list, TOrvResourceFile& pack, int AID);
// Gives a button item AID of the pack as its glyphs (one per state the item holds); its size
// stays.
void LoadButtonGlyph(TDexButton& button, TOrvResourceFile& pack, int AID);
