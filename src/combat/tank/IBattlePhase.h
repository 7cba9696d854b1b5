#pragma once

namespace combat {

/// What the tanks need of the match around them: whether the battle is on. The match supplies it; without one a
/// player's tank is held.
class IBattlePhase {
public:
    virtual ~IBattlePhase() = default;
    virtual bool IsPlaying() const = 0;

    static IBattlePhase* Current();
    static void SetCurrent(IBattlePhase* phase);
};

}  // namespace combat
