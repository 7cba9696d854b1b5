#pragma once

#include "combat/tank/IBattlePhase.h"
#include "engine/core/Component.h"

namespace combat {

/// Keeps the battle on for as long as it is enabled: a proving ground where tanks drive with no match around them.
class FreeDrivePhase final : public engine::Component, public IBattlePhase {
public:
    TL_OWN_FRAME_STEPS(FreeDrivePhase)

    bool IsPlaying() const override { return true; }

protected:
    void onEnable() override { IBattlePhase::SetCurrent(this); }
    void onDisable() override {
        if (IBattlePhase::Current() == this) IBattlePhase::SetCurrent(nullptr);
    }
};

}  // namespace combat
