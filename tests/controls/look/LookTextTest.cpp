// Text as a learner reads it, in the demo bitmap fonts at the run's screen scale: labels keep their
// size at every scale, tone marks are dark and sit at one height, underlines clear the dot below,
// bold, italic and phonetic letters have faces of their own.
#include "LookSupport.h"

#include "controls/DFLabel.h"
#include "controls/FxLabel.h"
#include "imaging/DibCanvas.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace look;

class LookText : public ::testing::Test {
protected:
    void SetUp() override
    {
        Content = TDemoContent::Get();
        ASSERT_NE(Content, nullptr);
        QPalette white = Form.palette();
        white.setColor(QPalette::Window, Qt::white);
        Form.setPalette(white);
        Form.setAutoFillBackground(true);
    }

    QFont Face(const char* family, int points) const
    {
        QFont f(QString::fromLatin1(family));
        f.setPointSizeF(points);
        return f;
    }

    TFxLabel* Markup(int y, const QString& text, const char* family = "Charter", int points = 22)
    {
        auto* label = new TFxLabel(&Form);
        label->SetBounds(10, y, 580, 40);
        label->SetUseDibFont(true);
        label->SetFont(Face(family, points));
        label->SetText(text);
        return label;
    }

    TDemoContent* Content { nullptr };
    QWidget Form;
};

TEST_F(LookText, Survey)
{
    Form.resize(600, 420);
    auto* plain = new TDFLabel(&Form);
    plain->SetBounds(10, 10, 580, 40);
    plain->SetFont(Face("Charter", 22));
    plain->SetText(QStringLiteral("Tiếng Việt: Hello"));
    Markup(60, QStringLiteral("~Bđậm~B ~Inghiêng~I ~B~Icả hai~I~B ~Mnổi bật~M ~Ugạch~U dưới"));
    Markup(110, QStringLiteral("/ˈθɪŋkɪŋ/ /ʃiːp/ /ðə/ /ˈsɪŋə/ /ʒ/ /ʊ/ /ɔː/ /æ/"));
    Markup(160, QStringLiteral("à á ả ã ạ ầ ấ ẩ ẫ ậ ờ ớ ở ỡ ợ ừ ứ ử ữ ự"));
    Markup(210, QStringLiteral("À Á Ả Ã Ạ Ì Í Ỉ Ĩ Ị Ầ Ấ Ẩ Ẫ Ậ"), "Lithograph", 24);
    ASSERT_TRUE(ShowAndActivate(&Form));
    Shoot(Form, QStringLiteral("look-text-survey"));
}

} // namespace
