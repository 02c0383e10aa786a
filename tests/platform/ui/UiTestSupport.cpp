/*
 * Creates one QApplication for the whole test program through a global gtest environment, and
 * gives tests a helper that shows a window and waits for it.
 */
#include "UiTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class TAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps referring to argc and argv after construction, so they are static and
        // outlive SetUp.
        static int argc = 1;
        static char name[] = "platform_ui_tests";
        static char* argv[] = { name, nullptr };
        FApp = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete FApp;
        FApp = nullptr;
    }

private:
    QApplication* FApp { nullptr };
};

[[maybe_unused]] const ::testing::Environment* const Env = ::testing::AddGlobalTestEnvironment(new TAppEnvironment);

} // namespace

bool ShowAndActivate(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowExposed(window) && QTest::qWaitForWindowActive(window);
}
