#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class ShowResult { Failed, Skipped, Finished };
std::string_view Name(ShowResult result);

/// The rewarded-video client: readiness and show per placement.
class AdsClient {
public:
    using ShowCallback = std::function<void(ShowResult)>;
    virtual ~AdsClient() = default;
    virtual bool isSupported() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    /// False for every placement while a video shows.
    virtual bool isReady(const std::string& placement) const = 0;
    /// The callback runs exactly once, in a later poll; isShowing() is true from this call until just before it.
    virtual void show(const std::string& placement, ShowCallback callback) = 0;
    virtual bool isShowing() const = 0;
    virtual void poll() = 0;
};

/// The video on screen, as the overlay presents it.
struct VideoState {
    std::string placement;
    double elapsedSeconds = 0;
    double durationSeconds = 0;
    std::string notice;  ///< Says that this is a sandbox video.
};

/// The video overlay as the interface layer drives it. It runs on real time, so a time scale of 0 does not stop it.
class VideoOverlay {
public:
    virtual ~VideoOverlay() = default;
    virtual std::optional<VideoState> currentVideo() const = 0;
    /// Moves the video on by real seconds; it finishes by itself at its end.
    virtual void advance(double realSeconds) = 0;
    virtual void skip() = 0;
    virtual void finish() = 0;
};

}  // namespace platform
