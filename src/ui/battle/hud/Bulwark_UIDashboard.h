#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "match/GameService.h"

#include <vector>

namespace combat {
class BaseWeaponController;
class Bulwark_MainCamera;
class Bulwark_TankGunController;
}  // namespace combat
namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace ui {

class SpreadCrosshair;

/// Drives the crosshair: the spread ring follows where the player's barrel really points, grows with the gun's
/// spread and fills as the gun reloads; the fixed centre cross marks where the view aims. The touch controls show
/// only when the game is played by touch.
class Bulwark_UIDashboard final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(Bulwark_UIDashboard)

    void describe(engine::Fields& fields) override;

    /// The one dashboard of the battle screen; null without one.
    static Bulwark_UIDashboard* instance() { return _instance; }

    float CrosshairScale() const { return _crosshairScale; }
    combat::Bulwark_TankGunController* CurrentGun() const { return currentGunController.getOrNull(); }

protected:
    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    combat::Bulwark_MainCamera* MainCamera();
    /// Takes the gun and weapons of the local player's tank, again after every respawn.
    void FindPlayerTank();
    void ShowRing(bool shown);

    inline static Bulwark_UIDashboard* _instance = nullptr;

    float _crosshairScale = 1;
    engine::Ref<SpreadCrosshair> _spreadCrosshair;
    engine::Ref<engine::Image> crosshair;
    /// The spread radius, in canvas units, that draws the ring at scale 1.
    float crosshairRadius = 50;
    std::vector<engine::Ref<engine::Image>> crosshairReloading;
    /// Put at the edge of the spread circle to measure the spread on the screen.
    engine::Ref<engine::Image> spreadPoint;
    engine::Ref<engine::GameObject> mobileControllers;

    engine::Ref<combat::Bulwark_TankGunController> currentGunController;
    engine::Ref<combat::BaseWeaponController> baseWeaponController;
    engine::Ref<engine::GameObject> _playerTank;
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;

    framework::Inject<match::IGameService> _gameService{this};
};

}  // namespace ui
