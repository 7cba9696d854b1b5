/*
 * Drives the lobby's battle tab: it picks an arena and starts the search for a room, keeps the
 * chest, crew, key and offer views current, and steps through the dialogs that follow a match.
 * onAppInitialized wires the buttons and notifications, fills the views and starts
 * TryShowRankUpgradeScreen, which decides what the player sees first. When the ranks screen
 * closes, OnRankScreenClosed carries the sequence on to an offer or the rating dialog. The state
 * of that sequence lives in flags on the player data service, not in the screen, so each step
 * clears its flag once it is dealt with.
 */
#include "ui/lobby/BattleScreen.h"

#include "data/core/DateTime.h"
#include "data/core/RandomStream.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/ArenaDraw.h"
#include "ui/shop/offers/OfferLobbyButton.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace ui::lobby {

using framework::DialogCreationOptions;
using framework::NotificationParams;
using framework::NotificationType;
using framework::ViewName;

TL_COMPONENT(BattleScreen);

void BattleScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_toBattleButton", _toBattleButton);
    fields.add("_crewPanelButton", _crewPanelButton);
    fields.add("_ratingPanelButton", _ratingPanelButton);
    fields.add("_selectArenaButton", _selectArenaButton);
    fields.add("_leaderboardButton", _leaderboardButton);
    fields.add("_caseShopItemNewPrefab", _caseShopItemNewPrefab);
    fields.add("_caseShopItemNewContainer", _caseShopItemNewContainer);
    fields.add("_offerButtonHolder", _offerButtonHolder);
    fields.add("_mapItem", _mapItem);
    fields.add("_trophyNotifyIcon", _trophyNotifyIcon);
    fields.add("_crewCountText", _crewCountText);
    fields.add("_crewButton", _crewButton);
    fields.add("_crewBuyPlusOneLabel", _crewBuyPlusOneLabel);
    fields.add("_keyBankText", _keyBankText);
    fields.add("_keyBankTimerText", _keyBankTimerText);
    fields.add("_lobbyBoxItems", _lobbyBoxItems);
    fields.add("chestFlyAnimation", chestFlyAnimation);
    fields.add("_compensations", _compensations);
}

void BattleScreen::onAppInitialized() {
    IsAnimationPlay = true;
    BaseDialogController::onAppInitialized();
    // Buttons are optional: one that is not assigned is skipped, and the rest still get their
    // actions.
    auto bind = [this](engine::Ref<engine::Button>& button, void (BattleScreen::*action)()) {
        if (button) button->onClick.add(*this, [this, action] { (this->*action)(); });
    };
    bind(_toBattleButton, &BattleScreen::OnToBattleButtonClick);
    bind(_crewPanelButton, &BattleScreen::OnCrewPanelClick);
    bind(_ratingPanelButton, &BattleScreen::OnRatingPanelClick);
    bind(_selectArenaButton, &BattleScreen::OnSelectArenaButtonClick);
    bind(_leaderboardButton, &BattleScreen::OnLeaderboardClick);

    // A way to a screen the game does not have yet is left out.
    if (_leaderboardButton && _uiSystemSettings && !_uiSystemSettings->getDialogPrefabForName(ViewName::LeaderboardScreen))
        _leaderboardButton->gameObject().setActive(false);
    _playerDataService->SetCurrentDeck(0);
    // Despite its name, this notification is handled here as the sign that the ranks screen has
    // closed, and its handler continues the sequence begun by TryShowRankUpgradeScreen.
    subscribe(NotificationType::TryShowChestFlyAnimation, &BattleScreen::OnRankScreenClosed);
    subscribe(NotificationType::UpdateCrewInfo, &BattleScreen::OnUpdateCrewInfo);
    subscribe(NotificationType::UpdateCaseSlots, &BattleScreen::OnUpdateCaseSlots);
    subscribe(NotificationType::UpdateOffersView, &BattleScreen::OnUpdateOffersView);
    dispatch(NotificationType::SwitchToLobbyCamera);
    // Adding the binding runs it once at once.
    _bindingHandle = _playerDataService->AddPlayerDataBinding([self = engine::Ref<BattleScreen>(this)](bool) {
        // The callback is held by the service, so the reference to the screen is tested before
        // use; onDestroy removes the binding by its handle.
        if (self) self->UpdatePlayerData();
    });
    InitChests();
    InitCrews();
    // The slots are filled with no flight given, before the animation gets the same list below.
    // Later refreshes pass the animation, so that they can leave out the slot it is heading for.
    chests::LobbyBoxItem::ShowSlots(_lobbyBoxItems, nullptr);
    // A chest won in the battle just played flies into the slot it was stored in.
    if (chestFlyAnimation) chestFlyAnimation->StartCaseFlyAnimation(_lobbyBoxItems);
    startRoutine(TryShowRankUpgradeScreen(), "TryShowRankUpgradeScreen");
    CheckRankTrophyNotification();
    dispatch(NotificationType::ChangePlayerTankForSlot, 0);
    if (_mapItem) _mapItem->setActive(false);
    CheckForRoomToken();
    if (TutorialRun()) dispatch(NotificationType::ShowNextStepMainMenuTutorial);
}

