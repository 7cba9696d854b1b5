/*
 * Lets the player pick the next tank, or picks one when the countdown runs out. Initialisation
 * needs the local player's roster entry: with it the cards are built and the row is scrolled to
 * its start, without it the dialog closes again on the next frame. A tap and the automatic choice
 * take the same path, through the card's click handler to OnTankItemClick, where the first choice
 * wins. That method saves the preferred tank, fades the other cards and starts the routine that
 * publishes the choice and then closes the dialog.
 */
#include "ui/battle/flow/TankChooseScreen.h"

#include "data/DataContext.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/TankTables.h"
#include "data/services/DBDataService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/NotificationParams.h"
#include "framework/util/MyRandom.h"
#include "match/BaseGameMode.h"
#include "match/GameService.h"
#include "match/GameTypes.h"
#include "match/TandemMultiplayerService.h"
#include "ui/battle/flow/TankChooseCard.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ui::battle {

TL_COMPONENT(TankChooseScreen);

void TankChooseScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("firstWaitingTime", firstWaitingTime);
    fields.add("_tanksListItemPrefab", _tanksListItemPrefab);
    fields.add("_tanksContainer", _tanksContainer);
    fields.add("_tanksContainerScrollRect", _tanksContainerScrollRect);
    fields.add("_timer", _timer);
    fields.add("_timeToText", _timeToText);
    fields.add("_crewsLeft", _crewsLeft);
}

namespace {

// Null without a game mode, a multiplayer service or a roster entry for the local actor. Callers
// look the entry up afresh instead of storing the pointer.
match::PlayerGameInfo* LocalEntry(match::IGameService* games, match::ITandemMultiplayerService* multiplayer) {
    match::BaseGameMode* mode = games ? games->gameMode() : nullptr;
    if (!mode || !multiplayer) return nullptr;
    return mode->GetGameInfoById(multiplayer->relay().localPlayer().actor);
}

void CloseSelf(framework::DIBehaviour& self) {
    self.dispatch(framework::NotificationType::CloseDialog,
                  framework::CloseDialogNotificationParams::Get(framework::ViewName::TankChooseScreen, true));
}

}  // namespace

void TankChooseScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    const match::PlayerGameInfo* entry = LocalEntry(_gameService.getOrNull(), _multiplayer.getOrNull());
    if (!entry) {
        startRoutine(CloseWithoutEntry());
        return;
    }
    // Crews left are lives minus deaths: 3 lives and 1 death show 2.
    if (_crewsLeft) _crewsLeft->setText(fmt::format("{0}", entry->lifeCount - entry->deathCount));
    FillList();
    startRoutine(ScrollToStart());
}

void TankChooseScreen::FillList() {
    // Clears whatever the container holds before the checks below, so a missing service leaves an
    // empty row.
    if (_tanksContainer)
        for (engine::GameObject* child : _tanksContainer->children()) child->destroy();
    data::DataContext* context = _data.getOrNull();
    data::IDBDataService* dbData = _dbData.getOrNull();
    const match::PlayerGameInfo* entry = LocalEntry(_gameService.getOrNull(), _multiplayer.getOrNull());
    if (!context || !context->game || !dbData || !entry || !_tanksListItemPrefab || !_tanksContainer) return;
    data::DBManager& game = *context->game;

    // The first tutorial battle offers its one fixed tank.
    const bool firstTutorialBattle = _tutorial && _tutorial->IsTutorialRun() && context->user && context->user->user &&
                                     context->user->user->Current().completeTutorialStages == 0;
    std::vector<int> ids = game.tankUpgradeTable->GetAllUserTankUpgrades(firstTutorialBattle);
    // An id that lacks one of its three records counts as power 0 instead of failing the sort.
    const auto power = [&](int id) {
        const data::TankUpgradeRecord* upgrade = dbData->GetTankUpgradeRecordById(id);
        const data::WeaponRecord* weapon = dbData->GetWeaponRecordByUpgradeId(id);
        const data::TankRecord* tank = dbData->GetTankRecordByUpgradeId(id);
        return upgrade && weapon && tank ? dbData->GetTankPower(*upgrade, *weapon, *tank) : 0;
    };
    // Strongest first; tanks of equal power keep the order the table gave them.
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return power(a) > power(b); });

    for (int id : ids) {
        if (id == 0) continue;
        const data::TankUpgradeRecord* upgrade = dbData->GetTankUpgradeRecordById(id);
        const data::TankRecord* tank = dbData->GetTankRecordByUpgradeId(id);
        // A missing weapon record does not matter here: such a tank still gets a card, placed by
        // its power of 0.
        if (!upgrade || !tank) continue;
        engine::GameObject& object = _tanksListItemPrefab->instantiate(world(), _tanksContainer.getOrNull());
        auto* card = object.getComponent<TankChooseCard>();
        if (!card) continue;
        card->InitData(*tank, upgrade->upgradeLevel);
        // Just the alive tanks get a handler. AutoChoose reads its absence as "cannot be chosen",
        // so a destroyed tank's card must stay without one; disabling the button alone would not
        // stop Click.
        if (entry->IsTankAlive(id)) {
            card->SetClickHandler([this](const data::TankRecord& chosen) { OnTankItemClick(chosen); });
        } else {
            card->SetGreyscale(true);
            card->SetInteractable(false);
            card->SetDestroyed(true);
        }
        _itemsList.emplace_back(card);
    }
}

