#pragma once

#include "framework/locale/ILocaleService.h"

#include <fmt/format.h>

#include <string>

namespace ui::progression {

/// The text of `id` with its "{0}" places filled; the bare text when the translation's places do not fit.
template <class... Args>
std::string LocalizedFormat(const framework::ILocaleService& locale, const std::string& id, const Args&... args) {
    const std::string format = locale.GetString(id);
    try {
        return fmt::format(fmt::runtime(format), args...);
    } catch (const fmt::format_error&) {
        return format;
    }
}

}  // namespace ui::progression
