#pragma once

#include "platform/analytics/AnalyticsRecord.h"

#include <nlohmann/json.hpp>

namespace platform {

/// The JSON of a value, of the same type.
inline nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

/// An object of the properties, in their order.
inline nlohmann::ordered_json ToJson(const AnalyticsProperties& properties) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties) object[key] = ToJson(value);
    return object;
}

/// Appends {"provider": provider, "call": call, then the members of `members` in order} to the record.
inline void WriteCall(AnalyticsRecord& record, const char* provider, const std::string& call,
                      const nlohmann::ordered_json& members) {
    nlohmann::ordered_json line = {{"provider", provider}, {"call", call}};
    for (const auto& [key, value] : members.items()) line[key] = value;
    record.append(line.dump());
}

/// A value read back from JSON; arrays and objects read as null.
inline AnalyticsValue FromJson(const nlohmann::ordered_json& json) {
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer()) return json.get<std::int64_t>();
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    return nullptr;
}

}  // namespace platform
