// The dialogue practice page's owner-drawn parts and the geometry of its layouts.
#include "modules/courses/speaking/SpeakPracticeFrm.h"

#include "controls/DEXImage.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/DexSwitch.h"
#include "controls/FxLabel.h"
#include "controls/ImageView.h"
#include "controls/Theme.h"
#include "imaging/DibObject.h"
#include "modules/courses/speaking/DialogSounds.h"
#include "richtext/view/DocumentView.h"
#include "shell/ScreenContext.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// --- Painting ---

void TKySpeakPracticeFrm::PaintRoleButton(TSpeakRoleButton& AButton, QPainter& ACanvas)
{
    ACanvas.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(AButton.rect());
    // Pressed is tested before hover, so a button that is both gets the pressed ground and its
    // figure moves 2 px right and down; hover alone only changes the ground.
    float shift = 0;
    if (AButton.IsPressed()) {
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        ACanvas.fillPath(path, theme::courses::PracticeRolePressed.Q());
        shift = 2;
    } else if (AButton.IsMouseOver()) {
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        ACanvas.fillPath(path, theme::courses::PracticeRoleHot.Q());
    }
    const float w = dexChars->Width();
    // The button's Tag less one picks the figure. It is centred by its own width and starts 5 px
    // down, the same 5 that ArrangeLayouts adds when it works out where the name goes.
    dexChars->Draw(ACanvas, float(r.width() - w) / 2 + shift, 5 + shift, AButton.Tag - 1, AButton.AbsoluteOpacity(), 1.0f);
}

void TKySpeakPracticeFrm::PaintCallout(QPainter& ACanvas)
{
    if (FCalloutDib && !FCalloutDib->IsEmpty())
        FCalloutDib->Draw9Patches(ACanvas, QRectF(panCallout->rect()), 2.0f, 1.0f);
}

// The lit picture is drawn over the empty one from row top downwards. With a height of 40 and a
// peak of 0.25, top is 30, so source rows 30 to 39 land at y 15 with a height of 5.
void PaintLevelMeter(QPainter& ACanvas, const QImage& AEmpty, const QImage& ALit, double APeak)
{
    if (AEmpty.isNull())
        return;
    // Both pictures at half their pixel size; the lit one shows its lower part up to the peak.
    const QRectF whole(0, 0, AEmpty.width() / 2.0, AEmpty.height() / 2.0);
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
    ACanvas.drawImage(whole, AEmpty);
    if (ALit.isNull())
        return;
    const double peak = std::clamp(APeak, 0.0, 1.0);
    const int h = ALit.height();
    // Cutting to a whole number moves top up the picture, so a small peak still lights a row: 40 -
    // 0.4 gives 39. A peak of 0 gives 40, and the test below leaves the empty picture alone.
    const int top = int(h - peak * h);
    if (top >= h)
        return;
    const QRectF source(0, top, ALit.width(), h - top);
    const QRectF target(0, top / 2.0, ALit.width() / 2.0, (h - top) / 2.0);
    ACanvas.drawImage(target, ALit, source);
}

void TKySpeakPracticeFrm::PaintMeter(QPainter& ACanvas) { PaintLevelMeter(ACanvas, FMeterEmpty, FMeterColor, Dialog->PeakLevel()); }

// --- Layout ---

void TKySpeakPracticeFrm::resizeEvent(QResizeEvent*) { ArrangeLayouts(); }

