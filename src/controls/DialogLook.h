#pragma once
// The look the program's dialogs and popup frames share: a dark form with a title bar and a
// button strip, light captions, dark fields and lists, and buttons with light captions that turn
// blue when pressed. Every dialog builds its parts through these, so they all look alike.

#include "controls/Theme.h"
#include "imaging/DibCanvas.h"

#include <QRectF>
#include <QString>

#include <cstdint>

class QWidget;
class TAdvPanel;
class TAdvSpinBox;
class TDFLabel;
class TDexButton;
class TDibEditBase;
class TFxLabel;
class TOrvComboColorBox;
class TOrvListControl;

namespace dialoglook {

// Alpha colours (0xAARRGGBB) of the form, its bars, the fields and their outlines.
inline constexpr std::uint32_t FormFill = theme::dialogs::Form.Argb();
inline constexpr std::uint32_t BarFill = theme::dialogs::Bar.Argb(0x70);
inline constexpr std::uint32_t FieldFill = theme::dialogs::Field.Argb();
inline constexpr std::uint32_t FieldOutline = theme::dialogs::FieldOutline.Argb();
// Stored RGB colours (0x00BBGGRR) of captions and of the text in fields.
inline constexpr std::uint32_t CaptionColor = theme::dialogs::CaptionInk.Stored();
inline constexpr std::uint32_t FieldTextColor = theme::dialogs::FieldInk.Stored();
inline constexpr float TitleHeight = 36;
inline constexpr float ButtonStripHeight = 57;

// A panel of one fill and, when outlineSides is not empty, a 1-unit outline of those sides.
TAdvPanel* MakePanel(QWidget* parent, std::uint32_t fill, QRectF bounds, TSides outlineSides = {},
    std::uint32_t outline = FieldOutline);
// The form's ground, its title bar with the title centred (format text) and the button strip at
// the bottom; parts made later lie above them. Returns the strip; titleLabel, when given,
// receives the title's label.
TAdvPanel* MakeFrame(QWidget* form, const QString& title, float width, float height, TFxLabel** titleLabel = nullptr);
// A caption in format text, one line, in the dialogs' font at size (points).
TFxLabel* MakeCaption(QWidget* parent, const QString& text, QRectF bounds, float size = 12.1f);
// A plain-text label for values that come from outside (no "~" codes are read in it).
TDFLabel* MakeValueLabel(QWidget* parent, QRectF bounds);
// A command button (OK, CANCEL, APPLY): 14-point light caption on a face a step lighter than the
// strip.
TDexButton* MakeButton(QWidget* parent, const QString& text, QRectF bounds);
// One button of a group of which one stays down (page tabs, option rows).
TDexButton* MakeGroupButton(QWidget* parent, const QString& text, const QString& group, QRectF bounds);
// A dark field with a light text and a rounded outline.
void StyleField(TDibEditBase& edit);
// A dark number field with light 14-pixel digits and small rounded corners.
void StyleSpinBox(TAdvSpinBox& box);
// A colour box without alpha, with small rounded corners.
TOrvComboColorBox* MakeColorBox(QWidget* parent, QRectF bounds);
// A dark list of plain rows without numbers.
void StyleList(TOrvListControl& list);

} // namespace dialoglook
