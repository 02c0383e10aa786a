#pragma once
// The picture matcher: buttons (small pictures or text labels) that the learner drags onto the
// drop targets of a picture, the complex exercise's diSpace items, whose text names the button
// that belongs there. A target holds one button; marking counts the buttons on a target of their
// own name. The questioner uses the same buttons.

#include "exercises/ComplexControl.h"
#include "exercises/ComplexModel.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TDibObject;

// The 16-byte head a button stores.
struct TExerPicButtonInfo {
    std::uint16_t pbiTextSize { 0 };
    std::uint32_t pbiDibSize { 0 };
    std::uint16_t pbiFrames { 2 };
    std::int32_t pbiXPos { 0 };
    std::int32_t pbiYPos { 0 };
};

enum class TPicMatchStatus : std::uint8_t { pmuNormal, pmuPressed };

using TExerPicMatchButtonClick = std::function<void(QObject* Sender, const QString& AText)>;

class TExerPicMatchButton {
public:
    // At (x, y), named AText; the picture (null for a text button) is owned only when AOwn.
    TExerPicMatchButton(TExerciseModel* AParent, TDibObject* ADib, int x, int y, const QString& AText, bool AOwn = true);
    ~TExerPicMatchButton();
    TExerPicMatchButton(const TExerPicMatchButton&) = delete;
    TExerPicMatchButton& operator=(const TExerPicMatchButton&) = delete;

    // One record from the start of buf; consumed receives its length; null for a record that
    // overruns buf.
    static std::unique_ptr<TExerPicMatchButton> CreateFromBuffer(
        TExerciseModel* AParent, std::span<const std::byte> buf, bool AOldVersion, std::size_t& consumed);
    // The record in its version 3 layout.
    void SaveToBuffer(TByteWriter& w);
    std::uint32_t DataSize() const;

    void SetPicture(TDibObject* ADib, bool AOwn);
    void SetFrames(std::uint16_t Value);
    void UpdateSize();
    void Draw(TDibCanvas& ACanvas, int AOrgY);
    // A picture button is hit only where its picture is not transparent.
    bool PtInButton(float x, float y) const;
    bool BelongThis(const TExerComplexItem& item) const;
    bool MouseDown(float x, float y);
    bool MouseUp(float x, float y);
    // On a target of its own name; Wrong is set when it lies on another.
    bool Check();
    void ReDo();
    void Offset(float dx, float dy);
    void MoveTo(const QPoint& p);

    TDibObject* DibObj() const { return FDib; }
    const TExerPicButtonInfo& ButtonInfo() const { return FInfo; }
    QString Text() const { return FText; }
    void SetText(const QString& Value);
    QRect Region() const { return QRect(FInfo.pbiXPos, FInfo.pbiYPos, FWidth, FHeight); }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    QPoint OrgPos() const { return FOrgPos; }
    TPicMatchStatus Status() const { return FStatus; }

    TColor TextColor { 0 };
    TColor Color { 27851 };
    TColor OutlineColor { 0x00FFFFFF };
    bool ShowText { false };
    bool Wrong { false };
    TExerComplexItem* BelongTo { nullptr };
    QPointer<TDEXImage> WrongBitmap;
    QPoint Margin;

private:
    TExerciseModel* FParent;
    QPoint FOrgPos;
    TExerPicButtonInfo FInfo;
    TDibObject* FDib { nullptr };
    QString FText;
    int FWidth { 25 };
    int FHeight { 25 };
    TPicMatchStatus FStatus { TPicMatchStatus::pmuNormal };
    bool FOwnPic { false };
};

// The buttons of a picture matcher or a questioner, in drawing order; owned.
class TExerButtonList {
public:
    using TList = std::vector<std::unique_ptr<TExerPicMatchButton>>;

    TExerPicMatchButton* Add(std::unique_ptr<TExerPicMatchButton> p) { return FList.emplace_back(std::move(p)).get(); }
    void Remove(TExerPicMatchButton* p);
    void Delete(int index) { Remove(Get(index)); }
    void Clear() { FList.clear(); }
    TExerPicMatchButton* Get(int Index) const;
    int Count() const { return int(FList.size()); }
    bool Empty() const { return FList.empty(); }
    // The topmost button hit at the content point.
    TExerPicMatchButton* FindAt(float X, float Y) const;
    std::vector<TExerPicMatchButton*> Pointers() const;
    // Reads count records from buf at pos (advanced); false at the first that overruns. Each
    // button read goes through prepare before it is kept.
    Result<void> Read(TExerciseModel* owner, std::span<const std::byte> buf, std::size_t& pos, int count, bool old,
        const std::function<void(TExerPicMatchButton&)>& prepare);

