// The illustration window with the program's own pictures: its sound button stands turned.
#include "../ChildOf.h"
#include "UiTestSupport.h"

#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/ShowPicFrm.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <gtest/gtest.h>

// Compares the window's button with a second one that carries the same glyph unturned, so the
// check does not depend on a stored picture.
TEST(ShowPicContent, TheSoundButtonIsTheSpeakerTurnedByHalfATurn)
{
    TKyDataObj data { nullptr, QStringLiteral(PROGRAM_DIR) };
    data.Setup();
    TScreenContext context;
    context.Data = &data;
    TShowPicFrm window(nullptr, context);
    window.SetWord(QStringLiteral("apple"), 12);
    ASSERT_TRUE(ShowAndActivate(&window));
    QWidget plainParent;
    // The parent on the stack deletes this button.
    auto* plain = new TDexButton(&plainParent);
    const std::unique_ptr<TOrvResourceFile> pack = data.OpenResourceFile();
    LoadButtonGlyph(*plain, *pack, 134);
    // Both faces need the same size, or the images could not be equal.
    plain->SetBounds(0, 0, ChildOf<TDexButton>(window, "cmdSound")->Width(), ChildOf<TDexButton>(window, "cmdSound")->Height());
    ASSERT_TRUE(ShowAndActivate(&plainParent));
    // Each face alone, on a clear ground.
    const auto face = [](QWidget* w) {
        QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Leaving out DrawWindowBackground keeps the ground transparent, so the parents'
        // backgrounds do not enter the comparison.
        w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage turned = face(ChildOf<TDexButton>(window, "cmdSound"));
    const QImage upright = face(plain);
    // A face that looks the same both ways up would pass the next check without being turned.
    EXPECT_NE(turned, upright);
    // Mirroring on both axes is a half turn: in a 20 by 20 image the pixel at (0, 0) lands at (19,
    // 19).
    EXPECT_EQ(turned, upright.mirrored(true, true));
    SaveShot(window.grab().toImage(), QStringLiteral("showpic-turned-sound"));
}
