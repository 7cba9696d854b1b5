#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/core/Ref.h"
#include "framework/audio/MusicService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "match/TandemMultiplayerService.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/tutorial/ITutorialService.h"

namespace engine {
class CanvasGroup;
class Image;
class Label;
}  // namespace engine

namespace platform::relay {
struct RelayPlayer;
}

namespace ui::progression {
class RankItem;
}

namespace ui::battle {

/// Shown while an arena loads: the arena's name and picture, the player and the opponent (or its bot) with names,
/// levels, rank badges, ratings and ready states. Opening it places the player's rating stake.
class VersusScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(VersusScreen)

    /// Real seconds since start-up at which the screen was last opened; the solo mode waits on it.
    static inline float showTime = 0;

    void describe(engine::Fields& fields) override;

    int playerRank() const { return _playerRank; }
    int enemyRank() const { return _enemyRank; }

protected:
    void onAppInitialized() override;
    void update() override;

private:
    const platform::relay::RelayPlayer* FirstOtherPlayer() const;

    // Injection stops at the first service that is not registered: the ones a build may lack come last.
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<data::IPlayerDataService> _playerData{this};
    framework::Inject<match::ITandemMultiplayerService> _multiplayer{this};
    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<services::ITutorialService> _tutorial{this};
    framework::Inject<framework::IMusicService> _music{this};
    framework::Inject<services::IAnalyticsService> _analytics{this};

    engine::Ref<engine::Label> _mapName;
    engine::Ref<engine::Label> _youName;
    engine::Ref<engine::Label> _playerLevel;
    engine::Ref<engine::Label> _enemyName;
    engine::Ref<engine::Label> _enemyLevel;
    engine::Ref<engine::Label> _playerRatingText;
    engine::Ref<engine::Label> _enemyRatingText;
    engine::Ref<engine::Image> _bgImage;
    engine::Ref<progression::RankItem> _playerRankItem;
    engine::Ref<progression::RankItem> _enemyRankItem;
    engine::Ref<engine::CanvasGroup> _playerWaitingState;
    engine::Ref<engine::CanvasGroup> _playerReadyState;
    engine::Ref<engine::CanvasGroup> _enemyWaitingState;
    engine::Ref<engine::CanvasGroup> _enemyReadyState;
    engine::Ref<engine::GameObject> _toturialHider;
    int _playerRank = 0;
    int _enemyRank = 0;
};

}  // namespace ui::battle
