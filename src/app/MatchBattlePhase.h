#pragma once

#include "combat/tank/IBattlePhase.h"

namespace app {

/// The match's phase as the tanks ask for it: the battle is on while the running match plays.
class MatchBattlePhase final : public combat::IBattlePhase {
public:
    static MatchBattlePhase& Instance();
    bool IsPlaying() const override;
};

}  // namespace app
