#pragma once

#include "engine/core/Ref.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/ui/BaseDialogController.h"
#include "platform/device/Preferences.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace ui {

/// Asks the player for one to five stars. Four or five open the game's store page; fewer only close the dialog and
/// mark the player as having rated, so that the lobby does not ask again.
class RateUsDialog final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(RateUsDialog)

    static constexpr const char* kKeyRate = "KeyRate";
    static constexpr const char* kAppVersion = "AppVersion";
    static constexpr const char* kRateUsRated = "rateUsRated";

    void describe(engine::Fields& fields) override;

    /// `index` 1 to 5: shows that many gold stars and lets the rate button be pressed.
    void StarClick(int index);
    void Rate();
    void CloseWindow();
    void OpenStarsWindow();

    int selectedStar() const { return _selectedStar; }

protected:
    void SetButtonListeners() override;
    engine::Routine InitializeDialog() override;

private:
    framework::Inject<framework::ApplicationSettings> _applicationSettings{this};
    framework::Inject<platform::Preferences> _preferences{this};

    engine::Ref<engine::GameObject> _starsWindow;
    engine::Ref<engine::GameObject> _pleaseRateUsWindow;
    std::vector<engine::Ref<engine::GameObject>> _goldStars;
    std::vector<engine::Ref<engine::Button>> _starButtons;
    engine::Ref<engine::Button> _rateButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _openStarsButton;
    int _selectedStar = -1;
};

}  // namespace ui
