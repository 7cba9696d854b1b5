#pragma once

#include <string>
#include <vector>

namespace ui::hangar {

/// Puts the arguments into a translated pattern's places "{0}", "{1}" ...; a place without an argument stays.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);
/// The same with one argument.
std::string FormatText(const std::string& pattern, const std::string& arg);

}  // namespace ui::hangar
