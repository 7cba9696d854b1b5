#pragma once

namespace combat {
class Bulwark_MainCamera;
}
namespace engine {
class World;
}

namespace ui {

/// The main camera of the battle that runs in `world`, as a search of its scene finds it; null while it has none
/// that is active. The battle screen's widgets (a bar and a marker for each enemy among them) each searched the
/// whole scene for it when they came; the camera found is kept for them all while it lives and stays active.
combat::Bulwark_MainCamera* BattleCamera(const engine::World& world);

}  // namespace ui
