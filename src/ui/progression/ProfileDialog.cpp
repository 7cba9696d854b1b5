/*
 * Shows the player's level, rating, battle totals, total tank power, best tank and a few preferred
 * tanks. Init reads it all from the player data, the user records and the game tables and fills
 * whichever widgets are present. It runs when the dialog opens and again after a name change, so
 * it has to replace what it built before. PowerOf supplies the strength that both tank lists are
 * sorted by.
 */
#include "ui/progression/ProfileDialog.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/TanksListItem.h"
#include "ui/progression/RankItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace ui::progression {

using framework::NotificationType;

TL_COMPONENT(ProfileDialog);

// Turns the stored position, which counts from 0, into the place shown: 0 reads "1" and 41 reads
// "42".
std::string ProfileDialog::BestPlaceText(int maxLeaderBoardPosition) {
    // The record keeps the largest integer while no place is known.
    if (maxLeaderBoardPosition < 0 || maxLeaderBoardPosition == std::numeric_limits<std::int32_t>::max()) return "-";
    return fmt::format("{}", maxLeaderBoardPosition + 1);
}

// The share of the way from this level's experience to the next one's. With 150 experience, a
// level starting at 100 and the next at 300, it is 50 / 200 = 0.25. Experience outside the two
// bounds is clamped to an empty or a full bar.
float ProfileDialog::LevelFill(int exp, int levelExp, int nextLevelExp, bool hasNextLevel) {
    // The last level shows a full bar. The second test also keeps the division below from a zero
    // or negative span.
    if (!hasNextLevel || nextLevelExp <= levelExp) return 1.f;
    return std::clamp(static_cast<float>(exp - levelExp) / static_cast<float>(nextLevelExp - levelExp), 0.f, 1.f);
}

void ProfileDialog::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_expBar", _expBar);
    fields.add("_levelText", _levelText);
    fields.add("_expText", _expText);
    fields.add("_nameText", _nameText);
    fields.add("_ratingText", _ratingText);
    fields.add("_bestRatingText", _bestRatingText);
    fields.add("_winsText", _winsText);
    fields.add("_destroyedText", _destroyedText);
    fields.add("_bestPlaceText", _bestPlaceText);
    fields.add("_powerText", _powerText);
    fields.add("_rankItem", _rankItem);
    fields.add("_bestTank", _bestTank);
    fields.add("_tankCardTemplate", _tankCardTemplate);
    fields.add("_recentContainer", _recentContainer);
    fields.add("_changeNameButton", _changeNameButton);
    fields.add("_closeButton", _closeButton);
}

void ProfileDialog::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_changeNameButton) _changeNameButton->onClick.add(*this, [this] { OnChangeNameClick(); });
    if (_closeButton) _closeButton->onClick.add(*this, [this] { CloseWindow(); });
    Init();
}

// Taken from the tank's current upgrade and that upgrade's weapon. A tank lacking either counts as
// 0, so it sorts last and adds nothing to the total.
int ProfileDialog::PowerOf(const data::TankRecord& tank) const {
    const data::TankUpgradeRecord* upgrade = _dbData->GetCurrentTankUpgradeByTankId(tank.id);
    const data::WeaponRecord* weapon = upgrade ? _dbData->GetWeaponRecordByUpgradeId(upgrade->id) : nullptr;
    return upgrade && weapon ? _dbData->GetTankPower(*upgrade, *weapon, tank) : 0;
}

// A tank counts as owned when the item of its current upgrade is in the inventory. Null entries
// are skipped and the order of the given list is kept.
std::vector<data::TankRecord*> ProfileDialog::GetFounded(const std::vector<data::TankRecord*>& tankList) const {
    std::vector<data::TankRecord*> owned;
    for (data::TankRecord* tank : tankList) {
        const data::TankUpgradeRecord* upgrade = tank ? _dbData->GetCurrentTankUpgradeByTankId(tank->id) : nullptr;
        if (upgrade && _dbData->IsTankUpgradeInInventoryByItemId(upgrade->idItem)) owned.push_back(tank);
    }
    return owned;
}

