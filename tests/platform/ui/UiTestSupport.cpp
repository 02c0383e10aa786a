#include "UiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class TAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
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

void SaveShot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("KY_TEST_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

bool ShowAndActivate(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowExposed(window) && QTest::qWaitForWindowActive(window);
}

double ExpectedScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

QColor LogicalPixel(const QImage& shot, double x, double y)
{
    const double dpr = shot.devicePixelRatio();
    return shot.pixelColor(int(x * dpr), int(y * dpr));
}

int InkIn(const QImage& shot, const QRect& area, const QColor& back)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = LogicalPixel(shot, x, y);
            ink += std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) + std::abs(c.blue() - back.blue()) > 90;
        }
    }
    return ink;
}
