#pragma once
// The program's drop-down selector: a rounded face with the current text and an arrow, drawn into
// its own drawing surface (platform or bitmap font, optionally with the "~" markup), and a drop-down
// that is the owner-drawn list inside a panel in a popup. While the drop-down is open the box's
// keys drive the list.

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/OrvListModel.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibCanvasControl.h"
#include "platform/ui/Control.h"

#include <QFont>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TCustomPopup;
class TOrvListControl;

class TDFComboBox : public TControl,
                    public IDibCanvasControl {
public:
    using TNotify = std::function<void(TDFComboBox* Sender)>;

    // 100 x 25, focusable, no item; the popup with its panel and list is made at once.
    explicit TDFComboBox(QWidget* AOwner = nullptr);
    ~TDFComboBox() override;

    static QSizeF GetDefaultSize() { return QSizeF(100, 25); }

    // The shape.
    const TPanelFill& Fill() const { return FFill; }
    void SetFill(const TPanelFill& Value);
    const TPanelStroke& Stroke() const { return FStroke; }
    void SetStroke(const TPanelStroke& Value);
    float XRadius() const { return FXRadius; }
    void SetXRadius(float Value);
    float YRadius() const { return FYRadius; }
    void SetYRadius(float Value);
    TCorners Corners() const { return FCorners; }
    void SetCorners(TCorners Value);
    TCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TCornerType Value);
    // 4 (bottom only) draws a line under the text.
    TSides Sides() const { return FSides; }
    void SetSides(TSides Value);

    // The lines are copied and the list is built again.
    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& Value);
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor Value);
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);
    // The list is at least as wide as the box.
    bool DefaultWidth { true };
    int ListHeight { 120 };
    int ListWidth { 150 };
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    bool AutoLineHeight() const { return FAutoLineHeight; }
    void SetAutoLineHeight(bool Value);
    TColor HighTextColor() const { return FHighTextColor; }
    void SetHighTextColor(TColor Value);
    TColor HighlightBarColor() const { return FBarColor; }
    void SetHighlightBarColor(TColor Value);
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    bool UseFormatText() const { return FUseSpecText; }
    void SetUseFormatText(bool Value);
    TColor SpecialMColor() const { return FMColor; }
    void SetSpecialMColor(TColor Value);
    TColor SpecialNColor() const { return FNColor; }
    void SetSpecialNColor(TColor Value);
    TColor SpecialMHighColor() const { return FMHColor; }
    void SetSpecialMHighColor(TColor Value);
    TColor SpecialNHighColor() const { return FNHColor; }
    void SetSpecialNHighColor(TColor Value);
    int MinimumHeight() const { return FMinimumHeight; }
    void SetMinimumHeight(int Value);
    TColor ScrollbarColor() const { return FScrollColor; }
    void SetScrollbarColor(TColor Value);
    // With icons the rows show them in their indent; lent.
    TDEXImage* Icons() const { return FIcons; }
    void SetIcons(TDEXImage* Value);
    int IconMargin { 4 };

    // Switching it on builds the list from the items.
    bool EnableUpdate() const { return FUpdated; }
    void SetEnableUpdate(bool Value);
    int ItemIndex() const { return FItemIndex; }
    // Beyond the last item: the last one. Fires no OnChanged.
    void SetItemIndex(int Value);
    // Shown as it is, without looking it up among the items.
    QString Text() const { return FText; }
    void SetText(const QString& Value) override;
    // Opens the drop-down, or closes it when it is open.
    void DropDown();
    // ACanvas is the box's own surface (so an OnDrawItem handler tells the face from a row).
    bool IsComboboxCanvas(const TDibCanvas* ACanvas) const { return ACanvas == FDibCanvas.get(); }

    // IDibCanvasControl.
    QImage* GetBitmap() override { return FDibCanvas->Bitmap(); }
    QString GetText() const override { return FText; }

    TCustomPopup* Popup() const { return FPopup; }
    TAdvPanel* ListPanel() const { return FListPanel; }
    TOrvListControl* ListBox() const { return FListBox; }
    TDibCanvas* DibCanvas() const { return FDibCanvas.get(); }

    // The user chose another row.
    TNotify OnChanged;
    // Draws the list's rows and, with the box's surface, the face's content.
    void SetOnDrawItem(TOrvListDrawItem Value);
    void SetOnMeasureItem(TOrvMeasureItem Value);

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Paint(QPainter& painter) override;
    void DoPaint(QPainter& painter) override;
    void Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildList();
    void ListChoice();
    void SizeSurface();
    void FontChanged();
    void RedrawFace();
    void RenderFace();

    TPanelFill FFill;
    TPanelStroke FStroke;
    float FXRadius { 0 };
    float FYRadius { 0 };
    TCorners FCorners { AllCorners };
    TCornerType FCornerType { TCornerType::Round };
    TSides FSides { AllSides };
    QFont FFont;
    TColor FTextColor { 0 };
    bool FUseDibFont { false };
    std::unique_ptr<TDibCanvas> FDibCanvas;
    QStringList FItems;
    QString FText;
    bool FUpdated { true };
    int FItemIndex { -1 };
    TCustomPopup* FPopup { nullptr };
    bool FDisableHideDropDown { false };
    TAdvPanel* FListPanel { nullptr };
    TOrvListControl* FListBox { nullptr };
    TColor FLineColor { 15915696 };
    TColor FHighTextColor { 0xFFFFFF };
    TColor FBarColor { 13331456 };
    TColor FMColor { 14018 };
    TColor FNColor { 9699518 };
    TColor FMHColor { 11730175 };
    TColor FNHColor { 65419 };
    TColor FScrollColor { 8421504 };
    bool FShowLines { true };
    bool FAutoLineHeight { true };
    bool FUseSpecText { false };
    int FMinimumHeight { 44 };
    QPointer<TDEXImage> FIcons;
    TOrvListDrawItem FOnDrawItem;
    TOrvMeasureItem FOnMeasureItem;
};
