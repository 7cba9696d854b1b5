/*
 * Decides whether a key may act now, with a token bucket for each key behind one mutex. No timer
 * adds tokens: allow() works out the refill from the time since the key's last call, then spends
 * one token if there is one.
 */
#include "server/backend/RateLimiter.h"

#include <algorithm>

namespace server {

RateLimiter::RateLimiter(double perSecond, double burst, std::size_t maxKeys)
    : _perSecond(perSecond), _burst(std::max(1.0, burst)), _maxKeys(maxKeys) {}

bool RateLimiter::allow(const std::string& key) { return allow(key, std::chrono::steady_clock::now()); }

bool RateLimiter::allow(const std::string& key, std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(_mutex);
    auto found = _buckets.find(key);
    if (found == _buckets.end()) {
        if (_buckets.size() >= _maxKeys) _buckets.clear();
        found = _buckets.emplace(key, Bucket{_burst, now}).first;
    }
    Bucket& bucket = found->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.refilled).count();
    // At 2 tokens a second and a burst of 5, a bucket left at 0.5 holds 2.5 a second later; the
    // call passes and leaves 1.5.
    bucket.tokens = std::min(_burst, bucket.tokens + elapsed * _perSecond);
    bucket.refilled = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

std::size_t RateLimiter::trackedKeys() {
    std::lock_guard lock(_mutex);
    return _buckets.size();
}

}  // namespace server
