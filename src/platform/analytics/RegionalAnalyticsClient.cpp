/*
 * Records the regional-analytics calls and stamps profile and event reports with the profile id
 * last set. Neither report checks _active, and both are accepted before an id exists. The id is
 * read at the time of the report, so a later setProfileId does not alter lines already written.
 */
#include "platform/analytics/RegionalAnalyticsClient.h"

#include "platform/analytics/AnalyticsJson.h"

namespace platform {
namespace {

constexpr char kProvider[] = "regional";

}  // namespace

RegionalAnalyticsClient::RegionalAnalyticsClient(AnalyticsRecord& record) : _record(record) {}

void RegionalAnalyticsClient::activate(const std::string& apiKey) {
    _active = true;
    WriteCall(_record, kProvider, "activate", {{"keySet", !apiKey.empty()}});
}

void RegionalAnalyticsClient::setProfileId(const std::string& id) {
    _profileId = id;
    WriteCall(_record, kProvider, "setProfileId", {{"profileId", id}});
}

void RegionalAnalyticsClient::reportProfile(const std::vector<ProfileAttribute>& attributes) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The visitor keeps the type of the value, so a flag is written as true or false and not as a
    // number.
    for (const auto& attribute : attributes)
        std::visit([&](auto value) { list.push_back({{"name", attribute.name}, {"value", value}}); }, attribute.value);
    // Without an id the profileId member is still present, as null.
    WriteCall(_record, kProvider, "reportProfile",
              {{"profileId", _profileId.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(_profileId)},
               {"attributes", list}});
}

void RegionalAnalyticsClient::reportEvent(const std::string& name, const AnalyticsProperties& parameters) {
    WriteCall(_record, kProvider, "reportEvent",
              {{"profileId", _profileId.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(_profileId)},
               {"event", name},
               {"parameters", ToJson(parameters)}});
}

}  // namespace platform
