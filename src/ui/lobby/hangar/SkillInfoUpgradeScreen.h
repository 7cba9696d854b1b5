#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "ui/lobby/hangar/TankClassIcon.h"

#include <string>
#include <vector>

namespace data {
class ItemRecord;
class SkillTreeRecord;
}  // namespace data

namespace ui::hangar {

class SkillItem;

/// What a tree still needs before it can be bought, in the order the dialog lists them.
struct SkillRequirement {
    enum class Kind { PlayerLevel, LightSkills, MBTSkills, DestroyerSkills };
    Kind kind;
    /// The required player level, or the skills still missing in that class.
    int amount;
};
std::vector<SkillRequirement> MissingRequirements(const data::DataContext& data, const data::SkillTreeRecord& tree,
                                                  int playerLevel);

/// One skill tree: its value now and at the next level (or at level 1 and at its maximum while it has none), what it
/// still needs, and the skill points and coins of its next level with the button that buys it.
class SkillInfoUpgradeScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(SkillInfoUpgradeScreen)

    void describe(engine::Fields& fields) override;

    /// Opened with the node (an engine::Ref<SkillItem>).
    void InitWithData(const std::any& data) override;
    void OnUpgradeButtonClick();
    void OnCloseButtonClick();

    int skillPointCost() const { return _skillPointCost; }
    int moneyCost() const { return _moneyCost; }
    bool upgradeOffered() const { return _upgradeButton && _upgradeButton->gameObject().activeSelf(); }
    std::size_t requirementRows() const { return _requirementRows.size(); }

protected:
    void awake() override;

private:
    std::string DescriptionText(const std::string& pattern) const;
    void FillRequirements(const std::vector<SkillRequirement>& missing);

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<data::DataContext> _data{this};

    engine::Ref<SkillItem> _skillItem;
    const data::SkillTreeRecord* _skillTreeRecord = nullptr;
    const data::ItemRecord* _itemRecord = nullptr;
    int _skillPointCost = 0;
    int _moneyCost = 0;
    /// Set by a purchase: the dialog is closing and its prices are spent.
    bool _purchased = false;

    engine::Ref<engine::GameObject> _iconHolder;
    engine::Ref<engine::Label> _nameText;
    engine::Ref<engine::GameObject> _unlockBlock;
    engine::Ref<engine::Label> _unlockDescText;
    engine::Ref<engine::Label> _levelOneText;
    engine::Ref<engine::Label> _levelOneValue;
    engine::Ref<engine::Label> _maxLevelText;
    engine::Ref<engine::Label> _maxLevelValue;
    engine::Ref<engine::GameObject> _progressBlock;
    engine::Ref<engine::Label> _progressDescText;
    engine::Ref<engine::Label> _progressValueText;
    engine::Ref<engine::Label> _levelOfMaxText;
    engine::Ref<engine::Image> _levelBar;
    engine::Ref<engine::GameObject> _nextLevelLine;
    engine::Ref<engine::Label> _nextLevelText;
    engine::Ref<engine::Label> _nextLevelValue;
    engine::Ref<engine::GameObject> _commonBlock;
    engine::Ref<engine::Label> _commonText;
    engine::Ref<engine::GameObject> _requirementList;
    engine::Ref<RequirementListItem> _requirementTemplate;
    engine::Ref<engine::Label> _skillPointPriceText;
    engine::Ref<engine::Label> _moneyPriceText;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<engine::GameObject> _lockedUpgradeButton;
    engine::Ref<engine::Button> _closeButton;
    std::vector<engine::Ref<engine::GameObject>> _requirementRows;
};

}  // namespace ui::hangar
