#pragma once

#include "engine/assets/SettingsAsset.h"
#include "framework/core/App.h"
#include "services/tutorial/TutorialType.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace services {

/// One step's bubble: its texts, where it sits and whether the hand points at the highlighted control.
struct TutorialInfo {
    void describe(engine::Fields& fields);

    /// The step name sent to analytics.
    std::string Name = "Default";
    TutorialType type = TutorialType::MainMenuStep1;
    /// Text ids; an empty description hides the bubble.
    std::string title;
    std::string description;
    bool isCustomDescriptionPosition = false;
    /// Each axis in -1..1 of half the dialog's size.
    glm::vec2 DescriptionPosition{0, 0};
    /// 0 upper left ... 4 middle centre ... 8 lower right.
    int descriptionAlign = 4;
    bool showHandCursor = false;
};

/// The tutorial's settings ("Settings/TutorialSettings"): a bubble for each step and the tuning of the two
/// tutorial battles.
class TutorialSettings final : public engine::SettingsAsset, public framework::ISettings {
public:
    TL_INJECTION_SELF(TutorialSettings)
    static constexpr const char* kResourcePath = "Settings/TutorialSettings";

    void describe(engine::Fields& fields) override;

    /// The first bubble of `type`; null when the list has none.
    const TutorialInfo* GetTutorialInfoByType(TutorialType type) const;

    std::vector<TutorialInfo> tutorialInfoList;
    /// The destination marker placed in the battle scene.
    std::shared_ptr<engine::Template> worldMoveToPrefab;
    float firstPointDestination = 0;
    float secondPointDestination = 20;
    float capturePointDestination = 25;
    /// Seconds a newly shown battle control waits in the middle of the screen before it slides home.
    float buttonShowTime = 1;
    /// Seconds the first battle's welcome stays.
    float wellcomeDuration = 4;
    /// Spawn position index of the first battle's enemy.
    int enemyInitPosition = 10;
    /// The tank upgrade level of every bot added to the roster while the tutorial runs.
    int idTankUpgradeEnemyBot = 1;
    int botHipPointsOnFirstBattle = 100;
    /// The one ability of every tank in the first tutorial battle.
    int idAbility = 2;
    /// Seconds; forced on every active ability while the tutorial runs.
    float abilityReloadTime = 10;
    int tutorialChestId = 37;
    /// Extra seconds before the ranks step when the player ranked up.
    float rankTutorialShowDelay = 4;
    glm::vec3 playerPositionInFirstBattle{0, 0, 0};
    glm::vec3 targetPositionInFirstBattle{0, 0, 0};
    glm::vec3 target2PositionInFirstBattle{0, 0, 0};
    glm::vec3 playerPositionInSecondBattle{0, 0, 0};
    glm::vec3 targetTankPositionInFirstBattle{0, 0, 0};
};

}  // namespace services
