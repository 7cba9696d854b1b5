/*
 * Settles the finished match, presents the result and lets the player take the rewards or leave.
 * Initialisation reads the match and the room into an outcome, hands it to SettleMatch and keeps
 * the returned settlement, which the later steps read instead of working out rewards again. A
 * coroutine then holds the opening animation while the counters run, and a reward notification
 * fades the rewards in and reveals the video and chest buttons. The hold and the exit button share
 * one press count, so the first press only ends the hold. Leaving raises a flag that blocks a
 * second exit or chest purchase.
 */
#include "ui/battle/flow/ResultDialog.h"

#include "ui/progression/RankItem.h"
#include "ui/progression/TrophyRoadView.h"

#include "data/DataContext.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioMixer.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/audio/AudioSettings.h"
#include "framework/ui/NotificationParams.h"
#include "match/BaseGameMode.h"
#include "match/GameService.h"
#include "match/GameTypes.h"
#include "match/TandemMultiplayerService.h"
#include "services/ads/IAdvertisementService.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/backend/IBackendService.h"
#include "ui/battle/flow/RoomReads.h"
#include "ui/battle/flow/StatsScreenItem.h"

#include <fmt/format.h>

#include <algorithm>

namespace ui::battle {

TL_COMPONENT(ResultDialog);

namespace {

using framework::NotificationType;

constexpr float kRewardFadeSeconds = 0.33f;
// HoldAnimation waits a literal second after starting the counters, so this length and that wait
// have to stay equal for the countdown to begin just as the counters stop.
constexpr float kCounterSeconds = 1;
constexpr float kChangeGap = 10;
// Written to the mixer's VolumeOfBattle parameter as the dialog opens.
constexpr float kBattleMuted = -80;
const engine::Color kGreyedChest{0.5f, 0.5f, 0.5f, 1};

// A layout may leave a reference empty, so these helpers skip an empty one and their callers need
// no test of their own.
void Show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
// Hides the button's whole object, unlike the setInteractable calls on the tab and exit buttons,
// which leave it in view.
void Show(engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject().setActive(shown);
}
void SetText(engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

}  // namespace

// The base fields come first, then this dialog's own, each under its member name. The strings are
// independent of the C++ identifiers, so renaming a member does not rename its key.
void ResultDialog::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_pauseAnimationDelay", _pauseAnimationDelay);
    fields.add("_pauseAnimationDuration", _pauseAnimationDuration);
    fields.add("_animationController", _animationController);
    fields.add("_resultText", _resultText);
    fields.add("_resultTextStatic", _resultTextStatic);
    fields.add("_victoryTextColor", _victoryTextColor);
    fields.add("_defeatTextColor", _defeatTextColor);
    fields.add("_resultBG", _resultBG);
    fields.add("_victoryBGColor", _victoryBGColor);
    fields.add("_defeatBGColor", _defeatBGColor);
    fields.add("_bgLineColor", _bgLineColor);
    fields.add("_victoryBGLineColor", _victoryBGLineColor);
    fields.add("_defeatBGLineColor", _defeatBGLineColor);
    fields.add("_currentRatingText", _currentRatingText);
    fields.add("_incomingRatingText", _incomingRatingText);
    fields.add("_victoryRatingTextColor", _victoryRatingTextColor);
    fields.add("_defeatRatingTextColor", _defeatRatingTextColor);
    fields.add("_currentExpText", _currentExpText);
    fields.add("_incomingExpText", _incomingExpText);
    fields.add("_ourPlayerName", _ourPlayerName);
    fields.add("_playerLevel", _playerLevel);
    fields.add("_enemyPlayerName", _enemyPlayerName);
    fields.add("_enemyLevel", _enemyLevel);
    fields.add("_playerRankItem", _playerRankItem);
    fields.add("_enemyRankItem", _enemyRankItem);
    fields.add("_trophyRoad", _trophyRoad);
    fields.add("_rewardHolder", _rewardHolder);
    fields.add("_moneyCountText", _moneyCountText);
    fields.add("_keysCountText", _keysCountText);
    fields.add("_goldItem", _goldItem);
    fields.add("_goldCountText", _goldCountText);
    fields.add("_caseItem", _caseItem);
    fields.add("_caseImage", _caseImage);
    fields.add("_caseImageLight", _caseImageLight);
    fields.add("_caseNameText", _caseNameText);
    fields.add("_caseFullIcon", _caseFullIcon);
    fields.add("_videoButton", _videoButton);
    fields.add("_openCaseButton", _openCaseButton);
    fields.add("_openCasePriceTextButton", _openCasePriceTextButton);
    fields.add("_exitButton", _exitButton);
    fields.add("_rewardTabMenuButton", _rewardTabMenuButton);
    fields.add("_rewardTabMenuDisabled", _rewardTabMenuDisabled);
    fields.add("_rewardTab", _rewardTab);
    fields.add("_teamTabMenuButton", _teamTabMenuButton);
    fields.add("_teamTabMenuDisabled", _teamTabMenuDisabled);
    fields.add("_teamTab", _teamTab);
    fields.add("_statsScreenItemPrefab", _statsScreenItemPrefab);
    fields.add("_aliesStatsContainer", _aliesStatsContainer);
    fields.add("_enemiesStatsContainer", _enemiesStatsContainer);
}

// Connects the buttons that the layout has; the two tab buttons share one handler and differ only
// in the tab they pass.
void ResultDialog::awake() {
    BaseDialogController::awake();
    if (_exitButton) _exitButton->onClick.add(*this, [this] { OnButtonExit(); });
    if (_videoButton) _videoButton->onClick.add(*this, [this] { OnDoubleRewardButtonClick(); });
    if (_openCaseButton) _openCaseButton->onClick.add(*this, [this] { OnOpenCaseButtonClick(); });
    if (_rewardTabMenuButton) _rewardTabMenuButton->onClick.add(*this, [this] { OnTabButtonClick(ResultTab::Reward); });
    if (_teamTabMenuButton) _teamTabMenuButton->onClick.add(*this, [this] { OnTabButtonClick(ResultTab::Team); });
}

// Gathers the outcome from two independent sources, the game mode for the result and roster and
// the relay for ids and room properties. Either may be absent, and its fields then keep their
// defaults: with no mode, isWinner stays false and the roster empty, while the opponent's rating
// can still be read. _tutorialRun has to be set before the call, as it is copied here.
MatchOutcome ResultDialog::ReadOutcome() {
    MatchOutcome o;
    match::IGameService* games = _gameService.getOrNull();
    match::BaseGameMode* mode = games ? games->gameMode() : nullptr;
    if (mode) {
        o.hasGameMode = true;
        o.isWinner = mode->winnerState;
        o.ourSide = mode->OurPlayerPathIndex();
        o.roster = mode->playerGameInfos();
        for (const match::BaseGameMode::SpawnedTank& tank : mode->spawnedTanks)
            o.spawnedTanks.push_back({tank.tankName, tank.tankLevel});
    }
    if (match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull()) {
        platform::relay::RelayClient& relay = multiplayer->relay();
        o.localId = relay.localPlayer().actor;
        if (const platform::relay::RelayRoom* room = relay.room()) o.arenaSceneId = room::Int(room->properties, match::keys::Map);
        // The player and the rating are separate facts: an opponent without a readable rating
        // still sets otherPlayerInRoom.
        if (const platform::relay::RelayPlayer* other = room::FirstOtherPlayer(relay)) {
            o.otherPlayerInRoom = true;
            o.opponentRating = room::Int(other->properties, room::Rating);
        }
    }
    o.tutorialRun = _tutorialRun;
    if (_tutorial) o.tutorialStep = _tutorial->TutorialStep();
    return o;
}

void ResultDialog::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    // Asked once and kept, because the settlement, the reward buttons and the advertisement on
    // leaving all depend on the same answer.
    _tutorialRun = _tutorial && _tutorial->IsTutorialRun();
    // Both buttons stay hidden until OnRewardShow decides on them.
    Show(_videoButton, false);
    Show(_openCaseButton, false);
    if (framework::AudioSettings* audio = _audio.getOrNull(); audio && audio->AudioMixer)
        audio->AudioMixer->setFloat("VolumeOfBattle", kBattleMuted);
    // The rewards start transparent; OnRewardShow fades them in.
    if (_rewardHolder) _rewardHolder->setAlpha(0);

