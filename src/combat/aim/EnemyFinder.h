#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "services/tutorial/ITutorialService.h"

namespace engine {
class Camera;
}

namespace combat {

class Bulwark_MainCamera;

/// Marks the enemy tank under the centre of the screen, unless something stands in front of it.
class EnemyFinder final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(EnemyFinder)

    static constexpr float MaxRaycastDistance = 500;

    void describe(engine::Fields& fields) override { fields.add("gameCamera", gameCamera); }
    void SetGameCamera(engine::Camera* camera);

protected:
    void lateUpdate() override;

private:
    engine::Ref<engine::Camera> gameCamera;
    /// Found on first use and kept.
    engine::Ref<Bulwark_MainCamera> _battleCamera;
    framework::Inject<services::ITutorialService> _tutorial{this};
};

}  // namespace combat
