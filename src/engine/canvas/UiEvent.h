#pragma once

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A widget's event. A listener bound to an owner is skipped once that owner is destroyed; an exception in one
/// listener is logged and the others still run.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void add(Listener listener) { _listeners.push_back({nullptr, false, std::move(listener)}); }
    void add(const Object& owner, Listener listener) { _listeners.push_back({owner.life(), true, std::move(listener)}); }
    void clear() { _listeners.clear(); }
    std::size_t size() const { return _listeners.size(); }

    void invoke(Args... args) const {
        const auto listeners = _listeners;  // A listener may add or clear others.
        for (const auto& entry : listeners) {
            if (entry.bound && (!entry.owner || !entry.owner->target)) continue;
            World::safeCall("an interface event", [&] { entry.listener(args...); });
        }
    }

private:
    struct Entry {
        std::shared_ptr<Life> owner;
        bool bound;
        Listener listener;
    };
    std::vector<Entry> _listeners;
};

}  // namespace engine
