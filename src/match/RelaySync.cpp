/*
 * Streams the pose of networked objects from the peer that owns them and replays it smoothly on
 * the others. The owner's writeStream() packs the set axes and a few extra values in a fixed
 * order; on the other peers readStream() hands them to receive(), which checks them and files a
 * timestamped snapshot. Every frame update() calls follow(), which picks the snapshots around a
 * moment 2/15 s in the past and moves the object through SyncedAxes. Plain objects are
 * interpolated and then extrapolated, while tanks glide towards the later snapshot of the pair.
 * Writing and reading must change together, since the stream carries no field names.
 */
#include "match/RelaySync.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/relay/RelayClient.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace match {

TL_COMPONENT(RelaySync);
TL_COMPONENT(RelayTankSync);

using platform::relay::ValueList;

namespace {
constexpr float kJumpSquared = 400;  ///< beyond 20 units a receiver jumps
// The ray starts a little above the object, so ground level with the object still lies below the
// origin. With a length of 5 it reaches 4.8 units under the object.
constexpr float kSnapRayLift = 0.2f;
constexpr float kSnapRayLength = 5;
// Share of the remaining gap closed per second: a frame of 0.02 s closes 3% of it.
constexpr float kTankBlendRate = 1.5f;

/// A number of the stream; the codec may carry a whole float as an integer.
bool ReadFloat(const ValueList& values, std::size_t& at, float& out) {
    if (at >= values.size()) return false;
    if (const auto* f = values[at].get<float>())
        out = *f;
    else if (const auto* i = values[at].get<std::int32_t>())
        out = static_cast<float>(*i);
    else
        return false;
    // The position moves on only after a value was taken, so a failed read leaves it at the value
    // that did not fit.
    ++at;
    return true;
}

// Unlike ReadFloat() this accepts no other type: a number in the place of a flag fails the read.
bool ReadBool(const ValueList& values, std::size_t& at, bool& out) {
    if (at >= values.size() || !values[at].get<bool>()) return false;
    out = *values[at++].get<bool>();
    return true;
}

// A NaN written to a transform would stay there, since the next blend starts from the current
// pose.
bool Finite(engine::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

engine::quat Blend(const engine::quat& from, engine::quat to, float t) {
    // A quaternion and its negative are the same turn; flipping one when the dot product is
    // negative makes the blend take the shorter way round.
    if (glm::dot(from, to) < 0) to = -to;
    // A linear blend leaves the unit sphere between its ends, so the result has to be normalised
    // before it is a rotation again.
    return glm::normalize(from * (1 - t) + to * t);
}

/// Makes sure the object's view streams `observed`; warns when there is no view to do it.
void Observe(engine::Component& host, platform::relay::IRelayObserved& observed) {
    if (auto* view = platform::relay::RelayNetworkView::Of(host.gameObject())) {
        view->addObserved(observed, host);
        return;
    }
    engine::Log::warn("{} is not observed by this object's relayView!", host.typeName());
}

// An object without a view counts as this peer's own, so update() leaves it alone instead of
// waiting for a stream.
bool Mine(const platform::relay::RelayNetworkView* view) { return !view || view->isMine(); }

/// The relay view of `host`'s object or of its nearest parent, as `kept` last found it while the tree holds.
const platform::relay::RelayNetworkView* ViewOf(const engine::Component& host,
                                                engine::KeptWhileShapeHolds<const platform::relay::RelayNetworkView*>& kept) {
    return kept.get(host.world().hierarchyVersion(), [&] { return platform::relay::RelayNetworkView::Of(host.gameObject()); });
}
}  // namespace

// ---- The axes ----

void SyncedAxes::describe(engine::Fields& fields) {
    // Both components put these into their own field list, so a name here must differ from the
    // names they add themselves.
    fields.add("transformPositionX", transformPositionX);
    fields.add("transformPositionY", transformPositionY);
    fields.add("transformPositionZ", transformPositionZ);
    fields.add("transformRotationX", transformRotationX);
    fields.add("transformRotationY", transformRotationY);
    fields.add("transformRotationZ", transformRotationZ);
    fields.add("isSyncVelocity", isSyncVelocity);
    fields.add("velocity", velocity);
}

// Each axis may come from a different object; an unset one reads as 0.
engine::vec3 SyncedAxes::position() const {
    return {transformPositionX ? transformPositionX->transform().position().x : 0.0f,
            transformPositionY ? transformPositionY->transform().position().y : 0.0f,
            transformPositionZ ? transformPositionZ->transform().position().z : 0.0f};
}

void SyncedAxes::setPosition(engine::vec3 p) const {
    if (!Finite(p)) return;
    const engine::Ref<engine::GameObject>* axes[] = {&transformPositionX, &transformPositionY, &transformPositionZ};
    for (int axis = 0; axis < 3; ++axis)
        if (*axes[axis]) {
            // The position is read again for each axis, because one object may serve several of
            // them and must keep what the axis before has just set.
            engine::vec3 at = (*axes[axis])->transform().position();
            at[axis] = p[axis];
            (*axes[axis])->transform().setPosition(at);
        }
}

engine::vec3 SyncedAxes::rotation(bool local) const {
    auto angle = [local](const engine::Ref<engine::GameObject>& t, int axis) {
        if (!t) return 0.0f;
        return (local ? t->transform().localEulerAngles() : t->transform().eulerAngles())[axis];
    };
    return {angle(transformRotationX, 0), angle(transformRotationY, 1), angle(transformRotationZ, 2)};
}

void SyncedAxes::setRotation(engine::vec3 degrees) const {
    if (!Finite(degrees)) return;
    const engine::Ref<engine::GameObject>* axes[] = {&transformRotationX, &transformRotationY, &transformRotationZ};
    for (int axis = 0; axis < 3; ++axis)
        if (*axes[axis]) {
            engine::vec3 at = (*axes[axis])->transform().eulerAngles();
            at[axis] = degrees[axis];
            (*axes[axis])->transform().setEulerAngles(at);
        }
}

// Unset axes take no place in the stream: with the three positions and only rotation Y set, four
// values are written. read() walks the axes in the same order.
void SyncedAxes::write(ValueList& values, bool rotationFromLocal) const {
    const engine::vec3 p = position();
    const engine::vec3 r = rotation(rotationFromLocal);
    if (transformPositionX) values.emplace_back(p.x);
    if (transformPositionY) values.emplace_back(p.y);
    if (transformPositionZ) values.emplace_back(p.z);
    if (transformRotationX) values.emplace_back(r.x);
    if (transformRotationY) values.emplace_back(r.y);
    if (transformRotationZ) values.emplace_back(r.z);
}

bool SyncedAxes::read(const ValueList& values, std::size_t& at, engine::vec3& p, engine::vec3& r) const {
    // Starting from the current pose gives the unset axes the receiver's own values instead of
    // zeros.
    p = position();
    r = rotation(false);
    const std::pair<const engine::Ref<engine::GameObject>*, float*> order[] = {
        {&transformPositionX, &p.x}, {&transformPositionY, &p.y}, {&transformPositionZ, &p.z},
        {&transformRotationX, &r.x}, {&transformRotationY, &r.y}, {&transformRotationZ, &r.z}};
    // A failure halfway leaves the outputs partly filled, so callers must drop them when this
    // returns false.
    for (const auto& [transform, value] : order)
        if (*transform && !ReadFloat(values, at, *value)) return false;
    return true;
}

// ---- RelaySync ----

void RelaySync::describe(engine::Fields& fields) {
    axes.describe(fields);
    fields.add("isSnapToGroundDuringExtrapolation", isSnapToGroundDuringExtrapolation);
}

void RelaySync::awake() {
    Observe(*this, *this);
    // Two snapshots of the starting pose, stamped 0, give the first received one a left neighbour.
    // Without them the first blend would start at the origin, the default of an empty slot.
    if (!Mine(ViewOf(*this, _view))) {
        add({axes.position(), axes.rotation(false), 0});
        add({axes.position(), axes.rotation(false), 0});
    }
    _targetPosition = axes.position();
}

// A ring of eight slots: the newest snapshot overwrites the oldest, even one that _left or _right
// still points to. follow() therefore checks the stamps again before it reuses the interval.
void RelaySync::add(const Snapshot& snapshot) {
    _history[_next] = snapshot;
    _next = (_next + 1) % kHistory;
}

void RelaySync::writeStream(ValueList& values) {
    axes.write(values, false);
    values.emplace_back(_teleport);
    // Cleared once written, so a single stream carries the jump.
    _teleport = false;
    if (axes.isSyncVelocity) values.emplace_back(axes.velocity);
}

void RelaySync::readStream(const ValueList& values, std::size_t& at, const platform::relay::StreamInfo& info) {
    receive(values, at, info.receivedTime);
}

void RelaySync::receive(const ValueList& values, std::size_t& at, double now) {
    engine::vec3 position, rotation;
    bool teleport = false;
    // The pose is parsed into locals first; a stream that is too short or holds a wrong type
    // leaves the history and the target as they were.
    if (!axes.read(values, at, position, rotation) || !ReadBool(values, at, teleport)) return;
    if (axes.isSyncVelocity && !ReadFloat(values, at, axes.velocity)) return;
    if (!Finite(position) || !Finite(rotation)) return;
    // follow() replaces this as soon as an interval covers the render time; until then it is the
    // point from which extrapolation goes on.
    _targetPosition = position;
    if (!teleport) {
        add({position, rotation, now});
        return;
    }
    axes.setPosition(position);
    axes.setRotation(rotation);
    // All eight slots get the new pose, stamped one second apart from now - 7 up to now, so no
    // blend can lead back to the place before the jump. The next interval found has equal ends and
    // so sets the velocity to zero.
    for (std::size_t i = 0; i < kHistory; ++i) add({position, rotation, now - static_cast<double>(kHistory - 1 - i)});
    // Forgets the old interval, forcing follow() to search among the new stamps.
    _left = _right = -1;
}

bool RelaySync::findInterval(double renderTime) {
    for (std::size_t j = 0; j < kHistory; ++j) {
        const std::size_t before = (j + kHistory - 1) % kHistory;
        const Snapshot& right = _history[j];
        if (right.timestamp > 0 && right.timestamp >= renderTime && _history[before].timestamp <= renderTime) {
            _left = static_cast<int>(before);
            _right = static_cast<int>(j);
            return true;
        }
    }
    return false;
}

void RelaySync::update() {
    const auto* view = ViewOf(*this, _view);
    if (Mine(view)) return;
    const auto* client = view ? platform::relay::RelayNetworkView::Client() : nullptr;
    // The render time must run on the clock that stamped the snapshots, so the relay's time is
    // preferred and engine time serves when there is no client.
    follow(world().time().deltaTime(), client ? client->time() : world().time().time());
}

void RelaySync::follow(float dt, double now) {
    // The relay clock moves in steps; between them the frames' time carries the picture on.
    if (now <= _lastClock)
        _additionalTime += dt;
    else {
        _lastClock = now;
        _additionalTime = 0;
    }
    // With the clock last seen at 10.0 and one more frame of 0.016 s since, the picture shown is
    // that of about 9.883. The delay leaves time for the next snapshot to arrive before it is
    // needed.
    const double renderTime = _lastClock - _delay + _additionalTime;
    const bool inside = _left >= 0 && _history[static_cast<std::size_t>(_left)].timestamp <= renderTime &&
                        renderTime <= _history[static_cast<std::size_t>(_right)].timestamp;
    if (!inside) findInterval(renderTime);
    // findInterval() may have failed and left the old interval, so its right end is tested again.
    // Once the render time has passed it, the branch below extrapolates.
    if (_left >= 0 && renderTime <= _history[static_cast<std::size_t>(_right)].timestamp) {
        const Snapshot& l = _history[static_cast<std::size_t>(_left)];
        const Snapshot& r = _history[static_cast<std::size_t>(_right)];
        const double span = r.timestamp - l.timestamp;
        // Two snapshots with the same stamp have no span to divide by: the velocity becomes zero
        // and the right one is shown as it is.
        _velocity = span > 0 ? (r.position - l.position) / static_cast<float>(span) : engine::vec3(0);
        _extrapolationTime = 0;
        // Stamps of 10.00 and 10.08 with a render time of 10.02 give 0.25, a quarter of the way.
        const float h = span > 0 ? glm::clamp(static_cast<float>((renderTime - l.timestamp) / span), 0.0f, 1.0f) : 1.0f;
        _targetPosition = glm::mix(l.position, r.position, h);
        axes.setRotation(engine::EulerAngles(Blend(engine::EulerRotation(l.rotation), engine::EulerRotation(r.rotation), h)));
    } else if (_extrapolationTime < kMaxExtrapolation) {
        // Counts the time without a covering interval; the branch above resets it. After
        // kMaxExtrapolation the target stops where it is.
        _extrapolationTime += dt;
        _targetPosition += _velocity * dt;
        if (isSnapToGroundDuringExtrapolation)
            if (auto* physics = world().system<engine::PhysicsWorld>()) {
                // The ray falls from where the object is shown, not from the target, and a hit
                // changes just the target's height.
                const engine::vec3 from = axes.position() + engine::vec3(0, kSnapRayLift, 0);
                if (auto hit = physics->raycast(from, {0, -1, 0}, kSnapRayLength)) _targetPosition.y = hit->point.y;
            }
    }
    moveTowardsTarget(dt);
}

void RelaySync::moveTowardsTarget(float dt) {
    engine::vec3 p = axes.position();
    const float speed = glm::length(_velocity);
    const engine::vec2 flat{_targetPosition.x - p.x, _targetPosition.z - p.z};
    const float d2 = glm::dot(flat, flat);
    // Compares squares: a flat gap under 0.5 units is closed at once, and one beyond 20 is jumped.
    if (d2 < 0.25f || d2 > kJumpSquared) {
        p.x = _targetPosition.x;
        p.z = _targetPosition.z;
    } else {
        // The gap is at least 0.5 here, so the divisions below cannot be by zero.
        const float d = std::sqrt(d2);
        const float step = std::min(d, speed);
        p.x += flat.x / d * step;
        p.z += flat.y / d * step;
    }
    // Height is treated apart from the flat movement: a difference under 2 or over 20 is taken
    // over at once, and one between is closed at the last speed. At 10 units a second, a frame of
    // 0.02 s closes 0.2.
    const float dy = std::abs(_targetPosition.y - p.y);
    if (dy < 2 || dy > 20)
        p.y = _targetPosition.y;
    else
        p.y += std::copysign(std::min(dy, dt * speed), _targetPosition.y - p.y);
    axes.setPosition(p);
}

// ---- RelayTankSync ----

void RelayTankSync::describe(engine::Fields& fields) {
    axes.describe(fields);
    fields.add("isSnapToGroundDuringExtrapolation", isSnapToGroundDuringExtrapolation);
    fields.add("transformTowerRotationX", transformTowerRotationX);
    fields.add("transformTowerRotationY", transformTowerRotationY);
}

void RelayTankSync::awake() {
    Observe(*this, *this);
    if (!Mine(ViewOf(*this, _view))) holdCurrentPose();
}

void RelayTankSync::start() {
    if (Mine(ViewOf(*this, _view))) return;
    // The stream moves the body on this peer; left dynamic, gravity and collisions would pull it
    // away from the received pose.
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) body->setKinematic(true);
}

