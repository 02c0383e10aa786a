/*
 * Drives the main window's message box through the free functions that open it, and reads back
 * what a user would see: captions, colours, geometry, drawn pixels and the result handed to a
 * procedure. Each test calls open first, since the box is fetched from the shown window through
 * Hub. One box serves message after message, so tests keep its pointer and expect a later call to
 * overwrite its text, buttons and procedure. The opening calls return while the box is still up;
 * the test then answers with a synthetic click or key and checks the outcome straight away.
 */
#include "HubTestSupport.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"

#include <QTest>

#include <cmath>

namespace {

using MessageBoxTest = HubTest;

// The shown buttons from left to right, by their captions.
QStringList ButtonsLeftToRight(TKyMessageFrm* box)
{
    // Pairs sort by their first member, the x position, so the captions come out in screen order
    // whatever order the results are tried in.
    std::vector<std::pair<float, QString>> shown;
    for (int result : { mrOk, mrCancel, mrYes, mrNo }) {
        TDexButton* b = box->Button(result);
        if (!b->isHidden())
            shown.push_back({ b->Position().x(), b->Text() });
    }
    std::sort(shown.begin(), shown.end());
    QStringList texts;
    for (const auto& [x, text] : shown)
        texts << text;
    return texts;
}

// Each shown button takes 129 pixels of a row centred on a width of 350. One button starts at (350
// - 129) / 2 = 110.5, three at (350 - 387) / 2 = -18.5 and four at -83, so a negative start is
// expected once the row is wider than 350.
TEST_F(MessageBoxTest, ButtonsFollowTheirFixedOrderCentredWhateverTheBits)
{
    open();
    struct Case {
        const char* name;
        TMsgDlgButtons buttons;
        QStringList order;
    };
    const Case cases[] = {
        { "yes, no and cancel", mbYes | mbNo | mbCancel, { u"CANCEL"_qs, u"YES"_qs, u"NO"_qs } },
        { "ok alone", mbOK, { u"OK"_qs } },
        { "all four", mbNo | mbYes | mbCancel | mbOK, { u"OK"_qs, u"CANCEL"_qs, u"YES"_qs, u"NO"_qs } },
        { "unknown bits are ignored", mbOK | 0x30, { u"OK"_qs } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMessageDialog(u"Câu hỏi?"_qs, mtConfirmation, c.buttons);
        TKyMessageFrm* box = Hub->MessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(ButtonsLeftToRight(box), c.order);
        const float first = (350 - float(c.order.size()) * 129) / 2;
        // Lies to the right of every expected start, so the minimum found below comes from a shown
        // button.
        float left = 350;
        for (int result : { mrOk, mrCancel, mrYes, mrNo }) {
            if (!box->Button(result)->isHidden())
                left = std::min(left, float(box->Button(result)->Position().x()));
        }
        EXPECT_FLOAT_EQ(left, first);
    }
}

// Type 7 stands apart from the four named types and has to fall back to the information title and
// colour.
TEST_F(MessageBoxTest, TheTypeChoosesTitleAndColour)
{
    open();
    struct Case {
        int type;
        const char* word;
        std::uint32_t colour;
    };
    const Case cases[] = {
        { mtWarning, "WARNING", 0xFFDFC046 },
        { mtError, "ERROR", 0xFF9F231A },
        { mtConfirmation, "CONFIRMATION", 0xFF268A31 },
        { mtInformation, "INFORMATION", 0xFF1687CC },
        { 7, "INFORMATION", 0xFF1687CC },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ShowMessageDialog(u"x"_qs, c.type, mbOK);
        EXPECT_EQ(Hub->MessageBox()->TypeLabel()->text(), QString::fromLatin1(c.word));
        EXPECT_EQ(Hub->MessageBox()->TitleBar()->Fill().Color, c.colour);
    }
}

TEST_F(MessageBoxTest, TheFirstTwoLinesAreShownAndTheBoxGrowsToThem)
{
    open();
    TKyMessageFrm* box = nullptr;
    ShowInfoMessage(u"Không mở được file cơ sở dữ liệu!"_qs);
    box = Hub->MessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // The box covers the whole client area; the part that grows and is centred is the panel inside
    // it, measured separately.
    EXPECT_EQ(box->geometry(), Hub->rect());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->SubMessageLabel()->isHidden());
    const float oneLine = box->MessagePanel()->Height();
    const int labelHeight = box->MessageLabel()->height();
    // The 16 + 50 pixels under the label are fixed. A second line adds only its own height and the
    // 8 pixels that separate it from the first, as the sum further down shows.
    EXPECT_FLOAT_EQ(oneLine, float(box->MessageLabel()->y() + labelHeight + 16 + 50));

    // Of the three lines the first goes to the message label, the second to the sub-message label,
    // and the third is dropped. The exact comparisons also show that no carriage return is left at
    // the end of a label's text.
    ShowMessageDialog(u"Bạn có muốn lưu không?\r\nCác thay đổi sẽ mất nếu không lưu.\r\nDòng thứ ba"_qs, mtConfirmation,
        mbYes | mbNo);
    EXPECT_EQ(box->MessageLabel()->text(), u"Bạn có muốn lưu không?");
    EXPECT_EQ(box->SubMessageLabel()->text(), u"Các thay đổi sẽ mất nếu không lưu.");
    EXPECT_FALSE(box->SubMessageLabel()->isHidden());
    EXPECT_EQ(box->SubMessageLabel()->y(), box->MessageLabel()->y() + box->MessageLabel()->height() + 8);
    EXPECT_FLOAT_EQ(box->MessagePanel()->Height(),
        float(box->MessageLabel()->y() + box->MessageLabel()->height() + 16 + 50 + box->SubMessageLabel()->height() + 8));
    // Centred in the window.
    const QRectF panel = box->MessagePanel()->BoundsRect();
    EXPECT_NEAR(panel.center().x(), Hub->width() / 2.0, 1);
    EXPECT_NEAR(panel.center().y(), Hub->height() / 2.0, 1);
    // A resized window keeps it centred over the whole client.
    Hub->resize(1200, 900);
    // The new size reaches the box through queued events, so its geometry is read only after they
    // have run.
    settle();
    EXPECT_EQ(box->geometry(), Hub->rect());
    EXPECT_NEAR(box->MessagePanel()->BoundsRect().center().x(), 600, 1);
}

// A key counts as a press of its button only while that button is shown. Enter with YES and NO
// alone therefore does nothing: it does not fall through to YES.
TEST_F(MessageBoxTest, KeysPressOnlyTheButtonsShown)
{
    open();
    struct Case {
        const char* name;
        TMsgDlgButtons buttons;
        int key;
        int result; // 0: nothing happens
    };
    const Case cases[] = {
        { "Enter with OK", mbOK | mbCancel, Qt::Key_Return, mrOk },
        { "Enter without OK", mbYes | mbNo, Qt::Key_Return, 0 },
        { "Esc with CANCEL", mbOK | mbCancel, Qt::Key_Escape, mrCancel },
        { "Esc without CANCEL", mbOK, Qt::Key_Escape, 0 },
        { "Y", mbYes | mbNo, Qt::Key_Y, mrYes },
        { "N", mbYes | mbNo, Qt::Key_N, mrNo },
        { "N without NO", mbOK, Qt::Key_N, 0 },
        { "another key", mbYes | mbNo | mbOK | mbCancel, Qt::Key_A, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> results;
        // A case with result 0 leaves its box up, and the next case's call takes that box over
        // with new buttons and a new procedure.
        ShowMessageDialogProc(u"?"_qs, mtConfirmation, c.buttons, [&](int r) { results.push_back(r); });
        TKyMessageFrm* box = Hub->MessageBox();
        QTest::keyClick(box, Qt::Key(c.key));
        if (c.result == 0) {
            EXPECT_TRUE(results.empty());
            EXPECT_TRUE(box->isVisible());
        } else {
            EXPECT_EQ(results, std::vector<int>({ c.result }));
            EXPECT_TRUE(box->isHidden());
        }
    }
}

// A replaced box is not answered: the procedure of the first question is dropped without a call,
// not even with a cancel result. A caller that must hear back cannot count on its procedure being
// run.
TEST_F(MessageBoxTest, ANewBoxReplacesTheShownOneAndItsProcedure)
{
    open();
    std::vector<int> first, second;
    ShowMessageDialogProc(u"first"_qs, mtConfirmation, mbYes | mbNo, [&](int r) { first.push_back(r); });
    ShowMessageDialogProc(u"second"_qs, mtWarning, mbOK | mbCancel, [&](int r) { second.push_back(r); });
    TKyMessageFrm* box = Hub->MessageBox();
    EXPECT_EQ(box->MessageLabel()->text(), u"second");
    QTest::mouseClick(box->Button(mrCancel), Qt::LeftButton);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>({ mrCancel }));
    EXPECT_TRUE(box->isHidden());

    // ShowMessage after a box with a procedure clears it: OK calls nothing.
    ShowMessageDialogProc(u"third"_qs, mtConfirmation, mbOK, [&](int r) { first.push_back(r); });
    // This call passes no procedure. Were the one of "third" still held, the click on OK would add
    // a result to first.
    ShowInfoMessage(u"fourth"_qs);
    QTest::mouseClick(box->Button(mrOk), Qt::LeftButton);
    EXPECT_TRUE(first.empty());

    // A procedure may open the next box at once.
    ShowMessageDialogProc(u"fifth"_qs, mtConfirmation, mbYes, [&](int) { ShowInfoMessage(u"sixth"_qs); });
    QTest::mouseClick(box->Button(mrYes), Qt::LeftButton);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->MessageLabel()->text(), u"sixth");
}