    data::DataContext* context = _data.getOrNull();
    // Without a user table or game data nothing is settled. _settlement then keeps its defaults, a
    // defeat with zero rewards and no chest, which Present can still draw.
    if (context && context->user && context->user->user && context->game) {
        SettlementHooks hooks;
        hooks.playerData = _playerData.getOrNull();
        hooks.analytics = _analytics.getOrNull();
        // Falls back to the name as stored in the chest record when there is no locale service.
        hooks.chestName = [this](const data::ChestRecord& chest) {
            const framework::ILocaleService* locale = _locale.getOrNull();
            return locale ? locale->GetString(chest.name) : chest.name;
        };
        _settlement = SettleMatch(*context, ReadOutcome(), hooks);
        if (_trophyRoad) _trophyRoad->SetRankInfo(_settlement.isWinner, _settlement.incomingRatingPoints);
    }
    Present();

    dispatch(NotificationType::HideGameScreen);
    dispatch(NotificationType::CloseDialog,
             framework::CloseDialogNotificationParams::Get(framework::ViewName::TankChooseScreen, false));
    // Subscribed after the settlement, so that a handler finds the final winner flag and chest.
    subscribe(NotificationType::ResultDialogRewardShow, &ResultDialog::OnRewardShow);
    subscribe(NotificationType::PlayUIResultScreenSound, &ResultDialog::OnResultSound);
    subscribe(NotificationType::ContinueToPurchasingResultDialogCase, &ResultDialog::OnContinuePurchase);
    dispatch(NotificationType::MissionTargetComplete, framework::NotificationParams(data::MissionTargetTypes::PlayRound));
    _currentTab = ResultTab::Reward;
    ShowTabs();
}

