#pragma once
// The model half of every exercise and of the owner-drawn list: it owns the content, layout,
// answer state, scroll origin and marks, and paints itself onto its own drawing surface. It tells
// its host what to do through five events only, so that a host that is no exercise control (a
// scene object) binds them itself.
//
// Coordinates are model units; the region's top-left corner is always (0, 0) and content point
// (x, y) shows at (x - Origin.X, y - Origin.Y). Colours typed TColor are stored RGB colours
// (0x00BBGGRR, the top byte ignored), drawn as the opaque alpha colour; TAlphaColor is ARGB.

#include "controls/AdvPanel.h"
#include "imaging/DibCanvas.h"
#include "imaging/WrappedText.h"
#include "platform/ui/Control.h"

#include <QFlags>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class TDEXImage;
class TExerciseEditList;
class TSentenceList;

using TColor = std::uint32_t;
// The framework's notify event; the sender is the model, or the control that hosts it.
using TNotifyEvent = std::function<void(QObject* Sender)>;

enum class TExerciseState : std::uint8_t { esDoing, esAnswered, esDone };

enum class TFontStyle : std::uint8_t { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)
TFontStyles FontStylesOf(const QFont& font);

using TExerciseScrollbarUpdate = std::function<void(QObject* Sender, int AMax, int APos, bool AVisible)>;
using TExerciseSwipeEvent = std::function<void(
    QObject* Sender, float X, float Y, bool SwipeX, float VelocityX, bool SwipeY, float VelocityY)>;
using TExtendedClickedEvent = std::function<void(QObject* Sender, float X, float Y, TShiftState Shift)>;

class TExerciseModel : public QObject {
public:
    // The region is (0, 0, ARegion's width and height); the surface is made at the screen's
    // scale and takes the model font (Segoe UI 12).
    explicit TExerciseModel(const QRectF& ARegion);
    ~TExerciseModel() override;
    TExerciseModel(const TExerciseModel&) = delete;
    TExerciseModel& operator=(const TExerciseModel&) = delete;

