/*
 * Draws a word and its meaning on a paper note that can be dragged, tapped, rocked and torn off by
 * its pin, and converts such notes to and from text lines. SetParams stores the word and
 * UpdateSticker renders it into an off-screen canvas, which Paint then scales to the control. One
 * animation serves both rocking and scaling, with FRockerScales telling which is running. The
 * mouse handlers pass the sticker's position to a gesture recogniser held by reference, which
 * therefore has to outlive the sticker.
 */
#include "modules/words/VocSticker.h"

#include "controls/DEXImage.h"
#include "controls/GestureRecognizer.h"
#include "controls/Theme.h"
#include "imaging/DibCanvas.h"
#include "modules/words/VocTransformEffect.h"
#include "modules/words/VocWord.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QVariantAnimation>

#include <cmath>

namespace {

// The framework's float animation lasts 0.2 s; auto-reverse runs it back in as long again.
constexpr int kHalfMs = 200;
// A click this near the pin tears the sticker off.
constexpr float kPinReach = 20;

// Gives 0 to below - 1, and 0 when below is not positive.
int Random(int below)
{
    return below > 0 ? int(QRandomGenerator::global()->bounded(below)) : 0;
}

QString Escape(QString field)
{
    // The percent sign has to go first, or the signs added by the later replacements would be
    // escaped again.
    field.replace(u'%', QStringLiteral("%25"));
    field.replace(u'\\', QStringLiteral("%5C"));
    field.replace(u'\r', QStringLiteral("%0D"));
    field.replace(u'\n', QStringLiteral("%0A"));
    return field;
}

QString Unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Only the four codes that Escape writes are decoded; any other percent sign is copied as
        // it stands. "%255C" becomes "%5C" and not a backslash, because decoding moves on past the
        // code it has just read.
        if (field[i] == u'%' && i + 2 < field.size()) {
            const QStringView code = QStringView(field).mid(i + 1, 2);
            const QChar c = code == u"25" ? QChar(u'%') : code == u"5C" ? QChar(u'\\') : code == u"0D" ? QChar(u'\r')
                : code == u"0A"                                                                   ? QChar(u'\n')
                                                                                                  : QChar();
            if (!c.isNull()) {
                out += c;
                i += 2;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

} // namespace

QString StickerLine(int x, int y, const QString& word, const QString& meaning)
{
    return QString::number(x) + u'\\' + QString::number(y) + u'\\' + Escape(word) + u'\\' + Escape(meaning);
}

QStringList StickerFields(const QString& line)
{
    // Splitting comes before unescaping, since a decoded backslash inside a word would otherwise
    // count as a separator.
    QStringList fields = line.split(u'\\');
    for (QString& f : fields)
        f = Unescape(f);
    return fields;
}

QString JoinStickerLines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

QStringList SplitStickerLines(const QString& text)
{
    // Splitting an empty text would give one empty line, not an empty list.
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

const TStickerPaper& StickerPaper(int paper)
{
    // Each paper lies at the top-left of its frame; the sticker is half its pixel size.
    static const TStickerPaper papers[3] = {
        { QRectF(0, 0, 360, 260), QRectF(15, 39, 148, 74), QPointF(87, 31) },
        { QRectF(0, 0, 300, 220), QRectF(14, 43, 130, 55), QPointF(75, 11) },
        { QRectF(0, 0, 264, 230), QRectF(13, 28, 105, 74), QPointF(68, 10) },
    };
    // Papers are numbered from 1, and a number outside 1 to 3 takes the nearest: 0 gives paper 1,
    // 7 gives paper 3.
    return papers[std::clamp(paper, 1, 3) - 1];
}

int ChooseStickerPaper(float wordWidth)
{
    // The limits stay below the text boxes, which are 148, 130 and 105 wide for papers 1, 2 and 3.
    // A word 120 wide gets paper 2, while one of 100 or less gets paper 2 or 3 at random.
    if (wordWidth > 130)
        return 1;
    if (wordWidth > 100)
        return 2;
    return 2 + Random(100) % 2;
}

TSticker::TSticker(QWidget* AOwner, TGestureRecognizer& AGestures)
    : TSelectionControl(AOwner)
    , FGestures(AGestures)
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
{
    SetCanResize(false);
    SetHideSelection(false);
    FDibCanvas->SetUseDibFont(false);
    // Two pixels a unit, as the papers are drawn.
    FDibCanvas->SetScaleFactor(2);
    FEffect = new TTransformEffect(this);
    setGraphicsEffect(FEffect);
    // The value runs 0, 1, 0 over 400 ms, and RockerProcess maps it onto the range from FRockStart
    // to FRockStop.
    FRocker = new QVariantAnimation(this);
    FRocker->setStartValue(0.0);
    FRocker->setKeyValueAt(0.5, 1.0);
    FRocker->setEndValue(0.0);
    FRocker->setDuration(2 * kHalfMs);
    QObject::connect(FRocker, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { RockerProcess(v.toDouble()); });
    QObject::connect(FRocker, &QVariantAnimation::finished, this, [this] {
        if (FRockerScales)
            ScaleFinished();
    });
}

TSticker::~TSticker()
{
    // A looping animation that stops says it finished; the sticker must not hear it as it goes.
    QObject::disconnect(FRocker, nullptr, this, nullptr);
    FRocker->stop();
    FVocWord = nullptr;
}

const QImage& TSticker::Picture() const
{
    static const QImage none;
    const QImage* b = FDibCanvas->Bitmap();
    return b ? *b : none;
}

void TSticker::SetParams(TKyVocWord* AWord, TDEXImage* AImage)
{
    FVocWord = AWord;
    UpdateSticker(AImage);
}

// Renders everything anew and draws lots again for the tilt and, with a short word, for the paper,
// so a repeated call can change the sticker's look and size. The position is kept.
void TSticker::UpdateSticker(TDEXImage* AImage)
{
    if (!FVocWord)
        return;
    QFont wordFont(QStringLiteral("Seravek"));
    wordFont.setPointSizeF(14);
    wordFont.setBold(true);
    FDibCanvas->SetFont(wordFont);
    // The width is measured in the font set just above, so the bold word font has to be in place
    // first.
    FPaper = ChooseStickerPaper(FDibCanvas->TextWidth(FVocWord->VocWord));
    const TStickerPaper& paper = StickerPaper(FPaper);
    const QSize pixels = paper.Source.size().toSize();
    FDibCanvas->SetCanvasSize(pixels.width(), pixels.height());
    FDibCanvas->Clear();
    if (QPainter* p = FDibCanvas->Canvas(); p && AImage) {
        // The paper's frame drawn at its pixel size over the whole surface.
        p->save();
        // The paper is placed in pixels, so any transform on the painter is dropped here; restore
        // brings it back, and the clip with it, before the text is drawn.
        p->resetTransform();
        p->setClipRect(QRect(QPoint(0, 0), pixels));
        AImage->Draw(*p, 0, 0, FPaper, 1.0f, 2.0f);
        p->restore();
    }
    FDibCanvas->SetFont(wordFont);
    FDibCanvas->SetTextColor(theme::words::StickerWordInk.Stored());
    QRectF r = paper.Text;
    const float h = FDibCanvas->DrawText(r, FVocWord->VocWord, dtoLeft | dtoTop | dtoWordBreak);
    // The meaning starts 4 units below the word: on paper 2, whose text begins at y 43, a word 20
    // high puts it at 67.
    r.translate(0, h + 4);
    QFont meaningFont(QStringLiteral("Merriweather"));
    meaningFont.setPointSizeF(12);
    FDibCanvas->SetFont(meaningFont);
    FDibCanvas->SetTextColor(theme::words::StickerMeaningInk.Stored());
    FDibCanvas->DrawText(r, FVocWord->VocMeaning, dtoLeft | dtoTop | dtoWordBreak);

    FPinPoint = paper.Pin;
    const QSizeF size(pixels.width() / 2.0, pixels.height() / 2.0);
    SetBounds(QRectF(Position(), size));
    // Gives 0.0 to 9.9 in steps of 0.1; about one sticker in three takes it as a negative angle.
    const float turn = float(Random(10)) + float(Random(10)) / 10.0f;
    FEffect->SetReach(float(std::max(size.width(), size.height())) * 0.5f + 24);
    // FPinPoint is measured inside the margin, so the margin is added here and subtracted again in
    // MouseClick.
    FEffect->SetCentre(QPointF(Margin(), Margin()) + FPinPoint);
    SetRotationAngle(Random(100) % 3 == 0 ? -turn : turn);
    update();
}

// Matches the line's word and meaning against AList, which keeps ownership; the sticker gets a
// bare pointer. On false, for fewer than four fields or no match, the sticker is left as it was.
bool TSticker::ParamsFromString(const std::vector<std::unique_ptr<TKyVocWord>>& AList, const QString& St, TDEXImage* AImage)
{
    const QStringList fields = StickerFields(St);
    if (fields.size() < 4)
        return false;
    TKyVocWord* word = nullptr;
    for (const auto& w : AList) {
        if (w->IsThisWord(fields[2], fields[3])) {
            word = w.get();
            break;
        }
    }
    if (!word)
        return false;
    SetParams(word, AImage);
    SetPosition(QPointF(fields[0].toInt(), fields[1].toInt()));
    return true;
}

// Only the rounded position and the two texts are stored, so a sticker read back gets a fresh
// tilt. Without a word the last two fields are empty.
QString TSticker::ToString() const
{
    const QPointF p = Position();
    return StickerLine(int(std::lround(p.x())), int(std::lround(p.y())), FVocWord ? FVocWord->VocWord : QString(),
        FVocWord ? FVocWord->VocMeaning : QString());
}

bool TSticker::Speak(TBassSoundPlayer& player)
{
    return FVocWord && FVocWord->Speak(player);
}

float TSticker::RotationAngle() const { return FEffect->Angle(); }

void TSticker::SetRotationAngle(float value) { FEffect->SetAngle(value); }

float TSticker::RatioScale() const { return FEffect->Scale(); }

void TSticker::SetRatioScale(float value) { FEffect->SetScale(value); }

bool TSticker::Animating() const { return FRocker->state() == QAbstractAnimation::Running; }

void TSticker::Rocking(float Strength)
{
    FRocker->stop();
    FRockerTag = 0;
    FRockerScales = false;
    // The present angle becomes the middle of the swing, even when an earlier rocking was cut
    // short away from its own middle.
    const float angle = RotationAngle();
    FRockStart = angle + Strength;
    FRockStop = angle - Strength;
    FRocker->setLoopCount(-1);
    FRocker->start();
}

void TSticker::AnimateScale()
{
    raise();
    update();
    // The stop has to precede setting FRockerScales: a looping animation signals finished when
    // stopped, and with the flag already true ScaleFinished would run before any scaling.
    FRocker->stop();
    FRockerTag = 0;
    FRockerScales = true;
    FRockStart = 1.0f;
    FRockStop = 1.5f;
    FRocker->setLoopCount(1);
    FRocker->start();
}

void TSticker::RockerProcess(double fraction)
{
    if (FRocker->state() != QAbstractAnimation::Running)
        return;
    const float value = FRockStart + float(fraction) * (FRockStop - FRockStart);
    if (FRockerScales) {
        SetRatioScale(value);
        return;
    }
    SetRotationAngle(value);
    // Each step the swing narrows, until the sticker comes to rest where it is.
    ++FRockerTag;
    // Both ends move in by 0.05, so the middle stays put while the width shrinks by 0.1 a step.
    // Rocking(5) starts 10 wide and ends after about 95 steps, so its length depends on the number
    // of animation steps, not on a set time.
    FRockStart -= 0.05f;
    FRockStop += 0.05f;
    if (std::abs(FRockStart - FRockStop) < 0.5f)
        FRocker->stop();
}

// Runs when the growth to 1.5 and back is over: it sets the scale to exactly 1, calls the speak
// handler, then starts a wide rocking.
void TSticker::ScaleFinished()
{
    FRockerScales = false;
    SetRatioScale(1.0f);
    if (FOnSpeak)
        FOnSpeak(this);
    Rocking(10);
}

void TSticker::MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    const float lx = x - Margin();
    const float ly = y - Margin();
    // Decided before the base class gets the click, so that Click finds the flag set. With the pin
    // at (87, 31), x from 67 up to but not including 107 and y from 11 up to 51 count as the pin.
    FEnableClick = !(lx >= FPinPoint.x() - kPinReach && lx < FPinPoint.x() + kPinReach && ly >= FPinPoint.y() - kPinReach
        && ly < FPinPoint.y() + kPinReach);
    TSelectionControl::MouseClick(button, shift, x, y);
}

void TSticker::Click()
{
    if (FEnableClick) {
        TSelectionControl::Click();
        const TGestureRecognizer& g = FGestures;
        // A sticker that was swiped is not raised or rocked.
        if (!g.SwipedX() && !g.SwipedY()) {
            raise();
            update();
            Rocking(5);
        }
        return;
    }
    if (FOnRemove)
        FOnRemove(this);
}

void TSticker::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    // Clears what an earlier click on the pin left behind.
    FEnableClick = true;
    TSelectionControl::MouseDown(button, shift, x, y);
    // The recogniser gets the sticker's position, not the pointer's, so it judges how far the
    // sticker itself has moved. MouseMove and MouseUp have to use the same measure.
    const QPointF p = Position();
    FGestures.MouseDown(float(p.x()), float(p.y()));
}

void TSticker::MouseMove(TShiftState shift, float x, float y)
{
    // The base class goes first, so the position read below includes any move it makes.
    TSelectionControl::MouseMove(shift, x, y);
    if (IsPressed()) {
        const QPointF p = Position();
        FGestures.MouseMove(float(p.x()), float(p.y()));
    }
}

void TSticker::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    const QPointF p = Position();
    TGestureRecognizer& g = FGestures;
    g.MouseUp(float(p.x()), float(p.y()));
    // A sticker torn off by its pin is not read as it goes.
    if (g.JustTapped() && FEnableClick && FOnStickTap)
        FOnStickTap(this);
    TSelectionControl::MouseUp(button, shift, x, y);
}

void TSticker::Paint(QPainter& painter)
{
    const QImage* b = FDibCanvas->Bitmap();
    if (!b || b->isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The bitmap has two pixels a unit, so it is scaled down into the control's rectangle.
    painter.drawImage(LocalRect(), *b, QRectF(b->rect()));
    painter.restore();
}
