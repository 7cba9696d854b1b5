#pragma once

#include "framework/core/Service.h"

namespace match {

class GameController;
class GameModeManager;
class BaseGameMode;

/// How every part of the game finds the running match. The battle scene's objects register here; the lobby reads
/// none.
class IGameService {
public:
    virtual ~IGameService() = default;
    virtual GameController* gameController() const = 0;
    virtual void setGameController(GameController* controller) = 0;
    virtual GameModeManager* gameModeManager() const = 0;
    virtual void setGameModeManager(GameModeManager* manager) = 0;
    virtual BaseGameMode* gameMode() const = 0;
    virtual void setGameMode(BaseGameMode* mode) = 0;
};

/// Also turns the match's screen notifications into dialogs: the result, and the in-battle screen shown and hidden.
class GameService final : public framework::Service, public IGameService {
public:
    TL_OWN_FRAME_STEPS(GameService)

    TL_INJECTION_ALIAS(IGameService)

    GameController* gameController() const override { return _gameController; }
    void setGameController(GameController* controller) override { _gameController = controller; }
    GameModeManager* gameModeManager() const override { return _gameModeManager; }
    void setGameModeManager(GameModeManager* manager) override { _gameModeManager = manager; }
    BaseGameMode* gameMode() const override { return _gameMode; }
    void setGameMode(BaseGameMode* mode) override { _gameMode = mode; }

protected:
    std::optional<std::vector<framework::NotificationType>> observedNotifications() const override;
    void onNotification(framework::NotificationType type, const framework::NotificationParams& params) override;

private:
    GameController* _gameController = nullptr;
    GameModeManager* _gameModeManager = nullptr;
    BaseGameMode* _gameMode = nullptr;
};

}  // namespace match
