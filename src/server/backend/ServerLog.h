#pragma once

#include <fmt/format.h>

#include <string_view>

namespace server {

/// Writes one line, stamped with the UTC time, to standard error. Lines never hold a device id, ticket or key.
void WriteServerLog(std::string_view line);

template <class... Args>
void ServerLog(fmt::format_string<Args...> format, Args&&... args) {
    WriteServerLog(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace server
