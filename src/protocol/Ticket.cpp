/*
 * Issues signed tickets and checks them with the same key, keeping no state between calls.
 * MakeTicket encodes the payload and signs the encoded text; CheckTicket recomputes that signature
 * first and decodes and parses only when it matches. Both go through Sign, so the two sides cannot
 * drift apart.
 */
#include "protocol/Ticket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>

namespace protocol {
namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kMaxTicketLength = 512;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Writes no '=' padding: a 32-byte digest becomes 43 characters, the 12-byte nonce 16. Bits
// already written may stay in `buffer`; the mask drops them.
std::string Base64Url(const std::uint8_t* data, std::size_t size) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < size; ++i) {
        buffer = (buffer << 8) | data[i];
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 63];
        }
    }
    // Fills the last group with zero bits: the single byte 0x41 gives "QQ".
    if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 63];
    return out;
}

// Refuses any character outside the alphabet, '=' included. Leftover bits are dropped: "QQ" is 12
// bits, giving one byte and four spare bits. Empty text gives an empty string, not none.
std::optional<std::string> FromBase64Url(std::string_view text) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const auto at = kAlphabet.find(c);
        if (at == std::string_view::npos) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

std::string Sign(const TicketKey& key, std::string_view payload) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(payload.data()),
              payload.size(), digest, &length))
        throw std::runtime_error("ticket signing failed");
    return Base64Url(digest, length);
}

}  // namespace

TicketKey MakeTicketKey() {
    TicketKey key(kKeyBytes);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) throw std::runtime_error("no random bytes for a ticket key");
    return key;
}

std::string MakeTicket(const TicketKey& key, const TicketClaims& claims) {
    // A '|' in the id would shift the fields when CheckTicket splits the payload.
    if (claims.accountId.find('|') != std::string::npos) throw std::invalid_argument("account id holds '|'");
    std::uint8_t nonce[kNonceBytes];
    if (RAND_bytes(nonce, sizeof nonce) != 1) throw std::runtime_error("no random bytes for a ticket");
    const std::string payload = claims.accountId + "|" + std::to_string(claims.expiresAt) + "|" + Base64Url(nonce, sizeof nonce);
    // The alphabet has no '.', so the first '.' in a ticket always ends the payload.
    const std::string encoded = Base64Url(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
    return encoded + "." + Sign(key, encoded);
}

std::optional<TicketClaims> CheckTicket(const TicketKey& key, std::string_view ticket, std::int64_t now) {
    if (key.empty() || ticket.size() > kMaxTicketLength) return std::nullopt;
    const auto dot = ticket.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view encoded = ticket.substr(0, dot);
    const std::string expected = Sign(key, encoded);
    const std::string_view given = ticket.substr(dot + 1);
    // Sizes must match first, as CRYPTO_memcmp reads the same length from both; its time does not
    // depend on where they differ.
    if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    const auto payload = FromBase64Url(encoded);
    if (!payload) return std::nullopt;
    const auto first = payload->find('|');
    // Without the test, npos + 1 would wrap to 0 and search from the start.
    const auto second = payload->find('|', first == std::string::npos ? first : first + 1);
    if (first == std::string::npos || second == std::string::npos || first == 0) return std::nullopt;
    TicketClaims claims;
    claims.accountId = payload->substr(0, first);
    // For "acc7|1700000000|x", `first` is 4 and `second` 15, so ten digits are taken from index 5.
    const std::string_view expiry = std::string_view(*payload).substr(first + 1, second - first - 1);
    auto [end, error] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), claims.expiresAt);
    // The number must fill the whole field: "12x", an empty field and an overflow all fail.
    if (error != std::errc() || end != expiry.data() + expiry.size()) return std::nullopt;
    // A ticket is already expired in the second `expiresAt` names.
    if (claims.expiresAt <= now) return std::nullopt;
    return claims;
}

}  // namespace protocol
