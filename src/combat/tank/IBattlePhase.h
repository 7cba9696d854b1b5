#pragma once

namespace combat {

/// What the tanks need of the match around them: whether the battle is on. A scene without a match sets its own
/// (the proving ground's free drive); in a match the match controller's phase answers; without either a tank is
/// held.
class IBattlePhase {
public:
    virtual ~IBattlePhase() = default;
    virtual bool IsPlaying() const = 0;

    static IBattlePhase* Current();
    static void SetCurrent(IBattlePhase* phase);
};

}  // namespace combat
