/*
 * Plays one placeholder video at a time and reports its outcome through poll. A show either opens
 * a video or records a failure; advance, skip and finish close the video through end, which
 * records the result. The next poll hands that result to the callback.
 */
#include "platform/ads/SandboxAds.h"

#include <utility>

namespace platform {

std::string_view Name(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "Failed";
}

SandboxAds::SandboxAds(double videoSeconds) : _videoSeconds(videoSeconds) {}

void SandboxAds::initialize(const std::string&, bool) {
    if (!_initialized) _initializing = true;
}

bool SandboxAds::isReady(const std::string& placement) const { return _initialized && !_showing && !_unready.count(placement); }

void SandboxAds::show(const std::string& placement, ShowCallback callback) {
    if (_showing) {
        // One video at a time: a second show fails at once and leaves the first alone.
        _answers.post([callback = std::move(callback)] {
            if (callback) callback(ShowResult::Failed);
        });
        return;
    }
    _showing = true;
    _callback = std::move(callback);
    // _showing is already set here, so isReady would refuse every placement. An unready placement
    // fails before _failNext is read, which keeps that flag for the next ready show.
    if (!isReadyIgnoringShow(placement) || std::exchange(_failNext, false)) {
        _result = ShowResult::Failed;
        return;
    }
    _video = VideoState{placement, 0, _videoSeconds, "Sandbox video: no ad network is reached."};
}

bool SandboxAds::isReadyIgnoringShow(const std::string& placement) const { return _initialized && !_unready.count(placement); }

void SandboxAds::poll() {
    _answers.poll("Ads");
    if (_initializing) {
        _initializing = false;
        _initialized = true;
    }
    if (!_result) return;
    // Result, callback and _showing are cleared before the call, so a callback may start another
    // show; its outcome waits for a later poll.
    const ShowResult result = *std::exchange(_result, std::nullopt);
    auto callback = std::exchange(_callback, nullptr);
    _showing = false;
    RunGuarded("Ads", [&] {
        if (callback) callback(result);
    });
}

std::optional<VideoState> SandboxAds::currentVideo() const { return _video; }

void SandboxAds::advance(double realSeconds) {
    if (!_video) return;
    _video->elapsedSeconds += realSeconds;
    // With a duration of 5, steps of 3 and 2 reach the end.
    if (_video->elapsedSeconds >= _video->durationSeconds) end(ShowResult::Finished);
}

void SandboxAds::end(ShowResult result) {
    // Without a video nothing is recorded, so a late skip cannot replace a result that waits for
    // poll.
    if (!_video) return;
    _video.reset();
    _result = result;
}

void SandboxAds::setPlacementReady(const std::string& placement, bool ready) {
    if (ready)
        _unready.erase(placement);
    else
        _unready.insert(placement);
}

}  // namespace platform
