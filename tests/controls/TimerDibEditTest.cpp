// The timer edit box reports a burst of changes once, after a typing pause, on the UI clock.
#include "controls/TimerDibEdit.h"

#include "DibEditTestSupport.h"

#include "platform/ui/Clock.h"

namespace {

using namespace dibedit_test;

class TimerDibEditTest : public TEditForm<TTimerDibEdit> {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        TEditForm<TTimerDibEdit>::SetUp();
        Edit->OnChanged = [this](TControl*) {
            ++Reports;
            Seen = Edit->Text();
        };
        Edit->OnChange = [this](TControl*) { ++Changes; };
    }
    void TearDown() override { TClock::UseRealTime(); }

    int Reports { 0 };
    int Changes { 0 };
    QString Seen;
};

TEST_F(TimerDibEditTest, OneKeyIsReportedOnTheThirdTick)
{
    Type("a");
    TClock::Advance(899);
    EXPECT_EQ(Reports, 0);
    TClock::Advance(1);
    EXPECT_EQ(Reports, 1);
    EXPECT_EQ(Seen, "a");
    EXPECT_FALSE(Edit->Timer().Enabled());
    TClock::Advance(3000);
    EXPECT_EQ(Reports, 1);
    EXPECT_EQ(Changes, 0) << "OnChange never fires for this box";
}

TEST_F(TimerDibEditTest, BurstIsReportedOnceAfterTheLastKey)
{
    for (const char* c : { "h", "e", "l", "l", "o" }) {
        Type(QString::fromLatin1(c));
        TClock::Advance(100);
    }
    EXPECT_EQ(Reports, 0);
    // The fifth key came at 400 ms into a timer started at 0: ticks at 600, 900, 1200.
    TClock::Advance(1200 - 500 - 1);
    EXPECT_EQ(Reports, 0);
    TClock::Advance(1);
    EXPECT_EQ(Reports, 1);
    EXPECT_EQ(Seen, "hello");
}

TEST_F(TimerDibEditTest, SetTextReportsClearingDoesNot)
{
    Edit->SetText("word");
    TClock::Advance(900);
    EXPECT_EQ(Reports, 1);

    Edit->SetText(QString());
    TClock::Advance(2000);
    EXPECT_EQ(Reports, 1);

    // A report already waiting still comes when the box is emptied meanwhile.
    Type("x");
    TClock::Advance(300);
    Key(Qt::Key_Backspace);
    TClock::Advance(600);
    EXPECT_EQ(Reports, 2);
    EXPECT_EQ(Seen, QString());

    Edit->EnableRaiseEvent = false;
    Type("y");
    TClock::Advance(2000);
    EXPECT_EQ(Reports, 2);
}

TEST_F(TimerDibEditTest, ACancelledReportNeverComesAndTheNextKeyStartsAnew)
{
    Type("cats");
    TClock::Advance(600);
    Edit->CancelChange();
    TClock::Advance(3000);
    EXPECT_EQ(Reports, 0);
    EXPECT_FALSE(Edit->Timer().Enabled());
    Type("s");
    TClock::Advance(900);
    EXPECT_EQ(Reports, 1);
}

} // namespace
