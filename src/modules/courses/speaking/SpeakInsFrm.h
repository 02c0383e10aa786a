#pragma once
// The instructions page of the basic conversations: how to practise speaking and five rules for
// fluency, two columns side by side on a wide page; on a narrow one the column in front fills it
// and the other shows only its heading at the bottom, which slides it up when clicked.

#include <QWidget>

#include <cstdint>
#include <memory>

class TScreenContext;
class TDocumentView;
class TFloatAnimation;
struct TCharFormatHelper;

class TKySpeakInsFrm : public QWidget {
public:
    static constexpr int HeadingHeight = 72;

    TKySpeakInsFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKySpeakInsFrm() override;

    // A click on the heading of document ADoc (0 instructions, 1 tips).
    void HeadingClick(int ADoc);
    static void DocumentFont(TCharFormatHelper& AFormat);

    int CurrentDoc() const { return FCurrentDoc; }
    bool DisplayBoth() const { return FDisplayBoth; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* NewColumn(int ADoc, const QString& ATitle, const QString& ASub, QWidget*& AHeading, TDocumentView*& AView);
    void ArrangeColumns();
    static void Place(QWidget* AColumn, int X, int Y, int W, int H);

    std::unique_ptr<TFloatAnimation> aniInstructs;
    std::unique_ptr<TFloatAnimation> aniTips;
    int FCurrentDoc { 0 };
    bool FDisplayBoth { true };
    TScreenContext& FContext;

    QWidget* panInstructs { nullptr };
    QWidget* layoutInstruction { nullptr };
    QWidget* layoutTips { nullptr };
    QWidget* Layout3 { nullptr };
    QWidget* Layout4 { nullptr };
    TDocumentView* docInstruction { nullptr };
    TDocumentView* docTips { nullptr };
};
