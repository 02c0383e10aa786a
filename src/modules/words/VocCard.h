#pragma once
// A word card of the beginners' vocabulary page: the word, its class and its meaning or picture
// on the card picture; speaking it rocks the card.

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Timer.h"

#include <cstdint>
#include <memory>

class TBassSoundPlayer;
class TDibObject;
class TDictManager;
class TFxLabel;
class TScreenContext;

class TKyVocCard : public QWidget {
public:
    // 163 x 127; no card picture, no word picture, no sound.
    TKyVocCard(QWidget* AOwner, TScreenContext& AContext);
    ~TKyVocCard() override;

    // The card takes half the card picture's size and shows the meaning.
    void SetTextParams(const QString& AWord, const QString& AKind, const QString& AMeaning, const TDibObject* ACard);
    // The card keeps its size and shows illustration APicture in place of the meaning.
    void SetPictureParams(const QString& AWord, const QString& AKind, int APicture, const TDibObject* ACard);
    void SetCardImage(const TDibObject* ACard) { FCard = ACard; update(); }

    // Stops the player, plays a copy of the sound and rocks the card; whether the player could
    // open the sound. A sound that is still to come from the server is played when it comes,
    // unless another card has been spoken since.
    bool Speak(TBassSoundPlayer& APlayer);
    // Reads the sound from its volume, or starts its fetch, when still needed; returns at once.
    void PrepareSound();
    bool SoundAvailable() const { return !FSoundNeeded && !FSound.isEmpty(); }
    bool SoundFetching() const { return FSoundFetching; }
    // A copy of the sound data, empty when there is none (yet).
    QByteArray ReadSound() const { return FSound; }
    void Rock(float AAmplitude);

    float RotationAngle() const { return FAngle; }
    bool Rocking() const;
    QString Word() const;
    const QImage& Picture() const { return FPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadSound();
    void SoundArrived(const QByteArray& ASound);
    bool PlayOn(TBassSoundPlayer& APlayer);
    void LoadPicture(int APicture);
    // A picture still to come from the server is shown when it comes.
    void WatchPicture();
    void PictureArrived(int AIndex);
    void RockerProcess();

    TScreenContext& FContext;
    const TDibObject* FCard { nullptr };
    QImage FPicture;
    int FPictureIndex { 0 };
    QPointer<TDictManager> FPictureSource;
    int FPictureWatch { 0 };
    QByteArray FSound;
    bool FSoundNeeded { false };
    bool FSoundFetching { false };
    // Counts the words set, so that a fetch for an earlier word is dropped.
    int FWordSerial { 0 };
    // The Speak that waits for the fetch (0 for none) and its player.
    std::uint64_t FSpeakTicket { 0 };
    QPointer<TBassSoundPlayer> FSpeakPlayer;
    float FAngle { 0 };
    // The rock swings between its start and stop values, 0.2 s each way, the swing shrinking by
    // 0.1 degree a step until it is under half a degree.
    TTimer Rocker;
    int FRockTag { 0 };
    float FRockStart { 0 };
    float FRockStop { 0 };
    float FRockPhase { 0 };
    float FRockDirection { 1 };

    TFxLabel* lbWord { nullptr };
    TFxLabel* lbKind { nullptr };
    TFxLabel* lbMeaning { nullptr };
    QWidget* Pic { nullptr };
};