engine::Routine TankChooseScreen::CloseWithoutEntry() {
    // The dialog is still being made while it initialises; the dialogs service knows it from the next frame.
    co_await engine::nextFrame();
    CloseSelf(*this);
    // With the close requested, the game mode is asked to send its ready state again.
    if (match::IGameService* games = _gameService.getOrNull())
        if (match::BaseGameMode* mode = games->gameMode()) mode->ReSendReady();
}

engine::Routine TankChooseScreen::ScrollToStart() {
    // The row is placed and takes its width from the cards in the frame after they were made; until then the
    // scroll view would read a stale place and spring the row away from its start.
    if (_tanksContainerScrollRect) _tanksContainerScrollRect->setEnabled(false);
    co_await engine::nextFrame();
    co_await engine::endOfFrame();
    // The reference is tested again because the scroll view may have gone during the two waits.
    if (!_tanksContainerScrollRect) co_return;
    _tanksContainerScrollRect->setEnabled(true);
    // Any movement is stopped before the position is set, so that it cannot carry the row off
    // again.
    _tanksContainerScrollRect->stop();
    _tanksContainerScrollRect->setNormalizedPosition({0, 0});
}

void TankChooseScreen::update() {
    // Unscaled time keeps the countdown independent of the game's time scale. The block is left
    // once the value reaches 0, so AutoChoose runs once.
    if (firstWaitingTime > 0) {
        firstWaitingTime -= world().time().unscaledDeltaTime();
        // Rounded to the nearest second: 9.6 shows 10 and 0.4 shows 0. The last step may overshoot
        // below 0, and the max keeps a negative number off the label.
        if (_timer) _timer->setText(fmt::format("{0}", static_cast<int>(std::lround(std::max(firstWaitingTime, 0.0f)))));
        if (firstWaitingTime <= 0) AutoChoose();
    }
    // Both labels are hidden through their alpha when the time is up, keeping their own colours
    // otherwise.
    const float alpha = firstWaitingTime > 0 ? 1.0f : 0.0f;
    if (_timer) _timer->setColor(_timer->color().withAlpha(alpha));
    if (_timeToText) _timeToText->setColor(_timeToText->color().withAlpha(alpha));
}

void TankChooseScreen::AutoChoose() {
    // Drops references to cards that no longer exist, since the loop below dereferences without a
    // check.
    std::erase_if(_itemsList, [](const engine::Ref<TankChooseCard>& card) { return !card; });
    if (_itemsList.empty()) return;
    const int count = static_cast<int>(_itemsList.size());
    const int start = framework::URandom::core().Range(0, count);
    // Walks on from a random card and wraps around, trying each one at most once: with 4 cards and
    // start 3 the order is 3, 0, 1, 2. If no card has a handler, nothing is chosen.
    for (int step = 0; step < count; ++step) {
        TankChooseCard& card = *_itemsList[static_cast<std::size_t>((start + step) % count)];
        if (!card.HasClickHandler()) continue;
        card.Click();
        return;
    }
}

void TankChooseScreen::OnTankItemClick(const data::TankRecord& tank) {
    if (_clicked) return;
    // Further taps are ignored from here on, and so is the countdown, which keeps running after a
    // tap.
    _clicked = true;
    if (framework::ISoundService* sound = _sound.getOrNull()) sound->PlaySound("UITap");
    data::DataContext* context = _data.getOrNull();
    if (!context || !context->game) return;
    // The card hands over a tank, but what is saved and published is the id of its current
    // upgrade.
    const data::TankUpgradeRecord* upgrade = context->game->tankUpgradeTable->GetCurrentTankUpgradeRecord(tank.id);
    if (!upgrade) return;
    for (const engine::Ref<TankChooseCard>& card : _itemsList) {
        if (!card) continue;
        card->SetInteractable(false);
        // Comparing addresses works because Click passes on the very record the card points to.
        // The chosen card keeps its full alpha.
        if (card->tank() != &tank)
            if (engine::CanvasGroup* group = card->group()) engine::tweens::Fade(*group, kFadedAlpha, kFadeSeconds);
    }
    if (context->user && context->user->userPreferredTank) context->user->userPreferredTank->ApplyTank(upgrade->id);
    startRoutine(PublishChoice(upgrade->id));
}

engine::Routine TankChooseScreen::PublishChoice(int idTankUpgrade) {
    // Waits 0.5 + 0.1 = 0.6 seconds, so the fades can finish before the dialog closes.
    co_await engine::seconds(kFadeSeconds + 0.1f);
    // The property is set before the close is requested. Without a multiplayer service nothing is
    // published, but the dialog still closes.
    if (match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull())
        multiplayer->relay().setPlayerProperties({{match::keys::ChosenTank, protocol::Value(idTankUpgrade)}});
    CloseSelf(*this);
}

}  // namespace ui::battle
