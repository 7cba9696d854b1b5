#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

/// What a relay ticket vouches for: the back-end logged this account in, and the ticket holds until `expiresAt`.
struct TicketClaims {
    std::string accountId;
    std::int64_t expiresAt = 0;  ///< Unix seconds.
};

/// The secret that the back-end signs tickets with and every relay checks them with.
using TicketKey = std::vector<std::uint8_t>;

/// A fresh random key of 32 bytes.
TicketKey MakeTicketKey();

/// "payload.signature", both base64url: the payload is "accountId|expiresAt|nonce", the signature its HMAC-SHA256.
std::string MakeTicket(const TicketKey& key, const TicketClaims& claims);

/// The claims of a ticket whose signature is right and which has not expired at `now` (Unix seconds); else none.
/// A relay checks a ticket with this alone, without a database.
std::optional<TicketClaims> CheckTicket(const TicketKey& key, std::string_view ticket, std::int64_t now);

}  // namespace protocol