    TList::iterator begin() { return FList.begin(); }
    TList::iterator end() { return FList.end(); }
    TList::const_iterator begin() const { return FList.begin(); }
    TList::const_iterator end() const { return FList.end(); }
    TList::reverse_iterator rbegin() { return FList.rbegin(); }
    TList::reverse_iterator rend() { return FList.rend(); }
    TList::const_reverse_iterator rbegin() const { return FList.rbegin(); }
    TList::const_reverse_iterator rend() const { return FList.rend(); }

private:
    TList FList;
};

class TExerPicMatchModel : public TExerComplexModel {
public:
    explicit TExerPicMatchModel(const QRectF& ARegion);
    ~TExerPicMatchModel() override;

    TExerPicMatchButton* AddButton(TDibObject* ADib, int x, int y, const QString& AText);
    void RemoveButton(TExerPicMatchButton* p);
    void DeleteButton(int index);
    TExerPicMatchButton* GetButton(int Index) const { return FButtons.Get(Index); }
    int ButtonCount() const { return FButtons.Count(); }
    TExerPicMatchButton* FindButtonAt(float X, float Y) const { return FButtons.FindAt(X, Y); }
    bool OldVersion() const { return FOldVersion; }

    TColor ButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor Value);
    TColor ButtonOutline() const { return FButtonOutline; }
    void SetButtonOutline(TColor Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    // Given to the buttons read from later buffers.
    QPointer<TDEXImage> WrongBitmap;
    QPoint Margin;

    TExerPicMatchButtonClick OnClick;
    TNotifyEvent OnAttached;

    QByteArray GetDataBuffer(std::uint16_t Quality) const override;
    Result<void> SetDataBuffer(std::span<const std::byte> Buf) override;
    bool MouseDown(TShiftState Shift, float X, float Y) override;
    int MouseMove(TShiftState Shift, float X, float Y) override;
    bool MouseUp(TShiftState Shift, float X, float Y) override;
    void DrawControl(TDibCanvas& ACanvas) override;
    float Done() override;
    void Answer() override;
    void ReDo() override;

private:
    void Drop(TExerPicMatchButton& p);

    bool FOldVersion { false };
    TExerButtonList FButtons;
    bool FShowText { false };
    TColor FButtonColor { 27851 };
    TColor FButtonOutline { 0x00FFFFFF };
    TExerPicMatchButton* FSelected { nullptr };
    float FDX { 0 };
    float FDY { 0 };
};

class TExerPicMatcher : public TExerciseCustomComplex {
public:
    explicit TExerPicMatcher(QWidget* AOwner = nullptr);

    TExerPicMatchModel* PicMatchModel() const { return static_cast<TExerPicMatchModel*>(Model()); }
    Result<void> SetDataBuffer(std::span<const std::byte> Buf) override { return ComplexModel()->SetDataBuffer(Buf); }
    Qt::CursorShape ButtonCursor { Qt::PointingHandCursor };
    void SetOnClick(TExerPicMatchButtonClick Value);
    void SetOnAttached(TNotifyEvent Value);

protected:
    void ModelMouseMove(TShiftState Shift, float X, float Y) override;
};

namespace exercises {

// The version 3 buffer; empty without a picture.
QByteArray WritePicMatchBuffer(const TLargeImage* Picture, int Scale, const std::vector<TComplexItemRecord>& Items,
    const std::vector<TExerPicMatchButton*>& Buttons, std::uint16_t Quality);

// The picture of a picture-matcher or questioner buffer: tiles of at most 2048, or one DEX image;
// consumed receives the bytes it took.
Result<std::unique_ptr<TLargeImage>> ReadExercisePicture(
    std::span<const std::byte> rest, std::uint32_t blockSize, std::uint16_t tiles, std::size_t& consumed);

} // namespace exercises
