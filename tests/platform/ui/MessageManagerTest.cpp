/*
 * Checks how messages travel from a sender to the callbacks subscribed for their class, and how
 * long a subscription lasts. A subscription is an object: the callback is heard while it lives,
 * and destroying or resetting it ends that. The tests log what the callbacks hear and compare the
 * whole log, so order counts as well as number.
 */
#include "platform/ui/MessageManager.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct TPing : TMessageBase {
    int Value { 0 };
};
struct TOther : TMessageBase { };
struct TLoudPing : TPing { };

// A subscriber as the program's controls are: its subscription is its last member.
class TListenerObject {
public:
    TListenerObject(TMessageManager& manager, std::vector<QString>& log, QString name)
        : FLog(log)
        , FName(std::move(name))
        , FSubscription(manager.SubscribeToMessage<TPing>([this](const void*, const TPing& m) {
            FLog.push_back(FName + QString::number(m.Value));
        }))
    {
    }

private:
    std::vector<QString>& FLog;
    QString FName;
    // Members are destroyed in reverse order, so the subscription ends while FName and FLog can
    // still be used by the callback. Declared earlier, it would outlive the name the callback
    // reads.
    TMessageSubscription FSubscription;
};

} // namespace

TEST(MessageManager, MessagesReachLiveSubscribersOnly)
{
    TMessageManager manager;
    std::vector<QString> log;
    auto a = std::make_unique<TListenerObject>(manager, log, QStringLiteral("a"));
    auto b = std::make_unique<TListenerObject>(manager, log, QStringLiteral("b"));
    TPing ping;
    ping.Value = 1;
    manager.SendMessage(nullptr, ping);
    a.reset();
    ping.Value = 2;
    manager.SendMessage(nullptr, ping);
    b.reset();
    manager.SendMessage(nullptr, ping);
    EXPECT_EQ(log, (std::vector<QString> { "a1", "b1", "b2" }));
}

TEST(MessageManager, DeliveryIsByTheMessagesOwnClassWithItsSender)
{
    TMessageManager manager;
    int pings = 0;
    int others = 0;
    const void* seenSender = nullptr;
    const TMessageSubscription p = manager.SubscribeToMessage<TPing>([&](const void* sender, const TPing&) {
        ++pings;
        seenSender = sender;
    });
    const TMessageSubscription o = manager.SubscribeToMessage<TOther>([&](const void*, const TOther&) { ++others; });
    const int me = 0;
    manager.SendMessage(&me, TPing());
    manager.SendMessage(nullptr, TOther());
    const TLoudPing loud;
    // The template argument makes this a TPing for the compiler, but the object is a TLoudPing.
    // The TPing listener stays at one call, so the class of the object decides and not the type it
    // is sent as.
    manager.SendMessage<TPing>(nullptr, loud);
    EXPECT_EQ(pings, 1) << "a derived class is a class of its own";
    EXPECT_EQ(others, 1);
    EXPECT_EQ(seenSender, &me);
}

TEST(MessageManager, UnsubscribingDuringDeliveryStopsThatListener)
{
    TMessageManager manager;
    std::vector<int> heard;
    // Declared ahead of the first listener because that callback resets it, and filled only
    // afterwards, so that the first listener runs before the one it removes.
    TMessageSubscription second;
    const TMessageSubscription first = manager.SubscribeToMessage<TPing>([&](const void*, const TPing&) {
        heard.push_back(1);
        second.Reset();
    });
    second = manager.SubscribeToMessage<TPing>([&](const void*, const TPing&) { heard.push_back(2); });
    TMessageSubscription late;
    const TMessageSubscription third = manager.SubscribeToMessage<TPing>([&](const void*, const TPing&) {
        heard.push_back(3);
        if (!late.Active())
            late = manager.SubscribeToMessage<TPing>([&](const void*, const TPing&) { heard.push_back(4); });
    });
    manager.SendMessage(nullptr, TPing());
    EXPECT_EQ(heard, (std::vector<int> { 1, 3 })) << "nor does one subscribed during the delivery hear it";
    manager.SendMessage(nullptr, TPing());
    // In the second round the late listener is already active, so it is not subscribed again and
    // is heard once, after the third.
    EXPECT_EQ(heard, (std::vector<int> { 1, 3, 1, 3, 4 }));
}

TEST(MessageManager, SubscriptionMayOutliveItsManager)
{
    TMessageSubscription s;
    {
        TMessageManager manager;
        s = manager.SubscribeToMessage<TPing>([](const void*, const TPing&) { });
        EXPECT_TRUE(s.Active());
    }
    // The manager is already destroyed here, so resetting must work without it.
    s.Reset();
    EXPECT_FALSE(s.Active());
}
