/*
 * Tells from the tutorial service and the player's record which tutorial battle is running.
 */
#include "combat/tank/TutorialBattle.h"

#include "data/DataContext.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "services/tutorial/ITutorialService.h"

namespace combat {

TutorialBattle CurrentTutorialBattle(const services::ITutorialService* tutorial, const data::DataContext* data) {
    if (!tutorial || !tutorial->IsTutorialRun()) return TutorialBattle::None;
    // Each pointer is tested before the next is followed; a missing link counts as not played,
    // which gives First.
    const bool played = data && data->user && data->user->user && data->user->user->Current().tutorialBattleCount > 0;
    return played ? TutorialBattle::Later : TutorialBattle::First;
}

}  // namespace combat
