// The check box on screen: toggled by click and by Space, its glyph from the image list beside the
// caption, boxes of one group acting as radio buttons within their form, the group name's rules,
// CalcTextSize, and image lists that change or go away.
#include "controls/DFCheckbox.h"

#include "DFLabelTestSupport.h"
#include "UiTestSupport.h"

#include "controls/DEXImage.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace label_test;

namespace {

// Two 16 x 16 images: 0 (unchecked) red, 1 (checked) green.
std::unique_ptr<TDEXImage> Glyphs(QColor unchecked = Qt::red, QColor checked = Qt::green)
{
    QImage image(32, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(0, 0, 16, 16, unchecked);
    p.fillRect(16, 0, 16, 16, checked);
    p.end();
    TDibObject dib;
    dib.AssignBitmap(image);
    auto list = std::make_unique<TDEXImage>();
    list->AssignDib(&dib);
    list->SetCount(2);
    return list;
}

// A white window, the form the boxes sit on.
class CheckboxOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host.resize(300, 200);
        Host.setAutoFillBackground(true);
        QPalette pal = Host.palette();
        pal.setColor(QPalette::Window, Qt::white);
        Host.setPalette(pal);
    }
    TDFCheckbox* Box(float x, float y, const QString& group = QString(), QWidget* form = nullptr)
    {
        auto* box = new TDFCheckbox(form ? form : &Host);
        box->SetBounds(x, y, 120, 20);
        box->SetGroupName(group);
        box->OnChanged = [this](TDFCheckbox* sender) { Changed.push_back(sender); };
        return box;
    }
    QImage Shot(const char* name)
    {
        QApplication::processEvents();
        const QImage shot = Host.grab().toImage();
        SaveShot(shot, QString::fromLatin1(name));
        return shot;
    }
    static QColor At(const QImage& shot, double x, double y)
    {
        const double d = shot.devicePixelRatio();
        return shot.pixelColor(int(x * d), int(y * d));
    }

    TLabelFonts Fonts;
    QWidget Host;
    std::vector<TDFCheckbox*> Changed;
};

} // namespace

