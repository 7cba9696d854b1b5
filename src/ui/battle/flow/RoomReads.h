#pragma once

#include "platform/relay/RelayClient.h"
#include "protocol/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui::battle {

/// Relay properties that other peers write, read with a check of presence and type: a missing or mistyped value
/// reads as none, and the caller falls back to its own.
namespace room {

/// The player's rating and level as the lobby publishes them.
inline constexpr const char* Rating = "PR";
inline constexpr const char* Level = "PL";

inline std::optional<std::int32_t> Int(const protocol::Properties& properties, const char* key) {
    const auto it = properties.find(key);
    if (it == properties.end()) return std::nullopt;
    if (const auto* value = it->second.get<std::int32_t>()) return *value;
    return std::nullopt;
}

inline bool Flag(const protocol::Properties& properties, const char* key) {
    const auto it = properties.find(key);
    if (it == properties.end()) return false;
    const bool* value = it->second.get<bool>();
    return value && *value;
}

inline std::optional<std::string> Text(const protocol::Properties& properties, const char* key) {
    const auto it = properties.find(key);
    if (it == properties.end()) return std::nullopt;
    if (const auto* value = it->second.get<std::string>()) return *value;
    return std::nullopt;
}

/// The first player of the room who is not this one: the "enemy" of the screens, even an ally. Null outside a room
/// and alone in one.
inline const platform::relay::RelayPlayer* FirstOtherPlayer(const platform::relay::RelayClient& relay) {
    if (!relay.room()) return nullptr;
    for (const platform::relay::RelayPlayer* player : relay.players())
        if (!player->isLocal) return player;
    return nullptr;
}

}  // namespace room
}  // namespace ui::battle