void BattleScreen::onDestroy() {
    // A handle of 0 means that nothing was bound, as when the screen is destroyed before
    // onAppInitialized has run.
    if (_bindingHandle) _playerDataService->RemovePlayerDataBinding(_bindingHandle);
    _bindingHandle = 0;
    BaseDialogController::onDestroy();
}

void BattleScreen::onMessage(std::string_view message, const std::any& argument) {
    (void)argument;
    // Matched by exact text, so the animation's event must carry this name; other messages are
    // ignored.
    if (message == "OnAnimationEnd") OnAnimationEnd();
}

void BattleScreen::update() { UpdateKeysInBank(); }

void BattleScreen::tap() { _soundService->PlaySound(framework::Sounds::UITap, false, true); }

// Reached from the battle button and from a positive answer to the reconnect alert. Both the
// tutorial and the ordinary path store the selected arena before they join a room, and open the
// search dialog last.
void BattleScreen::OnToBattleButtonClick() {
    if (!_data || !_data->game || !_tandemMultiplayerService) return;
    const data::DBManager& game = *_data->game;
    if (TutorialRun()) {
        // The tutorial's battles are played on its own arena, the first one alone against one bot.
        const data::GameArenaRecord* tutorialArena = game.gameArenaTable->GetRecordByIdScene(kTutorialScene);
        if (!tutorialArena) return;
        // Without user data this is false, so the tutorial then uses the team mode, as it does
        // once a stage is complete.
        const bool first = _data->user && _data->user->user && _data->user->user->Current().completeTutorialStages == 0;
        _playerDataService->SetSelectedIdLevel(tutorialArena->id);
        _tandemMultiplayerService->JoinRandomRoom(
            kTutorialScene, first ? match::GameMode::PointsCapture : match::GameMode::TeamPointCapture, kSearchDepth);
        tap();
        dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(ViewName::LookingForOpponentScreen));
        return;
    }
    const std::vector<int> open = game.gameArenaPlayerRankTable->GetAllGameArenasByPlayerRank(_playerDataService->Rank());
    // The list of recent scenes goes in by reference, and DrawArena may clear it. With arenas 1, 2
    // and 3 on scenes 10, 11 and 12 and recent scenes 10 and 11, only arena 3 can be drawn; with
    // all three scenes recent the list is emptied and any of the three can come up.
    const int arena = DrawArena(
        open, match::TandemMultiplayerService::lastIdScene(),
        [&game](int id) {
            const data::GameArenaRecord* record = game.gameArenaTable->GetRecordById(id);
            // An id without a record is given scene -1 so that the lookup does not fail; if such
            // an id is drawn, the record check below ends the click.
            return record ? record->idScene : -1;
        },
        [this](int count) { return _data->random->core->Range(0, count); });
    // With no arena open to the rank the button does nothing rather than start a battle nowhere.
    const data::GameArenaRecord* record = game.gameArenaTable->GetRecordById(arena);
    if (!record) return;
    _playerDataService->SetSelectedIdLevel(arena);
    // The service remembers the scene of every room it joins.
    _tandemMultiplayerService->ConnectAndJoinRandomRoom(record->idScene, match::GameMode::TeamPointCapture, kSearchDepth);
    tap();
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(ViewName::LookingForOpponentScreen));
}

void BattleScreen::OnCrewPanelClick() {
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(ViewName::CrewInfoScreen));
}