void RelayTankSync::holdCurrentPose() {
    Snapshot now = current();
    now.wheelsLeft = now.wheelsRight = 0;
    now.timestamp = 0;
    // follow() needs a pair before it can form an interval. Stamped 0, both lie in the past, so
    // the tank rests on the targets set below until a stream arrives.
    _history.assign(2, now);
    _interval = false;
    _targetPosition = now.position;
    _targetRotation = now.rotation;
    _targetTower = now.tower;
}

engine::vec2 RelayTankSync::tower() const {
    return {transformTowerRotationX ? transformTowerRotationX->transform().localEulerAngles().x : 0.0f,
            transformTowerRotationY ? transformTowerRotationY->transform().localEulerAngles().y : 0.0f};
}

void RelayTankSync::setTower(engine::vec2 degrees) const {
    if (!std::isfinite(degrees.x) || !std::isfinite(degrees.y)) return;
    // Only one local angle of each part is replaced; the other two keep their values.
    if (transformTowerRotationX) {
        engine::vec3 e = transformTowerRotationX->transform().localEulerAngles();
        e.x = degrees.x;
        transformTowerRotationX->transform().setLocalEulerAngles(e);
    }
    if (transformTowerRotationY) {
        engine::vec3 e = transformTowerRotationY->transform().localEulerAngles();
        e.y = degrees.y;
        transformTowerRotationY->transform().setLocalEulerAngles(e);
    }
}

