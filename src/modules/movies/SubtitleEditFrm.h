#pragma once
// The subtitle timing editor under the film: the subtitles as boxes on a time strip (one pixel
// per 10 ms) under a ruler; select, drag an edge, Shift+click to create, delete, and shift the
// selected or all subtitles to the film's position.

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>

class TControl;
class TDFCheckbox;
class TDexButton;
class TFxLabel;
class TGestureRecognizer;
class TMovieSubtitleManager;
class TScreenContext;
class TSubtitleItem;
class TTimer;
class TTrackBar;
class TVideoPlayer;

class TSubtitleEditFrm : public QWidget {
public:
    using TSelectItemEvent = std::function<void(QObject* Sender, TSubtitleItem* AItem)>;

    TSubtitleEditFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TSubtitleEditFrm() override;

    void SetMovieLength(std::int64_t ALengthMS);
    void SetMoviePosition(std::int64_t Value);
    void SelectItem(TSubtitleItem* AItem);
    void SetOrigin(std::int64_t Value);
    std::int64_t Origin() const { return FOrigin; }
    TMovieSubtitleManager* Manager() const { return FSRTMan; }
    void SetManager(TMovieSubtitleManager* Value) { FSRTMan = Value; }
    const TSubtitleItem* Current() const { return CurrentItem; }

    // A strip position for a time in ms, and the time a position stands for.
    int TimeToX(std::int64_t t) const;
    std::int64_t XToTime(double x) const;
    // False while the film plays and the strip follows it.
    bool CanEdit() const;

    TSelectItemEvent OnSelectItem;
    std::function<void(QObject* Sender)> OnListChanged;
    TVideoPlayer* Media { nullptr };
    int CurrentTask { 0 };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadIcons();
    void UpdateScrollRange();
    void BuildMeter();
    void DrawMeter();
    void DrawItems();
    void DrawItem(QPainter& p, const TSubtitleItem& AItem);
    TSubtitleItem* ItemAtPoint(const QPointF& P) const;
    void SetCurrentItem(TSubtitleItem* AItem);
    void CreateItemAt(double X);
    void StartSwipe(double AVelocity);
    void StopSwipe();
    void SwipeTimerTimer();
    int StripWidth() const;
    void PlaceBar(TControl* ABar, double X);
    void ScrollToTime(std::int64_t ATime);

    void panIndicateMouseDown(Qt::MouseButton Button, int Shift, float X, float Y);
    void panIndicateMouseMove(int Shift, float X, float Y);
    void panIndicateMouseUp(float X, float Y);
    void panIndicateMouseWheel(int WheelDelta, bool& Handled);
    void panIndicateDblClick();
    void cmdGotoClick();
    void cmdSyncSelToEndClick();
    void cmdSyncAllToEndClick();
    void cmdDeleteClick();

    QImage FMeterSource;
    QImage FMeter;
    QImage FMeterCanvas;
    QImage FIndicateCanvas;
    std::int64_t FOrigin { 0 };
    TMovieSubtitleManager* FSRTMan { nullptr };
    int FVideoLength { 0 };
    TSubtitleItem* CurrentItem { nullptr };
    QPointF FDownedPos;
    int FSwipeDirection { 20 };
    double FSwipeDistance { 0 };
    bool FSwiping { false };
    TTimer* FSwipeTimer { nullptr };
    TGestureRecognizer* FGesture { nullptr };
    QWidget* FScrollBar { nullptr };
    QWidget* panTools { nullptr };
    TFxLabel* lbHint { nullptr };
    TScreenContext& FContext;

    TControl* panMeter { nullptr };
    TControl* panIndicate { nullptr };
    TControl* Bar { nullptr };
    TControl* BarPos { nullptr };
    TTrackBar* sc { nullptr };
    TDexButton* cmdGoto { nullptr };
    TDFCheckbox* opSync { nullptr };
    TDexButton* cmdDelete { nullptr };
    TDexButton* cmdSyncAllToEnd { nullptr };
    TDexButton* cmdSyncSelToEnd { nullptr };
};
