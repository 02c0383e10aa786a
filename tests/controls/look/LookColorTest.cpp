// The colour dialog and the colour selector as a user sees them: labels whole, buttons that look
// pressable, fields whose digits the caret leaves alone, markers that point where the colour is.
#include "LookSupport.h"

#include "controls/AdvSpinBox.h"
#include "controls/ColorCtrls.h"
#include "controls/ColorEditor.h"
#include "controls/ColorSelectorFrm.h"
#include "controls/ColorSelectorFrmParts.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "foundation/GeneralTypes.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace look;

// The ink of a widget's own picture that stands out from its background colour.
QRect InkBox(QWidget* w, QColor background, int minContrastTimes10 = 15)
{
    const QImage shot = w->grab().toImage();
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (ContrastRatio(shot.pixelColor(x, y).rgb() & 0xFFFFFF, background.rgb() & 0xFFFFFF) * 10 > minContrastTimes10)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(LookColor, TheDialogsLabelsButtonsAndFieldsRead)
{
    ASSERT_NE(TDemoContent::Get(), nullptr);
    TColorEditor dialog;
    dialog.SetSelColor(0xFF3A6EA5);
    ASSERT_TRUE(ShowAndActivate(&dialog));
    dialog.edHue()->setFocus();
    QTest::qWait(10);
    Shoot(dialog, QStringLiteral("look-color-dialog"));
    dialog.TabControl1()->SetTabIndex(1);
    const QImage custom = Shoot(dialog, QStringLiteral("look-color-dialog-custom"));
    (void)custom;

    // Every label shows whole: its ink stays inside it with room to spare on the left.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // The controls carry no meta-object of their own, so they are told apart by their type.
        auto* label = dynamic_cast<TFxLabel*>(w);
        if (!label || !label->isVisible() || label->Text().isEmpty())
            continue;
        SCOPED_TRACE(label->Text().toStdString());
        const QRect ink = InkOf(*label);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.left(), 0) << "cut at the left edge";
        EXPECT_LT(ink.right(), int(label->width() * label->devicePixelRatioF()) - 1) << "cut at the right edge";
    }
    // The focused field shows its number selected, no caret on its digits; its step signs show.
    EXPECT_TRUE(dialog.edHue()->findChild<QLineEdit*>()->hasSelectedText());
    {
        const QImage field = dialog.edHue()->grab().toImage();
        const QPointF minus = dialog.edHue()->MinusButtonRect().center() * field.devicePixelRatio();
        double best = 1;
        for (int dx = -6; dx <= 6; ++dx) {
            const QColor c = field.pixelColor(int(minus.x()) + dx, int(minus.y()));
            best = std::max(best, ContrastRatio(c.rgb() & 0xFFFFFF, 0x2F2F2F));
        }
        EXPECT_GE(best, 3.0) << "the minus sign is lost on its field";
    }
    // OK and CANCEL read as live buttons: their captions stand out from their faces.
    for (TDexButton* button : { dialog.cmdOK(), dialog.cmdCancel() }) {
        SCOPED_TRACE(button->Text().toStdString());
        const QImage face = button->grab().toImage();
        const QColor back = face.pixelColor(face.width() / 10, face.height() / 2);
        const QRect ink = InkBox(button, back, 45);
        EXPECT_FALSE(ink.isEmpty()) << "the caption is lost on its face " << qPrintable(back.name());
    }
}

TEST(LookColor, TheSelectorsMarkersPointAtTheColour)
{
    ASSERT_NE(TDemoContent::Get(), nullptr);
    TColorSelectorFrm frame;
    frame.resize(364, 425);
    frame.SetUseAlpha(true);
    frame.SetColor(0xFF000000);
    ASSERT_TRUE(ShowAndActivate(&frame));
    frame.TabControl1()->SetTabIndex(1);
    Shoot(frame, QStringLiteral("look-color-selector-black"));
    // At black the lightness arrow points at the bar's black end, its bottom.
    const QRect bar = frame.ColorBar()->geometry();
    const QRect arrow = frame.Indicator()->geometry();
    EXPECT_GT(arrow.center().y(), bar.top() + bar.height() * 3 / 4);
    // "Alpha:" shows whole and keeps apart from its bar.
    const QRect alphaInk = InkOf(*frame.lbAlpha());
    const double dpr = frame.devicePixelRatioF();
    EXPECT_LT(alphaInk.right(), int(frame.lbAlpha()->width() * dpr) - 1);
    EXPECT_LE(frame.lbAlpha()->geometry().left() + alphaInk.right() / dpr + 3, frame.AlphaTrackBar1()->geometry().left());

    // A pick in the picker's corner shows its whole ring.
    QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {}, frame.ColorPicker()->mapTo(&frame, QPoint(0, 0)));
    Shoot(frame, QStringLiteral("look-color-selector-corner"));
    const QRect ring = frame.imgPick()->geometry();
    const QRect picker = frame.ColorPicker()->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), picker.size()).contains(ring)) << "the ring is cut by the picker's edge";
}

} // namespace
