// The three picture and example sub-screens on the demo data, for a person to look at: the
// catalogue and a subject, the browser with contentgen's illustrations, and a question of the
// quiz, at a wide and a narrow size.
#include "../ChildOf.h"
#include "VocScreenFixture.h"

#include "Illustrations.h"
#include "SubjectTable.h"

#include "controls/DFCheckbox.h"
#include "controls/FxLabel.h"
#include "controls/ImageBrowser.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFObj.h"
#include "exercises/TrackerModel.h"
#include "imaging/DibObject.h"
#include "modules/words/VocExampleFrm.h"
#include "modules/words/VocPicBrowseFrm.h"
#include "modules/words/VocPicturesFrm.h"
#include "shell/ConfigFile.h"

#include <QPainter>
#include <QTest>

namespace {

class VocPictureShots : public VocScreen {
protected:
    void TearDown() override
    {
        delete Browser.data();
        VocScreen::TearDown();
    }
    QPointer<TKyVocPicBrowseFrm> Browser;
};

} // namespace

TEST_F(VocPictureShots, TheQuizShowsAQuestionFromTheDemoDictionary)
{
    for (const QSize size : { QSize(1280, 800), QSize(800, 700) }) {
        runState<TVocHubRunState>().LastChild = 5;
        open(size);
        auto* quiz = dynamic_cast<TKyVocExampleFrm*>(Vocab->CurrentChild());
        ASSERT_NE(quiz, nullptr);
        for (int i = 0; i < 200 && (quiz->Searching() || quiz->CurrentWord().isEmpty()); ++i)
            advance(20);
        ASSERT_FALSE(quiz->CurrentWord().isEmpty());
        ASSERT_FALSE(quiz->GaveUp());
        EXPECT_TRUE(quiz->Box(6)->isVisible());
        SaveShot(Host->grab().toImage(), QStringLiteral("examples-%1").arg(size.width()));
        closeWindow();
    }
}

TEST_F(VocPictureShots, TheBrowserShowsTheDemoIllustrations)
{
    QTemporaryDir work;
    QString error;
    const QString data = programFile(QStringLiteral("Data"));
    QFile::remove(data + QStringLiteral("/Illustrations.idx"));
    ASSERT_TRUE(WriteIllustrationTable(data + QStringLiteral("/Illustrations.oda"), work.path(), DrawIllustrations(),
        data + QStringLiteral("/Illustrations.idx"), error))
        << qPrintable(error);
    openWindow();
    for (const QSize size : { QSize(1100, 700), QSize(700, 900) }) {
        delete Browser.data();
        Browser = new TKyVocPicBrowseFrm(nullptr, context());
        Browser->resize(size);
        ASSERT_TRUE(ShowAndActivate(Browser));
        Browser->Setup();
        for (int i = 0; i < 60; ++i)
            advance(30);
        EXPECT_GT(ChildOf<TOrvImageODFBrowser>(*Browser, "PicBrowser")->Count(), 30u);
        EXPECT_FALSE(Browser->Randoms().empty());
        SaveShot(Browser->grab().toImage(), QStringLiteral("browser-%1").arg(size.width()));
    }
    Browser->SetCategory(PictureCategories[2].Bits);
    Browser->cmdCategoriesClick();
    advance(30);
    SaveShot(Browser->grab().toImage(), QStringLiteral("browser-animals"));
}

TEST_F(VocPictureShots, TheDemoSubjectIsShownWithItsWords)
{
    // A demo subject as the server holds it, written as contentgen writes it, with a scene of our own.
    QImage scene(960, 560, QImage::Format_ARGB32_Premultiplied);
    scene.fill(QColor(0xFB, 0xF1, 0xDE));
    {
        QPainter p(&scene);
        p.setBrush(QColor(0xD8, 0x40, 0x38));
        p.drawEllipse(QRect(300, 200, 120, 100));
    }
    TTrackerModel m(QRectF(0, 0, 960, 560));
    TDibObject dib;
    dib.AssignBitmap(scene);
    m.SetImage(dib);
    m.AddItem(QRect(300, 200, 120, 100), QStringLiteral("kettle"));
    QTemporaryDir work;
    QString error;
    ASSERT_TRUE(WriteSubjectTable(programFile(QStringLiteral("Data/Kitchen.oda")), work.path(), m.GetDataBuffer(90),
        { { QStringLiteral("kettle"), QStringLiteral("(n) ấm đun nước (ấm điện)"), {} },
            { QStringLiteral("cup"), QStringLiteral("(n) cái tách, cái chén"), {} } },
        error));
    WriteConfigInt(configFile(), QStringLiteral("VocabularyPictures"), 1);
    runState<TVocHubRunState>().LastChild = 1;
    open(QSize(1100, 760));
    auto* screen = dynamic_cast<TKyVocPicturesFrm*>(Vocab->CurrentChild());
    ASSERT_NE(screen, nullptr);
    screen->ContentHottrack(QStringLiteral("kettle"));
    settle();
    SaveShot(Host->grab().toImage(), QStringLiteral("pictures-kitchen"));
    // The word list keeps its 200-wide columns, made before the list had its size, and a word
    // clicked in it is named in the strip above as it plays.
    TOrvListControl* list = ChildOf<TOrvListControl>(*screen, "listWords");
    EXPECT_EQ(list->ColumnWidth(), 200);
    ASSERT_EQ(list->Count(), 2);
    ASSERT_EQ(ChildOf<TFxLabel>(*screen, "lbPreview")->Text(), screen->WordList()[1]);
    const QRectF cup = list->ListModel()->GetItemRect(0);
    QTest::mouseClick(list, Qt::LeftButton, {}, cup.center().toPoint());
    settle();
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(ChildOf<TFxLabel>(*screen, "lbPreview")->Text(), screen->WordList()[0]);
    // The selected row's inks keep their contrast: its word's red and its text's dark ink on
    // the bar, no light text on a deep blue.
    const QImage rows = list->grab().toImage();
    const double scale = rows.devicePixelRatio();
    const QColor bar = rows.pixelColor(int((cup.right() - 3) * scale), int((cup.top() + 2) * scale));
    EXPECT_GT(bar.lightness(), 180) << bar.name().toStdString();
    SaveShot(Host->grab().toImage(), QStringLiteral("pictures-kitchen-clicked@%1x").arg(ExpectedScale()));
    screen->ShowSubjectList();
    settle();
    SaveShot(Host->grab().toImage(), QStringLiteral("pictures-catalogue-open"));
}
