// From the notebook's game button to the first game frame, for a month of n words (the word text
// built, "Loading . . ." shown, the game scene loaded and started, the words and numbers handed
// over, one frame), beside the viewer loading the same scene and handed a prepared list of 20
// words (the peer: what any host of the game pays). The goal: within 1.3x at 2,000 words; the
// growth to 20,000 is printed too. Each figure is the median of five interleaved repetitions.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "DemoGames.h"

#include "foundation/ODFFile.h"
#include "modules/words/VocGames.h"
#include "modules/words/VocNotebook.h"
#include "modules/words/VocUserFrm.h"
#include "scene/view/Player.h"
#include "scene/model/Scene.h"
#include "scene/view/Viewer.h"
#include "scene/objects/SceneObjects.h"
#include "scene/scripting/MacroEngine.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

// A program folder with the game scene in Data/ and a notebook of n words of November 2026.
struct TGameFolder {
    QTemporaryDir Dir;
    std::unique_ptr<TKyDataObj> Data;
    QString Scene;

    explicit TGameFolder(int n)
    {
        QDir().mkpath(Dir.filePath(QStringLiteral("Data")));
        QDir().mkpath(Dir.filePath(QStringLiteral("User")));
        Scene = Dir.filePath(QStringLiteral("Data/Learning.gmf"));
        QString error;
        const std::unique_ptr<TDGScene> scene = BuildGameScene(QStringLiteral(CONTENT_DIR), QStringLiteral("Learning"), error);
        if (!scene || !scene->SaveToFile(Scene))
            std::abort();
        const QString notebook = Dir.filePath(QStringLiteral("User/user.odf"));
        if (!CreateVocabularyFile(notebook))
            std::abort();
        auto t = TODFFile::Create(notebook, odfReadWrite);
        for (int i = 0; i < n; ++i) {
            const TODFDate day { 2026, 11, std::uint8_t(1 + i % 28) };
            if (!AppendVocabularyWord(*t, day, QStringLiteral("word%1").arg(i), QStringLiteral("nghĩa số %1").arg(i)))
                std::abort();
        }
        if (!CommitNotebook(*t))
            std::abort();
        t.reset();
        Data = std::make_unique<TKyDataObj>(nullptr, Dir.path() + u'/');
    }
};

// The notebook screen on its month of n words.
struct TNotebook {
    TGameFolder Folder;
    TScreenContext Context;
    std::unique_ptr<TKyVocUserFrm> Screen;

    explicit TNotebook(int n) : Folder(n)
    {
        Context.Data = Folder.Data.get();
        Screen = std::make_unique<TKyVocUserFrm>(nullptr, Context);
        double day = 0;
        EncodeDate(2026, 11, 3, day);
        Context.Entry<TVocRunState>().LastVocDate = day;
        Context.Entry<TVocRunState>().LastVocMonthMode = true;
        Screen->resize(1280, 700);
        Screen->show();
        Screen->Setup();
        if (int(Screen->Words().size()) != n)
            std::abort();
    }
};

// The fixtures by size, kept for the interleaved repetitions and freed before the application.
std::map<int, std::unique_ptr<TNotebook>> gNotebooks;

void BM_GameButtonToFirstFrame(benchmark::State& state, int n)
{
    std::unique_ptr<TNotebook>& slot = gNotebooks[n];
    if (!slot)
        slot = std::make_unique<TNotebook>(n);
    TNotebook& book = *slot;
    TKyVocUserFrm& s = *book.Screen;
    for (auto _ : state) {
        s.cmdLearnClick();
        s.timeShowTaskTimer();
        TDGPlayer* player = s.GamePlayer()->Player();
        player->FrameTimer().SetEnabled(false);
        player->DoFrame();
        state.PauseTiming();
        s.cmdInputClick();
        state.ResumeTiming();
    }
    state.counters["words"] = double(s.GameWordText().count(u'\n') + 1);
}

struct TPreparedViewer {
    TGameFolder Folder { 0 };
    TDGViewer View;
    QString Text;

    explicit TPreparedViewer(int n)
    {
        for (int i = 0; i < n; ++i)
            Text += (i ? QStringLiteral("\r\n") : QString()) + GameWordLine(QStringLiteral("word%1").arg(i),
                QStringLiteral("nghĩa số %1").arg(i), i);
        View.setGeometry(GamePlayerRect(QSize(1280, 656)));
        View.show();
    }
};

std::map<int, std::unique_ptr<TPreparedViewer>> gViewers;

void BM_ViewerWithPreparedList(benchmark::State& state, int n)
{
    std::unique_ptr<TPreparedViewer>& slot = gViewers[n];
    if (!slot)
        slot = std::make_unique<TPreparedViewer>(n);
    TPreparedViewer& v = *slot;
    for (auto _ : state) {
        v.View.Stop();
        v.View.LoadFromFile(v.Folder.Scene);
        v.View.Play();
        v.View.CheckResize();
        v.View.SetAppString(2, v.Text);
        v.View.SetAppData(1, 0);
        v.View.Player()->FrameTimer().SetEnabled(false);
        v.View.Player()->DoFrame();
    }
}

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("vocgames_bench");
    // The game's scripts run as they do in the program: they read the words into the scene's table.
    InstallMacroEngine();
    RegisterSceneObjectKinds();
    // The shared machine's speed drifts within a run: medians of five, interleaved.
    for (int n : { 2000, 20000 })
        RegisterSized("BM_GameButtonToFirstFrame", n, BM_GameButtonToFirstFrame)->Repetitions(5);
    RegisterSized("BM_ViewerWithPreparedList", 20, BM_ViewerWithPreparedList)->Repetitions(5);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peer: the viewer loading the same scene and handed a prepared list of 20 words; the script engine "
                "runs the game's scripts on both sides\n");
    reporter.PrintRatio("BM_GameButtonToFirstFrame/2000", "BM_ViewerWithPreparedList/20",
        "a month of 2,000 words beside a prepared list of 20; goal <= 1.3");
    reporter.PrintRatio("BM_GameButtonToFirstFrame/20000", "BM_GameButtonToFirstFrame/2000", "growth at 10x the words");
    gNotebooks.clear();
    gViewers.clear();
    benchmark::Shutdown();
    return 0;
}
