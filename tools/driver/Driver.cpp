#include "Driver.h"

#include "engine/core/InFlight.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace driver {

bool NameMatches(std::string_view objectName, std::string_view wanted) {
    if (objectName == wanted) return true;
    return objectName.size() > wanted.size() + 4 && objectName.substr(0, wanted.size()) == wanted &&
           objectName.substr(wanted.size(), 4) == "_id:";
}

namespace {
bool PathMatches(const engine::GameObject& object, std::string_view path) {
    const engine::GameObject* at = &object;
    while (true) {
        const auto slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!at || !NameMatches(at->name(), last)) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        at = at->parent();
    }
}

engine::GameObject* FindIn(engine::GameObject& object, std::string_view path,
                           const std::function<bool(const engine::GameObject&)>& shown) {
    if (!object.activeInHierarchy()) return nullptr;
    if (PathMatches(object, path) && (!shown || shown(object))) return &object;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (engine::GameObject* found = FindIn(object.child(i), path, shown)) return found;
    return nullptr;
}
}  // namespace

Driver::Driver(DriverHost& host, DriverOptions options) : _host(host), _options(options) {
    _logListener = engine::Log::addListener([this](engine::LogLevel level, std::string_view message) { onLog(level, message); });
    addCoreCommands();
}

Driver::~Driver() { engine::Log::removeListener(_logListener); }

void Driver::onLog(engine::LogLevel level, std::string_view message) {
    if (level != engine::LogLevel::Error && level != engine::LogLevel::Exception) return;
    for (const std::string& allowed : _allowed)
        if (message.find(allowed) != std::string_view::npos) return;
    for (auto it = _announced.begin(); it != _announced.end(); ++it) {
        if (message.find(*it) != std::string_view::npos) {
            _announced.erase(it);
            return;
        }
    }
    _unannounced.emplace_back(message);
}

void Driver::checkLog() {
    if (_unannounced.empty()) return;
    const std::string first = _unannounced.front();
    _unannounced.clear();
    throw CommandFailed("the game logged an error: " + first);
}

void Driver::addCommand(std::string name, std::string usage, Handler handler) {
    _commands[std::move(name)] = Entry{std::move(usage), std::move(handler)};
}

void Driver::require(const Command& command, std::size_t minimum, std::size_t maximum) {
    if (command.words.size() < minimum || command.words.size() > maximum)
        throw CommandFailed(fmt::format("{} takes {} to {} words, not {}", command.name, minimum, maximum, command.words.size()));
}

double Driver::parseSeconds(const std::string& text) const {
    try {
        std::size_t used = 0;
        const double seconds = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(seconds) || seconds < 0) throw std::invalid_argument(text);
        return seconds;
    } catch (const std::exception&) {
        throw CommandFailed("not a number of seconds: " + text);
    }
}

double Driver::timeoutFrom(const Command& command, std::size_t index) const {
    return command.words.size() > index ? parseSeconds(command.words[index]) : _options.defaultTimeout;
}

namespace {
using RealClock = std::chrono::steady_clock;
double SecondsSince(RealClock::time_point since) { return std::chrono::duration<double>(RealClock::now() - since).count(); }

/// Waits until at least `seconds` of the real clock have passed since `last` (none before the first frame), marks
/// now as the last frame, and returns how long it has been since the one before (`seconds` for the first).
double PaceFrame(std::optional<RealClock::time_point>& last, double seconds) {
    if (last)
        std::this_thread::sleep_until(*last +
                                      std::chrono::duration_cast<RealClock::duration>(std::chrono::duration<double>(seconds)));
    const auto now = RealClock::now();
    const double since = last ? std::chrono::duration<double>(now - *last).count() : seconds;
    last = now;
    return since;
}
}  // namespace

void Driver::step(bool draw) {
    // A paused application, like a minimised window, runs no frames.
    if (_paused) return;
    if (_options.realtime) {
        // The real clock: each frame lasts as long as it really took, at most as often as the frame rate allows.
        _host.frame(PaceFrame(_lastFrame, _options.frameSeconds), true);
    } else {
        // Virtual time stands still while answers are on their way.
        engine::InFlight::settle(_options.settleSeconds);
        if (_options.maxVirtualSpeed > 0) PaceFrame(_lastFrame, _options.frameSeconds / _options.maxVirtualSpeed);
        _host.frame(_options.frameSeconds, draw);
    }
    checkLog();
}

