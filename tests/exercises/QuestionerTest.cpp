// The questioner: its question list and buffer (version 3 and an older version built byte by
// byte), damaged buffers, the numbered buttons, marking, and the answer panel on a form.
#include "exercises/Questioner.h"

#include "ExerciseTestSupport.h"

#include "controls/DexButton.h"
#include "controls/MultilineDibEdit.h"
#include "exercises/ExerciseAnswer.h"
#include "foundation/ByteStream.h"
#include "imaging/DibObject.h"

#include <gtest/gtest.h>

namespace {

// A view of the array's own bytes, not a copy. A temporary passed in lives until the end of the
// full expression, which is long enough for a load call but not for a stored span.
std::span<const std::byte> Bytes(const QByteArray& a) { return std::as_bytes(std::span(a.constData(), std::size_t(a.size()))); }

QImage Plain(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}

// A questioner of 400 x 300 with buttons named 1, 2, 0, -1, x and 9, and two questions.
QByteArray Questioner(TExerQuestionerModel& m)
{
    TByteWriter w;
    TLargeImage picture(512);
    picture.SplitFromBitmap(Plain(400, 300, QColor(240, 250, 255)));
    // The header comes before the blocks, so both sizes must be known first. The quality of 90 has
    // to match the one in SaveToBuffer below, or the size would not fit the bytes written.
    const std::uint32_t pictureSize = picture.GetImageSize(90);
    TDibObject button;
    button.AssignBitmap(Plain(60, 30, QColor(200, 60, 60)));
    const QByteArray buttonDex = button.SaveDexToBytes(90);
    const QStringList names = { u"1"_qs, u"2"_qs, u"0"_qs, u"-1"_qs, u"x"_qs, u"9"_qs };
    // Five letters and the closing zero make the 6 bytes of the magic. The picture size follows at
    // offset 6, the button count at 16 and the picture block at 26; the damage cases patch and cut
    // by these offsets, so a change in this order must be carried over to them.
    w.bytes("QOZQE", 6);
    w.u32(pictureSize);
    w.u32(std::uint32_t(buttonDex.size()));
    w.u16(0);
    w.u16(std::uint16_t(names.size()));
    w.u16(picture.SubImageCount());
    w.u16(1);
    w.u32(0x00FFFF00);
    QByteArray block(qsizetype(pictureSize), '\0');
    picture.SaveToBuffer(std::as_writable_bytes(std::span(block.data(), std::size_t(block.size()))), 90);
    w.bytes(block);
    w.bytes(buttonDex);
    // These buttons exist only to write their records. A step of 62 leaves 2 units between
    // pictures 60 wide, so button 3 starts at 20 + 3 * 62 = 206 and a tap on one centre cannot hit
    // its neighbour.
    for (int i = 0; i < names.size(); ++i) {
        TExerPicMatchButton b(&m, nullptr, 20 + i * 62, 40, names[i], false);
        b.SaveToBuffer(w);
    }
    TExerQuestionList list;
    auto q1 = std::make_unique<TExerQuestionItem>();
    q1->Question = u"What colour is the sky?"_qs;
    // The order counts: both answers are accepted, but Answer() fills in the first.
    q1->AddAnswer(u"It's blue"_qs);
    q1->AddAnswer(u"blue"_qs);
    q1->Picture = Plain(30, 20, Qt::blue);
    list.Add(std::move(q1));
    auto q2 = std::make_unique<TExerQuestionItem>();
    q2->Question = u"Is it empty?"_qs;
    q2->AddAnswer(QString());
    list.Add(std::move(q2));
    // The question list comes last, so bytes cut from the end of the buffer damage the list and
    // nothing before it.
    w.bytes(list.SaveToBuffer());
    return w.take();
}

TEST(QuestionerBuffer, RoundTripsAndChecks)
{
    TExerQuestionerModel m(QRectF(0, 0, 400, 300));
    const QByteArray data = Questioner(m);
    ASSERT_TRUE(m.SetDataBuffer(Bytes(data))) << m.LastError().Text.toStdString();
    ASSERT_EQ(m.QuestionCount(), 2);
    EXPECT_EQ(m.ButtonCount(), 6);
    EXPECT_EQ(m.ButtonTextColor, 0x00FFFF00u);
    EXPECT_EQ(m.GetQuestion(0)->ItemIndex, 1);
    EXPECT_EQ(m.GetQuestion(0)->Answers.size(), 2);
    EXPECT_EQ(m.GetQuestion(0)->Picture.size(), QSize(30, 20));
    EXPECT_EQ(m.GetButton(0)->DibObj(), m.QuestionDib()) << "every button shows the shared picture";
    // What the model writes must load in a second model, which shows that writer and reader agree.
    const QByteArray again = m.GetDataBuffer(90);
    TExerQuestionerModel b(QRectF(0, 0, 400, 300));
    ASSERT_TRUE(b.SetDataBuffer(Bytes(again)));
    EXPECT_EQ(b.GetQuestion(1)->Question, u"Is it empty?"_qs);

    struct Case {
        const char* typed;
        bool right;
    };
    // The comparison ignores case, outer spaces and closing punctuation, takes "it is" for "It's",
    // and treats the curly apostrophe like the straight one.
    const Case cases[] = { { "blue", true }, { "  BLUE. ", true }, { "it is blue", true }, { "It\u2019s blue!", true },
        { "green", false }, { "", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m.GetQuestion(0)->CurrentAnswer = QString::fromUtf8(c.typed);
        EXPECT_EQ(m.GetQuestion(0)->Check(), c.right);
    }
    EXPECT_FALSE(m.GetQuestion(1)->Check()) << "an empty answer is wrong even when an accepted one is empty";

    // One of two questions is right, 1 / 2 = 0.5. Done also sets the Wrong flag of the buttons,
    // matched by name: button 1 is named 2 and shows the unanswered second question.
    m.GetQuestion(0)->CurrentAnswer = u"blue"_qs;
    EXPECT_FLOAT_EQ(m.Done(), 0.5f) << "buttons 0, -1, x and 9 number no question and do not count";
    EXPECT_FALSE(m.GetButton(0)->Wrong);
    EXPECT_TRUE(m.GetButton(1)->Wrong);
    m.Answer();
    EXPECT_EQ(m.GetQuestion(0)->CurrentAnswer, u"It's blue"_qs);
    m.ReDo();
    EXPECT_TRUE(m.GetQuestion(0)->CurrentAnswer.isEmpty());

    TExerQuestionerModel none(QRectF(0, 0, 400, 300));
    EXPECT_EQ(none.Done(), 0);
    EXPECT_EQ(none.Status(), TExerciseState::esDoing);
}

TEST(QuestionerBuffer, OlderVersionAndDamage)
{
    TExerQuestionerModel owner(QRectF(0, 0, 400, 300));
    const QByteArray good = Questioner(owner);
    // Version 1: no colour after the header, buttons without colours, two frames.
    TByteWriter w;
    TDibObject dib;
    dib.AssignBitmap(Plain(100, 80, Qt::white));
    w.bytes("jue\0\0", 6);
    // Both block sizes are 0 in this form, so the reader has to find the end of each picture from
    // the picture data itself. The count of 1 is the button count, at offset 16 as in the newer
    // form.
    w.u32(0);
    w.u32(0);
    w.u16(0);
    w.u16(1);
    w.u16(0);
    w.u16(0);
    w.bytes(dib.SaveDexToBytes(100));
    TDibObject buttons;
    buttons.AssignBitmap(Plain(40, 20, Qt::red));
    w.bytes(buttons.SaveDexToBytes(100));
    w.u16(4);
    w.u32(0);
    w.u16(2);
    w.i32(3);
    w.i32(4);
    // The button's name, one UTF-16 unit closed by a zero.
    w.u16(u'1');
    w.u16(0);
    TExerQuestionList list;
    list.Add(std::make_unique<TExerQuestionItem>());
    w.bytes(list.SaveToBuffer());
    TExerQuestionerModel old(QRectF(0, 0, 400, 300));
    ASSERT_TRUE(old.SetDataBuffer(Bytes(w.take()))) << old.LastError().Text.toStdString();
    EXPECT_TRUE(old.OldVersion());
    EXPECT_EQ(old.ButtonTextColor, 0x00FFFFFFu) << "white stays";
    // The button picture is 40 wide and holds two frames side by side, 40 / 2 = 20.
    EXPECT_EQ(old.GetButton(0)->Width(), 20) << "two frames of the button picture";
    EXPECT_EQ(old.QuestionCount(), 1);

    const auto patch = [&](int offset, std::initializer_list<std::uint8_t> bytes) { return Patched(good, offset, bytes); };
    struct Case {
        const char* name;
        QByteArray data;
    };
    // Numbers are stored low byte first: FF FF FF 7F makes a picture size of 2147483647, and FF 7F
    // makes 32767 buttons. The header is 26 bytes long, so 20 bytes end inside it.
    const Case cases[] = {
        { "an unknown magic", patch(0, { 'Z' }) },
        { "cut in the header", good.left(20) },
        { "a picture block past the end", patch(6, { 0xFF, 0xFF, 0xFF, 0x7F }) },
        { "more buttons than bytes", patch(16, { 0xFF, 0x7F }) },
        { "a question list cut short", good.chopped(9) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExerQuestionerModel m(QRectF(0, 0, 400, 300));
        EXPECT_FALSE(m.SetDataBuffer(Bytes(c.data)));
        // A failed load leaves nothing half read. With the list cut short, picture and buttons
        // come before the damage and must be dropped all the same.
        EXPECT_EQ(m.ButtonCount(), 0);
        EXPECT_EQ(m.QuestionCount(), 0);
        EXPECT_EQ(m.Picture(), nullptr);
    }
}

TEST(QuestionerBuffer, AQuestionListThatDoesNotReadIsAFailure)
{
    TExerQuestionerModel m(QRectF(0, 0, 400, 300));
    ASSERT_TRUE(m.SetDataBuffer(Bytes(Questioner(m))));
    const QByteArray list = m.GetQuestionBuffer();
    ASSERT_TRUE(m.SetQuestionBuffer(Bytes(list)));
    EXPECT_EQ(m.QuestionCount(), 2);
    EXPECT_TRUE(m.SetQuestionBuffer({})) << "no buffer leaves the list as it is";
    EXPECT_EQ(m.QuestionCount(), 2);

    // Unlike an empty buffer, a damaged one costs the list its questions. The error returned and
    // the one kept in LastError must be the same.
    const QByteArray cut = list.chopped(9);
    const Result<void> loaded = m.SetQuestionBuffer(Bytes(cut));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(m.QuestionCount(), 0);
    EXPECT_EQ(m.LastError().Text, loaded.error().Text);
    EXPECT_NE(m.LastError().Code, TReadError::None);
}

using QuestionerOnForm = ExerciseOnForm<TExerciseQuestioner>;

TEST_F(QuestionerOnForm, TheAnswerPanel)
{
    TExerQuestionerModel& m = *Control->QuestionerModel();
    ASSERT_TRUE(Control->SetDataBuffer(Bytes(Questioner(m))));
    Shot(u"questioner"_qs);
    // Buttons and questions are matched by name, not by index: button 1 is named 2 and opens
    // question 1, while button 3 is named -1.
    const QPointF second = QRectF(m.GetButton(1)->Region()).center();
    Tap(QRectF(m.GetButton(3)->Region()).center());
    EXPECT_FALSE(Control->Answerer()->isVisible()) << "-1 opens nothing";
    Tap(QRectF(m.GetButton(0)->Region()).center());
    TExerciseAnswer& panel = *Control->Answerer();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.Question(), m.GetQuestion(0));
    EXPECT_EQ(panel.PictureColumnWidth(), 100) << "a narrow picture still gets a column 100 wide";
    Shot(u"questioner-panel"_qs);
    panel.AnswerBox()->SetText(u"blue"_qs);
    // Calls the handler directly with the button as its sender, which tests what OK does without a
    // mouse.
    panel.OKButton()->OnClick(panel.OKButton());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(m.GetQuestion(0)->CurrentAnswer, u"blue"_qs);
    Tap(second);
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.PictureColumnWidth(), 0) << "no picture, no column";
    panel.AnswerBox()->SetText(u"yes"_qs);
    panel.CancelButton()->OnClick(panel.CancelButton());
    EXPECT_TRUE(m.GetQuestion(1)->CurrentAnswer.isEmpty()) << "Cancel keeps the answer";
    Tap(QRectF(m.GetButton(0)->Region()).center());
    EXPECT_EQ(panel.AnswerBox()->Text(), u"blue"_qs) << "reopening shows the stored answer";
    // The panel is closed before the last tap, so if it were visible at the end, that tap would
    // have opened it.
    panel.Cancel();
    TExerQuestionItem* asked = nullptr;
    // With this handler set, a click passes the question to the host and does not open the panel.
    Control->OnQuestionClick = [&](QObject*, TExerQuestionItem* q) { asked = q; };
    Tap(second);
    EXPECT_EQ(asked, m.GetQuestion(1)) << "a host handles the click itself";
    EXPECT_FALSE(panel.isVisible());
}

} // namespace