TEST_F(MessageBoxTest, TheDataModulesSpaceMessageGoesToTheBox)
{
    open();
    // No free-space figure is set here, so the request has to exceed what the disk really has; a
    // modest one would make the outcome depend on the machine.
    EXPECT_FALSE(Data->CheckAvailableSpaces(1e9f));
    ASSERT_NE(Hub->MessageBox(), nullptr);
    EXPECT_EQ(Hub->MessageBox()->MessageLabel()->text(),
        u"Đĩa còn quá ít chỗ trống. Bạn hãy xóa bớt một số dữ liệu không cần thiết trước khi tải.");
}

} // namespace

TEST_F(MessageBoxTest, FormatCodesInTheMessageAreRenderedNotShown)
{
    open();
    // The same words with and without the codes: bold adds ink and a pixel or two of width,
    // where the four characters of "~B" and "~b" shown as text would add some 25 pixels.
    const auto inkOf = [this](const QString& text) {
        ShowInfoMessage(text);
        settle();
        // The grab is in device pixels, so at a scale of 2 both the ink count and the width grow;
        // they are compared only with another grab at the same scale, or with a limit multiplied
        // by the ratio.
        const QImage image = Hub->MessageBox()->MessageLabel()->grab().toImage();
        int dark = 0, left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 128) {
                    ++dark;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::tuple { dark, right - left, image };
    };
    const auto [plainInk, plainWidth, plain] = inkOf(u"The word zzqx doesn't exist in the dictionary."_qs);
    const auto [codedInk, codedWidth, coded] = inkOf(u"The word ~Bzzqx~b doesn't exist in the dictionary."_qs);
    SaveShot(coded, QStringLiteral("message-format-codes@%1x").arg(ExpectedScale()));
    // The label keeps the codes in its text and interprets them only when it paints, which is why
    // the test has to look at pixels.
    EXPECT_EQ(Hub->MessageBox()->MessageLabel()->text(), u"The word ~Bzzqx~b doesn't exist in the dictionary.");
    // Without ink in the plain text the two comparisons below would prove nothing.
    ASSERT_GT(plainInk, 0);
    EXPECT_GT(codedInk, plainInk);
    EXPECT_LT(codedWidth, plainWidth + 8 * coded.devicePixelRatio());
}

