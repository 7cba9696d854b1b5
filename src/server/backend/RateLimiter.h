#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

/// A token bucket for each key (an account or an address). The table is bounded: when it is full it starts afresh,
/// which forgives everyone a burst rather than letting a flood of keys grow memory.
class RateLimiter final {
public:
    RateLimiter(double perSecond, double burst, std::size_t maxKeys = 100000);

    bool allow(const std::string& key);
    bool allow(const std::string& key, std::chrono::steady_clock::time_point now);
    std::size_t trackedKeys();

private:
    struct Bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point refilled;
    };
    double _perSecond;
    double _burst;
    std::size_t _maxKeys;
    std::unordered_map<std::string, Bucket> _buckets;
    std::mutex _mutex;
};

}  // namespace server
