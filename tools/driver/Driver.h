#pragma once

#include "Script.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace driver {

/// A command that did not hold; the driver reports it with its line and stops with a failure.
class CommandFailed : public std::runtime_error {
public:
    explicit CommandFailed(const std::string& what) : std::runtime_error(what) {}
};

/// The running game as the driver sees it.
class DriverHost {
public:
    virtual ~DriverHost() = default;
    virtual engine::World& world() = 0;
    /// Steps one frame that lasts `seconds`; draws only when `draw`.
    virtual void frame(double seconds, bool draw) = 0;
};

struct DriverOptions {
    bool realtime = false;
    double frameSeconds = 1.0 / 30.0;
    /// How long, in real seconds, virtual time waits for work in flight before it goes on regardless.
    double settleSeconds = 10.0;
    double defaultTimeout = 30.0;
    /// At most this many virtual seconds a real second, or no bound at 0. A relay outside the game counts what a
    /// player sends a second on the real clock, and frames much faster than real time send more than any player does.
    double maxVirtualSpeed = 0;
};

/// Plays a script against the game: one command a line, each through real input or the game's own state.
/// A command that fails, or an error or exception in the log that the script did not announce with
/// `expect-error TEXT` (once) or `allow-error TEXT` (for a while), ends the run with a failure.
class Driver {
public:
    using Handler = std::function<void(Driver&, const Command&)>;

    Driver(DriverHost& host, DriverOptions options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    /// Adds or replaces a command; `usage` is shown when it is called wrongly.
    void addCommand(std::string name, std::string usage, Handler handler);

    /// Runs every command; 0 when all held and nothing unannounced was logged, 1 otherwise.
    int run(const Script& script);

    /// Lets `seconds` of game time pass, frame by frame.
    void advance(double seconds);
    /// Steps frames until `condition` holds; false after `timeoutSeconds` of game time.
    bool waitFor(const std::function<bool()>& condition, double timeoutSeconds);
    /// Steps one frame, drawing it when `draw`.
    void step(bool draw = false);

    /// The first shown object whose name, or the end of whose path, is `name`; a dialog answers to its view name.
    engine::GameObject* findShown(std::string_view name) const;
    /// What counts as shown; the interface adds its own test (visible, not faded out).
    void setShownTest(std::function<bool(const engine::GameObject&)> test) { _shownTest = std::move(test); }

    DriverHost& host() { return _host; }
    const DriverOptions& options() const { return _options; }
    double parseSeconds(const std::string& text) const;
    double timeoutFrom(const Command& command, std::size_t index) const;
    static void require(const Command& command, std::size_t minimum, std::size_t maximum);

private:
    void addCoreCommands();
    void onLog(engine::LogLevel level, std::string_view message);

public:
    /// Errors logged before the driver existed (while the game was made) count as unannounced.
    void addEarlyErrors(const std::vector<std::string>& errors) {
        _unannounced.insert(_unannounced.end(), errors.begin(), errors.end());
    }

private:
    void checkLog();

    struct Entry {
        std::string usage;
        Handler handler;
    };

    DriverHost& _host;
    DriverOptions _options;
    std::map<std::string, Entry> _commands;
    std::function<bool(const engine::GameObject&)> _shownTest;
    std::vector<std::string> _announced;
    std::vector<std::string> _allowed;
    std::vector<std::string> _unannounced;
    int _logListener = 0;
    bool _paused = false;
    /// When the last real frame began, with --realtime.
    std::optional<std::chrono::steady_clock::time_point> _lastFrame;
};

/// True when `objectName` is `wanted`, or a dialog of that view ("ShopScreen_id:3" for "ShopScreen").
bool NameMatches(std::string_view objectName, std::string_view wanted);

}  // namespace driver
