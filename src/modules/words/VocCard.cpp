/*
 * Shows one vocabulary word on a card and plays its sound while the card rocks. Setting a word
 * marks its sound as needed and raises a serial number; the sound is fetched only when
 * PrepareSound or Speak asks for it, and an answer carrying an older serial is dropped. Sounds and
 * illustrations may both arrive later through callbacks, so the card records what it is waiting
 * for and checks that on arrival. The rocking timer only changes the angle, which paintEvent then
 * applies.
 */
#include "modules/words/VocCard.h"

#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "imaging/DibObject.h"
#include "modules/words/DictManager.h"
#include "modules/words/WordsContext.h"
#include "shell/SoundPlayer.h"

#include <QPainter>

namespace {

constexpr int kRockStep = 16;
// The newest Speak of any card: a sound that comes later plays only for that one.
std::uint64_t LastSpeak = 0;
// Milliseconds from one end of the swing to the other; at 16 ms a step the phase moves 16 / 200 =
// 0.08, so one way takes 13 steps.
constexpr float kRockHalfSwing = 200;

TFxLabel* CardLabel(QWidget* parent, const QString& family, float points, bool wrap)
{
    auto* l = new TFxLabel(parent);
    QFont f(family);
    f.setPointSizeF(points);
    l->SetFont(f);
    l->SetFontColor(theme::words::TextInk.Stored());
    l->SetWordWrap(wrap);
    l->SetTextAlign(TTextAlign::Center);
    l->SetHitTest(false);
    return l;
}

} // namespace

