/*
 * Sends each accepted line to a coloured standard error logger and then, on the calling thread, to
 * the listeners. Threshold, listeners and logger live in one state object built at first use, so
 * other code can log during static initialisation. Exceptions are turned into text and take the
 * same path through write.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <exception>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::map<int, Log::Listener> listeners;
    int nextHandle = 1;
    LogLevel minimum = LogLevel::Info;
    // spdlog registers the logger by name and throws on a duplicate, so only one LogState may ever
    // be built.
    std::shared_ptr<spdlog::logger> sink = spdlog::stderr_color_mt("treadline");
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum SpdLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Exception: return spdlog::level::critical;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // The threshold can silence only Debug and Info: with the minimum at Error, a Warning still
    // passes.
    if (level < state.minimum && level < LogLevel::Warning) return;
    // Opens spdlog's own filter, which by default would drop Debug lines that the test above let
    // through.
    state.sink->set_level(spdlog::level::trace);
    // The message goes in as an argument, so braces in it are not read as a format.
    state.sink->log(SpdLevel(level), "{}", message);
    // Copy first: a listener may remove itself.
    const auto listeners = state.listeners;
    for (const auto& [handle, listener] : listeners) listener(level, message);
}

int Log::addListener(Listener listener) {
    LogState& state = State();
    const int handle = state.nextHandle++;
    state.listeners.emplace(handle, std::move(listener));
    return handle;
}

void Log::removeListener(int handle) { State().listeners.erase(handle); }

void Log::setMinimumLevel(LogLevel level) { State().minimum = level; }

void Log::exception(std::string_view where, const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to reach the exception's type and text; `error` must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        write(LogLevel::Exception, fmt::format("{}: {}", where, e.what()));
    } catch (...) {
        write(LogLevel::Exception, fmt::format("{}: unknown exception", where));
    }
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Exception: return "Exception";
    }
    return "Info";
}

}  // namespace engine