RelayTankSync::Snapshot RelayTankSync::current() const {
    Snapshot s;
    s.position = axes.position();
    s.rotation = axes.rotation(true);
    s.tower = tower();
    // Without a wheel controller the speeds stay 0 but are still written, which keeps the stream
    // aligned.
    if (const auto* wheels = gameObject().getComponent<ITankWheelSpeeds>()) {
        s.wheelsLeft = wheels->averageWheelColliderRPM_L();
        s.wheelsRight = wheels->averageWheelColliderRPM_R();
    }
    return s;
}

void RelayTankSync::writeStream(ValueList& values) {
    const Snapshot s = current();
    axes.write(values, true);
    // The two turret angles are sent even when their transforms are unset, unlike the axes, and
    // receive() expects both.
    values.emplace_back(s.tower.x);
    values.emplace_back(s.tower.y);
    values.emplace_back(_teleport);
    _teleport = false;
    if (axes.isSyncVelocity) values.emplace_back(axes.velocity);
    values.emplace_back(s.wheelsLeft);
    values.emplace_back(s.wheelsRight);
}

void RelayTankSync::readStream(const ValueList& values, std::size_t& at, const platform::relay::StreamInfo&) {
    // Uses the engine's time of arrival rather than the stream's own stamp, because update()
    // follows on the engine clock.
    receive(values, at, world().time().time());
}

