#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Exception };

/// The engine's log. Every line goes to standard error and to the listeners, which the driver uses to fail on errors.
class Log final {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view message);

    /// Adds a listener and returns its handle for removeListener.
    static int addListener(Listener listener);
    static void removeListener(int handle);

    /// Lines below this level are dropped (Info by default).
    static void setMinimumLevel(LogLevel level);

    template <class... Args>
    static void debug(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void info(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void warn(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void error(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// Logs the exception in flight; `where` names the callback or routine that it ended.
    static void exception(std::string_view where, const std::exception_ptr& error);
};

std::string_view LogLevelName(LogLevel level);

}  // namespace engine
