// The scene measures its fonts, which needs a GUI application for the whole run.
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class TAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "scene_scripting_tests";
        static char* argv[] = { name, nullptr };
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

[[maybe_unused]] const ::testing::Environment* const Env = ::testing::AddGlobalTestEnvironment(new TAppEnvironment);

} // namespace
