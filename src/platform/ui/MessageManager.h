#pragma once
// The framework's message manager: publish and subscribe by message class, delivered at once, in
// the order of subscription, on the sending thread (the GUI thread).

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <typeindex>
#include <utility>
#include <vector>

// Base of every message class.
class TMessageBase {
public:
    virtual ~TMessageBase() = default;
};

class TMessageManager;

// One subscription; it ends when this object is destroyed or Reset. Kept as a member declared
// after whatever the listener uses, it ends before those members go, so a subscriber that is being
// destroyed never hears a message.
class TMessageSubscription {
public:
    TMessageSubscription() = default;
    TMessageSubscription(TMessageSubscription&& other) noexcept;
    TMessageSubscription& operator=(TMessageSubscription&& other) noexcept;
    TMessageSubscription(const TMessageSubscription&) = delete;
    TMessageSubscription& operator=(const TMessageSubscription&) = delete;
    ~TMessageSubscription() { Reset(); }

    void Reset();
    bool Active() const { return FId != 0; }

private:
    friend class TMessageManager;
    TMessageSubscription(std::weak_ptr<TMessageManager*> manager, int id)
        : FManager(std::move(manager))
        , FId(id)
    {
    }

    std::weak_ptr<TMessageManager*> FManager;
    int FId { 0 };
};

class TMessageManager {
public:
    TMessageManager();
    ~TMessageManager();
    TMessageManager(const TMessageManager&) = delete;
    TMessageManager& operator=(const TMessageManager&) = delete;

    // The program's default manager.
    static TMessageManager& DefaultManager();

    // The listener hears every message of exactly class M (not of classes derived from it) sent
    // while the subscription lives. sender is the sender's identity, only to compare with.
    template <class M>
    [[nodiscard]] TMessageSubscription SubscribeToMessage(std::function<void(const void* sender, const M& message)> listener)
    {
        static_assert(std::is_base_of_v<TMessageBase, M>);
        return Subscribe(typeid(M), [fn = std::move(listener)](const void* sender, const TMessageBase& m) {
            fn(sender, static_cast<const M&>(m));
        });
    }

    // Delivers by the message's own class to the listeners subscribed when sending began; one that
    // unsubscribes during the delivery is not called afterwards.
    template <class M>
    void SendMessage(const void* sender, const M& message)
    {
        static_assert(std::is_base_of_v<TMessageBase, M>);
        Send(typeid(message), sender, message);
    }

private:
    friend class TMessageSubscription;
    using TListener = std::function<void(const void*, const TMessageBase&)>;
    struct TSlot {
        TListener Listener;
        bool Alive { true };
    };
    struct TEntry {
        int Id { 0 };
        std::type_index Type;
        std::shared_ptr<TSlot> Slot;
    };

    TMessageSubscription Subscribe(std::type_index type, TListener listener);
    void Unsubscribe(int id);
    void Send(std::type_index type, const void* sender, const TMessageBase& message);

    std::vector<TEntry> FEntries;
    int FNextId { 1 };
    // Subscriptions hold this weakly, so one that outlives its manager does nothing when it ends.
    std::shared_ptr<TMessageManager*> FSelf;
};
