#pragma once
// The complex picture exercise: a worksheet picture, usually taller than the view, with answer
// items at fixed rectangles over it: fill-in boxes, check boxes, lists, multi-line boxes, words to
// underline, connection handles, regions that follow the sound, drop targets, and embedded
// arrangers and multiple-choice blocks. The picture matcher, the questioner and the filling
// exercise derive from it; the scene's complex objects host it without a control.

#include "controls/DEXImage.h"
#include "controls/ExerciseEdit.h"
#include "controls/ExerciseModel.h"
#include "exercises/ComplexFormat.h"
#include "exercises/ExerciseArranger.h"
#include "exercises/TrackerModel.h"

#include <QByteArray>
#include <QFlags>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TExerComplexModel;

enum class TExerComplexItemType : std::uint8_t {
    diTrack,
    diEdit,
    diCheck,
    diList,
    diSpace,
    diMulti,
    diUnderline,
    diLeftConnect,
    diRightConnect,
    diArranger,
    diQA
};

enum class TExerComplexOption : std::uint8_t { dmNormalCheck = 1, dmOptionCheck = 2, dmThreeState = 4, dmHighlight = 8 };
Q_DECLARE_FLAGS(TExerComplexOptions, TExerComplexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TExerComplexOptions)

// The host may replace a stored font name and size, and raise the in-place widgets.
using TExerComplexMapFontEvent = std::function<void(QObject* Sender, QString& AName, float& AFontSize, int& ARaise)>;

class TExerComplexItem {
public:
    explicit TExerComplexItem(TExerComplexModel* AParent)
        : FParent(AParent)
    {
    }
    virtual ~TExerComplexItem();
    TExerComplexItem(const TExerComplexItem&) = delete;
    TExerComplexItem& operator=(const TExerComplexItem&) = delete;

    void SetText(const QString& AText) { frText = AText; }
    // 2 x length + 2, or 0.
    std::uint16_t TextSize() const { return frText.isEmpty() ? 0 : std::uint16_t(2 * frText.size() + 2); }
    std::uint32_t GetSize() const { return exercises::ComplexItemSize(frText); }
    TComplexItemRecord Record() const;
    // The widget or embedded model of the item's kind; nothing when it has one.
    void CreateEdit();
    // Rounded into frRegion; the widget takes it unrounded.
    void SetRegion(const QRectF& Rt);
    // The rectangle, with a connection handle's picture counted in; a hidden widget is never hit.
    bool PtInRegion(const QPointF& Pt) const;
    bool PtInRegion(const QPoint& Pt) const;
    TExerComplexModel* Parent() const { return FParent; }
    TExerciseArrangerModel* Arranger() const;
    class TQAExerciseModel* QABlock() const;

    QRect frRegion;
    QString frText;
    int frGroupID { 0 };
    TExerComplexItemType frStyle { TExerComplexItemType::diEdit };
    std::int32_t frData { 0 };
    // Owned by the model's widget list.
    TExerciseCommonEdit* frEditor { nullptr };
    // The embedded arranger or multiple-choice block; owned.
    std::unique_ptr<TExerciseModel> frModel;
    TExerComplexItem* RepairItem { nullptr };
    TExerComplexItem* CurrentConnect { nullptr };
    QRectF ConnectRegion;
    bool FLocked { false };

private:
    bool HitArea(double x, double y) const;
    void CreateArranger();
    void CreateQA();

    TExerComplexModel* FParent;
};

class TExerComplexModel : public TExerciseModel {
public:
    explicit TExerComplexModel(const QRectF& ARegion);
    ~TExerComplexModel() override;

    TExerComplexItem* AddItem(const QRect& ARegion, const QString& AText, TExerComplexItemType AStyle, std::int32_t AData);
    TExerComplexItem* AddItem(std::unique_ptr<TExerComplexItem> p);
    TExerComplexItem* InsertItem(
        const QRect& ARegion, const QString& AText, TExerComplexItemType AStyle, std::int32_t AData, int AtIndex);
    void ClearItems();
    void SetTextColors(TColor Normal, TColor Answer, TColor Wrong);
    const TExerComplexItem* GetItem(int Index) const;
    TExerComplexItem* GetItem(int Index);
    int ItemCount() const { return int(FList.size()); }
    const TExerComplexItem* FindItemAt(float x, float y) const;
    TExerComplexItem* FindItemAt(float x, float y);
    int IndexOf(const TExerComplexItem* p) const;

    // The complex buffer; empty without a picture.
    virtual QByteArray GetDataBuffer(std::uint16_t Quality) const;
    // Replaces the exercise; false (and an empty exercise) for data that is not a whole complex
    // buffer.
    virtual Result<void> SetDataBuffer(std::span<const std::byte> Buf);
    // View coordinates of the model's region. Cursor codes: 0 default, 1 hot, 2 doing, 3 text
    // beam (the derived kinds add 4, button).
    virtual bool MouseDown(TShiftState Shift, float X, float Y);
    virtual int MouseMove(TShiftState Shift, float X, float Y);
    virtual bool MouseUp(TShiftState Shift, float X, float Y);
    virtual void ClearAll();