void Driver::advance(double seconds) {
    if (_options.realtime) {
        const auto start = RealClock::now();
        while (SecondsSince(start) < seconds) step();
        return;
    }
    const auto frames = static_cast<long long>(std::ceil(seconds / _options.frameSeconds - 1e-9));
    for (long long i = 0; i < frames; ++i) step();
}

bool Driver::waitFor(const std::function<bool()>& condition, double timeoutSeconds) {
    if (_options.realtime) {
        const auto start = RealClock::now();
        while (true) {
            if (condition()) return true;
            if (SecondsSince(start) >= timeoutSeconds) return false;
            step();
        }
    }
    const auto frames = static_cast<long long>(std::ceil(timeoutSeconds / _options.frameSeconds));
    for (long long i = 0; i <= frames; ++i) {
        if (condition()) return true;
        if (i < frames) step();
    }
    return false;
}

engine::GameObject* Driver::findShown(std::string_view name) const {
    for (engine::GameObject* root : _host.world().roots())
        if (engine::GameObject* found = FindIn(*root, name, _shownTest)) return found;
    return nullptr;
}

void Driver::addCoreCommands() {
    addCommand("wait", "wait S", [](Driver& d, const Command& c) {
        require(c, 1, 1);
        d.advance(d.parseSeconds(c.words[0]));
    });
    addCommand("until", "until NAME [S]", [](Driver& d, const Command& c) {
        require(c, 1, 2);
        const std::string& name = c.words[0];
        if (!d.waitFor([&] { return d.findShown(name) != nullptr; }, d.timeoutFrom(c, 1)))
            throw CommandFailed(name + " was not shown in time");
    });
    addCommand("gone", "gone NAME [S]", [](Driver& d, const Command& c) {
        require(c, 1, 2);
        const std::string& name = c.words[0];
        if (!d.waitFor([&] { return d.findShown(name) == nullptr; }, d.timeoutFrom(c, 1)))
            throw CommandFailed(name + " was still shown");
    });
    addCommand("clock", "clock S", [](Driver& d, const Command& c) {
        require(c, 1, 1);
        engine::WallClock::advance(d.parseSeconds(c.words[0]));
    });
    addCommand("pause", "pause", [](Driver& d, const Command& c) {
        require(c, 0, 0);
        d.host().world().setPaused(true);
        d._paused = true;
        // A paused stretch is no frame: the real clock starts afresh on resuming.
        d._lastFrame.reset();
    });
    addCommand("resume", "resume", [](Driver& d, const Command& c) {
        require(c, 0, 0);
        d._paused = false;
        d.host().world().setPaused(false);
        d.step();
    });
    addCommand("expect-error", "expect-error TEXT", [](Driver& d, const Command& c) {
        if (c.rest.empty()) throw CommandFailed("expect-error needs the text of the error");
        d._announced.push_back(c.rest);
    });
    // Switches between virtual time and the real clock for the commands that follow: what the game measures on the
    // real clock (a silent link that the relay gives up on) then happens at the pace that a player sees.
    addCommand("realtime", "realtime on|off", [](Driver& d, const Command& c) {
        require(c, 1, 1);
        if (c.words[0] != "on" && c.words[0] != "off") throw CommandFailed("realtime on or realtime off");
        d._options.realtime = c.words[0] == "on";
        d._lastFrame.reset();
    });
    // Errors that the game rightly logs again and again for a while (a login retried every second while the server is
    // away): any number of them pass until `allow-error` without a text.
    addCommand("allow-error", "allow-error [TEXT]", [](Driver& d, const Command& c) {
        if (c.rest.empty())
            d._allowed.clear();
        else
            d._allowed.push_back(c.rest);
    });
}

int Driver::run(const Script& script) {
    for (const Command& command : script.commands) {
        auto it = _commands.find(command.name);
        try {
            if (it == _commands.end()) throw CommandFailed("unknown command " + command.name);
            it->second.handler(*this, command);
            checkLog();
        } catch (const std::exception& error) {
            fmt::print(stderr, "line {}: {}: {}\n", command.line, command.name, error.what());
            if (it != _commands.end() && dynamic_cast<const CommandFailed*>(&error) == nullptr)
                fmt::print(stderr, "usage: {}\n", it->second.usage);
            return 1;
        }
    }
    return 0;
}

}  // namespace driver