// Places the parts anew from the page's width and height. It also reads whether Char3 is hidden
// and the size of the picture, so a change of either shows only after another call.
void TKySpeakPracticeFrm::ArrangeLayouts()
{
    const int w = width();
    const int h = height();
    const bool narrow = w < 640;
    constexpr int kTitle = 48;
    constexpr int kPlayRow = 52;
    // Two fifths of the height, within 150 to 300: a height of 600 gives 240, 300 gives 150 and
    // 900 gives 300.
    const int board = std::clamp(h * 2 / 5, 150, 300);
    layoutTop->setGeometry(0, 0, w, kTitle + board + kPlayRow);
    panTitle->setGeometry(0, 0, w, kTitle);
    cmdShowList->setGeometry(6, 4, 40, 40);
    lbTitle->setGeometry(52, 0, std::max(0, w - 104), kTitle);
    panDark->setGeometry(0, kTitle, w, board);
    // isHidden tells an explicit hide, so the count is right even before the page itself is on
    // screen, when isVisible would be false for all three.
    const int roles = Char3->isHidden() ? 2 : 3;
    // At a width of 400 a slot is 76, so three roles take 228 and leave 148 for the picture box.
    const int slot = narrow ? std::min(96, (w - 16) / 5) : 120;
    const int charsWidth = roles * slot;
    const int pictureWidth = std::max(0, w - charsWidth - 24);
    // The white panel frames the picture at its own aspect.
    const QRectF box(12, 12, pictureWidth, board - 24);
    // The 8 px added to width and height are the white border, 4 px all round, which Picture's
    // inset below gives back; an empty image takes the whole box.
    const TOrvImage& image = Picture->Image();
    const QRect framed = image.Empty()
        ? box.toRect()
        : FitRectInto(QRectF(0, 0, image.Width() + 8, image.Height() + 8), box).toRect();
    panPicture->setGeometry(framed);
    Picture->setGeometry(4, 4, std::max(0, framed.width() - 8), std::max(0, framed.height() - 8));
    TDexPicture* chars[] = { Char1, Char2, Char3 };
    TFxLabel* labels[] = { lbChar1, lbChar2, lbChar3 };
    const int picSize = std::min(slot - 12, board - 44);
    // All three figures are placed even with two roles; the third then starts at w - 8, where it
    // stays hidden.
    for (int i = 0; i < 3; ++i) {
        const int x = w - charsWidth - 8 + i * slot;
        const int y = (board - picSize - 26) / 2;
        chars[i]->setGeometry(x + (slot - picSize) / 2, y, picSize, picSize);
        labels[i]->setGeometry(x, y + picSize + 2, slot, 24);
    }
    const int row = kTitle + board;
    cmdPlay->setGeometry(10, row + 6, 40, 40);
    cmdStop->setGeometry(56, row + 6, 40, 40);
    ckRepeat->setGeometry(110, row + 12, 120, 28);

    const int top = row + kPlayRow;
    const int bottom = std::max(0, h - top);
    AdvPanel1->setGeometry(0, top, w, bottom);
    for (QWidget* l : { layoutText, layoutChooser, layoutPerform })
        l->setGeometry(0, 0, w, bottom);

    // The text beside the practice column, or above it when narrow.
    const int side = narrow ? w : 300;
    // At a width of 900 the text gets 600 and the practice column starts at 620; when narrow, the
    // text takes the full width and leaves 160 px below it for the column.
    const int docWidth = narrow ? w : w - side;
    const int docHeight = narrow ? std::max(0, bottom - 160) : bottom;
    Doc->setGeometry(12, 6, std::max(0, docWidth - 18), std::max(0, docHeight - 6));
    // The dividing line is looked up by object name, so layoutText needs a child named lineText
    // before the first layout.
    QWidget* line = layoutText->findChild<QWidget*>(QStringLiteral("lineText"));
    if (narrow)
        line->setGeometry(0, docHeight, w, 1);
    else
        line->setGeometry(docWidth, 0, 1, bottom);
    const int sx = narrow ? 12 : docWidth + 20;
    const int sy = narrow ? docHeight + 10 : 20;
    cmdPractice->setGeometry(sx, sy, std::min(260, w - 24), 44);
    lbSoundNormal->setGeometry(sx, sy + 52, narrow ? w - 24 : 260, narrow ? 90 : 120);
    lbNoRecord->setGeometry(lbSoundNormal->geometry());

    // The chooser: the role buttons in a row, the switch below.
    cmdBack1->setGeometry(10, 10, 40, 40);
    lbChoose->setGeometry(60, 10, std::max(0, w - 70), 40);
    const int button = narrow ? std::min(110, (w - 40) / 3) : 130;
    const int gap = 16;
    // Only the shown roles count, so two buttons are centred as well as three: at a width of 900,
    // three take 422 from x 239 and two take 276 from x 312.
    const int rowWidth = roles * button + (roles - 1) * gap;
    const int bx = (w - rowWidth) / 2;
    TSpeakRoleButton* persons[] = { Person1, Person2, Person3 };
    TFxLabel* personLabels[] = { lbPerson1, lbPerson2, lbPerson3 };
    // The name sits under the figure, whatever the figure's size.
    const int labelTop = std::max(button - 26, 5 + int(dexChars->Height()) + 8);
    const int buttonHeight = labelTop + 30;
    for (int i = 0; i < 3; ++i) {
        persons[i]->setGeometry(bx + i * (button + gap), 60, button, buttonHeight);
        personLabels[i]->setGeometry(0, labelTop, button, 26);
    }
    lbShowText->setGeometry(bx, 60 + buttonHeight + 16, 100, 32);
    ckShowText->setGeometry(bx + 100, 60 + buttonHeight + 16, 40, 32);

    // The practice.
    cmdBack2->setGeometry(10, 10, 40, 40);
    panMeter->setGeometry(w - 140, 22, 120, 10);
    // Both steps fill the same area under the 56 px strip that holds cmdBack2 and the meter.
    for (QWidget* l : { layoutStarting, layoutRecording })
        l->setGeometry(0, 56, w, std::max(0, bottom - 56));
    const int startWidth = std::min(300, w - 24);
    cmdStartPractice->setGeometry((w - startWidth) / 2, 10, startWidth, 48);
    const int noteWidth = std::min(560, w - 24);
    lbStartNote->setGeometry((w - noteWidth) / 2, 70, noteWidth, 48);
    lbMicNote->setGeometry((w - noteWidth) / 2, 122, noteWidth, 48);

    const int charBox = narrow ? 72 : 110;
    picCurrentChar->setGeometry(16, 6, charBox, charBox);
    lbCurrentChar->setGeometry(0, 8 + charBox, charBox + 32, 26);
    const int calloutX = charBox + 40;
    const int calloutWidth = std::max(0, w - calloutX - 16);
    const int calloutHeight = narrow ? 110 : 120;
    panCallout->setGeometry(calloutX, 6, calloutWidth, calloutHeight);
    lbText->setGeometry(34, 14, std::max(0, calloutWidth - 52), calloutHeight - 28);
    picState->setGeometry(calloutX, calloutHeight + 14, 40, 40);
    lbSilent->setGeometry(calloutX, calloutHeight + 14, calloutWidth, 40);
    ltNormalize->setGeometry(calloutX + 50, calloutHeight + 16, 220, 40);
    cmdStopPractice->setGeometry(std::max(calloutX, w - 150), calloutHeight + 14, 130, 40);

    // The replay buttons sit below the last line's bubble, which stays in view.
    layoutReplay->setGeometry(0, 56 + calloutHeight + 64, w, 64);
    // At a width of 400 each button is 120 wide, and with two gaps of 10 the row runs from x 10 to
    // 390.
    const int replayWidth = narrow ? (w - 40) / 3 : 170;
    const int rx = (w - 3 * replayWidth - 20) / 2;
    cmdReplay->setGeometry(rx, 10, replayWidth, 44);
    cmdStopReplay->setGeometry(rx + replayWidth + 10, 10, replayWidth, 44);
    cmdRedo->setGeometry(rx + 2 * (replayWidth + 10), 10, replayWidth, 44);
}
