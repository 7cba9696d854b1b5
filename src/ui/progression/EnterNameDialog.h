#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "services/analytics/IAnalyticsService.h"

#include <functional>
#include <string>

namespace ui::progression {

/// The player's display name: typed, or drawn from the list of random names. The lobby opens it on the first
/// entry; the profile opens it to rename.
class EnterNameDialog final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(EnterNameDialog)

    using OnNameChangedDelegate = std::function<void()>;

    void describe(engine::Fields& fields) override;
    /// [callback after the name is set, whether the background shows].
    void InitWithData(const std::any& data) override;

    void OnRandomButtonClick();
    void OnOkButtonClick();
    /// The first `length` characters (not bytes) of `source`.
    static std::string Truncate(const std::string& source, int length);

protected:
    void onAppInitialized() override;

private:
    int NameMaxChars() const;

    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::Label> _promptText;
    engine::Ref<engine::Button> _okButton, _randomButton;
    engine::Ref<engine::GameObject> _background;
    OnNameChangedDelegate OnNameChanged;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<services::IAnalyticsService> _analytics{this};
};

}  // namespace ui::progression
