#pragma once

namespace match {
class IGameService;
}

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
    /// Whether the battle is on. `game` is the caller's injected game service: while it has a match controller,
    /// that controller's phase answers at once, as the match's own phase would after a search of the application's
    /// services (a tank asks on every physics step). Otherwise the current phase answers, and `withoutPhase` when
    /// there is none.
    static bool Playing(const match::IGameService* game, bool withoutPhase);
};

}  // namespace combat