void BattleScreen::OnRatingPanelClick() {
    tap();
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(ViewName::RanksScreen));
}

void BattleScreen::OnSelectArenaButtonClick() {
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(ViewName::ChooseLevelScreen));
}

void BattleScreen::OnLeaderboardClick() {
    tap();
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(ViewName::LeaderboardScreen));
}

void BattleScreen::InitCrews() {
    const int crew = _playerDataService->CrewCount(), most = _playerDataService->MaxCrewCount();
    if (_crewCountText) _crewCountText->setText(fmt::format("{}/{}", crew, most));
    // The mark shows only while there is room for one more: at 3/5 it is visible, at 5/5 hidden.
    if (_crewBuyPlusOneLabel) _crewBuyPlusOneLabel->setActive(crew < most);
}

void BattleScreen::OnUpdateCrewInfo(NotificationType, const NotificationParams&) { InitCrews(); }

void BattleScreen::OnUpdateCaseSlots(NotificationType, const NotificationParams&) {
    InitChests();
    chests::LobbyBoxItem::ShowSlots(_lobbyBoxItems, chestFlyAnimation.getOrNull());
}

void BattleScreen::UpdatePlayerData() {
    InitChests();
    // A chest put into a slot shows there at once, except in the slot that a flight is still heading for.
    chests::LobbyBoxItem::ShowSlots(_lobbyBoxItems, chestFlyAnimation.getOrNull());
}

void BattleScreen::InitChests() {
    if (!_caseShopItemNewContainer) return;
    // The old tiles go at the frame's end; the list holds only the new ones from now on.
    for (engine::GameObject* child : _caseShopItemNewContainer->children()) child->destroy();
    _caseLobbyItems.clear();
    // Checked after the old tiles are removed, so missing game data or a missing rank record
    // leaves the container empty instead of showing another rank's chests.
    if (!_data || !_data->game) return;
    const data::PlayerRankRecord* rank = _data->game->playerRankTable->GetRecordById(_playerDataService->Rank());
    if (!rank) return;
    // The order of these ids sets the order of the tiles and of CaseLobbyItems(). An id with no
    // chest record adds no tile, so the list can hold fewer than three.
    for (int chestId : {rank->idChestShop2, rank->idChestShop3, rank->idChestShop4}) AddChestShopItem(chestId, false);
}

// The caller must have checked _data and its game database, as InitChests does, because the chest
// lookup uses both without a test.
void BattleScreen::AddChestShopItem(int chestId, bool isFree) {
    // Chest 0 stands for none.
    if (!_caseShopItemNewPrefab || !_data->game->chestTable->GetRecordById(chestId)) return;
    engine::GameObject& object = _caseShopItemNewPrefab->instantiate(world(), _caseShopItemNewContainer.getOrNull());
    auto* tile = object.getComponent<chests::CaseShopItemNew>();
    if (!tile) return;
    // The tab makes its first tiles while it wakes, before they do: they get their services now to be filled.
    framework::App::inject(*tile);
    tile->OnBuyItem = [self = engine::Ref<BattleScreen>(this)](chests::CaseShopItemNew& item) {
        if (self) self->OnChestBuyItem(item);
    };
    tile->InitWithData(chestId, isFree);
    _caseLobbyItems.emplace_back(tile);
}

// Nothing is bought at this point: the click opens a preview, which receives the chest id and the
// tab, in that order.
void BattleScreen::OnChestBuyItem(chests::CaseShopItemNew& tile) {
    tap();
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(ViewName::ShopCasePreviewScreen, DialogCreationOptions::None,
                                                          std::vector<std::any>{tile.ChestId(), data::MainMenuTab::Lobby}));
}

void BattleScreen::UpdateKeysInBank() {
    if (!_data || !_data->user || !_data->user->WasInited() || !_data->settings) return;
    data::UserTable& users = *_data->user->user;
    // Runs every frame through UpdateKeysInBank(). The table is brought up to date first, so that
    // the remaining time and the key count read below belong to the same state.
    users.UpdateKeysInBank();
    const double left = users.TimeToUpdateKeysInBank();
    if (_keyBankTimerText) {
        // Seconds are rounded up to whole minutes, so 61 seconds shows 2 and half a second still
        // shows 1; a negative time counts as 0.
        const int minutes = static_cast<int>(std::ceil(std::max(0.0, left) / 60));
        // The translated text is itself the format string and is known only at run time. Each
        // translation must therefore fit these two arguments, the restore rate and then the
        // minutes, since fmt throws on a format that does not match.
        _keyBankTimerText->setText(left == 0 ? std::string()
                                             : fmt::format(fmt::runtime(_localeService->GetString("ids_keys_restoring")),
                                                           _data->settings->restoreKeyInBankPerHour, minutes));
    }
    if (_keyBankText)
        _keyBankText->setText(fmt::format("{}/{}", users.Current().keysInBankCount, _data->settings->maxKeyInBankCount));
}

