#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/RelayMessages.h"

namespace protocol::relay {

using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const ClientMessage& message);
Bytes Encode(const ServerMessage& message);

/// The message in `bytes` when it is well formed and every field lies in its range; else none, with the reason in
/// `error`. Nothing of a refused message is used.
std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

/// Bytes that `properties` take on the wire: what a room or a player may store is bounded by it.
std::size_t EncodedSize(const Properties& properties);

}  // namespace protocol::relay