// Draws the state before the counting. The current values are totals without the change, so 100
// points with a change of 12 first read "100" and "+12", and HoldAnimation later counts them up to
// 112.
void ResultDialog::Present() {
    const Settlement& s = _settlement;
    PresentNames();
    if (_playerRankItem) _playerRankItem->SetRank(s.playerRank);
    if (_enemyRankItem) _enemyRankItem->SetRank(s.enemyRank);
    if (_incomingRatingText) {
        // Only a gain needs a sign added; a negative number prints its own minus, so -8 reads
        // "-8".
        _incomingRatingText->setText(s.isWinner ? fmt::format("+{0}", s.incomingRatingPoints)
                                                : fmt::format("{0}", s.incomingRatingPoints));
        _incomingRatingText->setColor(s.isWinner ? _victoryRatingTextColor : _defeatRatingTextColor);
    }
    if (_incomingExpText) {
        _incomingExpText->setText(fmt::format("+{0}", s.incomingExpPoints));
        // Experience uses the victory colour after a defeat too, unlike the rating.
        _incomingExpText->setColor(_victoryRatingTextColor);
    }
    SetCounters(s.currentRatingPoints, s.currentExpPoints);
    PresentRewards();
}

// Takes the wording and colours from the settlement, the names from the game mode and the enemy's
// level from the relay. Each part falls back by itself when its service is absent.
void ResultDialog::PresentNames() {
    const Settlement& s = _settlement;
    match::IGameService* games = _gameService.getOrNull();
    match::BaseGameMode* mode = games ? games->gameMode() : nullptr;
    data::IPlayerDataService* player = _playerData.getOrNull();
    const int ownLevel = player ? player->PlayerLevel() : 0;
    // Without a match behind it the result still reads as the defeat it settled; it names nobody and plays nothing.
    const framework::ILocaleService* locale = _locale.getOrNull();
    const std::string result = locale ? locale->GetString(s.isWinner ? "ids_victory" : "ids_defeat") : std::string();
    for (engine::Ref<engine::Label>* label : {&_resultText, &_resultTextStatic}) {
        if (!*label) continue;
        (*label)->setText(result);
        (*label)->setColor(s.isWinner ? _victoryTextColor : _defeatTextColor);
    }
    if (_resultBG) _resultBG->setColor(s.isWinner ? _victoryBGColor : _defeatBGColor);
    if (_bgLineColor) _bgLineColor->setColor(s.isWinner ? _victoryBGLineColor : _defeatBGLineColor);
    if (mode) {
        if (framework::IMusicService* music = _music.getOrNull())
            music->PlayMusic(s.isWinner ? "MusicFXVictory" : "MusicFXLose", false, false, 1);
        // Names come from other players: never read as mark-up.
        for (auto [label, name] :
             {std::pair{&_ourPlayerName, &mode->ourPlayerName}, {&_enemyPlayerName, &mode->enemyPlayerName}}) {
            if (!*label) continue;
            (*label)->setRichText(false);
            (*label)->setText(*name);
        }
    }
    SetText(_playerLevel, fmt::format("{0}", ownLevel));
    // An opponent who is absent, or whose level cannot be read, is shown with the local player's
    // level.
    int enemyLevel = ownLevel;
    if (match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull())
        if (const platform::relay::RelayPlayer* other = room::FirstOtherPlayer(multiplayer->relay()))
            enemyLevel = room::Int(other->properties, room::Level).value_or(ownLevel);
    SetText(_enemyLevel, fmt::format("{0}", enemyLevel));
}

