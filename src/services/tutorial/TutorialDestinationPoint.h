#pragma once

#include "engine/physics/ContactListener.h"
#include "framework/core/DIBehaviour.h"

namespace services {

/// A destination marker of the tutorial's battles: it vanishes when the player's tank drives into it, and the step
/// that placed it waits for it to be gone.
class TutorialDestinationPoint final : public framework::DIBehaviour, public engine::ContactListener {
public:
    TL_OWN_FRAME_STEPS(TutorialDestinationPoint)

    /// The physics layer of the player's tank.
    static constexpr int kPlayerTankLayer = 8;

    void describe(engine::Fields& fields) override;
    void onTriggerEnter(engine::Collider& other) override;

    bool isTriggered = false;
};

}  // namespace services
