#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace combat {

/// Keeps a pooled effect on the object of a relay view (a tank, a bullet), optionally turned as it is and facing
/// the object of another view.
class SyncObjectToRelayView final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(SyncObjectToRelayView)

    void describe(engine::Fields& fields) override { fields.add("syncRotation", syncRotation); }

    void onMessage(std::string_view message, const std::any& argument) override;
    /// Forgets both objects: the effect stays where it is.
    void ClearTarget();
    void Follow();

    engine::GameObject* Followed() const { return _object.getOrNull(); }

    bool syncRotation = false;

protected:
    void lateUpdate() override { Follow(); }

private:
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::GameObject> _target;
};

}  // namespace combat
