#pragma once

#include <string>

namespace services {

/// Facts the analytics events need that their callers do not have at hand; not saved.
struct AnalyticState {
    /// The last real-money purchase.
    struct IapAnalyticState {
        static inline std::string productId;
    };
};

}  // namespace services
