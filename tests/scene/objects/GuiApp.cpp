// Platform fonts need the application object: made once for the whole run and deleted at its
// end, so that the font database goes before the leak check.
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class TGuiApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "scene_objects_tests";
        static char* argv[] = { name, nullptr };
        if (!QGuiApplication::instance())
            FApp = new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        delete FApp;
        FApp = nullptr;
    }

private:
    QGuiApplication* FApp { nullptr };
};

[[maybe_unused]] ::testing::Environment* const kGuiApp = ::testing::AddGlobalTestEnvironment(new TGuiApp);

} // namespace
