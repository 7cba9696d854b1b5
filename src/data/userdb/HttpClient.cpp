/*
 * Escapes text byte by byte for use as a URL query value, so a multi-byte UTF-8 character becomes
 * several groups.
 */
#include "data/userdb/HttpClient.h"

#include <cctype>

namespace data {

std::string PercentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a space, 0x20, gives "%20".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace data
