#pragma once

#include "engine/core/Component.h"
#include "engine/core/KeptWhileShapeHolds.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "platform/relay/RelayNetworkView.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace match {

/// What the tank synchroniser reads and drives of a tank's tracks: the wheels' average rotation speeds. The tank's
/// controller implements it on the tank's root.
class ITankWheelSpeeds {
public:
    virtual ~ITankWheelSpeeds() = default;
    virtual float averageWheelColliderRPM_L() const = 0;
    virtual float averageWheelColliderRPM_R() const = 0;
    /// On the peers that do not own the tank: the speeds its tracks should turn at.
    virtual void setTargetAverageWheelColliderRPM(float left, float right) = 0;
};

/// The transforms whose global position axes and Euler angles travel, any of them unset, and the extra velocity.
/// Both ends read the same settings from the template, so the stream stays aligned.
struct SyncedAxes {
    void describe(engine::Fields& fields);
    engine::Ref<engine::GameObject> transformPositionX, transformPositionY, transformPositionZ;
    engine::Ref<engine::GameObject> transformRotationX, transformRotationY, transformRotationZ;
    bool isSyncVelocity = false;
    float velocity = 0;

    engine::vec3 position() const;
    /// Sets only the set axes, keeping the others; nothing when a value is not a number.
    void setPosition(engine::vec3 position) const;
    engine::vec3 rotation(bool local) const;
    void setRotation(engine::vec3 degrees) const;
    void write(platform::relay::ValueList& values, bool rotationFromLocal) const;
    /// Reads the set axes in stream order into `position` and `rotation`; false when the values run out or are no
    /// numbers.
    bool read(const platform::relay::ValueList& values, std::size_t& at, engine::vec3& position, engine::vec3& rotation) const;
};

/// Keeps a plain networked object (a bullet) in step: the owner streams its transform 15 times a second; the
/// others show it two intervals in the past, blending between received snapshots stamped with the relay clock, and
/// carry it on along its last velocity for up to 2 s when the stream stops.
class RelaySync final : public engine::Component, public platform::relay::IRelayObserved {
public:
    TL_OWN_FRAME_STEPS(RelaySync)

    static constexpr std::size_t kHistory = 8;
    static constexpr float kMaxExtrapolation = 2;

    void describe(engine::Fields& fields) override;

    SyncedAxes axes;
    bool isSnapToGroundDuringExtrapolation = false;

    /// The receivers jump instead of moving with the next stream.
    void TeleportActivate() { _teleport = true; }

    void writeStream(platform::relay::ValueList& values) override;
    void readStream(const platform::relay::ValueList& values, std::size_t& at, const platform::relay::StreamInfo& info) override;

    /// The receiving side's two steps, on the relay clock's `now`; update() runs them on a peer that does not own the
    /// object.
    void receive(const platform::relay::ValueList& values, std::size_t& at, double now);
    void follow(float dt, double now);

    engine::vec3 targetPosition() const { return _targetPosition; }

protected:
    void awake() override;
    void update() override;

private:
    struct Snapshot {
        engine::vec3 position{0};
        engine::vec3 rotation{0};
        double timestamp = 0;
    };
    void add(const Snapshot& snapshot);
    bool findInterval(double renderTime);
    void moveTowardsTarget(float dt);

    std::array<Snapshot, kHistory> _history{};
    std::size_t _next = 0;
    int _left = -1, _right = -1;
    engine::vec3 _targetPosition{0};
    engine::vec3 _velocity{0};
    float _extrapolationTime = 0;
    bool _teleport = false;
    double _lastClock = 0;
    double _additionalTime = 0;
    float _delay = 2.0f / 15;
    /// The relay view of the object or of its nearest parent: looked for among the components every frame, it cost
    /// a walk over them to learn whether this peer moves the object.
    engine::KeptWhileShapeHolds<const platform::relay::RelayNetworkView*> _view;
};

/// Keeps a tank in step: its body, its turret and gun, and its wheels' speeds. The others show it two intervals in
/// the past, approaching each received snapshot, stamped with the engine time of receipt; a tank whose stream
/// stops keeps approaching its last target and goes no further.
class RelayTankSync final : public engine::Component, public platform::relay::IRelayObserved {
public:
    TL_OWN_FRAME_STEPS(RelayTankSync)

    void describe(engine::Fields& fields) override;

    SyncedAxes axes;
    bool isSnapToGroundDuringExtrapolation = false;
    /// The turret (local Euler y) and the gun (local Euler x); the weapon's motor sets the gun when it starts.
    engine::Ref<engine::GameObject> transformTowerRotationX, transformTowerRotationY;

    void TeleportActivate() { _teleport = true; }

    void writeStream(platform::relay::ValueList& values) override;
    void readStream(const platform::relay::ValueList& values, std::size_t& at, const platform::relay::StreamInfo& info) override;

    /// The receiving side's two steps at engine time `now`; update() runs them on a peer that does not own the tank.
    void receive(const platform::relay::ValueList& values, std::size_t& at, double now);
    void follow(float dt, double now);
    /// Fills the history with the current pose, as a peer that does not own the tank does when it wakes.
    void holdCurrentPose();

    engine::vec3 targetPosition() const { return _targetPosition; }
    std::size_t historySize() const { return _history.size(); }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    struct Snapshot {
        engine::vec3 position{0};
        engine::vec3 rotation{0};
        engine::vec2 tower{0};
        float wheelsLeft = 0, wheelsRight = 0;
        double timestamp = 0;
    };
    Snapshot current() const;
    engine::vec2 tower() const;
    void setTower(engine::vec2 degrees) const;

    std::vector<Snapshot> _history;
    bool _interval = false;
    engine::vec3 _targetPosition{0};
    engine::vec3 _targetRotation{0};
    engine::vec2 _targetTower{0};
    bool _teleport = false;
    float _delay = 2.0f / 15;
    engine::KeptWhileShapeHolds<const platform::relay::RelayNetworkView*> _view;  ///< As RelaySync's.
};

}  // namespace match
