/*
 * Shows the state of one mission group on a panel and pays its chest when claimed. Init redraws
 * everything from the user's tables and settles on one of three states: completed, active, or
 * waiting for the next mission. Waiting starts a countdown routine that calls Init again when the
 * time is up, and GetReward ends in Init as well, so the choice of state stays in one place.
 */
#include "ui/progression/DailyMissionController.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/MissionTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserMissionTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/lobby/CardsProgressBar.h"
#include "ui/progression/FreeChestGrant.h"
#include "ui/shop/chests/ChestRewards.h"

#include <fmt/format.h>

#include <cmath>

namespace ui::progression {

TL_COMPONENT(DailyMissionController);

// Negative time counts as zero and fractions are dropped: 93784.9 becomes 93784, that is 26 hours
// (93600), 3 minutes (180) and 4 seconds.
std::string DailyMissionController::FormatCountdown(double seconds) {
    const long long total = static_cast<long long>(std::max(0.0, seconds));
    return fmt::format("{0:02}:{1:02}:{2:02}", total / 3600, total / 60 % 60, total % 60);
}

void DailyMissionController::describe(engine::Fields& fields) {
    fields.add("_progressBar", _progressBar);
    fields.add("_chestImage", _chestImage);
    fields.add("_missionName", _missionName);
    fields.add("_missionDescription", _missionDescription);
    fields.add("_timerText", _timerText);
    fields.add("_completedHolder", _completedHolder);
    fields.add("_claimButton", _claimButton);
    fields.add("currentMissionGroupId", currentMissionGroupId);
}

void DailyMissionController::onAppInitialized() {
    // Attached here and not in Init, which runs many times: a handler added at each redraw would
    // claim several times for one press.
    if (_claimButton) _claimButton->onClick.add(*this, [this] { GetReward(); });
    Init();
}

void DailyMissionController::Init() {
    data::DataContext& data = *_data;
    data::UserMissionTable* missions = data.user ? data.user->userMissionTable.get() : nullptr;
    const data::MissionRecord* mission = missions ? missions->GetMissionByGroup(currentMissionGroupId) : nullptr;
    // A group without a mission has nothing to show or to pay.
    gameObject().setActive(mission != nullptr);
    if (!mission) return;
    const int group = currentMissionGroupId;
    if (_missionName)
        _locale->AddLoacalizedFieldAction(*_missionName,
                                          [locale = _locale.get(), id = mission->name] { return locale->GetString(id); });
    if (_missionDescription)
        _locale->AddLoacalizedFieldAction(*_missionDescription,
                                          [locale = _locale.get(), id = mission->description] { return locale->GetString(id); });
    // Drawing goes through the View call; TakeRewardIdChest belongs to the claim in GetReward and
    // must not be used for a redraw.
    const data::ChestRecord* chest = data.game->chestTable->GetRecordById(missions->ViewRewardIdChest(group));
    if (_chestImage && chest) _chestImage->setSprite("Chests/" + chest->prefabName);
    // Hidden on each redraw, so the mark of a mission just claimed goes away unless the group is
    // still complete.
    if (_completedHolder) _completedHolder->setActive(false);
    if (missions->IsMissionCompleteByGroup(group)) {
        if (_completedHolder) _completedHolder->setActive(true);
        return;
    }
    if (missions->IsMissionActiveByGroup(group)) {
        if (_progressBar) _progressBar->gameObject().setActive(true);
        if (_timerText) _timerText->gameObject().setActive(false);
        const std::vector<data::MissionTargetRecord*> targets = data.game->missionTargetTable->GetMissionTargets(mission->id);
        const std::vector<data::UserMissionTargetRecord*> progress =
            data.user->userMissionTargetTable->GetMissionTargets(mission->id);
        if (_progressBar) {
            // The bar follows the first target only; without targets or progress rows it gets 0,
            // so front() is not called on an empty list.
            _progressBar->setMaxCount(targets.empty() ? 0 : targets.front()->param);
            _progressBar->setCount(progress.empty() ? 0 : progress.front()->completeParam);
        }
        return;
    }
    if (_progressBar) _progressBar->gameObject().setActive(false);
    if (_timerText) _timerText->gameObject().setActive(true);
    // Init can run again while a countdown is ticking; the check keeps a second routine from
    // starting beside it.
    if (!_timer.running()) _timer = startRoutine(TimerUpdateCo(), "TimerUpdateCo");
}

// Looks up the table and the time left afresh at each tick, so the routine holds no table pointer
// across a wait. A missing user ends the countdown like time that has run out.
engine::Routine DailyMissionController::TimerUpdateCo() {
    while (true) {
        const data::UserMissionTable* missions = _data->user ? _data->user->userMissionTable.get() : nullptr;
        const double left = missions ? missions->GetTimeToNextMission(currentMissionGroupId) : 0;
        if (left <= 0) break;
        if (_timerText) _timerText->setText(FormatCountdown(left));
        co_await engine::seconds(1);
    }
    // When no time is left at the start, this wait still puts a frame between this Init and the
    // one that started the routine, so the two cannot call each other without a pause.
    co_await engine::nextFrame();
    // Must come before Init: this routine is still executing, and Init starts a new countdown only
    // if the handle is not running.
    _timer = {};
    Init();
}

void DailyMissionController::GetReward() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    data::DataContext& data = *_data;
    data::UserMissionTable* missions = data.user ? data.user->userMissionTable.get() : nullptr;
    // A press while the mission is not complete only redraws the panel; no transaction is opened.
    if (!missions || !missions->IsMissionCompleteByGroup(currentMissionGroupId)) {
        Init();
        return;
    }
    data::ChestRecord* chest = nullptr;
    {
        // Taking the mission and paying its chest are saved together: a game that ends half-way neither loses the
        // reward nor pays it twice.
        chests::ChestGrantTransaction transaction(data);
        const int chestId = missions->TakeRewardIdChest(currentMissionGroupId);
        const FreeChestGrant grant{data::IncomeItemReasons::DailyMission, data::IncomeMoneyReasons::DailyMission};
        // Without a reward chest at the player's rank the mission is taken and pays nothing.
        chest = grant.Grant(data, *_playerDataService, data.game->chestTable->GetRecordById(chestId));
    }
    // Sent after the transaction's scope has ended, so listeners open a chest whose grant is
    // already finished. That is why the pointer is declared outside the block.
    if (chest) dispatch(framework::NotificationType::OpenContainerFromLobby, chest);
    Init();
}

}  // namespace ui::progression
