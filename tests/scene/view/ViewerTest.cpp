// The viewer on Qt's offscreen platform, driven by synthetic events; its pictures go to
// KY_TEST_SHOTS at the run's scale.
#include "SceneTestSupport.h"

#include "DemoScenes.h"
#include "KillSupport.h"
#include "UiTestSupport.h"
#include "controls/DexButton.h"
#include "imaging/DibCanvas.h"
#include "platform/ui/Clock.h"
#include "scene/view/Player.h"
#include "scene/view/Viewer.h"

#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// The viewer's parent, which hears the keys the viewer lets through.
class TForm : public QWidget {
public:
    QList<int> Keys;

protected:
    void keyPressEvent(QKeyEvent* e) override { Keys << e->key(); }
};

class Viewer : public ::testing::Test {
protected:
    TTraceEngine Scripts;
    QTemporaryDir Dir;
    TForm Form;
    TDGViewer* View { nullptr };

    void SetUp() override
    {
        TClock::UseManualTime();
        Form.resize(400, 200);
        View = new TDGViewer(&Form);
        View->SetBounds(0, 0, 400, 200);
    }
    void TearDown() override { TClock::UseRealTime(); }

    // A 200 x 100 scene (the viewer shows it at twice its size) with a box at (80, 0) that takes
    // presses; extra adds scripts before it is saved.
    QString makeScene(const QString& name, const std::function<void(TDGScene&)>& extra = {})
    {
        auto scene = NewScene();
        scene->SetDibAttr(200, 100);
        scene->SetViewTo(200, 100);
        AddDraw(*scene, u"Back"_qs, 0, 0, 200, 100);
        TDGObjDraw* box = AddDraw(*scene, u"Box"_qs, 80, 0, 40, 100);
        box->SetAttributesText(u"IgnoreClick:0\r"_qs);
        box->SetMacro(evOnMouseDown, ParseMacroText(u"?box"_qs));
        if (extra)
            extra(*scene);
        const QString file = Dir.filePath(name + u".gmf"_qs);
        EXPECT_TRUE(scene->SaveToFile(file));
        return file;
    }
    void start(const QString& file)
    {
        ASSERT_TRUE(ShowAndActivate(&Form));
        ASSERT_TRUE(View->LoadFromFile(file));
        View->Play();
        View->setFocus();
        QCoreApplication::processEvents();
    }
    TDGScene& scene() const { return *View->Player()->MainScene(); }
    bool key(int id) const { return scene().KeyBuffered(id); }
    void press(int x, int y) { QTest::mousePress(View, Qt::LeftButton, {}, QPoint(x, y)); }
    void release(int x, int y) { QTest::mouseRelease(View, Qt::LeftButton, {}, QPoint(x, y)); }
};

} // namespace

TEST_F(Viewer, PressesNearTheEdgesHoldTheArrowKeys)
{
    start(makeScene(u"Edge"_qs));
    EXPECT_EQ(View->ViewWidth(), 200);
    EXPECT_EQ(View->Player()->SceneScale(), QSizeF(2, 2));
    press(20, 100);
    release(20, 100);
    EXPECT_FALSE(key(1)); // AutoNavigate is off
    View->AutoNavigate = true;
    press(20, 100);
    EXPECT_TRUE(key(1));
    EXPECT_EQ(View->Navigating(), 1);
    release(20, 100);
    EXPECT_FALSE(key(1));
    press(390, 100);
    EXPECT_TRUE(key(2));
    release(390, 100);
    EXPECT_FALSE(key(2));
    // The box (viewer x 160 ... 240) takes the press: no key.
    Scripts.Trace.clear();
    View->SetBounds(0, 0, 100, 200); // the box now lies within 88 of the left edge
    View->CheckResize();
    EXPECT_EQ(View->Player()->SceneScale(), QSizeF(0.5, 2));
    press(45, 100);
    EXPECT_EQ(Scripts.Trace.size(), 1);
    EXPECT_FALSE(key(1));
    release(45, 100);
}

