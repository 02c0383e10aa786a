#pragma once
// Parts the two exam runs share: the pane that paints the run's background under its children,
// the passage view that reports presses, the clock's hand, the source lines and the GUI pack's
// pictures.

#include "modules/exams/QAOptions.h"
#include "platform/ui/Control.h"
#include "richtext/view/DocumentView.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class TDEXImage;
class TDibObject;
class TDexButton;
class TFxLabel;
class TODFObj;
class TProgressBar;
class TScreenContext;
struct TQAOptions;
namespace theme {
struct TThemeColor;
}

// A layout whose background is drawn by its owner.
class TQARunPane : public TControl {
public:
    using TControl::TControl;
    std::function<void(QPainter& ACanvas, const QRectF& ARect)> OnPainting;

protected:
    void Paint(QPainter& painter) override;
};

// A passage view: a press reaches OnPress before the view handles it.
class TQAPassageView : public TDocumentView {
public:
    using TDocumentView::TDocumentView;
    std::function<void(Qt::MouseButton AButton, TShiftState AShift, const QPointF& APoint)> OnPress;

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
};

// A picture turned about a point: the clock's hand about its centre, the battery's lid about
// its hinge.
class TQATurnedPicture : public TControl {
public:
    using TControl::TControl;
    void SetPicture(QImage APicture);
    // Clockwise degrees.
    float Angle() const { return FAngle; }
    void SetAngle(float ADegrees);
    // Where the picture lies and the point it turns about, in local coordinates; by default the
    // whole control and its centre.
    void SetPlacement(const QRectF& APicture, const QPointF& APivot);

protected:
    void Paint(QPainter& painter) override;

private:
    QImage FPicture;
    float FAngle { 0 };
    bool FPlaced { false };
    QRectF FPictureRect;
    QPointF FPivot;
};

namespace qarun {

// The pictures of the GUI pack are drawn at twice their logical size.
inline constexpr float PictureScale = 2;

// The GUI pack's picture; an empty one when the pack or the item is missing.
std::unique_ptr<TDibObject> Picture(const TScreenContext& AContext, int AID);
// A strip of the pack for a control; kept by owner.
TDEXImage* Strip(const TScreenContext& AContext, QObject* AOwner, int AID);
// The shipped library of a level, resolved against the program's Data folder.
QString StandardLibraryPath(const TScreenContext& AContext, int ALevel);
QString StandardLibraryLine(int ALevel);
QString UserLibraryLine(const QString& AFileName);
QString TotalLine(int ATotal);
// The downloaded exam in the user folder.
QString DownloadedExamPath(const TScreenContext& AContext);
// The error box's text for an exam file that does not load.
QString NotAnExamMessage(const QString& AFileName);
// A caption of the runs in format text.
TFxLabel* Caption(QWidget* AParent, const QString& AText, float ASize, std::uint32_t AColor);
// A run's button: a face of colour, a white caption and the glyph of the pack's item.
TDexButton* Button(QWidget* AParent, const QString& AText, theme::TThemeColor AFace, TDEXImage* AGlyph);
// Opens a library for reading under a shared lock (so that its records read ahead); false when
// it does not open.
bool OpenLibrary(TODFObj& ATable, const QString& APath);
// The same, with the run's error box when the library does not open.
bool OpenRunLibrary(const TScreenContext& AContext, TODFObj& ATable, const QString& APath);
// The "Creating exercises . . ." cover of a run, painted with the run's background; its
// progress bar goes to AProgress.
TQARunPane* MakeCreatingCover(QWidget* AOwner, const TDibObject& ABackground, std::uint32_t ACaptionColor,
    TProgressBar*& AProgress);
// Spreads the cover over its owner, its caption and bar in the middle.
void LayoutCreatingCover(TQARunPane* ACover, TProgressBar* AProgress);

// What START hands a run: the source by style, then the run starts. A run that counts time takes
// the minutes of a library source.
template <class TRun>
void BuildFromOptions(const TScreenContext& AContext, TRun& ARun, const TQAOptions& AOptions)
{
    switch (AOptions.style) {
    case 1:
    case 2:
        if (AOptions.style == 1)
            ARun.SetStandardLibrary(AOptions.Level);
        else
            ARun.SetUserLibrary(AOptions.LibFilename);
        if constexpr (requires { ARun.SetTimeToDo(0); })
            ARun.SetTimeToDo(AOptions.TimeToDo);
        ARun.BuildFromLibrary(AOptions.TotalSentences);
        break;
    case 3:
        ARun.BuildFromFile(AOptions.QAFilename);
        break;
    case 4:
        ARun.BuildFromFile(DownloadedExamPath(AContext));
        break;
    default:
        break;
    }
    ARun.StartRun();
}

// The fonts of a passage: em sizes below 14 raised to 14, the old serif face replaced, then the
// program's own font rule.
void PassageFont(TCharFormatHelper& AFormat);

} // namespace qarun
