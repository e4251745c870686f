#pragma once
// Multicast events. Handlers run in subscription order; an invocation under way keeps the list it
// started with, so handlers added or removed by a handler take effect from the next invocation.
//
//   Event<int> OnGetScore;
//   auto id = OnGetScore.Subscribe([this](int s) { Add(s); }, this);
//   OnGetScore.Invoke(5);
//   OnGetScore.Unsubscribe(this);   // every handler this subscriber added

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct SubscriptionId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const SubscriptionId&) const = default;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler, const void* subscriber = nullptr) {
        SubscriptionId id{++lastId_};
        Writable().push_back({std::move(handler), subscriber, id});
        return id;
    }

    bool Unsubscribe(SubscriptionId id) {
        return RemoveIf([&](const Entry& e) { return e.id == id; });
    }

    // Removes every handler the subscriber added.
    bool Unsubscribe(const void* subscriber) {
        if (!subscriber) return false;
        return RemoveIf([&](const Entry& e) { return e.subscriber == subscriber; });
    }

    void Clear() {
        if (handlers_ && handlers_.use_count() == 1)
            handlers_->clear();
        else
            handlers_.reset();
    }
    std::size_t Count() const { return handlers_ ? handlers_->size() : 0; }

    void Invoke(Args... args) const {
        // Holding the snapshot keeps it alive even if a handler replaces or clears the list.
        std::shared_ptr<const std::vector<Entry>> snapshot = handlers_;
        if (!snapshot) return;
        for (const Entry& e : *snapshot) e.handler(args...);
    }

private:
    struct Entry {
        Handler handler;
        const void* subscriber;
        SubscriptionId id;
    };

    // The list to change. Only an invocation under way shares it (through its snapshot); then
    // the change goes to a copy, otherwise the list is changed where it is, so subscribing and
    // unsubscribing between invocations keep their storage.
    std::vector<Entry>& Writable() {
        if (!handlers_)
            handlers_ = std::make_shared<std::vector<Entry>>();
        else if (handlers_.use_count() > 1)
            handlers_ = std::make_shared<std::vector<Entry>>(*handlers_);
        return *handlers_;
    }

    template <class Pred>
    bool RemoveIf(Pred pred) {
        if (!handlers_) return false;
        bool found = false;
        for (const Entry& e : *handlers_) found = found || pred(e);
        if (!found) return false;
        if (handlers_.use_count() == 1) {
            std::erase_if(*handlers_, pred);
            return true;
        }
        auto next = std::make_shared<std::vector<Entry>>();
        next->reserve(handlers_->size());
        for (const Entry& e : *handlers_)
            if (!pred(e)) next->push_back(e);
        handlers_ = std::move(next);
        return true;
    }

    std::shared_ptr<std::vector<Entry>> handlers_;
    std::uint64_t lastId_ = 0;
};

}  // namespace engine
