/*
 * Binds the tutorial's settings to named fields and looks up a step's bubble by its kind.
 * `TutorialSettings::describe` hands over the bubble list next to the battle tuning, and
 * `TutorialInfo::describe` names the parts of one bubble. The lookup then reads the filled list
 * without changing it.
 */
#include "services/tutorial/TutorialSettings.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"

namespace services {

TL_SETTINGS(TutorialSettings);

// The keys are strings apart from the C++ names, so renaming a member leaves its key as it was;
// change a key and the member together with the data that uses it.
void TutorialInfo::describe(engine::Fields& fields) {
    fields.add("Name", Name);
    fields.add("type", type);
    fields.add("title", title);
    fields.add("description", description);
    fields.add("isCustomDescriptionPosition", isCustomDescriptionPosition);
    fields.add("DescriptionPosition", DescriptionPosition);
    fields.add("descriptionAlign", descriptionAlign);
    fields.add("showHandCursor", showHandCursor);
}

void TutorialSettings::describe(engine::Fields& fields) {
    fields.add("tutorialInfoList", tutorialInfoList);
    fields.add("worldMoveToPrefab", worldMoveToPrefab);
    fields.add("firstPointDestination", firstPointDestination);
    fields.add("secondPointDestination", secondPointDestination);
    fields.add("capturePointDestination", capturePointDestination);
    fields.add("buttonShowTime", buttonShowTime);
    fields.add("wellcomeDuration", wellcomeDuration);
    fields.add("enemyInitPosition", enemyInitPosition);
    fields.add("idTankUpgradeEnemyBot", idTankUpgradeEnemyBot);
    fields.add("botHipPointsOnFirstBattle", botHipPointsOnFirstBattle);
    fields.add("idAbility", idAbility);
    fields.add("abilityReloadTime", abilityReloadTime);
    fields.add("tutorialChestId", tutorialChestId);
    fields.add("rankTutorialShowDelay", rankTutorialShowDelay);
    fields.add("playerPositionInFirstBattle", playerPositionInFirstBattle);
    fields.add("targetPositionInFirstBattle", targetPositionInFirstBattle);
    fields.add("target2PositionInFirstBattle", target2PositionInFirstBattle);
    fields.add("playerPositionInSecondBattle", playerPositionInSecondBattle);
    fields.add("targetTankPositionInFirstBattle", targetTankPositionInFirstBattle);
}

// Walks the list from the front. The pointer leads into `tutorialInfoList` itself, so it dangles
// once that vector is refilled or grows; callers must test it for null.
const TutorialInfo* TutorialSettings::GetTutorialInfoByType(TutorialType type) const {
    for (const TutorialInfo& info : tutorialInfoList)
        if (info.type == type) return &info;
    return nullptr;
}

}  // namespace services
