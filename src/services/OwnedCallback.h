#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <utility>

namespace services {

/// Wraps a callback so that it does nothing once `owner` is destroyed: purchase, video, link and leaderboard
/// answers outlive the screens that asked for them.
template <class... Args, class Owner, class F>
std::function<void(Args...)> OwnedBy(Owner& owner, F callback) {
    return [owner = engine::Ref<Owner>(owner), callback = std::move(callback)](Args... args) {
        if (owner) callback(std::forward<Args>(args)...);
    };
}

}  // namespace services
