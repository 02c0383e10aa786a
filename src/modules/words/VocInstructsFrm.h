#pragma once
// The hub's first sub-screen: how to use the vocabulary module and ten tips to learn words, side
// by side on a wide panel, stacked on a narrow one with the other's heading at the bottom; a
// click on that heading slides it up.

#include "modules/words/VocChildFrm.h"

#include <cstdint>
#include <memory>

class TAdvPanel;
class TDocumentView;
class TFloatAnimation;
struct TCharFormatHelper;

class TKyVocInstructsFrm : public TKyVocChildFrm {
public:
    TKyVocInstructsFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TKyVocInstructsFrm() override;

    // Records 1 and 2 of the instructions table into the two documents.
    void Setup() override;

    void panInstructsResize();
    void Layout3Click();
    void Layout4Click();
    static void docInstructionCreateFont(QObject* Sender, TCharFormatHelper& AFormat);
    static void docTipsCreateFont(QObject* Sender, TCharFormatHelper& AFormat);

    static constexpr int HeadingHeight = 72;

    // For the tests.
    std::uint8_t CurrentDoc() const { return FCurrentDoc; }
    bool DisplayBoth() const { return FDisplayBoth; }
    QWidget* InstructionLayout() const { return layoutInstruction; }
    QWidget* TipsLayout() const { return layoutTips; }
    QWidget* InstructionHeading() const { return Layout3; }
    QWidget* TipsHeading() const { return Layout4; }
    TDocumentView* Instructions() const { return docInstruction; }
    TDocumentView* Tips() const { return docTips; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildColumn(QWidget*& AHeading, TDocumentView*& ADoc, const QString& ATitle, const QString& ASub);
    void PlaceColumn(QWidget* AColumn, QWidget* AHeading, TDocumentView* ADoc, int X, int Y, int W, int H);
    void Slide(TFloatAnimation& AAnimation, QWidget* AColumn, float ATo);

    TAdvPanel* panInstructs { nullptr };
    QWidget* layoutInstruction { nullptr };
    QWidget* Layout3 { nullptr };
    TDocumentView* docInstruction { nullptr };
    QWidget* layoutTips { nullptr };
    QWidget* Layout4 { nullptr };
    TDocumentView* docTips { nullptr };
    std::unique_ptr<TFloatAnimation> aniInstructs;
    std::unique_ptr<TFloatAnimation> aniTips;
    std::uint8_t FCurrentDoc { 0 };
    bool FDisplayBoth { true };
};
