#pragma once
// The complex picture exercise on a form: the model scaled to the control's width, the pointer
// relayed to it, Qt text boxes (one line, several lines) drawn transparent over the in-place
// widgets while the learner types, the drop-down of the control kit over lists, and the drag
// picture of embedded arrangers. The picture matcher, the questioner and the filling exercise
// derive their controls from TExerciseCustomComplex.

#include "controls/ExerciseControl.h"
#include "exercises/ComplexModel.h"

#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class TDFComboBox;
class TSelectionControl;

class TExerciseCustomComplex : public TExerciseControl {
public:
    explicit TExerciseCustomComplex(QWidget* AOwner = nullptr);
    ~TExerciseCustomComplex() override;

    static QSizeF GetDefaultSize() { return QSizeF(400, 300); }
    TExerComplexModel* ComplexModel() const { return static_cast<TExerComplexModel*>(Model()); }

    // Fit the picture's width into the control; EnableStretch lets it grow beyond 1.
    bool AutoScale() const { return FAutoScale; }
    void SetAutoScale(bool Value);
    bool EnableStretch() const { return FEnableStretch; }
    void SetEnableStretch(bool Value);
    // Control units per model unit.
    float ViewScale() const { return FViewScale; }

    int ItemCount() const { return ComplexModel()->ItemCount(); }
    const TExerComplexItem* GetItem(int Index) const { return ComplexModel()->GetItem(Index); }
    TExerComplexItem* GetItem(int Index) { return ComplexModel()->GetItem(Index); }
    void SetTextColors(TColor Normal, TColor Answer, TColor Wrong) { ComplexModel()->SetTextColors(Normal, Answer, Wrong); }
    QString SelText() const { return ComplexModel()->SelText(); }
    void SetSelText(const QString& Value) { ComplexModel()->SetSelText(Value); }
    void SetBitmapCheck(TDEXImage* Value) { ComplexModel()->SetBitmapCheck(Value); }
    void SetBitmapQA(TDEXImage* Value) { ComplexModel()->SetBitmapQA(Value); }
    void SetConnectBitmap(TDEXImage* ABm) { ComplexModel()->SetBitmapConnect(ABm); }
    void SetOnMapFont(TExerComplexMapFontEvent Value) { ComplexModel()->OnMapFont = std::move(Value); }

    virtual bool SaveToFile(const QString& AFile) { return ComplexModel()->SaveToFile(AFile); }
    virtual Result<void> LoadFromFile(const QString& AFile);
    virtual void ClearAll() { ComplexModel()->ClearAll(); }
    virtual QByteArray GetDataBuffer(std::uint16_t Quality) const { return ComplexModel()->GetDataBuffer(Quality); }
    virtual Result<void> SetDataBuffer(std::span<const std::byte> Buf);

    // The boxes, made on first use; null before.
    QLineEdit* EditBox() const;
    QPlainTextEdit* MemoBox() const;
    TDFComboBox* ComboBox() const;
    TSelectionControl* Dragger() const;

    // Each closes an open box first, so the widget is marked with what was typed.
    void Hint() override;
    void ReDo() override;
    float Done() override;
    void Answer() override;

    // Relayed from the model with this control as Sender.
    TTrackerTrackingEvent OnHottrack;

protected:
    // For the kinds that derive their own complex model.
    TExerciseCustomComplex(QWidget* AOwner, const TCreateModel& ACreateModel);

    void UpdateModelBounds() override;
    void DoMouseClicked(TShiftState Shift, float X, float Y) override;
    void VertScrollChanged(QObject* Sender, int Value) override;
    void OriginChanged(QObject* Sender) override;
    void PaintModelPicture(QPainter& painter) override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;

    virtual bool ModelMouseDown(Qt::MouseButton Button, TShiftState Shift, float X, float Y);
    virtual void ModelMouseMove(TShiftState Shift, float X, float Y);
    virtual bool ModelMouseUp(Qt::MouseButton Button, TShiftState Shift, float X, float Y);
    // The cursor of a code the model returned.
    void ApplyCursor(int code);

private:
    void Bind();
    void CreateControlFor(TExerciseCommonEdit* item);
    void DeleteControlOf(TExerciseCommonEdit* item);
    // Enter in a box: the next item with a widget opens its box.
    void NextBox(int tag);
    // The nearest item after (or before) item tag whose widget takes a box; null at the end.
    TExerComplexItem* GapFrom(int tag, bool forward) const;
    void OpenBox(TExerComplexItem* item);
    QRectF BoxRect(const TExerciseCommonEdit& item, bool raise) const;
    void CreateDragger(float dx, float dy, const QImage& bm);
    void HideDragger();

    bool FAutoScale { false };
    bool FEnableStretch { false };
    float FViewScale { 1.0f };
    QPointer<QLineEdit> FEdit;
    QPointer<QPlainTextEdit> FMultiEdit;
    QPointer<TDFComboBox> FComboList;
    QPointer<TSelectionControl> FDragger;
    // The widget whose box is open.
    TExerciseCommonEdit* FBoxOwner { nullptr };
};

// The control of exercise packages of style 7.
class TExerciseComplex : public TExerciseCustomComplex {
public:
    using TExerciseCustomComplex::TExerciseCustomComplex;

    TExerComplexOptions Options() const { return ComplexModel()->Options; }
    void SetOptions(TExerComplexOptions Value) { ComplexModel()->Options = Value; }
    bool EnableTracking() const { return ComplexModel()->EnableTracking; }
    void SetEnableTracking(bool Value) { ComplexModel()->EnableTracking = Value; }
    TColor ConnectLineColor() const { return ComplexModel()->ConnectLineColor; }
    void SetConnectLineColor(TColor Value) { ComplexModel()->ConnectLineColor = Value; }
    TColor HighlightColor() const { return ComplexModel()->HighlightColor; }
    void SetHighlightColor(TColor Value) { ComplexModel()->HighlightColor = Value; }
    bool AutoShuffle() const { return ComplexModel()->AutoShuffle; }
    void SetAutoShuffle(bool Value) { ComplexModel()->AutoShuffle = Value; }
};