    bool SaveToFile(const QString& AFile) const;
    // The result of SetDataBuffer; a failure too when the file cannot be opened.
    Result<void> LoadFromFile(const QString& AFile);
    // The old picture stays when the file cannot be read.
    Result<void> LoadImageFromFile(const QString& AName);
    void ChangeOrigin(int Delta) { SetOrigin(QPointF(0, FOrigin.y() + Delta)); }
    void ScrollInView(const QRect& Rt);
    void DoTapped(TShiftState Shift, float X, float Y);
    const TError& LastError() const { return FLastError; }

    QString SelText() const;
    void SetSelText(const QString& Value);
    const TExerComplexItem* CurrentItem() const { return FCurrentItem; }
    void SetCurrentItem(TExerComplexItem* p);
    const TExerComplexItem* CurrentConnect() const { return FCurrentConnect; }
    bool Connecting() const { return FIsLeftDown; }

    QString Fontname() const { return FFontname; }
    TLargeImage* Picture() const { return FDib.get(); }
    float PictureScale() const { return FDibScale; }
    void SetPictureScale(float Value);
    TExerComplexOptions Options { TExerComplexOption::dmNormalCheck, TExerComplexOption::dmHighlight };
    std::uint8_t Style { 0 };
    bool EnableTracking { true };
    TColor ConnectLineColor { 0x00C69600 };
    TColor HighlightColor { 0x00F2D6B4 };
    bool AutoShuffle { true };
    TColor NormalColor { 0x02945000 };
    TColor AnswerColor { 0x028000A6 };
    TColor WrongColor { 0x020000D0 };
    bool DrawDots { false };
    TColor DotColor { 0x00BE8634 };
    int RaiseEdit() const { return FRaiseEdit; }
    // How far below a widget's top its text's baseline stands when the widget draws it.
    float WidgetBaseline() const;
    // Lent image lists: check boxes; option boxes and embedded blocks; connection handles.
    TDEXImage* BitmapCheck() const { return FCheckBitmap; }
    void SetBitmapCheck(TDEXImage* Value) { FCheckBitmap.Set(this, Value, [this] { DoRefresh(); }); }
    TDEXImage* BitmapQA() const { return FQABitmap; }
    void SetBitmapQA(TDEXImage* Value) { FQABitmap.Set(this, Value, [this] { DoRefresh(); }); }
    TDEXImage* BitmapConnect() const { return FConnectBitmap; }
    void SetBitmapConnect(TDEXImage* Value);

    TTrackerTrackingEvent OnHottrack;
    TExerArrangerCreateDragger OnCreateDragger;
    TNotifyEvent OnHideDragger;
    TNotifyEvent OnDrawContent;
    TExerComplexMapFontEvent OnMapFont;

    void SetOrigin(const QPointF& Value) override;
    void FontChanged() override;
    void UpdateScrollbar() override;
    void DrawControl(TDibCanvas& ACanvas) override;
    void Resize(const QRectF& ARegion) override;
    int GetExerciseHeight() const override;
    int GetExerciseWidth() const override;
    void UpdateControl() override;
    void Hint() override;
    void ReDo() override;
    float Done() override;
    void Answer() override;
    std::unique_ptr<TSentenceList> GetSentences() override;

protected:
    friend class TExerComplexItem;
    // Loads the picture, font and items of a read buffer.
    void TakeData(TComplexData&& data);
    // Appends count item records read at r, each with its widget; a failure when they overrun.
    Result<void> ReadItems(TByteReader& r, int count);
    std::vector<TComplexItemRecord> ItemRecords() const;
    // The last step of every load that succeeded: scroll range, handles, esDoing, fonts.
    void Loaded();
    void UpdateConnectRegions();
    void DrawConnectLine(TDibCanvas& ACanvas, QPointF p, QPointF q, TColor color) const;
    // An embedded model repaints itself, then the exercise.
    void EmbeddedRefresh(TExerciseModel* AModel);

    std::unique_ptr<TLargeImage> FDib;
    float FDibScale { 1.0f };
    std::vector<std::unique_ptr<TExerComplexItem>> FList;
    TExerComplexItem* FCurrentItem { nullptr };
    QString FFontname;
    TWatchedImage FCheckBitmap;
    TWatchedImage FQABitmap;
    TWatchedImage FConnectBitmap;
    int FRaiseEdit { 0 };
    QPointF StartPoint;
    QPointF EndPoint;
    bool FIsLeftDown { false };
    TExerComplexItem* FCurrentConnect { nullptr };
    TExerComplexItem* FMouseDownItem { nullptr };
    TError FLastError;
};
