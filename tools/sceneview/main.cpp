// sceneview FILE [--sub NAME] [--frames N]: plays a scene file (".gmf") in a window with the scene viewer, its
// sounds on the sound output and the on-screen key buttons its key scripts ask for. --sub opens
// NAME as the sub scene, as a scene's LoadSubScene line does. Objects that a scene leaves to its
// host to draw are drawn as plates bearing their names.
//
// sceneview CHARACTER.chr: plays an animated character file, with a button for each gesture.
//
// --frames N plays headless (on Qt's offscreen platform unless QT_QPA_PLATFORM names another) and
// ends the viewer after N frames of 30 ms (status 0 when the file played), for tests.
//
// Exit status 1 when the file cannot be played, 2 for wrong arguments.
#include "HostDrawing.h"

#include "controls/DexButton.h"
#include "imaging/DGContext.h"
#include "platform/audio/SoundEngine.h"
#include "platform/ui/Timer.h"
#include "scene/model/DibCharacter.h"
#include "scene/view/Player.h"
#include "scene/view/Viewer.h"
#include "scene/objects/SceneObjects.h"
#include "scene/scripting/MacroEngine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// The character drawn each 30 ms tick, at its frame's size twice over.
class TCharacterView : public QWidget {
public:
    explicit TCharacterView(TDibCharacter& character)
        : FCharacter(character)
        , FContext(character.Header().Width * 2 + 40, character.Header().Height * 2 + 40)
    {
        setFixedSize(FContext.Width(), FContext.Height());
        FCharacter.SetScaleX(2);
        // The frame grows about its centre: half a frame each way.
        FCharacter.SetXPos(20 + character.Header().Width / 2.0f);
        FCharacter.SetYPos(20 + character.Header().Height / 2.0f);
        FCharacter.SetBoundary(100000);
        FTimer.SetInterval(30);
        FTimer.OnTimer = [this] {
            FCharacter.DoAction();
            // A walk that reaches the edge comes back in at the other side.
            if (FCharacter.XPos() > width())
                FCharacter.SetXPos(-float(FCharacter.Width()));
            update();
        };
        FTimer.SetEnabled(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        FContext.Clear();
        if (FContext.BeginScene()) {
            FCharacter.DrawOn(&FContext);
            FContext.EndScene();
        }
        QPainter p(this);
        p.fillRect(rect(), QColor(230, 240, 225));
        FContext.DrawOn(&p, 0, 0, 1);
    }

private:
    TDibCharacter& FCharacter;
    TDGDibContext FContext;
    TTimer FTimer;
};

// Ends the run after frames ticks when frames is above 0. When KY_TEST_SHOTS names a folder,
// the window is saved there first, so a person can look at what the test played.
void quitAfter(int frames, QWidget* window, const QString& file)
{
    if (frames <= 0)
        return;
    QTimer::singleShot(frames * 30, qApp, [window, file] {
        const QString shots = qEnvironmentVariable("KY_TEST_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            const QString name = QStringLiteral("sceneview-%1-x%2.png")
                                     .arg(QFileInfo(file).completeBaseName())
                                     .arg(window->devicePixelRatioF());
            window->grab().save(QDir(shots).filePath(name));
        }
        QApplication::exit(0);
    });
}

int playCharacter(const QString& file, int frames)
{
    TDibCharacter character;
    if (!character.LoadFromFile(file)) {
        std::fprintf(stderr, "sceneview: %s is no character file\n", qPrintable(file));
        return 1;
    }
    QWidget window;
    window.setWindowTitle(QFileInfo(file).fileName());
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new TCharacterView(character));
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < character.GestureCount(); ++i) {
        const QString name = character.GetGestureName(i);
        auto* button = new QPushButton(name);
        QObject::connect(button, &QPushButton::clicked, [&character, name] { character.Play(name, false); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    window.show();
    if (character.GestureCount() > 1)
        character.Play(character.GetGestureName(1), false);
    quitAfter(frames, &window, file);
    return QApplication::exec();
}

int playScene(const QString& file, const QString& sub, int frames)
{
    QWidget window;
    window.setWindowTitle(QFileInfo(file).fileName());
    auto* layout = new QVBoxLayout(&window);
    auto* view = new TDGViewer;
    view->AutoNavigate = true;
    layout->addWidget(view, 1);
    auto* keys = new QHBoxLayout;
    QPointer<TDexButton>* buttonOf[] = { &view->controlLeft, &view->controlRight, &view->controlUp, &view->controlDown,
        &view->controlSpace, &view->controlCtrl, &view->controlShift };
    const int ids[] = { 1, 2, 3, 4, 5, 8, 9 };
    for (int i = 0; i < 7; ++i) {
        TDexButton* button = CreateKeyButton(&window, ids[i]);
        button->setFixedSize(ids[i] == 5 ? 160 : 56, 48);
        *buttonOf[i] = button;
        keys->addWidget(button);
    }
    keys->addStretch();
    layout->addLayout(keys);
    view->OnError = [](TDGViewer*, std::int32_t, const QString& msg) {
        std::fprintf(stderr, "sceneview: %s\n", qPrintable(msg));
    };
    view->OnLog = [](TDGScene*, const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); };
    InstallHostDrawing(*view);
    if (!view->LoadFromFile(file)) {
        std::fprintf(stderr, "sceneview: cannot load %s\n", qPrintable(file));
        return 1;
    }
    view->SetDataPath(QFileInfo(file).absolutePath());
    // The scene's own size, made smaller to fit the screen.
    QSize size(view->ViewWidth(), view->ViewHeight());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.scaled(screen->availableSize() * 0.85, Qt::KeepAspectRatio).boundedTo(size);
    view->setMinimumSize(size);
    window.show();
    view->Play();
    view->setFocus();
    if (!sub.isEmpty()) {
        TDGScene* main = view->Player()->MainScene();
        if (main->Events().OnSceneTask)
            main->Events().OnSceneTask(main, 2, 0, 0, sub);
    }
    quitAfter(frames, &window, file);
    const int status = QApplication::exec();
    const bool played = view->Playing();
    view->Close();
    return status != 0 || !played ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--frames") == 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallMacroEngine();
    RegisterSceneObjectKinds();
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("a scene file or a character file"));
    const QCommandLineOption subOption(QStringLiteral("sub"), QStringLiteral("open NAME as the sub scene"), QStringLiteral("NAME"));
    parser.addOption(subOption);
    const QCommandLineOption framesOption(QStringLiteral("frames"), QStringLiteral("end after N frames"), QStringLiteral("N"));
    parser.addOption(framesOption);
    parser.addHelpOption();
    if (!parser.parse(QCoreApplication::arguments()) || parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: sceneview FILE [--sub NAME] [--frames N]\n");
        return 2;
    }
    const QString file = parser.positionalArguments().first();
    // Ctrl+C and a kill end the viewer, as they end any other tool.
    qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    if (StartSoundEngine() != 0)
        std::fprintf(stderr, "sceneview: no sound output; the scene plays silently\n");
    const int frames = parser.value(framesOption).toInt();
    const int status = file.endsWith(u".chr", Qt::CaseInsensitive) ? playCharacter(file, frames)
                                                                     : playScene(file, parser.value(subOption), frames);
    StopSoundEngine();
    return status;
}
