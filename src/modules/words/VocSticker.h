#pragma once
// One paper note of the notebook's sticker board: a notebook word written on one of three
// papers, turned a little about its pin. The user drags it, taps it to hear the word and tears
// it off by its pin; the board rocks it and makes it pop when it reads it.

#include "controls/SelectionControl.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TBassSoundPlayer;
class TDEXImage;
class TDibCanvas;
class TGestureRecognizer;
class TKyVocWord;
class TTransformEffect;
class QVariantAnimation;

// One line of the board's text form: x, y, word and meaning joined by "\". A backslash, a line
// break or a "%" inside a field is written as "%5C", "%0D", "%0A" or "%25", so that every word
// comes back as it was.
QString StickerLine(int x, int y, const QString& word, const QString& meaning);
// The fields of a line, unescaped; fewer than four when the line is short.
QStringList StickerFields(const QString& line);
// Lines are joined by CR LF, none after the last.
QString JoinStickerLines(const QStringList& lines);
QStringList SplitStickerLines(const QString& text);

// The three papers: frame k of the paper strip (1 ... 3) at two pixels a unit, the text rectangle
// and the pin in the sticker's units.
struct TStickerPaper {
    QRectF Source; // pixels of the frame that the paper covers
    QRectF Text;
    QPointF Pin;
};
const TStickerPaper& StickerPaper(int paper);
// The paper for a word of that width in "Seravek" 14 bold; random among 2 and 3 for short words.
int ChooseStickerPaper(float wordWidth);

class TSticker : public TSelectionControl {
public:
    // AGestures: the recogniser of the screen, which outlives the sticker.
    TSticker(QWidget* AOwner, TGestureRecognizer& AGestures);
    ~TSticker() override;

    // The word is lent by the screen's word list; the papers are the screen's.
    void SetParams(TKyVocWord* AWord, TDEXImage* AImage);
    // Draws the paper afresh, with a new paper choice and a new turn.
    void UpdateSticker(TDEXImage* AImage);
    // Reads a line of the text form: the first word of AList with that word and meaning (without
    // regard to case), at that position. False, with nothing set, for a short line or no word.
    bool ParamsFromString(const std::vector<std::unique_ptr<TKyVocWord>>& AList, const QString& St, TDEXImage* AImage);
    QString ToString() const;
    bool Speak(TBassSoundPlayer& player);
    bool IsThisWord(const TKyVocWord* AWord) const { return AWord && AWord == FVocWord; }
    TKyVocWord* VocWord() const { return FVocWord; }

    void Rocking(float Strength);
    void AnimateScale();
    // Degrees; the turn about the pin.
    float RotationAngle() const;
    void SetRotationAngle(float value);
    float RatioScale() const;
    void SetRatioScale(float value);
    QPointF PinPoint() const { return FPinPoint; }
    int Paper() const { return FPaper; }
    // Rocking or popping.
    bool Animating() const;
    // The picture the sticker shows, two pixels a unit.
    const QImage& Picture() const;

    std::function<void(TSticker* sender)> FOnStickTap;
    std::function<void(TSticker* sender)> FOnSpeak;
    std::function<void(TSticker* sender)> FOnRemove;

protected:
    void Click() override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void Paint(QPainter& painter) override;

private:
    void RockerProcess(double fraction);
    void ScaleFinished();

    TGestureRecognizer& FGestures;
    TKyVocWord* FVocWord { nullptr };
    std::unique_ptr<TDibCanvas> FDibCanvas;
    QPointF FPinPoint;
    int FPaper { 1 };
    bool FEnableClick { true };
    // Rocking and the pop share one animation, as they never run together: its value runs from
    // 0 to 1 and back (auto-reverse), between the start and the stop value.
    QVariantAnimation* FRocker { nullptr };
    bool FRockerScales { false };
    int FRockerTag { 0 };
    float FRockStart { 0 };
    float FRockStop { 0 };
    TTransformEffect* FEffect { nullptr };
};
