/*
 * Keeps listeners in order of subscription and calls those whose type matches before Send returns.
 * A subscription holds an id and a weak link to the manager, so either may go first. Each listener
 * sits in a shared slot with an Alive flag, which outlasts its entry while a Send still holds it.
 */
#include "platform/ui/MessageManager.h"

#include <algorithm>

// The source is left with id 0, so its destructor ends nothing.
TMessageSubscription::TMessageSubscription(TMessageSubscription&& other) noexcept
    : FManager(std::move(other.FManager))
    , FId(std::exchange(other.FId, 0))
{
}

TMessageSubscription& TMessageSubscription::operator=(TMessageSubscription&& other) noexcept
{
    if (this != &other) {
        // The subscription held so far ends first; otherwise its listener would stay with no
        // handle to remove it.
        Reset();
        FManager = std::move(other.FManager);
        FId = std::exchange(other.FId, 0);
    }
    return *this;
}

void TMessageSubscription::Reset()
{
    if (FId == 0)
        return;
    if (const std::shared_ptr<TMessageManager*> manager = FManager.lock())
        (*manager)->Unsubscribe(FId);
    FId = 0;
    FManager.reset();
}

TMessageManager::TMessageManager()
    : FSelf(std::make_shared<TMessageManager*>(this))
{
}

TMessageManager::~TMessageManager()
{
    // Keeps a Send still under way from calling further listeners once one of them has destroyed
    // the manager.
    for (TEntry& e : FEntries)
        e.Slot->Alive = false;
}

TMessageManager& TMessageManager::DefaultManager()
{
    static TMessageManager manager;
    return manager;
}

TMessageSubscription TMessageManager::Subscribe(std::type_index type, TListener listener)
{
    const int id = FNextId++;
    FEntries.push_back(TEntry { id, type, std::make_shared<TSlot>(TSlot { std::move(listener), true }) });
    return TMessageSubscription(FSelf, id);
}

void TMessageManager::Unsubscribe(int id)
{
    const auto it = std::find_if(FEntries.begin(), FEntries.end(), [id](const TEntry& e) { return e.Id == id; });
    if (it == FEntries.end())
        return;
    it->Slot->Alive = false;
    FEntries.erase(it);
}

void TMessageManager::Send(std::type_index type, const void* sender, const TMessageBase& message)
{
    // Copied first, since a listener may change FEntries during delivery. If the first of three
    // listeners drops the third, the second is still called and the third skipped; one added
    // meanwhile waits for the next message.
    std::vector<std::shared_ptr<TSlot>> listeners;
    for (const TEntry& e : FEntries)
        if (e.Type == type)
            listeners.push_back(e.Slot);
    for (const std::shared_ptr<TSlot>& slot : listeners)
        if (slot->Alive)
            slot->Listener(sender, message);
}
