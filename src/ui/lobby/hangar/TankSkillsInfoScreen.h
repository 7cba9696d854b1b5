#pragma once

#include "data/DataContext.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"

#include <memory>
#include <vector>

namespace data {
struct AbilityAsset;
}

namespace ui::hangar {

/// The ability list of a tank level.
using AbilityList = std::vector<std::shared_ptr<data::AbilityAsset>>;

/// One ability of the list: its icon, name and description in the current language.
class SkillInfoItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(SkillInfoItem)

    void describe(engine::Fields& fields) override;
    /// Fills the row once it has woken; a row that is not active stays as it is.
    void SetAbility(std::shared_ptr<data::AbilityAsset> ability);

private:
    engine::Routine Fill(std::shared_ptr<data::AbilityAsset> ability);

    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<data::DataContext> _data{this};
    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::Label> _titleText;
    engine::Ref<engine::Label> _descriptionText;
};

/// The active abilities of a tank, one row each.
class TankSkillsInfoScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(TankSkillsInfoScreen)

    void describe(engine::Fields& fields) override;
    /// Opened with an AbilityList.
    void InitWithData(const std::any& data) override;
    void OnCloseButtonClick(bool instant);

protected:
    void awake() override;

private:
    framework::Inject<framework::ISoundService> _soundService{this};
    std::vector<engine::Ref<SkillInfoItem>> _skillInfoItems;
    engine::Ref<engine::Button> _closeButton;
    AbilityList _abilities;
};

}  // namespace ui::hangar
