/*
 * Declares a health display that adds a bar and a two-size hit point text to the indicator host,
 * and remembers what it last drew.
 */
#pragma once

#include "engine/core/Ref.h"
#include "match/GameService.h"
#include "ui/battle/hud/StateIndicatorHost.h"

namespace engine {
class Label;
}
namespace framework {
class ProgressBar;
}

namespace ui {

/// The player's own health bar with its hit points written out and the tank's timed state icons.
class PlayerHealthWidget final : public StateIndicatorHost {
public:
    TL_OWN_FRAME_STEPS(PlayerHealthWidget)

    void describe(engine::Fields& fields) override;

    framework::ProgressBar* Bar() const { return progressBar.getOrNull(); }

protected:
    void onAppInitialized() override;

private:
    void Show(int current, int maximum);
    void OnHealthPointsChange(framework::NotificationType, const framework::NotificationParams& params);
    void OnAddPlayerIndicator(framework::NotificationType, const framework::NotificationParams& params);

    // Written into the size tags of the text, so current and maximum can differ in height within
    // one label.
    float fontSizeCurrentHealth = 70;
    float fontSizeMaxHealth = 50;
    engine::Ref<framework::ProgressBar> progressBar;
    engine::Ref<engine::Label> healthPointsText;
    // The pair drawn last; Show returns early when both values are unchanged.
    int _lastCurrentHitPoints = 0;
    int _lastMaxHitPoints = 0;

    framework::Inject<match::IGameService> _gameService{this};
};

}  // namespace ui
