// The shell's objects post to the event loop and use timers: one application for every test.
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class TAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "shell_tests";
        static char* argv[] = { name, nullptr };
        FApp = new QCoreApplication(argc, argv);
    }
    void TearDown() override
    {
        delete FApp;
        FApp = nullptr;
    }

private:
    QCoreApplication* FApp { nullptr };
};

[[maybe_unused]] const ::testing::Environment* const Env = ::testing::AddGlobalTestEnvironment(new TAppEnvironment);

} // namespace
