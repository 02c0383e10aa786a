// The model draws into pictures and reads fonts, which want a GUI application but no widgets.
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class TGuiAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "scene_model_tests";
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

[[maybe_unused]] const ::testing::Environment* const Env = ::testing::AddGlobalTestEnvironment(new TGuiAppEnvironment);

} // namespace