void ProfileDialog::Init() {
    data::IPlayerDataService& player = *_playerDataService;
    data::DataContext& data = *_data;
    data::PlayerLevelTable& levels = *data.game->playerLevelTable;
    const int level = player.PlayerLevel();
    _expShown = player.PlayerExp();
    const data::PlayerLevelRecord* current = levels.GetRecordById(level);
    // Null at the highest level; the text then shows the experience alone, without a target, and
    // the bar is full.
    const data::PlayerLevelRecord* next = levels.GetRecordById(level + 1);
    // A level without a record starts from 0 experience.
    const int levelExp = current ? current->exp : 0;
    if (_expText) _expText->setText(next ? fmt::format("{0} / {1}", _expShown, next->exp) : fmt::format("{0}", _expShown));
    if (_expBar) _expBar->setFillAmount(LevelFill(_expShown, levelExp, next ? next->exp : levelExp, next != nullptr));
    if (_levelText) _levelText->setText(fmt::format("{0}", level));
    // A name is shown as typed, never read as markup.
    if (_nameText) {
        _nameText->setRichText(false);
        _nameText->setText(player.PlayerName());
    }
    if (_rankItem) _rankItem->SetRank(player.Rank());
    if (_ratingText) _ratingText->setText(fmt::format("{0}", player.Rating()));
    // Without a user record these four labels keep the text they had.
    if (data.user && data.user->user) {
        const data::UserRecord& record = data.user->user->Current();
        if (_bestRatingText) _bestRatingText->setText(fmt::format("{0}", record.maxPlayerRaiting));
        if (_winsText) _winsText->setText(fmt::format("{0}", record.winCount));
        if (_destroyedText) _destroyedText->setText(fmt::format("{0}", record.destroyEnemyTankCount));
        if (_bestPlaceText) _bestPlaceText->setText(BestPlaceText(record.maxLeaderBoardPosition));
    }

    std::vector<std::pair<data::TankRecord*, int>> owned;
    // The power is worked out once per tank and kept beside it, since the sort, the total and the
    // best tank all use it.
    for (data::TankRecord* tank : GetFounded(_dbData->GetTankList())) owned.emplace_back(tank, PowerOf(*tank));
    // Strongest first; the stable sort leaves tanks of equal power in the tank list's order, so
    // the best tank doesn't change between openings on a tie.
    std::stable_sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    int power = 0;
    for (const auto& [tank, tankPower] : owned) power += tankPower;
    if (_powerText) _powerText->setText(fmt::format("{0}", power));
    if (_bestTank) {
        // With no owned tank the card is hidden, and front() must not be reached, as the list is
        // empty.
        _bestTank->gameObject().setActive(!owned.empty());
        if (!owned.empty()) {
            _bestTank->InitData(*owned.front().first, -1);
            _bestTank->SetOnlyView();
            _bestTank->HideLevelLabel(false);
        }
    }

    if (!_recentContainer) return;
    // Init runs again after a name change; without this the cards would be added a second time.
    for (engine::GameObject* child : _recentContainer->children()) child->destroy();
    std::vector<std::pair<data::TankRecord*, int>> recent;
    // Tank ids that the game table doesn't know are left out, so the cards below can rely on a
    // tank being there.
    if (data.user && data.user->userPreferredTank)
        for (const auto& [tankId, count] : data.user->userPreferredTank->GetTanks())
            if (data::TankRecord* tank = data.game->tankTable->GetRecordById(tankId)) recent.emplace_back(tank, PowerOf(*tank));
    std::stable_sort(recent.begin(), recent.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // The cut comes after the sort, so the strongest tanks stay and the weaker ones fall away.
    if (recent.size() > kRecentTanks) recent.resize(kRecentTanks);
    if (!_tankCardTemplate) return;
    for (const auto& [tank, tankPower] : recent) {
        engine::GameObject& made = _tankCardTemplate->instantiate(world(), _recentContainer.getOrNull());
        if (auto* card = made.getComponent<lobby::TanksListItem>()) {
            // Both flags are set before InitData, so that they are already in place when the card
            // is filled.
            card->IsVersus = true;
            card->IsBoxReward = true;
            card->InitData(*tank, -1);
            card->SetOnlyView();
        }
    }
}

void ProfileDialog::OnChangeNameClick() {
    // std::any keeps the exact type it is given, so the lambda is wrapped in std::function<void()>
    // to be found under that type; a bare lambda would be stored as its own unnamed type. The Ref
    // covers this dialog closing before the name is changed.
    std::vector<std::any> data{std::function<void()>([self = engine::Ref<ProfileDialog>(this)] {
                                   if (self) self->OnNameChanged();
                               }),
                               false};
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(framework::ViewName::EnterNameDialog,
                                                          framework::DialogCreationOptions::None, data));
}

// Called back by the name dialog. It passes the name now held in the player data on to the
// back-end, then fills the whole dialog again so that the label shows it.
void ProfileDialog::OnNameChanged() {
    dispatch(NotificationType::BackendUpdateName, _playerDataService->PlayerName());
    Init();
}

void ProfileDialog::CloseWindow() { startRoutine(close(false), "close"); }

}  // namespace ui::progression
