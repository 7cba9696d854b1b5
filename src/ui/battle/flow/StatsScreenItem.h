#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace match {
struct PlayerGameInfo;
}

namespace ui::battle {

/// One player's line of a score table: name, kills, assists, captured points and total, with the MVP mark.
class StatsScreenItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(StatsScreenItem)

    void describe(engine::Fields& fields) override;

    /// `index` counts rows from 0 within the table; the local player's row is told by `localId`.
    void SetData(const match::PlayerGameInfo& info, bool isMVP, int index, bool isAllies, std::int32_t localId);

private:
    engine::Ref<engine::Image> _bg;
    engine::Color _oddColor;
    engine::Color _evenColor;
    engine::Color _alliesNameColor;
    engine::Color _enemiesNameColor;
    engine::Color _playerNameColor;
    engine::Ref<engine::Label> _name;
    engine::Ref<engine::Label> _killCount;
    engine::Ref<engine::Label> _assistKillCount;
    engine::Ref<engine::Label> _pointCaptureCount;
    engine::Ref<engine::Label> _summCount;
    engine::Ref<engine::GameObject> _mvpHolder;
};

}  // namespace ui::battle