void BattleScreen::CheckRankTrophyNotification() {
    if (!_trophyNotifyIcon) return;
    // Starts as false so that the icon is hidden, not left as it was, while the game or user data
    // is unavailable.
    bool waiting = false;
    if (_data && _data->game && _data->user && _data->user->WasInited()) {
        const data::PlayerRankTable& ranks = *_data->game->playerRankTable;
        // Each pass covers the rewards between the rating of one rank and that of the next. With
        // ranks 0, 1 and 2 the pairs are 0-1 and 1-2; rank 2 has no successor and is skipped. The
        // loop ends after the first range that holds a reward in the NotComplete state.
        for (int r = 0; r < ranks.Count() && !waiting; ++r) {
            const data::PlayerRankRecord* rank = ranks.GetRecordById(r);
            const data::PlayerRankRecord* next = ranks.GetRecordById(r + 1);
            if (!rank || !next) continue;
            for (const data::RaitingRewardRecord* reward :
                 _data->game->raitingRewardTable->GetRange(rank->raiting, next->raiting))
                if (_data->user->userRaitingReward->GetState(reward->id) ==
                    data::UserRaitingRewardTable::RaitingRewardStates::NotComplete)
                    waiting = true;
        }
    }
    _trophyNotifyIcon->setActive(waiting);
}

// Takes one of three ways after a frame's wait: an unlocked chest is opened and everything else is
// put off; without a rank-up, a new trophy leads to the ranks screen or else the start-up offer
// and the rating check get their turn; a rank-up starts the rank's offer and then shows the ranks
// screen.
engine::Routine BattleScreen::TryShowRankUpgradeScreen() {
    data::IPlayerDataService& player = *_playerDataService;
    ApplyCompensations();
    // A negative OldRank means there is no earlier rank to compare with: 2 against a current 3 is
    // a rank-up, -1 against 3 is not. The answer is fixed before the wait and used after it.
    const bool rankUp = player.OldRank >= 0 && player.OldRank < player.Rank();
    if (player.NewTrophy || rankUp)
        dispatch(NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(
                     ViewName::LoadingScreen, DialogCreationOptions::DisplayWithoutAnimation | DialogCreationOptions::NoShroud));
    co_await engine::nextFrame();
    // Sent on every path, even when the condition above opened no loading screen.
    dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(ViewName::LoadingScreen, false));
    if (player.BattleChestUnlockedNowReward) {
        // The rank-up waits for the next time the tab is made.
        data::ChestRecord* chest = player.BattleChestUnlockedNowReward;
        // Cleared before the chest is opened, so the next time the tab is made it does not open
        // the same chest again.
        player.BattleChestUnlockedNowReward = nullptr;
        dispatch(NotificationType::OpenContainerFromLobby, chest);
        co_return;
    }
    if (!rankUp) {
        if (player.NewTrophy) {
            // Cleared here so that one trophy brings up the ranks screen once.
            player.NewTrophy = false;
            showRanks();
            UpdateOffersView();
        } else {
            // This routine waits a further frame before it shows an offer, so the rating check
            // below runs first.
            if (player.ShowOfferOnStartup) startRoutine(TryShowStartUpOfferScreen(), "TryShowStartUpOfferScreen");
            UpdateOffersView();
            CheckRateUseDialogShowing();
        }
        co_return;
    }
    if (_data && _data->game) {
        // Looks for a tank card slot that opens at exactly the rank now reached. One match is
        // enough, because the notification carries no slot number.
        for (int slot = 1; slot <= 4; ++slot) {
            if (_data->game->playerRankTable->GetRankWhenTankCardSlotOpen(slot) == player.Rank()) {
                dispatch(NotificationType::ShowNotifyForTankShopTab);
                break;
            }
        }
    }
    // Must come before OnRankScreenClosed can run, since that method takes the offer to show from
    // LastOffer().
    if (_offersService) _offersService->StartRankOffer(player.Rank());
    const bool ranksShown = showRanks();
    UpdateOffersView();
    player.NewTrophy = false;
    // Ends the rank-up: after a move from 2 to 3 OldRank becomes 3, so the next run finds no
    // difference and takes the branch without a rank-up.
    player.OldRank = player.Rank();
    // Without a ranks screen to close, the sequence goes on at once to the rank's offer.
    if (!ranksShown) OnRankScreenClosed(NotificationType::TryShowChestFlyAnimation, {});
}

