#pragma once

#include "platform/analytics/AnalyticsRecord.h"

#include <string>
#include <vector>

namespace platform {

/// One attribute of a regional-analytics profile: a number (double) or a flag.
struct ProfileAttribute {
    std::string name;
    std::variant<double, bool> value;
};

/// The regional-analytics client. It activates itself with its key and accepts events before the profile id is set.
class RegionalAnalyticsClient final {
public:
    explicit RegionalAnalyticsClient(AnalyticsRecord& record);

    void activate(const std::string& apiKey);
    bool isActive() const { return _active; }
    void setProfileId(const std::string& id);
    void reportProfile(const std::vector<ProfileAttribute>& attributes);
    void reportEvent(const std::string& name, const AnalyticsProperties& parameters);

private:
    AnalyticsRecord& _record;
    std::string _profileId;
    bool _active = false;
};

}  // namespace platform