void RelayTankSync::receive(const ValueList& values, std::size_t& at, double now) {
    Snapshot s;
    bool teleport = false;
    if (!axes.read(values, at, s.position, s.rotation) || !ReadFloat(values, at, s.tower.x) ||
        !ReadFloat(values, at, s.tower.y) || !ReadBool(values, at, teleport))
        return;
    if (axes.isSyncVelocity && !ReadFloat(values, at, axes.velocity)) return;
    if (!ReadFloat(values, at, s.wheelsLeft) || !ReadFloat(values, at, s.wheelsRight)) return;
    if (!Finite(s.position) || !Finite(s.rotation) || !std::isfinite(s.tower.x) || !std::isfinite(s.tower.y)) return;
    // The newest pose becomes the target straight away. follow() falls back to an older one while
    // its interval still covers the render time.
    _targetPosition = s.position;
    _targetRotation = s.rotation;
    _targetTower = s.tower;
    if (!teleport) {
        s.timestamp = now;
        _history.push_back(s);
        return;
    }
    axes.setPosition(s.position);
    axes.setRotation(s.rotation);
    _history.clear();
    // Two equal poses a second apart enclose the delayed render time, so the tank stands at the
    // new place at once.
    s.timestamp = now - 1;
    _history.push_back(s);
    s.timestamp = now;
    _history.push_back(s);
    _interval = false;
}