TEST_F(Viewer, KeysBecomeKeyStatesAndCharacters)
{
    SCOPED_TRACE("keys");
    const QString subFile = makeScene(u"Sub"_qs, [](TDGScene& s) { s.ScriptHost().SetScript(sevGoBack, ParseMacroText(u"?sub back"_qs)); });
    start(makeScene(u"Keys"_qs, [](TDGScene& s) { s.ScriptHost().SetScript(sevKeyPressed, ParseMacroText(u"?pressed"_qs)); }));
    Scripts.Trace.clear();
    QTest::keyPress(View, Qt::Key_Space, {}, 0);
    EXPECT_TRUE(key(5));
    QTest::keyRelease(View, Qt::Key_Space);
    EXPECT_FALSE(key(5));
    QTest::keyPress(View, Qt::Key_Return);
    EXPECT_TRUE(key(6));
    QTest::keyRelease(View, Qt::Key_Return);
    QTest::keyPress(View, Qt::Key_Left);
    EXPECT_TRUE(key(1));
    QTest::keyRelease(View, Qt::Key_Left);
    QTest::keyClick(View, Qt::Key_F5); // consumed without a key state
    EXPECT_EQ(Scripts.Trace, (QStringList { u"pressed(32,0)"_qs, u"pressed(13,0)"_qs }));
    // Volume keys go on to the form; the back key never does.
    QTest::keyClick(View, Qt::Key_VolumeUp);
    QTest::keyClick(View, Qt::Key_Back);
    EXPECT_EQ(Form.Keys, (QList<int> { Qt::Key_VolumeUp }));
    // The back key runs the sub scene's OnGoBack when only it has one.
    View->Player()->MainScene()->Events().OnSceneTask(View->Player()->MainScene(), 2, 0, 0, subFile);
    View->Player()->DoFrame();
    ASSERT_TRUE(View->CanGoBack());
    Scripts.Trace.clear();
    QTest::keyClick(View, Qt::Key_Back);
    ASSERT_EQ(Scripts.Trace.size(), 1);
    EXPECT_TRUE(Scripts.Trace[0].startsWith(u"sub back"));
}

