#pragma once

#include "match/GameTypes.h"
#include "match/MatchContext.h"
#include "platform/relay/RelayListener.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace match {

class BaseGameMode;
class CapturePointController;
class CapturePointAnimation;

/// One capture point: its owner, its signed progress (negative side 0's, positive side 1's) and the tanks inside.
/// The master steps the progress; every peer derives the owner from the progress it receives. Each peer tracks
/// the tanks it owns by distance and reports them entering and leaving.
class CapturePoint final : public platform::relay::RelayView {
public:
    static constexpr float BorderRange = 3.0f;

    CapturePoint(MatchContext& context, CapturePointController& controller, std::int32_t index, glm::vec3 centre, float radius);
    ~CapturePoint() override;

    std::int32_t OwnerId() const { return _ownerId; }
    std::int32_t Progress() const { return _progress; }
    void setProgress(std::int32_t value);
    /// The side with more tanks inside; -1 on a tie.
    std::int32_t Side() const;
    std::int32_t PointIndex() const { return _index; }
    std::int32_t maxProgress() const { return _maxProgress; }
    /// Seconds in which one tank takes the point from neutral, and one more.
    float CaptureStopSeconds() const;
    const std::vector<std::int32_t>& captureIds() const { return _captureIds; }
    const std::vector<std::int32_t>& relayViewIds() const { return _relayViewIds; }
    /// "C", "B" or "A" by the point's index.
    const char* letter() const { return _index == 1 ? "B" : _index == 2 ? "A" : "C"; }
    glm::vec3 centre() const { return _centre; }

    /// The point's look, which follows its owner; none for a point without poles.
    void setAnimation(CapturePointAnimation* animation) { _animation = animation; }

    void AddCaptureId(std::int32_t team, std::int32_t relayViewId);
    void RemoveCaptureId(std::int32_t team, std::int32_t relayViewId);
    void RequestProgress();

    void update(float dt);

    bool onRpc(const std::string& method, const protocol::ValueList& arguments, const platform::relay::RpcInfo& info) override;

private:
    struct Tracker {
        std::int32_t relayViewId;
        std::int32_t pathIndex;
    };
    void setOwner(std::int32_t ownerId);
    void stepProgress();
    void trackOwnTanks(float dt);
    void dropGoneTanks();
    void addCaptureIdRPC(std::int32_t side, std::int32_t viewId);
    void removeCaptureIdRPC(std::int32_t side, std::int32_t viewId);
    /// A battle message for the in-battle screen; an empty one is not shown.
    void announce(const std::string& message) const;
    std::int32_t viewId() const { return views::CapturePointFirst + _index; }

    MatchContext& _context;
    CapturePointController& _controller;
    std::int32_t _index;
    glm::vec3 _centre;
    float _radius;
    std::int32_t _ownerId = -1;
    std::int32_t _progress = 0;
    double _timer = 0;
    std::int32_t _maxProgress;
    std::int32_t _speedToZero;
    std::int32_t _pointsPerSecond;
    std::vector<std::int32_t> _captureIds;
    std::vector<std::int32_t> _relayViewIds;
    std::vector<Tracker> _tracker;
    float _delay = 0;
    float _radiusSqr = 0;
    CapturePointAnimation* _animation = nullptr;
};

/// The arena's capture points and the two sides' scores: the master adds n x n a second for n points held and
/// the kill score once per destroyed tank, and sends the scores to the others.
class CapturePointController final : public platform::relay::RelayView {
public:
    struct PointSetup {
        glm::vec3 centre;
        float radius;
    };
    CapturePointController(MatchContext& context, BaseGameMode& mode, const std::vector<PointSetup>& points);
    ~CapturePointController() override;

    BaseGameMode& mode() const { return _mode; }
    const std::array<std::int32_t, 2>& playerScores() const { return _playerScores; }
    std::vector<CapturePoint*> capturePoints() const;
    std::int32_t GetPointIndex(const CapturePoint* point) const;
    std::int32_t GetCapturedPointsCount(std::int32_t side) const;

    /// A tank of `side` was destroyed: the other side scores, once, on the master.
    void OnTankDestroyed(std::int32_t side);
    /// The master tells a newcomer the scores.
    void SendScoresTo(std::int32_t actor);
    void DispatchPlayerScore() const;

    void update(float dt);

    bool onRpc(const std::string& method, const protocol::ValueList& arguments, const platform::relay::RpcInfo& info) override;

private:
    void scoresChanged();
    /// A peer that joins a running match learns each point's progress when its battle screen shows.
    void OnShowGameScreen(framework::NotificationType, const framework::NotificationParams&);
    /// The battle screen asks for the points' badges; they are attached once the match plays.
    void OnRequestAttachIndicator(framework::NotificationType, const framework::NotificationParams&);
    void AttachIndicators();

    MatchContext& _context;
    BaseGameMode& _mode;
    std::vector<std::unique_ptr<CapturePoint>> _points;
    std::array<std::int32_t, 2> _playerScores{0, 0};
    float _timer = 0;
    bool _subscribed = false;
    bool _attachRequested = false;
};

}  // namespace match
