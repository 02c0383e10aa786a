#pragma once
// The tracker exercise: a large picture (a book page, a comic strip) with labelled rectangles
// over it. While a recording plays the item of the current sentence is highlighted and scrolled
// into view; touching an item reports its text; in edit mode the picture is hidden and the learner
// types each editable item's text into its box.

#include "controls/ExerciseModel.h"
#include "exercises/TrackerFormat.h"
#include "imaging/LargeImage.h"

#include <QByteArray>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class TDibObject;
class TODFObj;
class TOrvResourceFile;

enum class TTrackerOrientation : std::uint8_t { dtoVertical, dtoHorizontal };
enum class TTrackerRegionType : std::uint8_t { hrFrame, hrBar, hrFill };

// An item was touched or hovered: its rectangle and its text.
using TTrackerTrackingEvent = std::function<void(QObject* Sender, const QRect& ARect, const QString& ID)>;
// The text of an item was typed correctly.
using TTrackerEditEvent = std::function<void(QObject* Sender, const QString& ID)>;

class TTrackerItem {
public:
    explicit TTrackerItem(bool AUseExtentText = false)
        : FUseExtentText(AUseExtentText)
    {
    }

    QString Text() const { return FTextData; }
    // With UseExtentText: "lead#text#extent = answer|2" (see the .cpp for the whole syntax).
    void SetText(const QString& Value);
    QString LeadingText() const { return FLeadingText; }
    QString ExtentText() const { return FExtentText; }
    // Further accepted answers, each followed by "\".
    QString Answers() const { return FAnswers; }
    bool Editable() const { return FEditable; }
    std::uint8_t Alignment() const { return FAlignment; }
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value) { FShowText = Value; }
    QRectF DrawRegion() const { return FDrawRegion; }
    std::uint32_t DataSize() const { return exercises::TrackerItemSize(FTextData); }

    // The edit-mode rectangle.
    void CalculateDrawingRegion(TDibCanvas& ACanvas);
    // Edit mode: the box, the leading and extent texts, the text once typed right.
    void Draw(TDibCanvas& ACanvas, int ox, int oy, TColor ABorderColor);
    // Where the typing box goes, in view units.
    QRectF GetEditingBounds(TDibCanvas& ACanvas, int ox, int oy);
    // Right when st is the text or one of the further answers, doubled spaces and ASCII letter
    // case aside; a shown text stays shown.
    bool Check(const QString& st);

    QRect Region;
    bool Enabled { true };
    int SoundID { 0 };

private:
    QString FTextData;
    QString FLeadingText;
    QString FExtentText;
    bool FUseExtentText { false };
    bool FShowText { false };
    QString FAnswers;
    bool FEditable { true };
    QRectF FDrawRegion;
    std::uint8_t FAlignment { 0 };
};

class TTrackerModel : public TExerciseModel {
public:
    explicit TTrackerModel(const QRectF& ARegion);
    ~TTrackerModel() override;

    // Loading; each starts from the empty exercise (the memo and resource loads only once their
    // data is found) and answers why nothing loaded; LastError keeps that answer.
    Result<void> SetDataBuffer(std::span<const std::byte> Buf);
    Result<void> LoadFromData(std::span<const std::byte> Buf);
    Result<void> LoadFromStream(QIODevice& f);
    Result<void> LoadFromODFMemo(TODFObj* odf, const QString& AFieldname, int ARecNo);
    Result<void> LoadFromODAMemo(TODFObj* odf, const QString& AFieldname, int ARecNo);
    Result<void> LoadFromResource(TOrvResourceFile& ARes, int ID);
    Result<void> LoadFromFile(const QString& AFile);
    // An image that cannot be read leaves the picture (or background) as it was.
    Result<void> LoadBackgroundFromFile(const QString& AName);
    Result<void> LoadImageFromFile(const QString& AName);
    Result<void> LoadImageSequence(const QStringList& AList);
    void SetImage(const TDibObject& ADib);
    // Reads both images again from the stream that holds the last loaded buffer at ADataPosition.
    Result<void> ReloadImagesFrom(QIODevice& f, qint64 ADataPosition);
    // The newer form; empty without a picture.
    QByteArray GetDataBuffer(std::uint16_t Quality) const;
    bool SaveToFile(const QString& AFile) const;
    std::uint32_t DataSize() const;
    const TError& LastError() const { return FLastError; }

    void DeleteBackgroundImage();
    void ReleaseImages();
    void Clear();