// The chest has three cases: no chest hides its item, a free slot shows it in its ordinary look,
// and full slots grey it out and show the price of opening it now.
void ResultDialog::PresentRewards() {
    const Settlement& s = _settlement;
    SetText(_moneyCountText, fmt::format("{0}", s.rewardMoneyCount));
    SetText(_keysCountText, fmt::format("{0}", s.rewardKeyCount));
    // The label's parent is switched off as a whole when no key was won, so anything else under
    // that parent disappears with it.
    if (_keysCountText && _keysCountText->gameObject().parent())
        _keysCountText->gameObject().parent()->setActive(s.rewardKeyCount >= 1);
    Show(_goldItem, s.isMvp);
    SetText(_goldCountText, fmt::format("{0}", s.mvpGems));
    // A defeat wins no chest, and a rank without a chest shows none.
    Show(_caseItem, s.isWinner && s.chest);
    Show(_caseFullIcon, false);
    // Everything below dereferences the chest, so this return has to stay ahead of it.
    if (!s.isWinner || !s.chest) return;
    const framework::ILocaleService* locale = _locale.getOrNull();
    SetText(_caseNameText, locale ? locale->GetString(s.chest->name) : s.chest->name);
    if (_caseImage) _caseImage->setSprite("Chests/" + s.chest->prefabName);
    // A slot index of 0 or more means that the lobby has room, and the look set above stands. Only
    // -1 goes on to the look for full slots.
    if (s.chestSlot >= 0) return;
    SetText(_openCasePriceTextButton, fmt::format("{0}", s.unlockNowPrice));
    if (_caseImage) {
        _caseImage->setGreyscale(true);
        _caseImage->setColor(kGreyedChest);
    }
    if (_caseImageLight) _caseImageLight->setColor(kGreyedChest);
    Show(_caseFullIcon, true);
    // Replaces the chest name set above, so it has to come after it.
    SetText(_caseNameText, locale ? locale->GetString("ids_case_slots_full") : std::string());
}

// Puts the change to the right of the total, at the total's preferred width plus the gap: a total
// 42 wide places the change at x = 52. It has to run after every new text, since the width grows
// with the digits, as from 99 to 100.
void ResultDialog::PlaceChange(engine::Label* current, engine::Label* change) {
    if (!current || !change) return;
    const float width = current->preferredWidth();
    change->rectTransform().setAnchoredPosition({width + kChangeGap, 0});
}

