#pragma once

#include "data/settings/GameSettings.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"

#include <array>
#include <memory>
#include <optional>

namespace engine {
class Button;
class Label;
class Template;
}  // namespace engine

namespace framework {
class ProgressBar;
}  // namespace framework

namespace ui::battle {

/// Both sides' scores against the win score, and a table per side of every player's kills, assists, captures and
/// total. It closes itself once a side reaches the win score.
class StatsScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(StatsScreen)

    void describe(engine::Fields& fields) override;
    /// The data is the current score pair (an int array of 2, by team), shown at once; none shows 0.
    void InitWithData(const std::any& data) override;
    void OnCloseButtonClick();
    /// The local player's team, -1 while it has no roster entry.
    int OurPlayerIndex();

protected:
    void awake() override;
    void onAppInitialized() override;

private:
    void OnUpdatePlayerScore(framework::NotificationType type, const framework::NotificationParams& params);
    void ShowScore(const std::optional<std::array<std::int32_t, 2>>& scores, bool instant);
    void DrawTables();
    std::int32_t localId();
    int WinScore();
    void CloseSelf();

    // Injection stops at the first service that is not registered: the ones a build may lack come last.
    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<match::ITandemMultiplayerService> _multiplayer{this};
    framework::Inject<data::GameSettings> _settings{this};
    framework::Inject<framework::ISoundService> _sound{this};

    int _ourPlayerIndex = -1;
    std::array<std::int32_t, 2> _playersScore{};
    std::shared_ptr<engine::Template> _statsScreenItemPrefab;
    engine::Ref<engine::GameObject> _aliesStatsContainer;
    engine::Ref<engine::GameObject> _enemiesStatsContainer;
    engine::Ref<framework::ProgressBar> ourScoreProgressBar;
    engine::Ref<framework::ProgressBar> enemyScoreProgressBar;
    engine::Ref<engine::Label> ourScoreText;
    engine::Ref<engine::Label> enemyScoreText;
    engine::Ref<engine::Button> _closeButton;
};

}  // namespace ui::battle
