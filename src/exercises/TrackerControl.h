#pragma once
// The tracker on a form: scales the model to the control, turns the pointer into touches, hovers
// and typing, and owns the edit box of edit mode.

#include "controls/ExerciseControl.h"
#include "exercises/TrackerModel.h"

#include <QPointer>

class TDibEdit;

class TTrackerControl : public TExerciseControl {
public:
    explicit TTrackerControl(QWidget* AOwner = nullptr);

    static QSizeF GetDefaultSize() { return QSizeF(400, 300); }
    TTrackerModel* TrackerModel() const { return static_cast<TTrackerModel*>(Model()); }

    // Loading, each followed by the scroll bar's arrangement and the model's bounds.
    Result<void> SetDataBuffer(std::span<const std::byte> Buf);
    Result<void> LoadFromFile(const QString& AFile);
    Result<void> LoadFromODFMemo(TODFObj* odf, const QString& AFieldname, int ARecNo);
    Result<void> LoadFromODAMemo(TODFObj* odf, const QString& AFieldname, int ARecNo);
    Result<void> LoadFromResource(TOrvResourceFile& ARes, int ID);
    QByteArray GetDataBuffer(std::uint16_t Quality) const { return TrackerModel()->GetDataBuffer(Quality); }
    bool SaveToFile(const QString& AFile) const { return TrackerModel()->SaveToFile(AFile); }
    void Clear();
    void ScrollInView(TTrackerItem* pSel, const QRect& uRt) { TrackerModel()->ScrollInView(pSel, uRt); }
    TTrackerItem* AddItem(const QRect& ARegion, const QString& AText) { return TrackerModel()->AddItem(ARegion, AText); }
    const TTrackerItem* GetItem(int Index) const { return TrackerModel()->GetItem(Index); }
    TTrackerItem* GetItem(int Index) { return TrackerModel()->GetItem(Index); }
    void PerformResize() { UpdateModelBounds(); }

    QString SelText() const { return TrackerModel()->SelText(); }
    void SetSelText(const QString& Value) { TrackerModel()->SetSelText(Value); }
    bool EditMode() const { return TrackerModel()->EditMode(); }
    void SetEditMode(bool Value) { TrackerModel()->SetEditMode(Value); }
    // Fit the picture across the scroll direction; EnableStretch lets it grow beyond 1.
    bool AutoScale { false };
    bool EnableStretch { false };
    float ViewScale() const { return FViewScale; }
    // A touch is reported at the press rather than at the release.
    bool MouseDownHottrack { false };
    // The edit box of edit mode, null outside it.
    TDibEdit* EditBox() const;

    TTrackerTrackingEvent OnHottrack;
    TTrackerTrackingEvent OnTracking;
    TTrackerEditEvent OnEditDone;

protected:
    void UpdateModelBounds() override;
    void HorzScrollChanged(QObject* Sender, int Value) override;
    void VertScrollChanged(QObject* Sender, int Value) override;
    void OriginChanged(QObject* Sender) override;
    void PaintModelPicture(QPainter& painter) override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;

private:
    void Loaded();
    void CreateEditBox();
    void OpenEditBox(TTrackerItem* item);
    void EditKeyDown(int& key, QChar& keyChar);
    QPointF ModelPoint(float x, float y) const;

    float FViewScale { 1.0f };
    QPoint FOrgBeforePanning;
    QPointer<TDibEdit> FEditBox;
};