// Clamps only what is shown: a rating of 5 with a change of -8 counts to -3 but reads 0. Present
// calls this once with the starting totals, and the counter tween calls it again as it advances.
void ResultDialog::SetCounters(int rating, int exp) {
    if (_currentRatingText) _currentRatingText->setText(fmt::format("{0}", std::max(0, rating)));
    if (_currentExpText) _currentExpText->setText(fmt::format("{0}", std::max(0, exp)));
    PlaceChange(_currentRatingText.getOrNull(), _incomingRatingText.getOrNull());
    PlaceChange(_currentExpText.getOrNull(), _incomingExpText.getOrNull());
}

void ResultDialog::start() {
    BaseDialogController::start();
    startRoutine(HoldAnimation(), "hold");
}

// Lets the opening animation play for the delay, freezes it at speed 0 and sets it going again
// when the countdown or an exit press ends the hold. With the in-class timings an undisturbed hold
// ends after about 0.5 + 1 + 5 = 6.5 seconds. A press during the delay or the counting is
// remembered: the loop is then skipped, though both waits still run their full length.
engine::Routine ResultDialog::HoldAnimation() {
    _disableExitWhenPause = 0;
    co_await engine::seconds(_pauseAnimationDelay);
    if (_animationController) _animationController->setSpeed(0);
    const Settlement& s = _settlement;
    // The settlement is captured by value, so the tween counts from its own copy. Rounding keeps
    // the numbers whole: 100 with a change of 12 reads 106 at t = 0.5, and t = 1 lands exactly on
    // 112.
    engine::tweens::Value(*this, 0, 1, kCounterSeconds, [this, s](float t) {
        const auto between = [t](int from, int by) { return from + static_cast<int>(std::lround(t * static_cast<float>(by))); };
        SetCounters(between(s.currentRatingPoints, s.incomingRatingPoints), between(s.currentExpPoints, s.incomingExpPoints));
    })->setEase(engine::Ease::Linear);
    co_await engine::seconds(1);
    // The countdown starts only after the counters are done, and it is checked frame by frame so
    // that an exit press takes effect promptly.
    _pauseTimer = _pauseAnimationDuration;
    while (_pauseTimer > 0 && _disableExitWhenPause == 0) {
        _pauseTimer -= world().time().deltaTime();
        co_await engine::nextFrame();
    }
    if (_animationController) _animationController->setSpeed(1);
    // A hold that ran out by itself counts as the first press, so the next exit press leaves at
    // once. The max keeps a count that a press has already raised.
    _disableExitWhenPause = std::max(_disableExitWhenPause, 1);
    // Without an opening animation nothing else reveals the rewards.
    if (!_animationController) dispatch(NotificationType::ResultDialogRewardShow);
}

// The extra buttons depend on a victory, but the rewards fade in after a defeat as well, which
// still shows its coins and keys.
void ResultDialog::OnRewardShow(NotificationType, const framework::NotificationParams&) {
    if (_settlement.isWinner) {
        services::IAdvertisementService* ads = _ads.getOrNull();
        Show(_videoButton, ads && ads->DoubleRewardReady() && !_tutorialRun);
        // A chest that has a slot leaves the button hidden, since only a chest without one is
        // offered for opening here.
        if (_settlement.chest && _settlement.chestSlot < 0) Show(_openCaseButton, !_tutorialRun);
    }
    if (_rewardHolder) engine::tweens::Fade(*_rewardHolder, 1, kRewardFadeSeconds);
}

// A defeat passes without this sound.
void ResultDialog::OnResultSound(NotificationType, const framework::NotificationParams&) {
    if (!_settlement.isWinner) return;
    if (framework::ISoundService* sound = _sound.getOrNull()) sound->PlaySound("UIResultScreen");
}

// Runs the whole purchase again, so the gem balance is checked anew rather than assumed to be
// enough.
void ResultDialog::OnContinuePurchase(NotificationType, const framework::NotificationParams&) { OnOpenCaseButtonClick(); }