TEST_F(Viewer, KeyButtonsShowForTheScenesKeyScriptsAndPressKeys)
{
    TDexButton* buttons[9];
    for (auto& b : buttons)
        b = new TDexButton(&Form);
    View->controlSpace = buttons[0];
    View->controlLeft = buttons[1];
    View->controlRight = buttons[2];
    View->controlUp = buttons[3];
    View->controlDown = buttons[4];
    View->controlCtrl = buttons[5];
    View->controlShift = buttons[6];
    View->controlJumpLeft = buttons[7];
    View->controlJumpRight = buttons[8];
    start(makeScene(u"Buttons"_qs, [](TDGScene& s) {
        s.ScriptHost().SetScript(1, ParseMacroText(u"left"_qs));
        s.ScriptHost().SetScript(3, ParseMacroText(u"up"_qs));
        s.ScriptHost().SetScript(12, ParseMacroText(u"right"_qs));
        s.ScriptHost().SetScript(18, ParseMacroText(u"ctrl"_qs));
    }));
    std::vector<bool> shown;
    for (TDexButton* b : buttons)
        shown.push_back(b->isVisible());
    EXPECT_EQ(shown, (std::vector<bool> { false, true, true, true, false, true, false, true, false }));
    buttons[7]->SetBounds(0, 150, 40, 40);
    QTest::mousePress(buttons[7], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(key(1));
    EXPECT_TRUE(key(3));
    QTest::mouseRelease(buttons[7], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(key(1));
    EXPECT_FALSE(key(3));
    // A ctrl button that stays pressed keeps the key down; the ctrl key's release lets it go.
    buttons[5]->SetBounds(50, 150, 40, 40);
    buttons[5]->SetStaysPressed(true);
    QTest::mouseClick(buttons[5], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(key(8));
    QTest::keyRelease(View, Qt::Key_Control);
    EXPECT_FALSE(key(8));
    EXPECT_FALSE(buttons[5]->IsPressed());
    // A button that goes away is forgotten.
    delete buttons[2];
    View->UpdateKeyButtons();
    EXPECT_TRUE(View->controlRight.isNull());
}

TEST_F(Viewer, TheKeyboardLiftsThePictureAboveItAndPressesStillHit)
{
    start(makeScene(u"Lift"_qs));
    // A field at scene (80, 70) of 20 x 10, which the viewer shows at (160, 140) ... (200, 160).
    TDGObjDraw* field = AddDraw(scene(), u"Field"_qs, 80, 70, 20, 10);
    scene().ApplyAdditions();
    field->SetAttributesText(u"IgnoreClick:0\r"_qs);
    field->SetMacro(evOnMouseDown, ParseMacroText(u"?field"_qs));
    field->BindMacros();
    field->SetActive(true);
    scene().SetFocus(field);
    ASSERT_EQ(scene().FocusedObj(), field);
    // A keyboard from 120 down covers it: the picture moves up by 40.
    const QPoint origin = View->mapToGlobal(QPoint(0, 0));
    View->KeyboardShown(QRect(origin + QPoint(0, 120), QSize(400, 80)));
    EXPECT_EQ(View->VKScroll().height(), 120 - 160);
    // A press where the field is drawn now reaches it.
    Scripts.Trace.clear();
    press(180, 110);
    release(180, 110);
    ASSERT_EQ(Scripts.Trace.size(), 1);
    EXPECT_TRUE(Scripts.Trace[0].startsWith(u"field"));
    View->KeyboardHidden();
    EXPECT_EQ(View->VKScroll().height(), 0);
    // A keyboard clear of it moves nothing.
    View->KeyboardShown(QRect(origin + QPoint(0, 180), QSize(400, 20)));
    EXPECT_EQ(View->VKScroll().height(), 0);
}

TEST_F(Viewer, SnapshotsGoToThePicturesFolderWholeOrNotAtAll)
{
    start(makeScene(u"Snap"_qs));
    TClock::Advance(30);
    QStringList errors;
    View->OnError = [&errors](TDGViewer*, std::int32_t, const QString& msg) { errors << msg; };
    View->SnapshotFolder = Dir.filePath(u"Pictures/Camera"_qs); // not there yet
    const QString file = View->Snapshot(u"C:\\Scenes\\Garden.gmf"_qs);
    ASSERT_FALSE(file.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(QRegularExpression(u"^Garden\\d{17}\\.jpg$"_qs).match(QFileInfo(file).fileName()).hasMatch());
    QImage shot(file);
    EXPECT_EQ(shot.size(), QSize(200, 100) * ExpectedScale()) << "at the screen's resolution";
    // A folder that cannot be made is reported.
    QFile blocker(Dir.filePath(u"NotAFolder"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    View->SnapshotFolder = Dir.filePath(u"NotAFolder/Camera"_qs);
    EXPECT_TRUE(View->Snapshot(u"Garden"_qs).isEmpty());
    EXPECT_EQ(errors.size(), 1);

    // Killed at any step, the folder holds a whole picture or none.
    const QString folder = Dir.filePath(u"Kill"_qs);
    View->SnapshotFolder = folder;
    const auto prepare = [&] {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    };
    const auto work = [&](const TConfirm& confirm) {
        if (!View->Snapshot(u"Kill"_qs).isEmpty())
            confirm(1);
    };
    const int kills = WalkKills(prepare, work, [&](const TKillRun& run) {
        const QStringList jpegs = QDir(folder).entryList({ u"*.jpg"_qs }, QDir::Files);
        EXPECT_LE(jpegs.size(), 1);
        for (const QString& name : jpegs)
            EXPECT_EQ(QImage(QDir(folder).filePath(name)).size(), QSize(200, 100) * ExpectedScale());
        if (run.Confirmed == 1) {
            EXPECT_EQ(jpegs.size(), 1);
        }
    });
    EXPECT_GT(kills, 0);
}

// A scene shown at its own size and scale is drawn straight onto the window each frame, leaving
// the scene's own picture behind until something asks for it; a click's answer shows in the next
// frame's pixels of the window itself.
TEST(ViewerShots, AFrameAtTheScenesOwnSizeGoesStraightToTheWindow)
{
    TTraceEngine scripts;
    TClock::UseManualTime();
    QTemporaryDir dir;
    auto built = NewScene();
    built->SetDibAttr(200, 100);
    built->SetViewTo(200, 100);
    const int light = built->AddDib(Picture(200, 100, qRgb(250, 250, 250)), u"Back"_qs);
    auto back = std::make_unique<TDGObjDraw>();
    back->SetDibID(std::int16_t(light));
    TDGObjDraw* raw = back.get();
    built->AddObject(std::move(back));
    built->AssignDibToObject(raw, light);
    raw->UpdateLocalRect();
    TDGObjDraw* box = AddDraw(*built, u"Box"_qs, 80, 20, 40, 60);
    box->SetAttributesText(u"IgnoreClick:0\r"_qs);
    box->SetMacro(evOnMouseDown, ParseMacroText(u"delete"_qs));
    const QString file = dir.filePath(u"Straight.gmf"_qs);
    ASSERT_TRUE(built->SaveToFile(file));

    QWidget form;
    form.resize(200, 100);
    auto* view = new TDGViewer(&form);
    view->SetBounds(0, 0, 200, 100);
    ASSERT_TRUE(ShowAndActivate(&form));
    ASSERT_TRUE(view->LoadFromFile(file));
    view->Play();
    TClock::Advance(100);
    // What the window's own pixels hold, without painting it again.
    const auto window = [&] {
        QPaintDevice* device = form.backingStore()->paintDevice();
        return device && device->devType() == QInternal::Image ? *static_cast<QImage*>(device) : QImage();
    };
    const auto at = [](const QImage& image, int x, int y) {
        const double s = image.width() / 200.0;
        return QColor(image.pixel(int(x * s), int(y * s)));
    };
    const auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 100; };
    TDGPlayer* player = view->Player();
    ASSERT_TRUE(player->PictureBehind());
    EXPECT_TRUE(red(at(window(), 100, 50)));

    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 50));
    TClock::Advance(100);
    const QImage shot = window();
    SaveShot(shot, QStringLiteral("viewer-straight-x%1").arg(ExpectedScale()));
    EXPECT_GT(qGray(at(shot, 100, 50).rgb()), 230);
    // The picture still holds the frame drawn when play began.
    ASSERT_TRUE(player->PictureBehind());
    const QImage* picture = player->MainScene()->Canvas()->Bitmap();
    EXPECT_TRUE(red(LogicalPixel(*picture, 100, 50)));
    // Asked for, it is drawn anew and shows the frame the window shows.
    player->UpdatePicture();
    EXPECT_FALSE(player->PictureBehind());
    EXPECT_GT(qGray(LogicalPixel(*picture, 100, 50).rgb()), 230);
    view->Close();
    TClock::UseRealTime();
}

// The scene's picture is drawn at the screen's scale, not drawn at scale 1 and stretched: the
// edge of a box shown at its own size stays one step from dark to light on every device pixel,
// and presses still land in scene units.
TEST(ViewerShots, TheSceneIsDrawnAtTheScreensScale)
{
    TTraceEngine scripts;
    TClock::UseManualTime();
    QTemporaryDir dir;
    auto built = NewScene();
    built->SetDibAttr(200, 100);
    built->SetViewTo(200, 100);
    const int light = built->AddDib(Picture(200, 100, qRgb(250, 250, 250)), u"Back"_qs);
    auto back = std::make_unique<TDGObjDraw>();
    back->SetDibID(std::int16_t(light));
    TDGObjDraw* raw = back.get();
    built->AddObject(std::move(back));
    built->AssignDibToObject(raw, light);
    raw->UpdateLocalRect();
    const int dark = built->AddDib(Picture(40, 100, qRgb(20, 20, 20)), u"Box"_qs);
    auto box = std::make_unique<TDGObjDraw>();
    box->SetObjName(u"Box"_qs);
    box->SetDibID(std::int16_t(dark));
    box->SetAttributesText(u"IgnoreClick:0\r"_qs);
    box->SetMacro(evOnMouseDown, ParseMacroText(u"?box"_qs));
    raw = box.get();
    built->AddObject(std::move(box));
    built->AssignDibToObject(raw, dark);
    raw->SetPosition(80, 0);
    raw->UpdateLocalRect();
    const QString file = dir.filePath(u"Sharp.gmf"_qs);
    ASSERT_TRUE(built->SaveToFile(file));

    QWidget form;
    form.resize(200, 100);
    auto* view = new TDGViewer(&form);
    view->SetBounds(0, 0, 200, 100);
    ASSERT_TRUE(ShowAndActivate(&form));
    ASSERT_TRUE(view->LoadFromFile(file));
    view->Play();
    TClock::Advance(100);
    const double scale = ExpectedScale();
    const QImage* picture = view->Player()->MainScene()->Canvas()->Bitmap();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(200, 100) * scale);
    EXPECT_EQ(view->Player()->MainScene()->Canvas()->CanvasWidth(), 200); // units, as the scene knows them

    const QImage shot = view->grab().toImage();
    SaveShot(shot, QStringLiteral("viewer-sharp-x%1").arg(scale));
    ASSERT_EQ(shot.width(), int(200 * scale));
    const int row = int(50 * scale);
    int between = 0;
    for (int x = int(70 * scale); x < int(130 * scale); ++x) {
        const int grey = qGray(shot.pixel(x, row));
        between += grey > 40 && grey < 230;
    }
    EXPECT_EQ(between, 0);
    EXPECT_LT(qGray(shot.pixel(int(80 * scale), row)), 40);
    EXPECT_GT(qGray(shot.pixel(int(80 * scale) - 1, row)), 230);

    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(scripts.Trace.size(), 1);
    // A picture made for a screen of another scale is made anew at this screen's when it is shown.
    TDGScene* scene = view->Player()->MainScene();
    scene->SetPixelRatio(3);
    scene->SetViewTo(200, 100);
    ASSERT_EQ(scene->Canvas()->PixelRatio(), 3);
    view->grab();
    EXPECT_EQ(scene->Canvas()->PixelRatio(), scale);
    EXPECT_EQ(scene->Canvas()->Bitmap()->size(), QSize(200, 100) * scale);
    view->Close();
    TClock::UseRealTime();
}

// The garden in the viewer with its board as the sub scene, at the run's scale.
TEST(ViewerShots, TheGardenPlaysWithItsBoard)
{
    TTraceEngine scripts;
    TClock::UseManualTime();
    QString error;
    QTemporaryDir dir;
    for (const auto& [build, name] : { std::pair { &BuildGardenScene, u"Garden.gmf" }, std::pair { &BuildGardenSignScene, u"GardenSign.gmf" } }) {
        std::unique_ptr<TDGScene> scene = build(QStringLiteral(CONTENT_DIR), error);
        ASSERT_TRUE(scene) << error.toStdString();
        ASSERT_TRUE(scene->SaveToFile(dir.filePath(QString::fromUtf16(name))));
    }
    QWidget form;
    form.resize(640, 470);
    auto* view = new TDGViewer(&form);
    view->SetBounds(0, 0, 640, 400);
    TDexButton* left = CreateKeyButton(&form, 1);
    left->SetBounds(10, 410, 50, 50);
    TDexButton* space = CreateKeyButton(&form, 5);
    space->SetBounds(70, 410, 120, 50);
    TDexButton* down = CreateKeyButton(&form, 4);
    down->SetBounds(200, 410, 50, 50);
    TDexButton* ctrl = CreateKeyButton(&form, 8);
    ctrl->SetBounds(260, 410, 50, 50);
    view->controlLeft = left;
    view->controlSpace = space;
    view->controlDown = down;
    view->controlCtrl = ctrl;
    ASSERT_TRUE(ShowAndActivate(&form));
    ASSERT_TRUE(view->LoadFromFile(dir.filePath(u"Garden.gmf"_qs)));
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(space->isVisible());
    EXPECT_TRUE(down->isVisible());
    EXPECT_FALSE(ctrl->isVisible());
    view->Play();
    // Its OnInit script asks for the board, as the scripting would.
    TDGScene* main = view->Player()->MainScene();
    main->Events().OnSceneTask(main, 2, 0, 0, u"GardenSign"_qs);
    TClock::Advance(30 * 45);
    EXPECT_EQ(view->Player()->SubScene()->GetObjectCount(), 1);
    const QImage shot = view->grab().toImage();
    EXPECT_EQ(shot.devicePixelRatio(), ExpectedScale());
    SaveShot(form.grab().toImage(), QStringLiteral("viewer-garden-x%1").arg(ExpectedScale()));
    // The board hangs over the garden at its middle top (scene 460 ... 820 wide, 30 ... 114 high).
    const QColor board = LogicalPixel(shot, (460 + 40) / 2.0, 100 / 2.0);
    EXPECT_GT(board.red(), board.blue() + 40);
    view->Close();
    TClock::UseRealTime();
}

// The key pictures are wider or taller than square; a button sized by its screen shows its picture
// whole, fitted and centred, in the picture's own proportions, and dims it while pressed.
TEST(ViewerShots, KeyButtonsFitTheirPicturesInTheirOwnProportions)
{
    QWidget form;
    form.resize(200, 80);
    TDexButton* left = CreateKeyButton(&form, 1);
    left->SetBounds(10, 10, 50, 50);
    TDexButton* down = CreateKeyButton(&form, 4);
    down->SetBounds(70, 10, 56, 48);
    ASSERT_TRUE(ShowAndActivate(&form));
    SaveShot(form.grab().toImage(), QStringLiteral("viewer-key-buttons-x%1").arg(ExpectedScale()));
    // The box round the key's dark face and edge, in logical pixels.
    const auto keyBox = [](TDexButton* button) {
        const QImage shot = button->grab().toImage();
        const double r = shot.devicePixelRatio();
        int l = shot.width(), t = shot.height(), rt = -1, b = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y).lightness() < 90) {
                    l = std::min(l, x);
                    rt = std::max(rt, x);
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
        return QRectF(l / r, t / r, (rt + 1 - l) / r, (b + 1 - t) / r);
    };
    struct Case {
        TDexButton* button;
        double aspect;
    };
    // The pictures are 67 x 47 and 47 x 66 pixels, their key faces 2 pixels in from each side.
    for (const Case& c : { Case { left, 63.0 / 43 }, Case { down, 43.0 / 62 } }) {
        const QRectF key = keyBox(c.button);
        SCOPED_TRACE(key.width());
        const QSizeF size(c.button->Width(), c.button->Height());
        // Fitted: the picture touches two opposite sides of the button, less its own margins.
        EXPECT_TRUE(key.width() > size.width() - 6 || key.height() > size.height() - 8);
        EXPECT_NEAR(key.width() / key.height(), c.aspect, 0.08);
        EXPECT_NEAR(key.center().x(), size.width() / 2, 1.5);
        EXPECT_NEAR(key.center().y(), size.height() / 2, 2);
    }
    const auto dark = [](const QImage& shot) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixelColor(x, y).lightness() < 90;
        return n;
    };
    const int up = dark(left->grab().toImage());
    QTest::mousePress(left, Qt::LeftButton, {}, QPoint(25, 25));
    const int pressed = dark(left->grab().toImage());
    QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_LT(pressed, up / 2) << "the pressed key is dimmed over the light ground";
}