    TTrackerItem* AddItem(const QRect& ARegion, const QString& AText);
    const TTrackerItem* GetItem(int Index) const;
    TTrackerItem* GetItem(int Index);
    int ItemCount() const { return int(FList.size()); }
    const TTrackerItem* FindItemAt(float X, float Y) const;
    TTrackerItem* FindItemAt(float X, float Y);
    const TTrackerItem* FindItemName(const QString& AName) const;
    TTrackerItem* FindItemName(const QString& AName);
    void EnableItem(const QString& AName, bool AEna);
    void SetSelItem(TTrackerItem* p);
    TTrackerItem* SelItem() const { return FCurrentSel; }
    void CalculateItems();
    void MoveItemUp(int idx);
    void MoveItemDown(int idx);
    void MoveItemToFront(int idx);
    void MoveItemToBack(int idx);
    int EditableCount() const;

    void ChangeOrigin(int Delta);
    void ScrollInView(TTrackerItem* pSel, const QRect& uRt);
    int Offset() const { return FOrg; }
    int ScrollLimit() const;
    QPoint LocalOrigin() const { return FOrigin.toPoint(); }

    // The selected item's text; writing selects and scrolls to every item of that text.
    QString SelText() const;
    void SetSelText(const QString& Value);
    bool EditMode() const { return FEditMode; }
    void SetEditMode(bool Value);
    const TTrackerItem* CurrentEditItem() const { return FCurrentEditItem; }
    TTrackerItem* CurrentEditItem() { return FCurrentEditItem; }
    void SetCurrentEditItem(TTrackerItem* p) { FCurrentEditItem = p; }
    const TTrackerItem* MouseDownItem() const { return FMouseDownItem; }
    void SetMouseDownItem(TTrackerItem* p) { FMouseDownItem = p; }

    TLargeImage* Dib() const { return FDib.get(); }
    TLargeImage* BackgroundImage() const { return FBkImage.get(); }
    float BitmapScale() const { return FDibScale; }
    void SetBitmapScale(float Value);
    TTrackerOrientation ScrollOrient() const { return FScrollOrient; }
    void SetScrollOrient(TTrackerOrientation Value) { FScrollOrient = Value; }
    int DataWidth() const { return FDib ? FImgWidth : 0; }
    int DataHeight() const { return FDib ? FImgHeight : 0; }
    bool UseExtentText() const { return FUseExtentText; }
    void SetUseExtentText(bool Value) { FUseExtentText = Value; }

    bool ShowHotRegion { false };
    TColor HotColor { 255 };
    float HotLineWidth { 1.0f };
    TTrackerRegionType HotType { TTrackerRegionType::hrFrame };
    TColor EditBorderColor { 0x800000 };
    bool EnableTracking { true };

    TNotifyEvent OnDestroyEdit;
    TNotifyEvent OnCreateEdit;
    TNotifyEvent OnDrawContent;

    void SetOrigin(const QPointF& Value) override;
    void UpdateScrollbar() override;
    void DrawControl(TDibCanvas& ACanvas) override;
    int GetExerciseHeight() const override { return DataHeight(); }
    int GetExerciseWidth() const override { return DataWidth(); }
    void UpdateControl() override;
    // The timed items' ranges, once: their texts become "0:" and the padded range.
    std::unique_ptr<TSentenceList> GetSentences() override;

private:
    void Take(TTrackerData&& data);
    void AfterLoad();
    Result<void> Failed(TError AError);
    void UpdateContentSize();
    void ImagesChanged();
    bool Vertical() const { return FScrollOrient == TTrackerOrientation::dtoVertical; }
    void DrawHotRegion(TDibCanvas& ACanvas, int ox, int oy);

    std::unique_ptr<TLargeImage> FBkImage;
    std::unique_ptr<TLargeImage> FDib;
    float FDibScale { 1.0f };
    int FImgWidth { 0 };
    int FImgHeight { 0 };
    TTrackerOrientation FScrollOrient { TTrackerOrientation::dtoVertical };
    std::vector<std::unique_ptr<TTrackerItem>> FList;
    int FOrg { 0 };
    TTrackerItem* FCurrentSel { nullptr };
    TTrackerItem* FMouseDownItem { nullptr };
    bool FUseExtentText { false };
    bool FEditMode { false };
    TTrackerItem* FCurrentEditItem { nullptr };
    // What ReloadImagesFrom needs of the last loaded buffer.
    std::size_t FHeaderSize { 0 };
    std::uint32_t FBkImageSize { 0 };
    std::uint32_t FPictureSize { 0 };
    std::uint16_t FBkImageCount { 0 };
    std::uint16_t FDibImageCount { 0 };
    TError FLastError;
};