// While the count is 0 a press only raises it, which ends the loop in HoldAnimation; the next
// press leaves. Once _leaving is set further presses do nothing, so the room is left once.
void ResultDialog::OnButtonExit() {
    if (_leaving) return;
    if (_disableExitWhenPause == 0) {
        ++_disableExitWhenPause;
        return;
    }
    if (framework::ISoundService* sound = _sound.getOrNull()) sound->PlaySound("UITap");
    if (match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull()) {
        multiplayer->setAutoGameLevel(-1);
        multiplayer->setAutoGameMode(-1);
    }
    // The loading screen is requested before the room is left; onDestroy closes it when the dialog
    // goes.
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(
                 framework::ViewName::LoadingScreen,
                 framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud));
    LeaveRoom();
}

// The flag is set and the button disabled before any service is called, so a call that leads back
// into the exit finds it already closed.
void ResultDialog::LeaveRoom() {
    _leaving = true;
    if (_exitButton) _exitButton->setInteractable(false);
    if (match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull()) multiplayer->LeaveRoom(true);
    data::DataContext* context = _data.getOrNull();
    // True only when the user data is present and shows nothing paid; absent data brings no
    // advertisement.
    const bool neverPaid = context && context->user && context->user->user && context->user->user->Current().paidTotal <= 0;
    if (!_tutorialRun && neverPaid)
        if (services::IAdvertisementService* ads = _ads.getOrNull()) ads->ShowRewardedAd(services::AdsKeysType::doubleReward);
}

// Returns before blocking when there is no advertisement service, as no callback would then come
// to end the block. The button is hidden before the video starts, and the callback does not bring
// it back even if the video was not finished.
void ResultDialog::OnDoubleRewardButtonClick() {
    services::IAdvertisementService* ads = _ads.getOrNull();
    if (!ads) return;
    startBlockingOperation();
    Show(_videoButton, false);
    // The video may answer after the dialog has gone with the battle scene.
    engine::Ref<ResultDialog> self(this);
    ads->ShowDoubleReward([self](platform::ShowResult result) {
        if (!self) return;
        ResultDialog& dialog = *self;
        // The block ends before the result is checked, so that a video broken off early frees the
        // dialog too.
        dialog.endBlockingOperation();
        if (result != platform::ShowResult::Finished) return;
        const Settlement& s = dialog._settlement;
        // The settlement has already paid the amount once, so the labels show the double while
        // only one more share is added: 40 coins read 80, and 40 are paid here.
        SetText(dialog._moneyCountText, fmt::format("{0}", 2 * s.rewardMoneyCount));
        SetText(dialog._keysCountText, fmt::format("{0}", 2 * s.rewardKeyCount));
        if (data::IPlayerDataService* player = dialog._playerData.getOrNull())
            player->AddResource(s.rewardMoneyType, s.rewardMoneyCount, data::IncomeMoneyReasons::MatchEndAdv);
        data::DataContext* context = dialog._data.getOrNull();
        if (context && context->user && context->user->user)
            context->user->user->AddKeys(s.rewardKeyCount, data::IncomeMoneyReasons::MatchEnd);
    });
}

