#pragma once

#include "platform/analytics/AnalyticsRecord.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform {

/// The product-analytics client: events, revenue and per-user properties. Set-once, add and append keep their
/// state in a file, so they hold across restarts.
class ProductAnalyticsClient final {
public:
    ProductAnalyticsClient(AnalyticsRecord& record, std::filesystem::path stateFile);

    void setLogging(bool on) { _logging = on; }
    void setSessionEvents(bool on) { _sessionEvents = on; }
    /// The key is checked for presence only; it is never written out.
    void initialize(const std::string& apiKey);
    bool isInitialized() const { return _initialized; }

    void logEvent(const std::string& name);
    void logEvent(const std::string& name, const AnalyticsProperties& properties);
    void logRevenue(const std::string& productId, int quantity, double price);

    void setUserProperty(const std::string& name, std::int64_t value);
    void setUserProperty(const std::string& name, const std::string& value);
    /// Sets the property only when it has no value yet.
    void setOnceUserProperty(const std::string& name, const std::string& value);
    /// Adds to a whole-number property (a missing one counts as 0).
    void addUserProperty(const std::string& name, std::int64_t amount);
    void appendUserProperty(const std::string& name, const std::vector<std::string>& values);

    /// The current value of a user property, as the provider would hold it.
    AnalyticsValue userProperty(const std::string& name) const;

private:
    void write(const std::string& call, const nlohmann::ordered_json& members);
    void saveState() const;

    AnalyticsRecord& _record;
    std::filesystem::path _stateFile;
    std::map<std::string, std::string> _properties;  // name -> JSON text of the value
    bool _logging = false;
    bool _sessionEvents = false;
    bool _initialized = false;
};

}  // namespace platform