TKyVocCard::TKyVocCard(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    resize(163, 127);
    lbWord = CardLabel(this, QStringLiteral("Tahoma"), 14, false);
    lbWord->setObjectName(QStringLiteral("lbWord"));
    lbWord->SetFontColor(theme::words::CardWordInk.Stored());
    lbKind = CardLabel(this, QStringLiteral("Merriweather"), 13, false);
    lbKind->setObjectName(QStringLiteral("lbKind"));
    lbKind->SetFontColor(theme::words::CardKindInk.Stored());
    lbMeaning = CardLabel(this, QStringLiteral("Merriweather"), 14, true);
    lbMeaning->setObjectName(QStringLiteral("lbMeaning"));
    Pic = new QWidget(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setAttribute(Qt::WA_TransparentForMouseEvents);
    Pic->hide();
    Rocker.SetEnabled(false);
    Rocker.SetInterval(kRockStep);
    Rocker.OnTimer = [this] { RockerProcess(); };
}

TKyVocCard::~TKyVocCard()
{
    // The watch callback captures this card, so it has to be withdrawn here. The guarded pointer
    // is null if the dictionary went first.
    if (FPictureSource)
        FPictureSource->UnwatchPictures(FPictureWatch);
}

QString TKyVocCard::Word() const
{
    // Drops the two-character "~B" mark that the setters put before the word.
    return lbWord->Text().mid(2);
}

void TKyVocCard::SetTextParams(const QString& AWord, const QString& AKind, const QString& AMeaning, const TDibObject* ACard)
{
    FCard = ACard;
    // Without a card picture the size stays as it is; one of 326 x 254 gives 163 x 127.
    if (ACard && ACard->Width() > 0)
        resize(ACard->Width() / 2, ACard->Height() / 2);
    lbWord->SetText(QStringLiteral("~B") + AWord);
    lbKind->SetText(QStringLiteral("~I") + AKind);
    lbMeaning->SetText(AMeaning);
    Pic->hide();
    lbMeaning->show();
    FPictureIndex = 0;
    FSoundNeeded = true;
    FSoundFetching = false;
    ++FWordSerial;
}

void TKyVocCard::SetPictureParams(const QString& AWord, const QString& AKind, int APicture, const TDibObject* ACard)
{
    FCard = ACard;
    lbWord->SetText(QStringLiteral("~B") + AWord);
    lbKind->SetText(QStringLiteral("~I") + AKind);
    lbMeaning->hide();
    // Lays out Pic now, because Qt can hold back the resize event of a widget not yet shown and
    // LoadPicture scales to Pic's size. The handler ignores its argument, so null will do.
    resizeEvent(nullptr);
    LoadPicture(APicture);
    Pic->show();
    FSoundNeeded = true;
    FSoundFetching = false;
    ++FWordSerial;
}

void TKyVocCard::LoadPicture(int APicture)
{
    // The old illustration goes first, so every early return leaves the card without one.
    FPicture = QImage();
    FPictureIndex = APicture;
    TDictManager* dm = WordsDictionary(FContext);
    if (APicture <= 0 || !dm || !dm->PicturesAvailable())
        return;
    const std::unique_ptr<TDibObject> picture = dm->LoadDicPicture(APicture);
    if (!picture || picture->Width() < 1 || picture->Height() < 1) {
        WatchPicture();
        return;
    }
    // The smaller ratio keeps the proportions: in a 151 x 67 area a 302 x 100 picture gets
    // min(0.5, 0.67) = 0.5 and becomes 151 x 50. The lower bound of 1 keeps a very narrow picture
    // from vanishing.
    const double scale = std::min(double(Pic->width()) / picture->Width(), double(Pic->height()) / picture->Height());
    FPicture = picture->CreateThumbnail(std::max(1, int(picture->Width() * scale)), std::max(1, int(picture->Height() * scale)));
}

void TKyVocCard::WatchPicture()
{
    TDictManager* dm = WordsDictionary(FContext);
    // One watch per dictionary serves every later picture, since PictureArrived compares the index
    // itself.
    if (!dm || (FPictureSource == dm && FPictureWatch != 0))
        return;
    FPictureSource = dm;
    FPictureWatch = dm->WatchPictures([this](std::int32_t AIndex) { PictureArrived(AIndex); });
}

void TKyVocCard::PictureArrived(int AIndex)
{
    // Ignores other cards' pictures, a repeat of one already loaded, and arrivals after the card
    // went back to showing a meaning.
    if (AIndex != FPictureIndex || !FPicture.isNull() || Pic->isHidden())
        return;
    LoadPicture(AIndex);
    update();
}

void TKyVocCard::LoadSound()
{
    TDictManager* dm = WordsDictionary(FContext);
    if (!dm || FSoundFetching)
        return;
    // Set before the request, since the answer may come inside the call and SoundArrived clears
    // the flag.
    FSoundFetching = true;
    dm->SetDicDatabase(dm->odfEVDic);
    // From a present volume the answer comes at once.
    dm->FetchWordSound(Word(), this, [this, serial = FWordSerial](const QByteArray& sound) {
        if (serial == FWordSerial)
            SoundArrived(sound);
    });
}

void TKyVocCard::SoundArrived(const QByteArray& ASound)
{
    FSoundFetching = false;
    FSound = ASound;
    // A word whose sound did not come is asked for again at the next Speak or request.
    FSoundNeeded = ASound.isEmpty();
    // Plays only if no card has spoken since: with ticket 7 and LastSpeak already 8, the sound is
    // kept but stays silent.
    const bool waited = FSpeakTicket != 0 && FSpeakTicket == LastSpeak;
    FSpeakTicket = 0;
    if (waited && FSpeakPlayer)
        PlayOn(*FSpeakPlayer);
}

void TKyVocCard::PrepareSound()
{
    if (FSoundNeeded)
        LoadSound();
}

bool TKyVocCard::PlayOn(TBassSoundPlayer& APlayer)
{
    // This constructor copies the bytes, so the player's buffer does not share FSound's storage.
    if (FSound.isEmpty() || !APlayer.OpenMemory(QByteArray(FSound.constData(), FSound.size())))
        return false;
    APlayer.Play();
    return true;
}

bool TKyVocCard::Speak(TBassSoundPlayer& APlayer)
{
    APlayer.Stop();
    ++LastSpeak;
    // Cleared before PrepareSound, so a sound that arrives at once is not played by SoundArrived
    // and then again below.
    FSpeakTicket = 0;
    PrepareSound();
    bool opened = false;
    // Still fetching: the ticket leaves the playing to SoundArrived, and Speak returns false
    // although the sound may follow.
    if (FSoundFetching) {
        FSpeakTicket = LastSpeak;
        FSpeakPlayer = &APlayer;
    } else {
        opened = PlayOn(APlayer);
    }
    Rock(5);
    return opened;
}

void TKyVocCard::Rock(float AAmplitude)
{
    Rocker.SetEnabled(false);
    FRockTag = 0;
    // The swing is centred on the present angle; from rest, Rock(5) runs from 5 to -5 degrees.
    FRockStart = FAngle + AAmplitude;
    FRockStop = FAngle - AAmplitude;
    FRockPhase = 0;
    FRockDirection = 1;
    FAngle = FRockStart;
    Rocker.SetEnabled(true);
    update();
}

bool TKyVocCard::Rocking() const
{
    return Rocker.Enabled();
}

void TKyVocCard::RockerProcess()
{
    FRockPhase += FRockDirection * float(kRockStep) / kRockHalfSwing;
    if (FRockPhase >= 1 || FRockPhase <= 0) {
        // Clamping at the end keeps the next step, now in the other direction, from counting as
        // another turn.
        FRockPhase = std::clamp(FRockPhase, 0.0f, 1.0f);
        FRockDirection = -FRockDirection;
    }
    FAngle = FRockStart + (FRockStop - FRockStart) * FRockPhase;
    ++FRockTag;
    // Both ends close in by 0.05, so a 10-degree swing falls below 0.5 after about 95 steps, some
    // 1.5 seconds. The angle is then set to exactly 0, which also lets paintEvent skip the
    // rotation.
    FRockStart -= 0.05f;
    FRockStop += 0.05f;
    if (FRockStart - FRockStop < 0.5f) {
        Rocker.SetEnabled(false);
        FAngle = 0;
    }
    update();
}

void TKyVocCard::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    lbWord->setGeometry(4, 6, std::max(0, w - 8), 28);
    lbKind->setGeometry(4, 32, std::max(0, w - 8), 22);
    // Starts below the two caption lines and leaves 6 pixels at the bottom: 151 x 67 on a 163 x
    // 127 card. Pic shares the area, as only one of the two is shown.
    lbMeaning->setGeometry(6, 54, std::max(0, w - 12), std::max(0, h - 60));
    Pic->setGeometry(lbMeaning->geometry());
}

void TKyVocCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (FAngle != 0) {
        // Moves the origin to the middle and back, so the card turns about its centre and not its
        // top left corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(FAngle);
        p.translate(-width() / 2.0, -height() / 2.0);
    }
    // The card picture is drawn at half its size.
    if (FCard && !FCard->IsEmpty())
        FCard->Draw(p, QPointF(0, 0), 2.0f, 1.0f);
    // FPicture may still hold an earlier word's illustration while a meaning is shown, so Pic's
    // visibility decides.
    if (!FPicture.isNull() && Pic->isVisible()) {
        const QRect r = Pic->geometry();
        p.drawImage(QPointF(r.x() + (r.width() - FPicture.width()) / 2.0, r.y() + (r.height() - FPicture.height()) / 2.0), FPicture);
    }
}
