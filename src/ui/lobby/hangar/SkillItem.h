#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Enum.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"

#include <string>

namespace data {
class SkillTreeRecord;
}

namespace ui::hangar {

/// The colour class of a skill-tree node; the last three are the common (branch) trees of each class.
enum class SkillTreeType : std::int32_t {
    MBT = 0,
    Light = 1,
    TankDestroyer = 2,
    LightAndMBT = 3,
    MBTAndTankDestroyer = 4,
    TankDestroyerAndLight = 5,
    MBTCommon = 6,
    LightCommon = 7,
    TankDestroyerCommon = 8,
};
constexpr auto EnumTable(SkillTreeType) {
    using T = SkillTreeType;
    return std::array{std::pair{T::MBT, "MBT"},
                      std::pair{T::Light, "Light"},
                      std::pair{T::TankDestroyer, "TankDestroyer"},
                      std::pair{T::LightAndMBT, "LightAndMBT"},
                      std::pair{T::MBTAndTankDestroyer, "MBTAndTankDestroyer"},
                      std::pair{T::TankDestroyerAndLight, "TankDestroyerAndLight"},
                      std::pair{T::MBTCommon, "MBTCommon"},
                      std::pair{T::LightCommon, "LightCommon"},
                      std::pair{T::TankDestroyerCommon, "TankDestroyerCommon"}};
}

/// The player's level of a tree and whether its requirements are met.
struct SkillTreeState {
    int level = 0;
    int maxLevel = 0;
    bool open = false;
};
/// Reads the tree's level and tests its player level and the skills spent in each class.
SkillTreeState StateOf(const data::DataContext& data, const data::SkillTreeRecord& tree, int playerLevel);

/// One node of the mastery screen: its tree's level out of the maximum, or a lock while its requirements are
/// missing; a tap opens the tree's upgrade dialog. A node with an empty code (or one that names no tree) is
/// decoration and stays locked.
class SkillItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(SkillItem)

    void describe(engine::Fields& fields) override;

    const std::string& SkillCode() const { return _skillCode; }
    SkillTreeType SkillType() const { return _skillType; }
    bool IsCommon() const { return _skillType >= SkillTreeType::MBTCommon; }
    const data::SkillTreeRecord* SkillTreeRecord() const { return _skillTreeRecord; }
    engine::GameObject* IconImage() const { return _iconImage ? &_iconImage->gameObject() : nullptr; }
    bool locked() const { return _lockHolder && _lockHolder->activeSelf(); }
    const engine::Label* countLabel() const { return _countText.getOrNull(); }

    void Refresh();
    void OnSkillItemClick();

protected:
    void onAppInitialized() override;

private:
    void OnUpdateSkills(framework::NotificationType type, const framework::NotificationParams& params);
    void ShowLocked();

    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<framework::ISoundService> _soundService{this};

    std::string _skillCode;
    SkillTreeType _skillType = SkillTreeType::MBT;
    const data::SkillTreeRecord* _skillTreeRecord = nullptr;
    int _prevLevel = -1;
    engine::Color _color{1, 1, 1, 1};
    engine::Color _disabledColor{0.3f, 0.3f, 0.3f, 1};

    engine::Ref<engine::Image> _bgImage;
    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::GameObject> _countHolder;
    engine::Ref<engine::Label> _countText;
    engine::Ref<engine::GameObject> _lockHolder;
    engine::Ref<engine::Button> _button;
};

}  // namespace ui::hangar