    // The in-place answer widgets, owned.
    TExerciseEditList& Children() const { return *FChildren; }
    TDibCanvas* DibCanvas() const { return FDibCanvas.get(); }
    const QFont& Font() const { return FFont; }
    // Then FontChanged.
    void SetFont(const QFont& Value);
    TExerciseState Status() const { return FState; }
    int ExerciseHeight() const { return GetExerciseHeight(); }
    int ExerciseWidth() const { return GetExerciseWidth(); }
    QPointF Origin() const { return FOrigin; }
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor Value) { FTextColor = Value; }
    bool EnableUpdate() const { return FUpdated; }
    // Switching it on lays the model out (UpdateControl); writing the current value does nothing.
    void SetEnableUpdate(bool Value);
    bool Doing() const { return FState == TExerciseState::esDoing; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    float Width() const { return float(FRegion.width()); }
    float Height() const { return float(FRegion.height()); }
    QRectF Region() const { return FRegion; }
    bool Editable() const { return FEditable; }
    const TPanelFill& Fill() const { return FFill; }
    void SetFill(const TPanelFill& Value);
    const TPanelStroke& Stroke() const { return FStroke; }
    void SetStroke(const TPanelStroke& Value);
    // The next repaint redraws only ValidateRect.
    bool Validating { false };
    QRectF ValidateRect() const { return FValidateRect; }
    // The request picture above the exercise; its devicePixelRatio is its own scale.
    const QImage* RequestBitmap() const { return FRequestBitmap.get(); }
    void SetRequestBitmap(std::unique_ptr<QImage> Value);
    // The picture's height in model units + 16, 0 without one; the kinds start below it.
    int RequestHeight() const;
    int MaxHint() const { return FMaxHint; }
    int HintCount() const { return FHintCount; }

    // Virtual operations, in the order every kind relies on.
    // Rounds both coordinates before comparing; a change stores the unrounded value, then
    // DoRefresh, then DoOriginChanged.
    virtual void SetOrigin(const QPointF& Value);
    virtual void DoOriginChanged();
    // The surface takes UseDibFont and the model font.
    virtual void FontChanged();
    virtual void DoRefresh();
    virtual void DoStopSwiping();
    virtual void FillChanged();
    virtual void StrokeChanged();
    // The surface becomes the region's size times its scale.
    virtual void PrepareContext();
    virtual void UpdateData();
    virtual void UpdateScrollbar();
    virtual void DrawControl(TDibCanvas& ACanvas);
    // Lays out a visible model at once; a hidden one when it is shown again.
    virtual void Resize(const QRectF& ARegion);
    // Shrinks the surface to 256 x 256.
    virtual void ClearCaches();
    virtual void VisibleChanged();
    virtual void Changed();
    virtual void RequestChanged();
    virtual int GetExerciseHeight() const;
    virtual int GetExerciseWidth() const;
    virtual void UpdateControl();
    virtual void Hint();
    virtual void ReDo();
    virtual float Done();
    virtual void Answer();
    virtual bool CanHint() const;
    virtual bool CanDone() const;
    // UpdateControl, then UpdateScrollbar.
    virtual void Refresh();
    // The sentence time ranges of a kind with sound; the caller owns the list.
    virtual std::unique_ptr<TSentenceList> GetSentences();

    // Drawing helpers for DrawControl. Colours here are alpha colours.
    float TextOut(TDibCanvas& ACanvas, float x, float y, const QString& st, TFontStyles AStyle, TAlphaColor AColor);
    // ASpecial draws the "~" markup; returns the height used.
    float DrawText(TDibCanvas& ACanvas, const QRectF& Rt, const QString& st, TFontStyles AStyle, TAlphaColor AColor,
        TTextAlign AAlign, bool ASpecial, bool AWordWrap);
    // The height the text needs in Rt's width, word-wrapped.
    float MeasureText(TDibCanvas& ACanvas, const QRectF& Rt, const QString& st, TFontStyles AStyle, bool ASpecial);
    // Image AIndex of bm at (x, y) at its own size; opacity in percent.
    void DrawDexBitmap(TDibCanvas& ACanvas, float x, float y, const TDEXImage& bm, int AIndex, std::uint16_t AOpacity);
    void SetSpecialTextColor(TDibCanvas& ACanvas, TColor NColor, TColor MColor);
    // The fill and the frame on a host's painter; AOpacity multiplies the painter's own.
    void DoFillBackground(QPainter& ACanvas, float AOpacity) const;
    void DoDrawFrame(QPainter& ACanvas, float AOpacity) const;
    void DrawRequest(TDibCanvas& ACanvas);

    TNotifyEvent OnChanged;
    TNotifyEvent OnRefreshEvent;
    TExerciseScrollbarUpdate OnScrollbarUpdate;
    TNotifyEvent OnOriginChanged;
    TNotifyEvent OnStopSwiping;

protected:
    // Sets the surface font's style when it differs.
    static void ApplyStyle(TDibCanvas& ACanvas, TFontStyles AStyle);

    std::unique_ptr<QImage> FRequestBitmap;
    bool FVisible { true };
    std::unique_ptr<TExerciseEditList> FChildren;
    QRectF FRegion;
    bool FSizeChanged { false };
    QPointF FOrigin;
    std::unique_ptr<TDibCanvas> FDibCanvas;
    QFont FFont;
    TColor FTextColor { 0 };
    bool FUseDibFont { false };
    bool FEditable { true };
    TPanelFill FFill { TBrushKind::None, 0xFFFFFFFF, {} };
    TPanelStroke FStroke { TBrushKind::None, 0xFF000000, 1.0f };
    QRectF FValidateRect;
    bool FUpdated { true };
    int FMaxHint { 2 };
    int FHintCount { 0 };
    TExerciseState FState { TExerciseState::esDoing };
};