void RelayTankSync::update() {
    if (Mine(ViewOf(*this, _view))) return;
    follow(world().time().deltaTime(), world().time().time());
}

void RelayTankSync::follow(float dt, double now) {
    const double renderTime = now - _delay;
    const bool inside =
        _interval && _history.size() >= 2 && _history[0].timestamp <= renderTime && renderTime <= _history[1].timestamp;
    // Drops snapshots from the front until the second lies after the render time, keeping at least
    // two. With stamps 1.00, 1.07 and 1.13 and a render time of 1.10, the first goes and the pair
    // is 1.07 and 1.13.
    if (!inside && !_history.empty()) {
        while (_history.size() > 2 && renderTime >= _history[1].timestamp) _history.erase(_history.begin());
        _interval = _history.size() >= 2;
    }
    // Aims at the later snapshot itself instead of a point between the two; the blend below does
    // the smoothing. Past its stamp the targets stay as receive() last set them.
    if (_interval && renderTime <= _history[1].timestamp) {
        const Snapshot& right = _history[1];
        _targetPosition = right.position;
        _targetRotation = right.rotation;
        _targetTower = right.tower;
        if (auto* wheels = gameObject().getComponent<ITankWheelSpeeds>())
            wheels->setTargetAverageWheelColliderRPM(right.wheelsLeft, right.wheelsRight);
    }
    // The clamp keeps a long frame from overshooting: from about 0.67 s on, the tank goes all the
    // way.
    const float t = glm::clamp(dt * kTankBlendRate, 0.0f, 1.0f);
    engine::vec3 p = axes.position();
    const engine::vec3 d = _targetPosition - p;
    // With t at 0.03 a gap of 10 units shrinks by 0.3 in the frame; beyond 20 units the tank
    // jumps.
    p = glm::dot(d, d) > kJumpSquared ? _targetPosition : glm::mix(p, _targetPosition, t);
    axes.setRotation(
        engine::EulerAngles(Blend(engine::EulerRotation(axes.rotation(false)), engine::EulerRotation(_targetRotation), t)));
    // Blended as rotations, not as plain numbers, so that a turret going from 350 to 10 degrees
    // turns by 20 and not back by 340.
    const engine::vec2 from = tower();
    const engine::quat turret =
        Blend(engine::EulerRotation({from.x, from.y, 0}), engine::EulerRotation({_targetTower.x, _targetTower.y, 0}), t);
    const engine::vec3 e = engine::EulerAngles(turret);
    setTower({e.x, e.y});
    axes.setPosition(p);
}

}  // namespace match
