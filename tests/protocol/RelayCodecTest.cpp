/*
 * Sends relay messages through the encoder and decoder and expects equal values and types back,
 * then feeds the client decoder a table of bad messages. Some of these are written byte by byte,
 * because the encoder would not produce them, and others are encoded from values just outside a
 * limit. Each refusal must come with an error text.
 */
#include "protocol/RelayCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace protocol::relay {
namespace {

// Takes ints so that the tables can list plain numbers without a cast on each byte.
Bytes Hand(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

TEST(RelayCodec, EveryValueTypeComesBackAsItWent) {
    // The checks after the loop refer to positions in this list: 7 is 2.0f and 8 is -0.0f. A value
    // inserted ahead of them shifts both.
    const ValueList values{
        Value(),  // null, not the empty string
        "",
        true,
        false,
        INT32_MIN,
        INT32_MAX,
        -1,
        2.0f,
        -0.0f,
        1.5e-3f,
        std::vector<std::int32_t>{1, -2, 3},
        std::vector<std::int32_t>{},
        ObjectArray{{5, 1}, {7, 2}, {ObjectArray{{"nested"}}}},
        Vector3{1, 2.5f, -3},
        Quaternion{0, 0.7071f, 0, 0.7071f},
    };
    const Bytes bytes = Encode(ServerMessage(RpcCall{3, 1001, "Fire", values, 12.25}));
    std::string error;
    const auto decoded = DecodeServerMessage(bytes, &error);
    ASSERT_TRUE(decoded) << error;
    const auto& call = std::get<RpcCall>(*decoded);
    EXPECT_EQ(call.sender, 3);
    EXPECT_EQ(call.serverTime, 12.25);
    ASSERT_EQ(call.arguments.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The type is compared on its own as well, so a value that returns as another kind is
        // reported as such.
        EXPECT_EQ(call.arguments[i].type(), values[i].type()) << i;
        EXPECT_EQ(call.arguments[i], values[i]) << i;
    }
    EXPECT_TRUE(call.arguments[7].get<float>()) << "a whole-numbered float stays a float";
    // -0.0f and 0.0f compare equal, so the loop above cannot notice a lost sign; only the sign bit
    // shows it.
    EXPECT_TRUE(std::signbit(*call.arguments[8].get<float>()));
}

TEST(RelayCodec, RecordsAndPropertiesRoundTrip) {
    // The flags are not all alike: one of the three is false, and `open` is expected to be it, so
    // reading a neighbour in its place would show. The second player has no properties, which
    // covers an empty map beside a filled one.
    Joined joined{"arena",
                  true,
                  8,
                  false,
                  true,
                  {{"C0", 5}, {"C5", "it''s"}},
                  {"C0", "C5"},
                  2,
                  1,
                  {{1, "one", {{"PR", 1000}}}, {2, "two", {}}}};
    const auto decoded = DecodeServerMessage(Encode(ServerMessage(joined)));
    ASSERT_TRUE(decoded);
    const auto& back = std::get<Joined>(*decoded);
    EXPECT_EQ(back.properties, joined.properties);
    EXPECT_EQ(back.lobbyKeys, joined.lobbyKeys);
    ASSERT_EQ(back.players.size(), 2u);
    EXPECT_EQ(back.players[0].properties.at("PR"), Value(1000));
    EXPECT_EQ(back.players[1].nickname, "two");
    EXPECT_FALSE(back.open);
}

TEST(RelayCodec, RefusesEveryMalformedOrOutOfRangeMessage) {
    // Wraps the number 1 in `depth` arrays: nested(0) is the bare number, and nested(2) an array
    // within an array.
    auto nested = [](int depth) {
        Value value = 1;
        for (int i = 0; i < depth; ++i) value = ObjectArray{{value}};
        return value;
    };
    // Several entries differ in one respect from the bytes 92 0f 05, which are accepted after the
    // loop: another id, a field less, a field more, a byte behind the end. The refusal is then due
    // to the named cause. The entries about limits go one past the constant, and kRpcTargetCount
    // is itself the first target out of range. The oversized one carries 20 strings of 500
    // characters, 10,000 bytes of text.
    const std::vector<std::pair<const char*, Bytes>> cases{
        {"empty", {}},
        {"not an array", Hand({0x05})},
        {"unknown message", Hand({0x92, 0x63, 0x05})},
        {"server message from a client", Encode(ServerMessage(ObjectDestroyed{5}))},
        {"view id 0", Hand({0x92, 0x0f, 0x00})},
        {"integer beyond 32 bits", Hand({0x92, 0x0f, 0xce, 0xff, 0xff, 0xff, 0xff})},
        {"bool for an integer", Hand({0x92, 0x0f, 0xc3})},
        {"missing field", Hand({0x91, 0x0f})},
        {"extra field", Hand({0x93, 0x0f, 0x05, 0x06})},
        {"trailing bytes", Hand({0x92, 0x0f, 0x05, 0x00})},
        {"float32 for a double", Hand({0x92, 0x11, 0xca, 0, 0, 0, 0})},
        {"untagged array value", Hand({0x92, 0x07, 0x81, 0xa1, 'a', 0x91, 0x01})},
        {"unknown value tag", Hand({0x92, 0x07, 0x81, 0xa1, 'a', 0x92, 0x09, 0x01})},
        {"property named twice", Hand({0x92, 0x07, 0x82, 0xa1, 'a', 0x01, 0xa1, 'a', 0x02})},
        {"empty property name", Hand({0x92, 0x07, 0x81, 0xa0, 0x01})},
        {"binary value", Hand({0x92, 0x07, 0x81, 0xa1, 'a', 0xc4, 0x01, 0x00})},
        {"truncated", Hand({0x92, 0x07, 0x81, 0xa1})},
        {"objects nested too deep", Encode(ClientMessage(SetRoomProperties{{{"a", nested(3)}}}))},
        {"too many arguments", Encode(ClientMessage(SendRpc{5, "m", 0, 0, ValueList(kMaxArguments + 1, 1)}))},
        {"target out of range", Encode(ClientMessage(SendRpc{5, "m", kRpcTargetCount, 0, {}}))},
        {"ticket too long", Encode(ClientMessage(Hello{"1", std::string(kMaxTicketBytes + 1, 'a'), "", {}}))},
        {"oversized", Encode(ClientMessage(SendRpc{5, "m", 0, 0, ValueList(20, std::string(500, 'x'))}))},
    };
    for (const auto& [name, bytes] : cases) {
        // Declared inside the loop, so a text left by one case cannot satisfy the check of the
        // next.
        std::string error;
        EXPECT_FALSE(DecodeClientMessage(bytes, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_TRUE(DecodeClientMessage(Hand({0x92, 0x0f, 0x05}))) << "the well-formed case of the table";
    // Two levels pass and the table's three do not, which pins the nesting limit from both sides.
    EXPECT_TRUE(DecodeClientMessage(Encode(ClientMessage(SetRoomProperties{{{"a", nested(2)}}}))));
}

}  // namespace
}  // namespace protocol::relay
