#pragma once

#include "match/GameTypes.h"
#include "match/MatchContext.h"
#include "match/MatchSteps.h"
#include "platform/relay/RelayListener.h"

#include <functional>
#include <vector>

namespace match {

class BaseGameMode;

/// The modes a battle scene can play. Once the arena has loaded it switches on the room's mode, lets the paused
/// traffic flow, marks the local player ready and asks every peer's mode to spawn the player.
class GameModeManager final : public platform::relay::RelayView {
public:
    struct GameModeInfo {
        GameMode gameMode;
        BaseGameMode* baseGameMode;
        /// Switches the mode's objects on: makes the mode when the scene holds it only as a recipe.
        std::function<BaseGameMode*()> create = {};
    };

    GameModeManager(MatchContext& context, std::vector<GameModeInfo> gameModes);
    ~GameModeManager() override;

    /// False, activating nothing, when the scene has no such mode.
    bool ActivateGameMode(GameMode gameMode);
    const GameModeInfo* currentGameMode() const { return _current; }
    bool isGameModeActivated() const { return _current != nullptr; }
    const GameModeInfo* GetGameModeInfo(GameMode gameMode) const;

    void update(float dt) { _steps.update(dt); }

    bool onRpc(const std::string& method, const protocol::ValueList& arguments, const platform::relay::RpcInfo& info) override;

private:
    MatchContext& _context;
    std::vector<GameModeInfo> _gameModes;
    GameModeInfo* _current = nullptr;
    MatchSteps _steps;
};

}  // namespace match
