#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// A value sent to an analytics provider, with its type kept: text, integer, float, boolean or null.
using AnalyticsValue = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string>;
/// Named values in the order they were added.
using AnalyticsProperties = std::vector<std::pair<std::string, AnalyticsValue>>;

/// Where the sandboxed analytics clients write: one JSON line per call, in a local file, keeping key order and
/// value types. Nothing leaves the machine. Appending a line does not wait for the disk.
class AnalyticsRecord final {
public:
    explicit AnalyticsRecord(std::filesystem::path file);

    /// Appends one line, a JSON object such as {"provider": ..., "call": ..., ...}.
    void append(const std::string& jsonLine);

    const std::filesystem::path& file() const { return _file; }

private:
    std::filesystem::path _file;
    std::ofstream _out;
    std::mutex _mutex;
};

}  // namespace platform
