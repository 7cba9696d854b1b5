#pragma once

#include <cstdint>

namespace engine {
class GameObject;
}

namespace framework {

/// The physics and render layers of the game, and the masks built from them (bit n = layer n).
struct CustomLayers {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Player = 8;
    static constexpr int Enemy = 9;
    static constexpr int Obstacle = 10;
    static constexpr int BrokenObstacle = 11;
    static constexpr int TriggerZone = 12;
    static constexpr int MiniMap = 13;
    static constexpr int LoSBlock = 14;
    static constexpr int DamageZone = 15;
    static constexpr int TankMovingBlock = 16;
    static constexpr int DeathZone = 17;

    struct Mask {
        static constexpr std::uint32_t Bullet = 34561;
        static constexpr std::uint32_t CameraBullet = 50945;
        static constexpr std::uint32_t TroughBullet = 34560;
        static constexpr std::uint32_t Outliner = 256;
        static constexpr std::uint32_t ArrowPath = 33793;
    };

    /// Sets the layer of `object`, and of all its descendants when `allChildren`; nothing for a missing object.
    static void SetLayer(engine::GameObject* object, int layer, bool allChildren);
};

static_assert(CustomLayers::Mask::Bullet ==
              (1u << CustomLayers::Default | 1u << CustomLayers::Player | 1u << CustomLayers::Enemy |
               1u << CustomLayers::Obstacle | 1u << CustomLayers::DamageZone));
static_assert(CustomLayers::Mask::CameraBullet == (CustomLayers::Mask::Bullet | 1u << CustomLayers::LoSBlock));
static_assert(CustomLayers::Mask::TroughBullet == (CustomLayers::Mask::Bullet & ~1u));
static_assert(CustomLayers::Mask::ArrowPath ==
              (1u << CustomLayers::Default | 1u << CustomLayers::Obstacle | 1u << CustomLayers::DamageZone));

}  // namespace framework