// Buys the chest open in a fixed order: check the gems, pay, roll the contents, grant them, then
// leave. The chest and the rolled list are put on the player data service rather than kept in this
// dialog.
void ResultDialog::OnOpenCaseButtonClick() {
    const Settlement& s = _settlement;
    data::DataContext* context = _data.getOrNull();
    data::IPlayerDataService* player = _playerData.getOrNull();
    if (!s.chest || !context || !context->user || !context->user->user || !context->game || !player || _leaving) return;
    // The dialog receives the shortfall, not the price: 12 gems against a price of 30 pass on 18.
    if (player->Gems() < s.unlockNowPrice) {
        dispatch(NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(framework::ViewName::NotEnoughGoldDialog,
                                                              framework::DialogCreationOptions::None,
                                                              std::any(s.unlockNowPrice - player->Gems())));
        return;
    }
    data::UserTable& users = *context->user->user;
    // Payment comes before any grant. After a refused purchase nothing is rolled or granted, and
    // the dialog stays open.
    if (!users.BuyItem(s.chest->idItem, s.unlockNowPrice, 0, s.unlockNowMoneyType, 1,
                       data::OutcomeMoneyReasons::ResultChestUnlockNow)) {
        if (framework::ISoundService* sound = _sound.getOrNull()) sound->PlaySound("UITap");
        return;
    }
    player->BattleChestUnlockedNowReward = s.chest;
    if (framework::ISoundService* sound = _sound.getOrNull()) sound->PlaySound("UIBuy");
    // Rolled from the chest table itself: buying a result chest open leaves the shop's free-chest wait alone.
    player->BoxOpenRewardList = context->game->chestTable->GetChestItems(s.chest->id);
    // Emptied before the grants, so that entries from an earlier opening do not carry over.
    player->BoxOpenNewTanksList.clear();
    for (const data::ItemData& item : player->BoxOpenRewardList) {
        // An entry without a positive item id is money and is paid by its money type; the others
        // go to the inventory.
        if (item.idItem <= 0)
            player->AddResource(item.moneyType, item.count, data::IncomeMoneyReasons::LobbyChestUnlockNow);
        else
            player->AddItemToInventory(item.idItem, item.count, data::IncomeItemReasons::LobbyChestUnlockNow);
    }
    Show(_openCaseButton, false);
    // Stands in for the press that ends the hold; with the count at 0 the call below would only
    // end the hold and keep the dialog open.
    _disableExitWhenPause = std::max(_disableExitWhenPause, 1);
    OnButtonExit();
}

void ResultDialog::OnTabButtonClick(ResultTab tab) {
    if (framework::ISoundService* sound = _sound.getOrNull()) sound->PlaySound("UITap");
    _currentTab = tab;
    ShowTabs();
}

// The open tab's button stops taking presses and its marker object is shown, so only the other tab
// can be chosen. The team rows are built when their tab opens, not with the rest of the result.
void ResultDialog::ShowTabs() {
    const bool team = _currentTab == ResultTab::Team;
    if (_rewardTabMenuButton) _rewardTabMenuButton->setInteractable(team);
    if (_teamTabMenuButton) _teamTabMenuButton->setInteractable(!team);
    Show(_rewardTabMenuDisabled, !team);
    Show(_teamTabMenuDisabled, team);
    Show(_rewardTab, !team);
    Show(_teamTab, team);
    if (team) BuildTeamRows();
}

// Builds both tables afresh whenever the team tab is shown, clearing the earlier rows first
// because they would otherwise pile up. Row numbers start again at 0 for each side, and the local
// id falls back to 0 without a multiplayer service.
void ResultDialog::BuildTeamRows() {
    if (!_statsScreenItemPrefab) return;
    const std::int32_t local = _multiplayer ? _multiplayer->relay().localPlayer().actor : 0;
    for (auto [rows, container, allies] : {std::tuple{&_settlement.teams.allies, _aliesStatsContainer.getOrNull(), true},
                                           {&_settlement.teams.enemies, _enemiesStatsContainer.getOrNull(), false}}) {
        if (!container) continue;
        // Inactive children are spared, so an object kept switched off in the container survives
        // the rebuild.
        for (engine::GameObject* child : container->children())
            if (child->activeSelf()) child->destroy();
        int index = 0;
        for (const TeamRow& row : *rows) {
            engine::GameObject& object = _statsScreenItemPrefab->instantiate(world(), container);
            if (auto* item = object.getComponent<StatsScreenItem>()) item->SetData(row.info, row.isMvp, index, allies, local);
            ++index;
        }
    }
}

// The leaderboard callback ignores its page and captures nothing, so an answer that comes after
// the dialog has gone touches none of its members.
void ResultDialog::onDestroy() {
    if (services::IBackendService* backend = _backend.getOrNull())
        backend->GetGlobalLeaderBoardPlayerPosition([](const std::optional<platform::LeaderboardPage>&) {});
    dispatch(NotificationType::CloseDialog,
             framework::CloseDialogNotificationParams::Get(framework::ViewName::LoadingScreen, false));
    BaseDialogController::onDestroy();
}

}  // namespace ui::battle
