// What one player of a full room receives in a battle: two whole games, each played by the driver's autopilot, meet
// on a real server by the search; the first starts its battle in a room of eight filled with bots, the second comes
// in late in a bot's place and reaches the relay through a counting forwarder on loopback. Its bytes of the battle (every
// datagram with its IP and UDP header) over the seconds they took are the figure.
#include "Figure.h"
#include "server/DriverProcess.h"
#include "server/ServerProcess.h"
#include "server/UdpProxy.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace figures {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// Seconds of the battle that count, after the first ones in which the newcomer's copies are made.
constexpr int kSettle = 5;
constexpr int kMeasure = 40;

/// A driver of the player `name` against the server at `server`, with a small picture, so that drawing holds the frames,
/// and with them the streams, back as little as it can.
std::vector<std::string> Arguments(const std::string& name, const std::string& server) {
    std::vector<std::string> words = {"--size", "128x72"};
    const auto player = testing_support::DriverProcess::OnlinePlayer(name, server);
    words.insert(words.end(), player.begin(), player.end());
    return words;
}

/// Both players start from the lobby and press Battle, on the real clock as the search answers on it, and let the
/// autopilot fight.
std::string Script(int battleSeconds) {
    return fmt::format(
        "until-scene Scenes/Lobby 60\n"
        "gone UILocker 30\n"
        "until BattleScreen/Battle 30\n"
        "realtime on\n"
        "tap BattleScreen/Battle\n"
        "autopilot on\n"
        "match Playing 240\n"
        "wait {}\n"
        "match Playing 5\n",
        battleSeconds);
}

std::uint64_t Received(const testing_support::UdpProxy& proxy) {
    std::uint64_t sum = 0;
    for (const auto& [port, bytes] : proxy.received()) sum += bytes;
    return sum;
}

std::vector<Reading> MeasureTraffic() {
    testing_support::ServerProcess server;
    testing_support::UdpProxy proxy(server.port(), {}, 1, true);
    char pattern[] = "/tmp/treadline-traffic-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    const fs::path folder = pattern;
    std::vector<Reading> readings;
    std::string seen;
    {
        // The first makes the room and starts its battle with bots; the second comes in late, in place of a bot, while
        // the room is still open.
        testing_support::DriverProcess first(folder, "Anvil", Arguments("Anvil", server.address()),
                                             Script(kSettle + kMeasure + 90));
        while (const auto text = first.line()) {
            seen += *text;
            if (text->rfind("match Playing", 0) == 0) break;
        }
        testing_support::DriverProcess second(folder, "Bolt", Arguments("Bolt", fmt::format("127.0.0.1:{}", proxy.port())),
                                              Script(kSettle + kMeasure));
        std::optional<Clock::time_point> from;
        std::uint64_t bytesFrom = 0, datagramsFrom = 0;
        while (const auto text = second.line()) {
            seen += *text;
            if (text->rfind("match Playing", 0) != 0) continue;
            if (!from) {
                // The battle has begun for the newcomer: its first seconds go to making the copies.
                std::this_thread::sleep_for(std::chrono::seconds(kSettle));
                from = Clock::now();
                bytesFrom = Received(proxy);
                datagramsFrom = proxy.datagramsReceived();
                continue;
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - *from).count();
            const double kbits = static_cast<double>(Received(proxy) - bytesFrom) * 8 / 1000 / seconds;
            readings = {{"player_kbit_s", kbits, "kbit/s received by one player of a battle of eight"},
                        {"player_datagrams_s", static_cast<double>(proxy.datagramsReceived() - datagramsFrom) / seconds,
                         "datagrams a second received by that player"}};
            break;
        }
    }
    if (!std::getenv("TREADLINE_KEEP_TRAFFIC")) fs::remove_all(folder);
    if (readings.empty()) throw std::runtime_error("the two players never fought one battle: " + seen);
    fmt::print(stderr, "traffic: {}", seen);
    return readings;
}

}  // namespace
}  // namespace figures

TL_FIGURE("traffic", "what one player of a full room of eight receives from the relay in a battle fought by the autopilot",
          figures::MeasureTraffic);