TEST_F(MessageBoxTest, TheMessageIsSetAtAReadingSizeAndALongOneIsShownWhole)
{
    // The smallest window the program is used in.
    open(QSize(800, 600));
    // The box round the dark ink of a grabbed label, in logical pixels.
    const auto inkBox = [](const QImage& image) {
        // Left and top start past the far edge and right and bottom before the near one, so the
        // first dark pixel sets all four.
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const double ratio = image.devicePixelRatio();
        // Both corners of this QRect are inclusive, so the far edge is rounded up as an exclusive
        // edge and then stepped back by one. With a ratio of 2, dark columns 10 to 21 give left 5
        // and right 22 / 2 - 1 = 10, six logical pixels wide.
        return QRect(QPoint(int(left / ratio), int(top / ratio)),
            QPoint(int(std::ceil((right + 1) / ratio)) - 1, int(std::ceil((bottom + 1) / ratio)) - 1));
    };
    ShowInfoMessage(u"HHHH"_qs);
    settle();
    TKyMessageFrm* box = Hub->MessageBox();
    ASSERT_NE(box, nullptr);
    // Capitals of 11 points stand some 10 or 11 pixels high; at 11 pixels they stood 8.
    const QRect capitals = inkBox(box->MessageLabel()->grab().toImage());
    EXPECT_GE(capitals.height(), 10);
    EXPECT_LE(capitals.height(), 12);

    const QString longText = u"Không tìm thấy từ ~Bzzqx~b trong từ điển Anh - Việt. Hãy kiểm tra lại cách viết, "
                             "hoặc tìm trong từ điển Việt - Anh, từ điển đồng nghĩa hay danh sách các cụm từ."_qs;
    // The long text holds no line break, so all of it is the first line; a bare newline separates
    // the sub-message just as a carriage return and newline do.
    ShowMessageDialog(longText + u"\nBạn có muốn thử lại không?"_qs, mtConfirmation, mbYes | mbNo);
    settle();
    SaveShot(Hub->grab().toImage(), QStringLiteral("message-long@%1x").arg(ExpectedScale()));
    QLabel* message = box->MessageLabel();
    const QRect ink = inkBox(message->grab().toImage());
    EXPECT_GT(ink.height(), 4 * 15) << "the text wraps over several lines";
    // Strictly less than the last row: at least one empty row must remain under the ink, because
    // text cut by the label would reach it.
    EXPECT_LT(ink.bottom(), message->height() - 1) << "the last line is not cut";
    EXPECT_LT(ink.right(), message->width() - 1) << "nor its right side";
    // The sub-message and the buttons follow below it, and the box stays inside the window.
    EXPECT_GT(box->SubMessageLabel()->y(), message->y() + ink.bottom());
    const QRectF panel = box->MessagePanel()->BoundsRect();
    EXPECT_GE(panel.top(), 0);
    EXPECT_LE(panel.bottom(), 600);
    // The same sum as for a short message, so the panel's height follows the wrapped label instead
    // of a fixed number of lines.
    EXPECT_FLOAT_EQ(float(panel.height()),
        float(message->y() + message->height() + 16 + 50 + box->SubMessageLabel()->height() + 8));
}
