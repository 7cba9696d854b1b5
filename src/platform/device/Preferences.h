#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace platform {

/// The player's key-value preferences in one JSON file. Every write reaches the disk before it returns, because
/// some values (ad limits, the rate-us state) are never saved explicitly.
class Preferences final {
public:
    /// Reads the file; a missing or unreadable one gives empty preferences (and is logged).
    explicit Preferences(std::filesystem::path file);

    bool hasKey(const std::string& key) const;
    /// 64-bit, wide enough for Unix time in seconds or milliseconds. A missing key or a text gives `fallback`.
    std::int64_t getInt(const std::string& key, std::int64_t fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    void setInt(const std::string& key, std::int64_t value);
    void setString(const std::string& key, std::string value);
    void deleteKey(const std::string& key);
    /// Writes the file again; every set already does.
    void save() const;

private:
    std::filesystem::path _file;
    std::map<std::string, std::variant<std::int64_t, std::string>> _values;
};

}  // namespace platform
