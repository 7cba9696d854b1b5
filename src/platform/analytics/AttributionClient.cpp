/*
 * Turns the attribution calls into lines of the shared record, tagged with the provider name above
 * them. Keys are reduced to a keySet flag before writing, so their text stays out of the record.
 * trackEvent does not look at _started, so events are recorded before start as well.
 */
#include "platform/analytics/AttributionClient.h"

#include "platform/analytics/AnalyticsJson.h"

namespace platform {
namespace {

constexpr char kProvider[] = "attribution";

}  // namespace

AttributionClient::AttributionClient(AnalyticsRecord& record) : _record(record) {}

void AttributionClient::setDeveloperKey(const std::string& key) {
    _hasKey = !key.empty();
    WriteCall(_record, kProvider, "setDeveloperKey", {{"keySet", _hasKey}});
}

void AttributionClient::setApplicationId(const std::string& id) {
    _applicationId = id;
    WriteCall(_record, kProvider, "setApplicationId", {{"applicationId", id}});
}

void AttributionClient::start(const std::string& developerKey) {
    _started = true;
    WriteCall(_record, kProvider, "start", {{"keySet", !developerKey.empty()}});
}

void AttributionClient::trackEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A name given twice keeps its first position and takes the last value.
    for (const auto& [key, value] : values) object[key] = value;
    WriteCall(_record, kProvider, "trackEvent", {{"event", name}, {"values", object}});
}

}  // namespace platform
