/*
 * Fills the numbered places of a pattern in one left-to-right pass, so braces inside an inserted
 * argument are not expanded again.
 */
#include "ui/lobby/hangar/TextFormat.h"

namespace ui::hangar {

std::string FormatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t close = pattern.find('}', i);
        if (pattern[i] == '{' && close != std::string::npos && close > i + 1) {
            const std::string index = pattern.substr(i + 1, close - i - 1);
            // Two digits at most keep stoul within range; "{x}" and "{100}" are copied as plain
            // text.
            if (index.find_first_not_of("0123456789") == std::string::npos && index.size() < 3) {
                const std::size_t n = std::stoul(index);
                if (n < args.size()) {
                    out += args[n];
                    // Resumes at the closing brace, which the loop's ++i then steps over.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string FormatText(const std::string& pattern, const std::string& arg) { return FormatText(pattern, std::vector{arg}); }

}  // namespace ui::hangar
