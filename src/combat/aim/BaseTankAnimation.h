#pragma once

#include "data/services/GameOptionsService.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/DIRelayBehaviour.h"
#include "framework/core/Injection.h"
#include "match/GameService.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace combat {

class Bulwark_GroundMaterials;
class Bulwark_MainCamera;
class PathTankController;

/// The look of a tank: level-of-detail distances, its meshes hidden while its own player looks through the
/// zoomed sight, and the point others aim at.
class BaseTankAnimation final : public framework::DIRelayBehaviour {
public:
    TL_OWN_FRAME_STEPS(BaseTankAnimation)

    void describe(engine::Fields& fields) override;

    /// Shows and hides the meshes of a loaded weapon with the tank's own.
    void RegisterGun(engine::GameObject& gun);
    /// Shows or hides the hull's and the weapons' meshes.
    void SetMeshRendererEnable(bool enabled);
    /// Sets the level-of-detail thresholds for the graphics quality: 0 is the lowest.
    void InitQuality(int graphicsQuality);
    void InitCenterPoint();
    engine::vec3 CenterPosition() const { return centerPosition; }

    /// Marks the tank under the screen's centre: outlined, with `aimOffset` (from the tank's position) as the
    /// point to aim at. The mark lasts two frames after the last call.
    void SelectTank(engine::vec3 aimOffset);
    bool Selected() const { return static_cast<bool>(_tracker); }
    /// Hide effects on this tank add 1 when they start and take it away when they end, on every client.
    void ChangeHideCount(int value);
    int HideCount() const { return _hideCount; }
    /// Whether the local player's camera sees any of the tank's check points, unless it hides.
    bool IsVisible() const;
    /// IsVisible for what shows it every frame (the health bar and the off-screen marker): found once in two
    /// frames and kept for the frame between, whoever asks. A bar that starts its second-long fade a frame late
    /// looks no different, and the sights are the dearest part of the display. Hiding still counts at once.
    bool IsVisibleLately() const;
    bool IsVisiblePoint(const engine::GameObject& point, engine::vec3 offset, const engine::GameObject* viewer) const;

protected:
    void onAppInitialized() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    static constexpr int _maxFrameCount = 2;
    engine::Routine Unselect();
    int GraphicsQuality() const;
    /// The tank's drive, found on first use and kept.
    PathTankController* Drive() const;
    /// The local player's own tank, which the battle camera follows, or none.
    const engine::GameObject* OwnTank() const;
    /// Wheel dust: one emitter, once the drive has its wheels, unless the graphics are at their lowest.
    engine::Routine InitWheelsFxWithDelay();
    void InitWheelsFx();

    framework::Inject<data::IGameOptionsService> _gameOptions{this};
    framework::Inject<match::IGameService> _gameService{this};
    std::vector<engine::Ref<engine::GameObject>> _particlesTransforms;
    /// The particle systems of each emitter, same order, and the asset that says how near the camera they raise dust.
    std::vector<std::vector<engine::Ref<engine::ParticleSystem>>> _particleSystems;
    /// Whether each emitter's systems were last switched on, same order.
    std::vector<char> _dustOn;
    std::shared_ptr<Bulwark_GroundMaterials> _grounds;

    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    std::vector<engine::Ref<engine::MeshRenderer>> gunMeshRenderers;
    engine::Ref<engine::GameObject> COM;
    std::vector<engine::Ref<engine::GameObject>> visibleCheckPoints;
    engine::vec3 centerPosition{0};
    int _frameCount = 0;
    int _hideCount = 0;
    engine::RoutineHandle _tracker;
    /// Found on first use and kept; asked by every health bar every frame.
    mutable engine::Ref<Bulwark_MainCamera> _battleCamera;
    mutable engine::Ref<PathTankController> _pathTankController;
    static constexpr std::size_t kNoSight = ~std::size_t{0};
    /// The sight that last saw the tank (see IsVisible), asked first.
    mutable std::size_t _lastSight = kNoSight;
    /// Frames for which IsVisibleLately keeps an answer.
    static constexpr std::int64_t kSightFrames = 2;
    mutable std::int64_t _seenFrame = -1;
    mutable bool _seen = false;
};

}  // namespace combat
