#pragma once

#include "data/settings/GameSettings.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "match/GameService.h"

namespace engine {
class ClipPlayer;
class Label;
}  // namespace engine

namespace ui {

/// Counts the local player's kills that follow closely on each other and, from the second on, shows a double
/// kill, triple kill or rampage banner and tells every player of the room.
class KillSeriesWidget final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(KillSeriesWidget)

    void describe(engine::Fields& fields) override;

    int KillCount() const { return _killCount; }

protected:
    void onAppInitialized() override;

private:
    void OnEnemyTankDestroyed(framework::NotificationType, const framework::NotificationParams& params);

    engine::Ref<engine::ClipPlayer> _animation;
    engine::Ref<engine::Label> _messageText;
    int _killCount = 0;
    double _lastKillTime = 0;  ///< game-clock seconds; 0 before the first kill

    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
};

/// The text id of a kill series of `count` kills (2 and up).
const char* KillSeriesTextId(int count);

}  // namespace ui
