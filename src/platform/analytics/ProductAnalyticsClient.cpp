/*
 * Writes product-analytics calls to the shared record and keeps user properties in a map of JSON
 * texts backed by a state file. The constructor loads that file; a change to a property updates
 * the map, rewrites the file through saveState and then records the call through write. Events and
 * revenue touch only the record. The map has no lock here, so calls on one client must not
 * overlap.
 */
#include "platform/analytics/ProductAnalyticsClient.h"

#include "engine/core/Log.h"
#include "platform/analytics/AnalyticsJson.h"
#include "platform/device/Files.h"

namespace platform {
namespace {

constexpr char kProvider[] = "product";
using Json = nlohmann::ordered_json;

}  // namespace

ProductAnalyticsClient::ProductAnalyticsClient(AnalyticsRecord& record, std::filesystem::path stateFile)
    : _record(record), _stateFile(std::move(stateFile)) {
    // A file that cannot be read, or text that is not a JSON object, leaves the client without
    // properties instead of failing.
    const auto text = ReadWholeFile(_stateFile);
    if (!text) return;
    const Json stored = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!stored.is_object()) return;
    // Keeping JSON text preserves the type: the text 5 is held with its quotes, the number 5
    // without.
    for (const auto& [name, value] : stored.items()) _properties[name] = value.dump();
}

void ProductAnalyticsClient::initialize(const std::string& apiKey) {
    _initialized = true;
    write("initialize", {{"keySet", !apiKey.empty()}});
    // setSessionEvents has to come before this call to have an effect, as the flag is read only
    // here.
    if (_sessionEvents) write("logEvent", {{"event", "session_start"}});
}

void ProductAnalyticsClient::logEvent(const std::string& name) { write("logEvent", {{"event", name}}); }

void ProductAnalyticsClient::logEvent(const std::string& name, const AnalyticsProperties& properties) {
    write("logEvent", {{"event", name}, {"properties", ToJson(properties)}});
}

void ProductAnalyticsClient::logRevenue(const std::string& productId, int quantity, double price) {
    write("logRevenue", {{"productId", productId}, {"quantity", quantity}, {"price", price}});
}

void ProductAnalyticsClient::setUserProperty(const std::string& name, std::int64_t value) {
    _properties[name] = Json(value).dump();
    saveState();
    write("setUserProperty", {{"name", name}, {"value", value}});
}

void ProductAnalyticsClient::setUserProperty(const std::string& name, const std::string& value) {
    _properties[name] = Json(value).dump();
    saveState();
    write("setUserProperty", {{"name", name}, {"value", value}});
}

void ProductAnalyticsClient::setOnceUserProperty(const std::string& name, const std::string& value) {
    // The call is recorded either way, with applied telling whether the value was taken.
    const bool applied = !_properties.count(name);
    if (applied) {
        _properties[name] = Json(value).dump();
        saveState();
    }
    write("setOnceUserProperty", {{"name", name}, {"value", value}, {"applied", applied}});
}

void ProductAnalyticsClient::addUserProperty(const std::string& name, std::int64_t amount) {
    const AnalyticsValue current = userProperty(name);
    // A stored 5 with amount 3 gives 8. Text, a fraction, a flag or a list counts as 0 and is
    // replaced by the amount.
    const std::int64_t total = (std::holds_alternative<std::int64_t>(current) ? std::get<std::int64_t>(current) : 0) + amount;
    _properties[name] = Json(total).dump();
    saveState();
    write("addUserProperty", {{"name", name}, {"amount", amount}, {"total", total}});
}

void ProductAnalyticsClient::appendUserProperty(const std::string& name, const std::vector<std::string>& values) {
    Json list = Json::array();
    if (const auto found = _properties.find(name); found != _properties.end()) {
        Json stored = Json::parse(found->second, nullptr, false);
        // A stored list is extended, duplicates included; a single value is dropped and a new list
        // begun.
        if (stored.is_array()) list = std::move(stored);
    }
    for (const auto& value : values) list.push_back(value);
    _properties[name] = list.dump();
    saveState();
    write("appendUserProperty", {{"name", name}, {"values", values}});
}

AnalyticsValue ProductAnalyticsClient::userProperty(const std::string& name) const {
    const auto found = _properties.find(name);
    if (found == _properties.end()) return nullptr;
    const Json value = Json::parse(found->second, nullptr, false);
    // AnalyticsValue has no list type, so a list comes back as its JSON text.
    return value.is_array() ? AnalyticsValue(value.dump()) : FromJson(value);
}

void ProductAnalyticsClient::write(const std::string& call, const nlohmann::ordered_json& members) {
    WriteCall(_record, kProvider, call, members);
    if (_logging) engine::Log::debug("ProductAnalytics: {}", call);
}

void ProductAnalyticsClient::saveState() const {
    Json stored = Json::object();
    for (const auto& [name, text] : _properties) stored[name] = Json::parse(text, nullptr, false);
    // A failed write is logged and goes no further: the new value stays in memory, and the next
    // change writes the whole set again.
    try {
        WriteFileAtomically(_stateFile, stored.dump());
    } catch (const std::exception& error) {
        engine::Log::error("ProductAnalytics: {}", error.what());
    }
}

}  // namespace platform