// True means that the dialog was requested. When no UI settings are available, the view is assumed
// to exist and is requested as well.
bool BattleScreen::showIfThere(ViewName view) {
    // The screens of the sequence that the game does not have yet are left out.
    if (_uiSystemSettings && !_uiSystemSettings->getDialogPrefabForName(view)) return false;
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(view));
    return true;
}

bool BattleScreen::showRanks() { return showIfThere(ViewName::RanksScreen); }

// Runs on the notification, or directly from TryShowRankUpgradeScreen when there is no ranks
// screen to wait for.
void BattleScreen::OnRankScreenClosed(NotificationType, const NotificationParams&) {
    if (const std::shared_ptr<services::OfferInfo> last = _offersService ? _offersService->LastOffer() : nullptr) {
        // The flag is dropped because this offer takes the place of the start-up one. The early
        // return keeps the rating dialog from opening on top of the offer; LastWinnerState is left
        // set, so that check can still happen later.
        _playerDataService->ShowOfferOnStartup = false;
        showOffer(last);
        return;
    }
    CheckRankTrophyNotification();
    UpdateOffersView();
    CheckRateUseDialogShowing();
}

// The dialog parameters share ownership of the offer, so it stays alive for as long as they hold
// it.
void BattleScreen::showOffer(const std::shared_ptr<services::OfferInfo>& offer) {
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(ViewName::OfferScreen, DialogCreationOptions::None,
                                                          std::shared_ptr<const framework::OfferInfo>(offer)));
}

engine::Routine BattleScreen::TryShowStartUpOfferScreen() {
    co_await engine::nextFrame();
    if (!_offersService) co_return;
    const std::vector<std::shared_ptr<services::OfferInfo>> offers = _offersService->GetCurrentOffers();
    // Leaves before the flag is cleared, so with no offer running ShowOfferOnStartup stays set for
    // a later try.
    if (offers.empty()) co_return;
    _playerDataService->ShowOfferOnStartup = false;
    showOffer(offers.front());
}

void BattleScreen::OnUpdateOffersView(NotificationType, const NotificationParams&) { UpdateOffersView(); }

void BattleScreen::UpdateOffersView() {
    if (!_offerButtonHolder || !_offersService) return;
    // Old icons are removed before the offers are looked at, so the holder ends up empty when none
    // is running.
    for (engine::GameObject* child : _offerButtonHolder->children()) child->destroy();
    const std::vector<std::shared_ptr<services::OfferInfo>> offers = _offersService->GetCurrentOffers();
    // Only the first offer counts: if it has no lobby icon, no icon is shown, even when a later
    // offer has one.
    if (offers.empty() || !offers.front()->lobbyIconPrefab) return;
    engine::GameObject& icon = offers.front()->lobbyIconPrefab->instantiate(world(), _offerButtonHolder.getOrNull());
    if (auto* button = icon.getComponent<ui::shop::OfferLobbyButton>()) button->InitWithData(offers.front());
}

void BattleScreen::ApplyCompensations() {
    // The entries are applied against the account's backend id, so without a backend service
    // nothing is done.
    if (_compensations.empty() || !_backendService) return;
    ui::shop::CompensationServices services{
        _playerDataService.getOrNull(), _data.getOrNull(), _offersService.getOrNull(), _offersSettings.getOrNull(), {}};
    ui::shop::ApplyCompensations(_compensations, _backendService->BackendId(), services);
}

