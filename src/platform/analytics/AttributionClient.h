/*
 * Holds what the attribution calls have set and passes those calls on to an AnalyticsRecord.
 */
#pragma once

#include "platform/analytics/AnalyticsRecord.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

/// The install-attribution client: named events with text values.
class AttributionClient final {
public:
    explicit AttributionClient(AnalyticsRecord& record);

    void setDeveloperKey(const std::string& key);
    void setApplicationId(const std::string& id);
    void start(const std::string& developerKey);
    bool isStarted() const { return _started; }
    void trackEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values);

private:
    // Borrowed, not owned: the record must outlive this client, since the recorded calls write
    // through this reference.
    AnalyticsRecord& _record;
    std::string _applicationId;
    bool _hasKey = false;
    bool _started = false;
};

}  // namespace platform
