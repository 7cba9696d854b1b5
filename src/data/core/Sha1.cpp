/*
 * Hashes bytes with OpenSSL in one call and writes the digest as hexadecimal text, throwing if the
 * library reports failure.
 */
#include "data/core/Sha1.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace data {

std::string Sha1Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("SHA-1 digest failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(static_cast<std::size_t>(size) * 2, '0');
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, two digits for each byte, so leading zeros stay: 0x0A becomes "0a".
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return out;
}

}  // namespace data