TEST_F(CheckboxOnScreen, ClickAndSpaceToggle)
{
    auto glyphs = Glyphs();
    TDFCheckbox* box = Box(10, 10);
    box->SetImages(glyphs.get());
    int clicks = 0;
    box->OnClick = [&](TControl*) { ++clicks; };
    ASSERT_TRUE(ShowAndActivate(&Host));
    EXPECT_EQ(At(Shot("checkbox-unchecked"), 18, 18), QColor(Qt::red));

    QTest::mouseClick(Host.windowHandle(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(At(Shot("checkbox-checked"), 18, 18), QColor(Qt::green));

    QTest::keyClick(Host.windowHandle(), Qt::Key_Space);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(Host.windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(box->IsChecked());
    // Another key leaves it as it is.
    QTest::keyClick(Host.windowHandle(), Qt::Key_A);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(Changed, (std::vector<TDFCheckbox*> { box, box, box }));

    // A press outside that ends inside is no click.
    QTest::mousePress(Host.windowHandle(), Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseRelease(Host.windowHandle(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(box->IsChecked());
}

TEST_F(CheckboxOnScreen, GroupActsAsRadioButtons)
{
    QWidget otherForm;
    TDFCheckbox* first = Box(10, 10, QStringLiteral("answers"));
    TDFCheckbox* second = Box(10, 40, QStringLiteral("answers"));
    TDFCheckbox* third = Box(10, 70, QStringLiteral("ANSWERS"));
    TDFCheckbox* loner = Box(10, 100);
    TDFCheckbox* elsewhere = Box(10, 10, QStringLiteral("answers"), &otherForm);
    first->SetIsChecked(true);
    third->SetIsChecked(true); // unchecks the first, letter case aside
    loner->SetIsChecked(true);
    elsewhere->SetIsChecked(true); // another form: nobody here changes
    EXPECT_FALSE(first->IsChecked());
    EXPECT_TRUE(third->IsChecked());
    EXPECT_TRUE(loner->IsChecked());
    Changed.clear();

    ASSERT_TRUE(ShowAndActivate(&Host));
    QTest::mouseClick(Host.windowHandle(), Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_FALSE(first->IsChecked());
    EXPECT_TRUE(second->IsChecked());
    EXPECT_FALSE(third->IsChecked());
    EXPECT_TRUE(loner->IsChecked());
    EXPECT_TRUE(elsewhere->IsChecked());
    // The others hear the message before the clicked box fires its own OnChanged.
    EXPECT_EQ(Changed, (std::vector<TDFCheckbox*> { third, second }));

    // Clicking the checked box of a group unchecks it and leaves none checked.
    QTest::mouseClick(Host.windowHandle(), Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_FALSE(second->IsChecked());
    EXPECT_FALSE(first->IsChecked() || third->IsChecked());
}

// A sender that is no widget speaks to every form; a box on no form hears nothing.
TEST_F(CheckboxOnScreen, GroupMessageFromOutside)
{
    QWidget otherForm;
    TDFCheckbox* here = Box(10, 10, QStringLiteral("g"));
    TDFCheckbox* there = Box(10, 10, QStringLiteral("g"), &otherForm);
    TDFCheckbox alone;
    alone.SetGroupName(QStringLiteral("g"));
    alone.SetIsChecked(true);
    there->SetIsChecked(true);
    here->SetIsChecked(true); // the sender here is a widget: "there" sits on another form
    EXPECT_TRUE(there->IsChecked());
    EXPECT_TRUE(alone.IsChecked());
    const int outsider = 0;
    TMessageManager::DefaultManager().SendMessage(&outsider, TDFCheckBoxGroupMessage(QStringLiteral("G")));
    EXPECT_FALSE(here->IsChecked());
    EXPECT_FALSE(there->IsChecked());
    EXPECT_TRUE(alone.IsChecked());
}

TEST_F(CheckboxOnScreen, GroupNameRules)
{
    struct Case {
        const char* name;
        const char16_t* value;
        const char16_t* stored;
        bool isStored;
    };
    const Case cases[] = {
        { "a name is kept as given", u" a b ", u" a b ", true },
        { "an integer is trimmed", u" 12 ", u"12", true },
        { "blank becomes empty", u"   ", u"", false },
        { "zero is not stored", u"0", u"0", false },
        { "minus one is not stored", u" -1", u"-1", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDFCheckbox box;
        box.SetGroupName(QString::fromUtf16(c.value));
        EXPECT_EQ(box.GroupName(), QString::fromUtf16(c.stored));
        EXPECT_EQ(box.IsGroupNameStored(), c.isStored);
    }
    // A trimmed value equal to the stored name changes nothing.
    TDFCheckbox box;
    box.SetGroupName(QStringLiteral("x"));
    box.SetGroupName(QStringLiteral(" x "));
    EXPECT_EQ(box.GroupName(), QStringLiteral("x"));
}

TEST_F(CheckboxOnScreen, AnActionLinkedBoxTakesOnlyIntegerGroupNames)
{
    TContainedAction action;
    TDFCheckbox box;
    box.SetAction(&action);
    EXPECT_TRUE(box.SetGroupName(QStringLiteral(" 3 ")));
    EXPECT_EQ(action.GroupIndex(), 3) << "the action's group index follows";
    EXPECT_EQ(box.GroupName(), QStringLiteral("3"));
    EXPECT_FALSE(box.IsGroupNameStored()) << "the action holds it";
    EXPECT_TRUE(box.SetGroupName(QString()));
    EXPECT_EQ(action.GroupIndex(), 0);
    EXPECT_FALSE(box.SetGroupName(QStringLiteral("colours")));
    EXPECT_EQ(box.LastError().Text, QStringLiteral("Invalid property value"));
    EXPECT_EQ(box.GroupName(), QString()) << "the name stays as it was";
    EXPECT_EQ(action.GroupIndex(), 0);
}

TEST_F(CheckboxOnScreen, CheckingWithoutAGroupSendsNothing)
{
    int heard = 0;
    const TMessageSubscription listen = TMessageManager::DefaultManager().SubscribeToMessage<TDFCheckBoxGroupMessage>(
        [&](const void*, const TDFCheckBoxGroupMessage&) { ++heard; });
    TDFCheckbox* box = Box(10, 10);
    box->SetIsChecked(true);
    EXPECT_EQ(heard, 0);
    box->SetIsChecked(false);
    box->SetGroupName(QStringLiteral("g"));
    box->SetIsChecked(true);
    EXPECT_EQ(heard, 1);
    box->SetIsChecked(true); // no change, no message
    EXPECT_EQ(heard, 1);
}

// Glyph and caption in the surface (2 device pixels a unit; caption glyphs 12 pixels apart).
TEST_F(CheckboxOnScreen, GlyphBesideTheCaption)
{
    struct Case {
        const char* name;
        TTextAlign h, v;
        int glyphX;     // device pixels of the surface
        int textX;      // first caption glyph
        int textInkTop; // its first inked row
    };
    // The box is 120 x 20 (surface 240 x 40), the glyph 16 units, Spacing 4: the caption begins
    // at 20. Down: centred in 20 units (cell 14, ink from row 2), or for Leading with its first
    // line centred on the glyph, (16 - 14) / 2 = 1.
    const Case cases[] = {
        { "leading", TTextAlign::Leading, TTextAlign::Center, 0, 40, 2 * (3 + kInkTop) },
        { "leading top", TTextAlign::Leading, TTextAlign::Leading, 0, 40, 2 * (1 + kInkTop) },
        // "ab" is 12 units: centred in 20 ... 120.
        { "centre", TTextAlign::Center, TTextAlign::Center, 0, 2 * 64, 2 * (3 + kInkTop) },
        // The caption ends 20 units before the right edge, the glyph fills the last 16.
        { "trailing", TTextAlign::Trailing, TTextAlign::Center, 2 * 104, 2 * 88, 2 * (3 + kInkTop) },
    };
    auto glyphs = Glyphs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDFCheckbox* box = Box(10, 10);
        box->SetUseDibFont(true);
        box->SetFont(Face(10));
        box->SetImages(glyphs.get());
        box->SetText(QStringLiteral("ab"));
        box->SetTextAlign(c.h);
        box->SetVertTextAlign(c.v);
        box->SetIsChecked(true);
        const QImage& b = *box->Surface().Bitmap();
        SaveShot(b, QStringLiteral("checkbox-surface-") + QString::fromLatin1(c.name).replace(u' ', u'-'));
        ASSERT_EQ(b.size(), QSize(240, 40));
        EXPECT_EQ(b.pixelColor(c.glyphX + 1, 1), QColor(Qt::green));
        EXPECT_EQ(b.pixelColor(c.glyphX + 30, 30), QColor(Qt::green));
        EXPECT_EQ(qAlpha(b.pixel(c.glyphX + 1, 33)), 0); // the glyph is 32 pixels high
        const QRect caption = c.h == TTextAlign::Trailing ? QRect(0, 0, 2 * 100, 40) : QRect(40, 0, 200, 40);
        const TInk ink = ReadInk(b, caption);
        EXPECT_EQ(ink.Starts, (std::vector<int> { c.textX, c.textX + 12 }));
        EXPECT_EQ(ink.Top, c.textInkTop);
        delete box;
    }
}

TEST_F(CheckboxOnScreen, DisabledGlyphIsFainter)
{
    auto glyphs = Glyphs(Qt::black, Qt::black);
    TDFCheckbox* box = Box(10, 10);
    box->SetImages(glyphs.get());
    box->SetDisabledOpacity(0.5f);
    EXPECT_EQ(qAlpha(box->Surface().Bitmap()->pixel(4, 4)), 255);
    box->setEnabled(false);
    EXPECT_NEAR(qAlpha(box->Surface().Bitmap()->pixel(4, 4)), 128, 2);
}

TEST_F(CheckboxOnScreen, CalcTextSize)
{
    struct Case {
        const char* name;
        bool images;
        bool wrap;
        const char16_t* text;
        float width;
        QSizeF size;
    };
    // Glyph 16 x 16, Spacing 4: the caption starts 20 in and 1 down ((16 - 14) / 2).
    const Case cases[] = {
        { "no width", true, true, u"ab", 0, QSizeF(0, 0) },
        { "negative width", false, false, u"ab", -5, QSizeF(0, 0) },
        // "ab" 12 wide: 12 + 16 + 4 + 8.
        { "one line beside the glyph", true, false, u"ab", 100, QSizeF(40, 16) },
        // In 60 - 20 = 40: "aaa ", "bbbbb ", "c": 36 wide with its space, 42 high from row 1.
        { "wrapped beside the glyph", true, true, u"aaa bbbbb c", 60, QSizeF(64, 43) },
        { "without images", false, false, u"ab", 100, QSizeF(24, 14) },
        // The empty caption keeps the width it was given.
        { "empty caption", true, false, u"", 100, QSizeF(108, 16) },
    };
    auto glyphs = Glyphs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDFCheckbox box;
        box.SetUseDibFont(true);
        box.SetFont(Face(10));
        box.SetWordWrap(c.wrap);
        if (c.images)
            box.SetImages(glyphs.get());
        EXPECT_EQ(box.CalcTextSize(QString::fromUtf16(c.text), c.width), c.size);
    }
}

TEST_F(CheckboxOnScreen, ImageListChangesAndRemoval)
{
    auto glyphs = Glyphs();
    auto unused = Glyphs(Qt::blue, Qt::blue);
    TDFCheckbox* box = Box(10, 10);
    box->SetImages(glyphs.get());
    const auto glyphColour = [&] { return box->Surface().Bitmap()->pixelColor(4, 4); };
    EXPECT_EQ(glyphColour(), QColor(Qt::red));

    // Another list's change is not heard; its own list's is.
    unused->Changed();
    QImage image(32, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    TDibObject dib;
    dib.AssignBitmap(image);
    glyphs->AssignDib(&dib);
    EXPECT_EQ(glyphColour(), QColor(Qt::blue));

    glyphs.reset();
    EXPECT_EQ(box->Images(), nullptr);
    EXPECT_EQ(qAlpha(box->Surface().Bitmap()->pixel(4, 4)), 0);
}
