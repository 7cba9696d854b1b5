/*
 * Keeps one show's state in two stages: _video while the clip runs, then _result until poll
 * delivers it. _showing spans both, so a closed video still blocks the next show until that poll.
 */
#pragma once

#include "platform/ads/AdsClient.h"
#include "platform/device/AnswerQueue.h"

#include <set>

namespace platform {

/// Rewarded videos that show a placeholder clip and reach no ad network.
class SandboxAds final : public AdsClient, public VideoOverlay {
public:
    explicit SandboxAds(double videoSeconds = 5);

    bool isSupported() const override { return true; }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return _initialized; }
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, ShowCallback callback) override;
    bool isShowing() const override { return _showing; }
    void poll() override;

    std::optional<VideoState> currentVideo() const override;
    void advance(double realSeconds) override;
    void skip() override { end(ShowResult::Skipped); }
    void finish() override { end(ShowResult::Finished); }

    /// For tests: a placement without fill, and a show that fails to play.
    void setPlacementReady(const std::string& placement, bool ready);
    // The flag is used up by the next show of a ready placement made while no other show is in
    // progress.
    void failNextShow() { _failNext = true; }

private:
    void end(ShowResult result);
    bool isReadyIgnoringShow(const std::string& placement) const;

    double _videoSeconds;
    bool _initializing = false;
    bool _initialized = false;
    bool _showing = false;
    bool _failNext = false;
    // Placements not listed here count as ready once initialized.
    std::set<std::string> _unready;
    std::optional<VideoState> _video;
    std::optional<ShowResult> _result;
    // Belongs to the show in progress; a refused second show puts its own callback in _answers.
    ShowCallback _callback;
    AnswerQueue _answers;
};

}  // namespace platform