std::optional<std::int64_t> BattleScreen::preference(const char* key) const {
    if (!_preferences) return std::nullopt;
    const std::optional<std::string> text = _preferences->GetString(key);
    std::int64_t value = 0;
    // Missing text, text that does not start with a number and a number too large for 64 bits all
    // give nullopt, which lets callers tell an unset key from a stored 0. Parsing stops at the
    // first character that is not a digit, so "12ab" reads as 12.
    if (!text || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc()) return std::nullopt;
    return value;
}

// Writes decimal text, the form that preference() reads back, and saves after each value.
void BattleScreen::setPreference(const char* key, std::int64_t value) const {
    if (!_preferences) return;
    _preferences->SetString(key, std::to_string(value));
    _preferences->Save();
}

// The stored count is the stage of asking. Unset or 0 leads to the first showing, which stores 1;
// at 1 the dialog returns after the shorter gap and stores 2; at 2 it keeps returning after the
// longer gap. A stored rating mark of 1 ends the asking.
void BattleScreen::CheckRateUseDialogShowing() {
    data::IPlayerDataService& player = *_playerDataService;
    if (!player.LastWinnerState || !_data || !_data->user || !_data->user->WasInited()) return;
    if (preference(kRateUsRated) == 1) return;
    const std::int64_t now = _data->user->UtcNow().UnixSeconds();
    // An unset time counts as 0, which makes the gap since the last showing as long as it can be.
    const std::int64_t last = preference(kRateUsLastShow).value_or(0);
    auto show = [&](std::int64_t count) {
        // Counted only when it was really shown.
        if (!showIfThere(ViewName::RateUsDialog)) return;
        setPreference(kRateUsShowCount, count);
        setPreference(kRateUsLastShow, now);
    };
    const std::optional<std::int64_t> count = preference(kRateUsShowCount);
    // Only the stored value becomes 0; the local count stays empty, which is why the first-showing
    // branch below tests for both.
    if (!count) setPreference(kRateUsShowCount, 0);
    if (count == 2) {
        if (static_cast<double>(now - last) > kRateUsLaterGap) show(2);
    } else if (count == 1) {
        // The times are whole seconds, so more than 86399 means at least 86400, a full day. In the
        // same way the longer gap of 259199 is passed at 259200 seconds, three days.
        if (static_cast<double>(now - last) > kRateUsSecondGap) show(2);
    } else if (!count || count == 0) {
        int version = 0;
        const std::string& code = _applicationSettings->appVersionCode;
        std::from_chars(code.data(), code.data() + code.size(), version);
        // Below version code 238 any win is enough; from 238 on the player needs at least 5 wins.
        // A version code that does not start with a number leaves version at 0 and so counts as
        // below.
        if (version < kRateUsVersionCode || _data->user->user->Current().winCount > kRateUsWins) show(1);
    }
    // Cleared whether or not the dialog was shown, so a win is weighed once; the early returns
    // above leave it set.
    player.LastWinnerState = false;
}

// A room token still held by the service means that a room was not left in the normal way, so the
// player is asked whether to go back. With an empty token there is no question.
void BattleScreen::CheckForRoomToken() {
    if (!_tandemMultiplayerService || _tandemMultiplayerService->RoomToken().empty()) return;
    framework::ShowAlertNotificationParams alert;
    alert.alertType = framework::AlertDialogType::YesNo;
    alert.titleAlignment = alert.bodyAlignment = framework::kAlignCentred;
    alert.title = _localeService->GetString("ids_connection_error_title");
    alert.body = _localeService->GetString("ids_connection_error_text");
    alert.positiveButtonText = _localeService->GetString("ids_yes");
    alert.negativeButtonText = _localeService->GetString("ids_no");
    alert.closeDelegate = [self = engine::Ref<BattleScreen>(this)](framework::AlertCloseResult result, const std::any&) {
        if (self) self->TryToReturnToGame(result);
    };
    dispatch(NotificationType::ShowAlert, alert);
}

// Yes goes through the ordinary battle button and leaves the token in place. No clears it, so the
// question does not come up again for that room. Any other way of closing the alert changes
// nothing, and the next time the tab is made it asks again if the token is still there.
void BattleScreen::TryToReturnToGame(framework::AlertCloseResult result) {
    if (result == framework::AlertCloseResult::Positive)
        OnToBattleButtonClick();
    else if (result == framework::AlertCloseResult::Negative && _tandemMultiplayerService)
        _tandemMultiplayerService->setRoomToken("");
}

}  // namespace ui::lobby
