// Image buttons as a user sees them, with the demo pack's pictures and the demo font: each state
// shows its own face, and a caption reads in every state.
#include "LookSupport.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "foundation/GeneralTypes.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace look;

const TDexButtonState kStates[] = { TDexButtonState::Normal, TDexButtonState::Pressed, TDexButtonState::Disabled,
    TDexButtonState::Hot };

void PutInState(TDexButton* b, TDexButtonState state)
{
    switch (state) {
    case TDexButtonState::Normal:
        break;
    case TDexButtonState::Pressed:
        b->SetStaysPressed(true);
        b->SetIsPressed(true);
        break;
    case TDexButtonState::Disabled:
        b->setEnabled(false);
        break;
    case TDexButtonState::Hot: {
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(b, &enter);
        break;
    }
    }
}

QColor Centre(const QImage& shot, const QWidget* w, double dx = 0, double dy = 0)
{
    const QPointF c = QRectF(w->geometry()).center() + QPointF(dx, dy);
    return LogicalPixel(shot, c.x(), c.y());
}

TEST(LookButtons, EachStateShowsItsOwnFaceAndCaptionsRead)
{
    TDemoContent* content = TDemoContent::Get();
    ASSERT_NE(content, nullptr);
    QWidget form;
    form.resize(600, 140);
    WhiteGround(form);
    // A four-state button of the pack (the notebook's "input" button) and a caption button in the
    // default colours, in each state.
    TDEXImage list;
    std::unique_ptr<TDibObject> faces = content->Picture(113);
    ASSERT_NE(faces, nullptr);
    list.AssignDib(faces.get());
    std::vector<TDexButton*> pictures;
    std::vector<TDexButton*> captions;
    for (int i = 0; i < 4; ++i) {
        auto* picture = new TDexButton(&form);
        picture->SetBounds(10 + i * 145, 10, 134, 44);
        picture->SetImage(&list);
        pictures.push_back(picture);
        auto* caption = new TDexButton(&form);
        caption->SetBounds(10 + i * 145, 70, 134, 44);
        caption->SetText(QStringLiteral("Học từ"));
        caption->SetUseDibFont(true);
        caption->SetTextSettings({ QStringLiteral("Charter"), 22.0f, false, false });
        caption->SetFill(true);
        caption->SetOutline(true);
        caption->SetXRadius(6);
        caption->SetYRadius(6);
        captions.push_back(caption);
    }
    ASSERT_TRUE(ShowAndActivate(&form));
    for (int i = 0; i < 4; ++i) {
        PutInState(pictures[std::size_t(i)], kStates[i]);
        PutInState(captions[std::size_t(i)], kStates[i]);
    }
    const QImage shot = Shoot(form, QStringLiteral("look-buttons"));

    // The pack's faces: the disabled one grey, the hot one lighter than the normal one.
    const QColor normal = Centre(shot, pictures[0], -50, 0);
    const QColor disabled = Centre(shot, pictures[2], -50, 0);
    const QColor hot = Centre(shot, pictures[3], -50, 0);
    EXPECT_LT(disabled.hsvSaturation(), 60) << "the disabled face is grey";
    EXPECT_GT(normal.hsvSaturation(), 100) << "the normal face is coloured";
    EXPECT_GT(hot.lightness(), normal.lightness()) << "the hot face lights up";
    EXPECT_GT(hot.hsvSaturation(), 60) << "the hot face is no disabled face";

    // Each caption stands out from its face: the ink of the caption against the face beside it.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(int(kStates[i]));
        const TDexButton* b = captions[std::size_t(i)];
        const QRect box = QRectF(QRectF(b->geometry()).topLeft() * shot.devicePixelRatio(),
            QSizeF(b->geometry().size()) * shot.devicePixelRatio())
                              .toRect()
                              .adjusted(6, 6, -6, -6);
        const QColor face = LogicalPixel(shot, b->geometry().left() + 8, b->geometry().center().y());
        QColor ink = face;
        double best = 1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                const double k = ContrastRatio(c.rgb() & 0xFFFFFF, face.rgb() & 0xFFFFFF);
                if (k > best) {
                    best = k;
                    ink = c;
                }
            }
        if (kStates[i] == TDexButtonState::Disabled)
            EXPECT_GT(best, 1.5);
        else
            EXPECT_GE(best, 3.0) << "caption " << qPrintable(ink.name()) << " on " << qPrintable(face.name());
    }
}

} // namespace
