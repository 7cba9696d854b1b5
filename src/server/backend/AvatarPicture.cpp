/*
 * Draws a user's badge and encodes it as a PNG without an image or compression library. The user
 * id is hashed into two colours, the pixels become raw scan lines, StoredZlib wraps those lines
 * uncompressed, and Chunk frames each section with its length and checksum. The same id and size
 * give the same bytes.
 */
#include "server/backend/AvatarPicture.h"

#include "server/backend/ServerSecrets.h"

#include <array>
#include <cstdint>

namespace server {
namespace {

constexpr std::size_t kMaxStoredBlock = 65535;

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) c = table[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so the start is taken after
    // the length is written.
    const std::size_t start = png.size();
    png += type;
    png += data;
    Put32(png, Crc32(png, start));
}

/// A zlib stream of stored (uncompressed) deflate blocks: simple, and small enough for a flat picture.
std::string StoredZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    // A 256-pixel picture has 256 * (1 + 3 * 256) = 196864 raw bytes: three full blocks and a last
    // one of 259. The `at == 0` case still writes a final block when `raw` is empty.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += kMaxStoredBlock) {
        const std::size_t length = std::min(kMaxStoredBlock, raw.size() - at);
        const bool last = at + length >= raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        // The length is repeated with its bits inverted, as the format demands; both go low byte
        // first, unlike the closing checksum.
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, at, length);
        if (last) break;
    }
    Put32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string AvatarPicturePng(const std::string& userId, int size) {
    const std::string digest = Sha256Hex(userId);
    const auto channel = [&](int i) {
        // Two hex digits make one colour byte: channel(1) reads digits 2 and 3.
        return static_cast<char>(std::stoi(digest.substr(static_cast<std::size_t>(i) * 2, 2), nullptr, 16));
    };
    const char outer[3] = {channel(0), channel(1), channel(2)};
    const char inner[3] = {static_cast<char>(~outer[0]), static_cast<char>(~outer[1]), static_cast<char>(~outer[2])};
    std::string raw;
    const int centre = size / 2;
    for (int y = 0; y < size; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < size; ++x) {
            const int dx = x - centre;
            const int dy = y - centre;
            // Comparing squares avoids a root: at size 256 the limit is 65536 / 9 = 7281, a disc
            // of radius about 85.
            const char* colour = dx * dx + dy * dy < (size * size) / 9 ? inner : outer;
            raw.append(colour, 3);
        }
    }
    std::string header;
    Put32(header, static_cast<std::uint32_t>(size));
    Put32(header, static_cast<std::uint32_t>(size));
    header += "\x08\x02";  // 8 bits a channel, RGB
    // The explicit length keeps the three zero bytes, at which a plain C string would end.
    header += std::string("\0\0\0", 3);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", StoredZlib(raw));
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace server
