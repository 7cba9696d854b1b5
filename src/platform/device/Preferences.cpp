/*
 * Holds integers and texts by key in a map that is read from a JSON file once, at construction.
 * Lookups use the map alone, while a change goes to the map and then rewrites the whole file. A
 * failed write is logged and not reported to the caller, so the new value still counts for the
 * running game.
 */
#include "platform/device/Preferences.h"

#include "engine/core/Log.h"
#include "platform/device/Files.h"

#include <nlohmann/json.hpp>

namespace platform {

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) {
    const auto text = ReadWholeFile(_file);
    if (!text) return;
    const auto stored = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!stored.is_object()) {
        engine::Log::warn("Preferences: {} is unreadable; starting with defaults", _file.filename().string());
        return;
    }
    for (const auto& [key, value] : stored.items()) {
        // Values of other kinds, such as fractions, booleans and nested objects, are not taken
        // over, so the next save drops them from the file.
        if (value.is_number_integer())
            _values[key] = value.get<std::int64_t>();
        else if (value.is_string())
            _values[key] = value.get<std::string>();
    }
}

bool Preferences::hasKey(const std::string& key) const { return _values.count(key) != 0; }

std::int64_t Preferences::getInt(const std::string& key, std::int64_t fallback) const {
    const auto found = _values.find(key);
    // The kind is checked first because std::get throws on the wrong one: a key holding the text
    // "5" gives `fallback`, not 5.
    if (found == _values.end() || !std::holds_alternative<std::int64_t>(found->second)) return fallback;
    return std::get<std::int64_t>(found->second);
}

std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
    const auto found = _values.find(key);
    if (found == _values.end() || !std::holds_alternative<std::string>(found->second)) return fallback;
    return std::get<std::string>(found->second);
}

void Preferences::setInt(const std::string& key, std::int64_t value) {
    _values[key] = value;
    save();
}

void Preferences::setString(const std::string& key, std::string value) {
    _values[key] = std::move(value);
    save();
}

void Preferences::deleteKey(const std::string& key) {
    // erase() returns how many keys went, so deleting an absent key costs no disk write.
    if (_values.erase(key)) save();
}

void Preferences::save() const {
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [key, value] : _values) std::visit([&, &k = key](const auto& v) { stored[k] = v; }, value);
    try {
        WriteFileAtomically(_file, stored.dump(2));
    } catch (const std::exception& error) {
        engine::Log::error("Preferences: {}", error.what());
    }
}

}  // namespace platform
