/*
 * Runs the capture zones and the scores they earn. Each peer reports its own tanks entering and
 * leaving by RPC, and these reports build the lists of tanks inside that every peer keeps. The
 * master turns the lists into progress and sends it out; the owner is not sent, as setProgress()
 * works it out from the progress on master and receivers alike. The controller updates its points
 * first and then, once a second on the master, adds score for the points held. Both classes use
 * the relay client in their destructors, so it must outlive them.
 */
#include "match/CapturePoints.h"

#include "match/BaseGameMode.h"
#include "match/CapturePointAnimation.h"
#include "match/GameController.h"
#include "platform/relay/RelayClient.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <any>
#include <cmath>

namespace match {

using framework::NotificationType;
using platform::relay::RpcTarget;
using protocol::ValueList;

namespace {
bool playing(const BaseGameMode& mode) { return mode.controller().phase() == GamePhase::Playing; }
// A side also serves as an index into _playerScores, so the neutral -1 must not pass.
bool isSide(std::int32_t side) { return side == 0 || side == 1; }
}  // namespace

// ---- CapturePoint ----

CapturePoint::CapturePoint(MatchContext& context, CapturePointController& controller, std::int32_t index, glm::vec3 centre,
                           float radius)
    : _context(context), _controller(controller), _index(index), _centre(centre), _radius(radius) {
    const auto& settings = *_context.capture;
    // Integer division: a setting of 25 gives 12 in a tutorial run. CaptureStopSeconds() works
    // from the halved value too.
    _maxProgress = _context.tutorialRun ? settings.maxProgress / 2 : settings.maxProgress;
    _speedToZero = settings.speedToZero;
    _pointsPerSecond = settings.pointsPerSecond;
    _context.relay->registerView(viewId(), this);
}

CapturePoint::~CapturePoint() { _context.relay->unregisterView(viewId()); }

// An empty zone is a tie of 0 to 0 and also gives -1, which is why stepProgress() tests for
// emptiness separately.
std::int32_t CapturePoint::Side() const {
    const auto zero = std::ranges::count(_captureIds, 0);
    const auto one = std::ranges::count(_captureIds, 1);
    return zero > one ? 0 : one > zero ? 1 : -1;
}

void CapturePoint::setProgress(std::int32_t value) {
    if (value == _progress) return;
    _progress = std::clamp(value, -_maxProgress, _maxProgress);
    // The owner changes only at the two ends and at zero; anywhere between, it stays as it was.
    // With a maximum of 100, side 0 takes the point at -100, keeps it while side 1 pushes through
    // -99 to -1, loses it at 0, and side 1 owns it only at 100.
    if (_progress == -_maxProgress && _ownerId != 0)
        setOwner(0);
    else if (_progress == _maxProgress && _ownerId != 1)
        setOwner(1);
    else if (_progress == 0 && _ownerId != -1)
        setOwner(-1);
    // Receivers of SyncProgressRPC run this method as well, so without the master test they would
    // send the value on again.
    if (_context.relay->isMasterClient()) _context.relay->rpc(viewId(), "SyncProgressRPC", RpcTarget::Others, {_progress});
    // Progress changes carry a vector of points. trackOwnTanks() sends the same notification with
    // {point, entered, side} instead, so a listener has to tell the two payload types apart.
    _context.dispatch(NotificationType::UpdateCapturePoint, std::vector<CapturePoint*>{this});
}

void CapturePoint::setOwner(std::int32_t ownerId) {
    if (ownerId == _ownerId) return;
    BaseGameMode& mode = _controller.mode();
    const std::int32_t ourSide = mode.OurPlayerPathIndex();
    // Compared while _ownerId still holds the previous owner. The test for >= 0 keeps a neutral
    // point from counting as lost.
    if (_ownerId >= 0 && _ownerId == ourSide) _context.dispatch(NotificationType::PlayerLostThePoint);
    _ownerId = ownerId;
    if (_animation) _animation->SetOwnerWithDelay(ownerId);
    if (_ownerId < 0) return;
    if (_ownerId == ourSide)
        _context.dispatch(NotificationType::PlayerCaptureThePoint);
    else
        announce(_context.capture->messageOnEnemyCapturedPoint);
    // Each peer credits the tanks it owns.
    for (std::int32_t view : _relayViewIds) {
        if (!_context.relay->isMine(view)) continue;
        for (IMatchTank* tank : mode.DamageHandlers()) {
            if (tank->relayViewId() != view) continue;
            // Tanks of the other side may stand in the zone as well; a capture is counted only for
            // those on the new owner's side.
            if (auto* info = mode.GetGameInfoById(tank->playerGameInfoId()); info && info->team == _ownerId) {
                ++info->pointCaptureCount;
                mode.SyncGameInfo(*info);
            }
        }
    }
}

void CapturePoint::AddCaptureId(std::int32_t team, std::int32_t relayViewId) {
    // Sent to All because this peer's own lists also gain the tank only through onRpc().
    _context.relay->rpc(viewId(), "AddCaptureIdRPC", RpcTarget::All, {team, relayViewId});
}

void CapturePoint::RemoveCaptureId(std::int32_t team, std::int32_t relayViewId) {
    _context.relay->rpc(viewId(), "RemoveCaptureIdRPC", RpcTarget::All, {team, relayViewId});
}

void CapturePoint::RequestProgress() { _context.relay->rpc(viewId(), "RequestProgressRPC", RpcTarget::MasterClient, {}); }

void CapturePoint::addCaptureIdRPC(std::int32_t side, std::int32_t viewId) {
    // A tank has one entry however often it is reported; a second one would count it twice in
    // Side().
    if (std::ranges::find(_relayViewIds, viewId) != _relayViewIds.end()) return;
    _relayViewIds.push_back(viewId);
    _captureIds.push_back(side);
    // Only the first tank into an empty zone is announced. A second enemy joining it, or an enemy
    // returning to a point its side holds, gives no message.
    if (_captureIds.size() == 1 && side != _controller.mode().OurPlayerPathIndex() && side != _ownerId)
        announce(_context.capture->messageOnEnemyBeginCapturePoint);
}

void CapturePoint::removeCaptureIdRPC(std::int32_t side, std::int32_t viewId) {
    auto it = std::ranges::find(_relayViewIds, viewId);
    // dropGoneTanks() may have removed the tank before the report arrives. Without this return the
    // search by side below would take out another tank's entry.
    if (it == _relayViewIds.end()) return;
    // The side recorded beside the view goes with it, so that the two lists stay side by side for a tank that
    // disappears without a report later.
    const auto at = it - _relayViewIds.begin();
    _relayViewIds.erase(it);
    if (static_cast<std::size_t>(at) < _captureIds.size() && _captureIds[static_cast<std::size_t>(at)] == side)
        _captureIds.erase(_captureIds.begin() + at);
    else if (auto s = std::ranges::find(_captureIds, side); s != _captureIds.end())
        _captureIds.erase(s);
    // The last own tank left an enemy alone in the zone of a point the enemy does not hold.
    const std::int32_t ourSide = _controller.mode().OurPlayerPathIndex();
    if (_captureIds.size() == 1 && side == ourSide && _captureIds.front() != ourSide && _captureIds.front() != _ownerId)
        announce(_context.capture->messageOnEnemyBeginCapturePoint);
}

void CapturePoint::announce(const std::string& message) const {
    if (!message.empty()) _context.dispatch(NotificationType::UniversalNotification, message);
}

float CapturePoint::CaptureStopSeconds() const {
    const float rate = _pointsPerSecond > 0 ? static_cast<float>(_pointsPerSecond) : 1.0f;
    // Progress from neutral grows by one a step, so a maximum of 100 at 10 steps a second takes 10
    // s, and the result is 11. A rate of zero or less counts as 1 to keep the division valid.
    return static_cast<float>(_maxProgress) / rate + 1;
}

// Every peer does this for itself without an RPC, since the owner of such a tank may no longer be
// there to report the leave.
void CapturePoint::dropGoneTanks() {
    // A tank that left the room with its player, or whose owner stopped reporting, is no longer inside.
    for (std::size_t i = 0; i < _relayViewIds.size();) {
        // The index moves on only when the entry stays; after an erase the next tank has slid into
        // the same slot.
        if (_context.relay->object(_relayViewIds[i])) {
            ++i;
            continue;
        }
        _relayViewIds.erase(_relayViewIds.begin() + static_cast<std::ptrdiff_t>(i));
        _captureIds.erase(_captureIds.begin() + static_cast<std::ptrdiff_t>(std::min(i, _captureIds.size() - 1)));
    }
}

void CapturePoint::trackOwnTanks(float dt) {
    BaseGameMode& mode = _controller.mode();
    auto& relay = *_context.relay;
    // Entering: a tank of this peer inside the sphere.
    for (IMatchTank* tank : mode.DamageHandlers()) {
        if (_context.tutorialRun && tank->isBot()) continue;
        const std::int32_t view = tank->relayViewId();
        if (!relay.isMine(view) || tank->HitPoints() <= 0) continue;
        // _tracker is filled before the report is sent, whereas _relayViewIds changes when the RPC
        // is handled. This test keeps a tank from being reported again on each frame in between.
        if (std::ranges::any_of(_tracker, [&](const Tracker& t) { return t.relayViewId == view; })) continue;
        if (std::ranges::find(_relayViewIds, view) != _relayViewIds.end()) {
            // Recorded inside by the peer that had it before (a new master's bots): this peer reports its leaving.
            _tracker.push_back({view, tank->pathIndex()});
            // The distance is not measured for a tank taken over like this. If it already stands
            // outside the wider radius, the loop below finds that and reports the leave.
            _radiusSqr = std::max(_radiusSqr, (_radius + BorderRange) * (_radius + BorderRange));
            continue;
        }
        const glm::vec3 d = tank->position() - _centre;
        const float distSqr = glm::dot(d, d);
        if (distSqr > _radius * _radius) continue;
        _tracker.push_back({view, tank->pathIndex()});
        // Leaving takes a larger distance than entering, so a tank on the edge does not flicker in
        // and out. With a radius of 10 a tank enters at a squared distance of 100 or less and
        // leaves above 169, which is 13 squared. The value is shared by all tanks tracked at this
        // point.
        _radiusSqr = std::max(distSqr + 0.1f, (_radius + BorderRange) * (_radius + BorderRange));
        _delay = 1;
        AddCaptureId(tank->pathIndex(), view);
        _context.dispatch(NotificationType::UpdateCapturePoint, std::vector<std::any>{this, true, tank->pathIndex()});
        tank->setPointCapturing(true);
        tank->OnEnterCapturePoint(_ownerId, CaptureStopSeconds());
    }
    // Each entry restarts one second in which no leave is reported for any tracked tank, even one
    // that is destroyed meanwhile; it is reported once the second has run out.
    if (_delay > 0) {
        _delay -= dt;
        return;
    }
    for (std::size_t i = 0; i < _tracker.size();) {
        const Tracker t = _tracker[i];
        IMatchTank* tank = nullptr;
        for (IMatchTank* candidate : mode.DamageHandlers())
            if (candidate->relayViewId() == t.relayViewId) tank = candidate;
        bool leaves = !tank || tank->HitPoints() <= 0;
        if (!leaves) {
            const glm::vec3 d = tank->position() - _centre;
            leaves = glm::dot(d, d) > _radiusSqr;
            if (leaves) tank->setPointCapturing(false);
        }
        if (!leaves) {
            ++i;
            continue;
        }
        // The side stored on entry is reported, as the tank may no longer exist to be asked. It
        // also matches the side that was recorded for the entry.
        RemoveCaptureId(t.pathIndex, t.relayViewId);
        _context.dispatch(NotificationType::UpdateCapturePoint, std::vector<std::any>{this, false, t.pathIndex});
        _tracker.erase(_tracker.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CapturePoint::stepProgress() {
    if (!playing(_controller.mode())) return;
    const double now = _context.realTime;
    // At most one step is made per call and lost time is not made up. At 10 steps a second, a step
    // made at 0.13 s instead of 0.10 s puts the next one at 0.23 s.
    if (now - _timer < 1.0 / _pointsPerSecond) return;
    _timer = now;
    // Only the majority counts, not its size: three tanks against none move the progress as fast
    // as one.
    const std::int32_t side = Side();
    const bool nobody = _captureIds.empty();
    if (_ownerId == -1) {
        // Capped by the distance to zero, so that falling back never crosses to the other side:
        // progress 3 with a speed of 5 gives 3.
        const std::int32_t a = std::min(std::abs(_progress), _speedToZero);
        if (nobody) {
            if (_progress > 0)
                setProgress(_progress - a);
            else if (_progress < 0)
                setProgress(_progress + a);
        } else if (side == 0) {
            // Progress of the other side is worn off quickly and the normal step follows at once.
            // With a speed of 5, progress 20 goes to 15 and then 14, and progress 3 goes to 0 and
            // then -1. A tie matches neither side and leaves the progress alone.
            if (a >= 1 && _progress > 0) setProgress(_progress - a);
            if (_progress > -_maxProgress) setProgress(_progress - 1);
        } else if (side == 1) {
            if (a >= 1 && _progress < 0) setProgress(_progress + a);
            if (_progress < _maxProgress) setProgress(_progress + 1);
        }
        return;
    }
    // An empty zone drifts back to its owner's end, while a tie gives -1 and holds the progress
    // still. The moves here are by one, so a losing point lands exactly on 0, where setProgress()
    // makes it neutral and the branch above takes over from the next step.
    const std::int32_t toward = nobody ? _ownerId : side;
    if (toward == 0 && _progress > -_maxProgress)
        setProgress(_progress - 1);
    else if (toward == 1 && _progress < _maxProgress)
        setProgress(_progress + 1);
}

void CapturePoint::update(float dt) {
    // Gone tanks are dropped first, so that they no longer weigh in Side() when the progress is
    // stepped.
    dropGoneTanks();
    trackOwnTanks(dt);
    if (_context.relay->isMasterClient()) stepProgress();
}

// Returns false for an unknown method or arguments of the wrong number or type. A well-formed
// report from a peer that may not send it is ignored but still returns true.
bool CapturePoint::onRpc(const std::string& method, const ValueList& a, const platform::relay::RpcInfo& info) {
    auto& relay = *_context.relay;
    // Has to pass before the handlers below dereference get(), which yields null for a value of
    // another type.
    auto ints = [&](std::size_t n) {
        if (a.size() != n) return false;
        for (const auto& v : a)
            if (!v.get<std::int32_t>()) return false;
        return true;
    };
    if (method == "AddCaptureIdRPC" || method == "RemoveCaptureIdRPC") {
        if (!ints(2) || !isSide(*a[0].get<std::int32_t>())) return false;
        const std::int32_t side = *a[0].get<std::int32_t>();
        const std::int32_t view = *a[1].get<std::int32_t>();
        // Only the peer that controls a tank reports it: its owner, or the master for the room's bots.
        const std::int32_t owner = relay.ownerOf(view);
        if (info.sender != (owner != 0 ? owner : relay.masterActor())) return true;
        if (method == "AddCaptureIdRPC")
            addCaptureIdRPC(side, view);
        else
            removeCaptureIdRPC(side, view);
        return true;
    }
    if (method == "SyncProgressRPC") {
        if (!ints(1)) return false;
        if (info.sender == relay.masterActor()) setProgress(*a[0].get<std::int32_t>());
        return true;
    }
    if (method == "RequestProgressRPC") {
        if (!a.empty()) return false;
        if (relay.isMasterClient()) relay.rpc(viewId(), "SyncProgressRPC", RpcTarget::Player, {_progress}, info.sender);
        return true;
    }
    return false;
}

// ---- CapturePointController ----

CapturePointController::CapturePointController(MatchContext& context, BaseGameMode& mode, const std::vector<PointSetup>& points)
    : _context(context), _mode(mode) {
    // The place in the list becomes the point's index, and with it its relay view id and letter.
    // All peers must therefore pass the points in the same order, or their RPCs would reach
    // different points.
    for (std::size_t i = 0; i < points.size(); ++i)
        _points.push_back(
            std::make_unique<CapturePoint>(context, *this, static_cast<std::int32_t>(i), points[i].centre, points[i].radius));
    _context.relay->registerView(views::CapturePointController, this);
    _mode.setCapturePoints(this);
    if (_context.bus) {
        _context.bus->subscribe(NotificationType::ShowGameScreen,
                                framework::NotificationHandler(this, &CapturePointController::OnShowGameScreen));
        _context.bus->subscribe(NotificationType::RequestAttachCapturePointIndicator,
                                framework::NotificationHandler(this, &CapturePointController::OnRequestAttachIndicator));
        // Covers ShowGameScreen alone, which is dropped after its first call. The subscription for
        // the indicators lasts until destruction.
        _subscribed = true;
    }
}

void CapturePointController::OnRequestAttachIndicator(NotificationType, const framework::NotificationParams&) {
    // Only noted here; update() attaches the badges when the match plays, so several requests
    // before that lead to one round.
    _attachRequested = true;
}

void CapturePointController::AttachIndicators() {
    // Each point answers once the match plays, with where its badge stands, itself and its letter.
    _attachRequested = false;
    for (auto& point : _points)
        _context.dispatch(NotificationType::AttachCapturePointIndicator,
                          std::vector<std::any>{point->centre(), point.get(), std::string(point->letter())});
}

void CapturePointController::OnShowGameScreen(NotificationType, const framework::NotificationParams&) {
    if (!_context.relay->isMasterClient())
        for (auto& point : _points) point->RequestProgress();
    // One request is enough, since later changes arrive from the master through SyncProgressRPC.
    _context.bus->unsubscribe(NotificationType::ShowGameScreen,
                              framework::NotificationHandler(this, &CapturePointController::OnShowGameScreen));
    _subscribed = false;
}

CapturePointController::~CapturePointController() {
    if (_subscribed)
        _context.bus->unsubscribe(NotificationType::ShowGameScreen,
                                  framework::NotificationHandler(this, &CapturePointController::OnShowGameScreen));
    if (_context.bus)
        _context.bus->unsubscribe(NotificationType::RequestAttachCapturePointIndicator,
                                  framework::NotificationHandler(this, &CapturePointController::OnRequestAttachIndicator));
    // The points are destroyed after this body ends, so the mode gives up its pointer before they
    // go.
    _mode.setCapturePoints(nullptr);
    _context.relay->unregisterView(views::CapturePointController);
}

// The pointers are borrowed: they stay valid only as long as this controller lives.
std::vector<CapturePoint*> CapturePointController::capturePoints() const {
    std::vector<CapturePoint*> out;
    for (const auto& p : _points) out.push_back(p.get());
    return out;
}

std::int32_t CapturePointController::GetPointIndex(const CapturePoint* point) const {
    for (std::size_t i = 0; i < _points.size(); ++i)
        if (_points[i].get() == point) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t CapturePointController::GetCapturedPointsCount(std::int32_t side) const {
    // Passing -1 counts the neutral points.
    return static_cast<std::int32_t>(std::ranges::count_if(_points, [&](const auto& p) { return p->OwnerId() == side; }));
}

void CapturePointController::OnTankDestroyed(std::int32_t side) {
    // The master test leaves the kill score to one peer, even if several of them notice the same
    // loss.
    if (!isSide(side) || !playing(_mode) || !_context.relay->isMasterClient()) return;
    _playerScores[static_cast<std::size_t>(1 - side)] += _context.capture->pointsPerTankDestroy;
    scoresChanged();
}

void CapturePointController::SendScoresTo(std::int32_t actor) {
    // Both scores travel as a single list argument, the shape that onRpc() checks for.
    _context.relay->rpc(views::CapturePointController, "SetPlayerScoreRPC", RpcTarget::Player,
                        {std::vector<std::int32_t>{_playerScores[0], _playerScores[1]}}, actor);
}

void CapturePointController::DispatchPlayerScore() const {
    _context.dispatch(NotificationType::UpdatePlayerScore, _playerScores);
}

void CapturePointController::scoresChanged() {
    // The others get the scores before our own listeners see them: a listener may end the match, and the end must
    // reach the others after the scores it was decided on, or their result shows the score of a second before.
    _context.relay->rpc(views::CapturePointController, "SetPlayerScoreRPC", RpcTarget::Others,
                        {std::vector<std::int32_t>{_playerScores[0], _playerScores[1]}});
    DispatchPlayerScore();
}

void CapturePointController::update(float dt) {
    for (auto& point : _points) point->update(dt);
    if (_attachRequested && playing(_mode)) AttachIndicators();
    if (_points.empty()) return;
    _timer -= dt;
    if (_timer > 0) return;
    // Restarted on every peer before the master test, so a peer that becomes master carries on a
    // running beat.
    _timer = 1;
    if (!_context.relay->isMasterClient() || !playing(_mode)) return;
    bool changed = false;
    for (std::int32_t side = 0; side < 2; ++side) {
        const std::int32_t n = GetCapturedPointsCount(side);
        if (n > 0) {
            // The square rewards holding points together: three points give 9 a second, while a
            // split of two and one gives 4 and 1.
            _playerScores[static_cast<std::size_t>(side)] += n * n;
            changed = true;
        }
    }
    if (changed) scoresChanged();
}

bool CapturePointController::onRpc(const std::string& method, const ValueList& a, const platform::relay::RpcInfo& info) {
    if (method != "SetPlayerScoreRPC") return false;
    if (a.size() != 1) return false;
    const auto* scores = a[0].get<std::vector<std::int32_t>>();
    if (!scores || scores->size() != 2) return false;
    // The master alone adds score, so only its scores count.
    if (info.sender != _context.relay->masterActor()) return true;
    // The message holds totals, not increments, so the latest one is enough for a newcomer.
    _playerScores = {(*scores)[0], (*scores)[1]};
    DispatchPlayerScore();
    return true;
}

}  // namespace match
