// The lobby's and the second battle's steps of the tutorial dialog: the first chest, the hangar and an upgrade, the
// point capture of the second battle, then the ranks, the crew and what comes next.
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserTable.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/RecyclingList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/ui/NotificationParams.h"
#include "match/BaseGameMode.h"
#include "match/CapturePoints.h"
#include "match/PointsCaptureTeamGameMode.h"
#include "services/tutorial/TutorialDestinationPoint.h"
#include "ui/battle/hud/JoystickPositionController.h"
#include "ui/battle/hud/PointIndicatorWidget.h"
#include "ui/lobby/BattleScreen.h"
#include "ui/lobby/CrewInfoScreen.h"
#include "ui/lobby/MainMenuPanel.h"
#include "ui/lobby/TankListEnhanced.h"
#include "ui/lobby/TanksListItem.h"
#include "ui/lobby/hangar/HangarScreen.h"
#include "ui/lobby/hangar/InfoUpgradePanel.h"
#include "ui/progression/RanksScreenNew.h"
#include "ui/shop/chests/CaseShopItemNew.h"
#include "ui/shop/chests/ChestFlyAnimation.h"
#include "ui/shop/chests/ShopCasePreviewScreen.h"
#include "ui/tutorial/MainMenuTutorialDialog.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ui::tutorial {

namespace {

/// The tutorial's first chest; the lobby steps name it by number.
constexpr int kTutorialChest = 37;
/// The hangar card that the upgrade step points at: a child of the list's container.
constexpr std::size_t kHangarCardChild = 3;
// Seconds of world time between the first UpdateCapturePoint notice and the darkening. The limit
// is tested only when such a notice arrives, so the backdrop darkens at the first notice at or
// past it.
constexpr float kCaptureDarkenAfter = 1.5f;
// Seconds the crew screen stays open after its buy button is pressed; the dialog keeps a blocking
// operation raised meanwhile.
constexpr float kCrewCloseDelay = 3.5f;
// Seconds from the end of the rank-up wait to the moment the hand points at the ranks screen's
// close button.
constexpr float kRanksWait = 1.5f;
/// Metres within which an indicator's point is the point of the arena's scene.
constexpr float kSamePoint = 0.5f;
/// Where the hand stands off the preview's unlock-now button and the ranks screen's close button, in canvas units.
constexpr engine::vec2 kPreviewHandOffset{0, 55};
constexpr engine::vec2 kRanksHandOffset{-70, -60};

}  // namespace

// Gives the world position that both the marker and the choice of indicators are based on, so the
// two agree on which point the step is about.
std::optional<engine::vec3> MainMenuTutorialDialog::ThirdPointCentre() const {
    // The arena's points in the order of the controller's list; a point's first child marks its centre.
    const engine::GameObject* points = world().find("CapturePoints");
    // Index 2 is the third point, so at least three children are needed. With two points, or a
    // third one without a child, the result is empty, and the callers go without a marker or
    // lifted indicators.
    if (!points || points->childCount() <= 2 || points->child(2).childCount() == 0) return std::nullopt;
    return points->child(2).child(0).transform().position();
}

// Gives null in three cases alike: no dialog service, no open dialog of that name, or a dialog of
// another class. The steps therefore need a single null test. The pointer is raw, so a routine
// that waits must hold it in a Ref or look the screen up again.
template <class Screen>
Screen* MainMenuTutorialDialog::Find(framework::ViewName view) const {
    return _dialogsService ? dynamic_cast<Screen*>(_dialogsService->GetOpenedDialogByName(view)) : nullptr;
}

// Shifts the hand from where ShowHand put it, so it must run after Highlight. Before that the hand
// may still be hidden, and the call returns without doing anything. The offset adds to the current
// position: a second call would move the hand further.
void MainMenuTutorialDialog::OffsetHand(engine::vec2 offset) {
    if (!_handCursor || !_handCursor->activeSelf()) return;
    engine::RectTransform* hand = engine::RectOf(*_handCursor);
    if (!hand) return;
    hand->setAnchoredPosition(hand->anchoredPosition() + offset);
    // Moved off the control's middle, the hand turns its fingertip, which is its pivot, back towards it.
    const float clockwise = std::atan2(-offset.x, -offset.y);
    // The angle is the direction back to the control, measured clockwise from straight up. For
    // {-70, -60} it is atan2(70, 60), about 49 degrees, so the hand leans to the upper right. For
    // {0, 55} it is a half turn, and the finger points down. The sign is flipped once more because
    // a positive turn about z runs counterclockwise.
    _handCursor->transform().setLocalRotation(glm::angleAxis(-clockwise, engine::vec3(0, 0, 1)));
}

void MainMenuTutorialDialog::PlaySound() {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
}

// ---- the first chest ----

void MainMenuTutorialDialog::ResetLobbyForFirstChest() {
    // Puts the account into the state the first chest expects: starting money, the starting tank
    // in slot 0, and a card stock without the chest's contents. The money is saved first, so it is
    // reset even when the settings list no starting card or the tables lack its tank.
    if (!_data || !_data->user || !_data->game || !_gameSettings) return;
    data::UserRecord& user = _data->user->user->Current();
    // Plain assignments: a replay of the step gives the same start, whatever the battle paid.
    user.coins = _gameSettings->startCoins;
    user.keys = _gameSettings->startKeys;
    user.Save();
    const auto& starts = _gameSettings->TanksCardsOnStart;
    if (starts.empty()) return;
    // The first start card decides the tank. The slot takes the id of the tank's current upgrade
    // record, not the tank's own id, hence the two lookups.
    const data::TankRecord* tank = _data->game->tankTable->GetRecordByItemId(starts.front().cardId);
    const data::TankUpgradeRecord* level = tank ? _data->game->tankUpgradeTable->GetCurrentTankUpgradeRecord(tank->id) : nullptr;
    if (!level) return;
    _data->user->user->SetPlayerTankToSlot(level->id, 0);
    data::UserInventoryTable& inventory = *_data->user->userInventory;
    // Cards that the chest will give are taken out of the inventory beforehand. A start card keeps
    // one copy, since the player owns that tank: with 5 held, 4 are removed. Another card goes
    // entirely: with 5 held, 5 are removed. Items with id 0 are passed over.
    for (const data::ItemData& item : _data->game->chestTable->GetChestItems(kTutorialChest)) {
        if (item.idItem == 0) continue;
        const bool startCard = std::any_of(starts.begin(), starts.end(), [&](const auto& s) { return s.cardId == item.idItem; });
        const int held = inventory.GetItemCount(item.idItem);
        if (startCard && held >= 2)
            inventory.RemoveItem(item.idItem, held - 1);
        else if (!startCard && held >= 1)
            inventory.RemoveItem(item.idItem, held);
    }
}

chests::CaseShopItemNew* MainMenuTutorialDialog::FirstChestTile(lobby::BattleScreen& tab) {
    const auto& tiles = tab.CaseLobbyItems();
    return tiles.empty() ? nullptr : tiles.front().getOrNull();
}

// Prepares the lobby, waits until the battle tab is at rest, puts the chest into its slot and then
// points at the tile. The tab may be destroyed during a wait, so the Ref is tested again after the
// waits before it is used; a tab that is gone ends the step through CloseWithoutPost.
engine::Routine MainMenuTutorialDialog::MainMenuTutorialStep1WithDelay() {
    ResetLobbyForFirstChest();
    auto* battle = Find<lobby::BattleScreen>(framework::ViewName::BattleScreen);
    if (!battle) co_return CloseWithoutPost();
    engine::Ref<lobby::BattleScreen> tab(battle);
    while (tab && tab->IsAnimationPlay) co_await engine::nextFrame();
    if (!tab) co_return CloseWithoutPost();
    if (chests::ChestFlyAnimation* fly = tab->ChestFlyAnimation()) co_await fly->WaitForComplete();
    if (!tab) co_return CloseWithoutPost();
    // The chest goes into slot 0 before the player data is updated, and a frame passes before the
    // tile is looked up. Fetching the tile earlier would mean holding a raw pointer across that
    // frame.
    if (_data && _data->user) _data->user->user->SetChestToSlot(0, kTutorialChest);
    if (_playerDataService) _playerDataService->UpdatePlayerData(true);
    co_await engine::nextFrame();
    if (!tab) co_return CloseWithoutPost();
    chests::CaseShopItemNew* tile = FirstChestTile(*tab);
    engine::Button* buy = tile ? tile->BuyButton() : nullptr;
    if (!buy) co_return CloseWithoutPost();
    // The tile is lifted and its buy button hooked; the tile's own action opens the chest's preview.
    Highlight(tile->gameObject(), *buy, [this] {
        PlaySound();
        GiveBack();
        CheckOnly();
    });
}

// Blocks input while the preview opens and for a pause as long as the closing check of a step plus
// 0.3 seconds, then points at the unlock button. The preview is looked up again after the pause,
// because it may have been closed in the meantime.
engine::Routine MainMenuTutorialDialog::WaitForCasePreview() {
    Raise();
    while (!_dialogsService || !_dialogsService->GetOpenedDialogByName(framework::ViewName::ShopCasePreviewScreen))
        co_await engine::nextFrame();
    co_await engine::seconds(_checkShowDelay + 0.3f + _checkShowDuraion + _checkHideDelay);
    // Lowered before the button is tested, so the failing path below does not leave the blocking
    // operation raised.
    Lower();
    auto* preview = Find<chests::ShopCasePreviewScreen>(framework::ViewName::ShopCasePreviewScreen);
    engine::Button* button = preview ? preview->UnlockNowButton() : nullptr;
    if (!button) co_return CloseWithoutPost();
    Highlight(button->gameObject(), *button, [this] {
        PlaySound();
        GiveBack();
        CheckOnly();
    });
    // Comes last because Highlight shows and places the hand; the offset is added to that place.
    OffsetHand(kPreviewHandOffset);
}

// ---- the hangar and the upgrade ----

void MainMenuTutorialDialog::ShowMainMenuTutorialStep4(data::MainMenuTab tab, bool sound) {
    // Serves two steps: the hangar tab with the tap sound and the lobby tab without it. The tab's
    // button may sit on the item itself or on one of its children, so both are tried. The whole
    // item is lifted while the press is taken from the button found.
    auto* panel = Find<lobby::MainMenuPanel>(framework::ViewName::MainMenuPanel);
    lobby::MainMenuPanelItem* item = panel ? panel->GetMainMenuPanelItemByTab(tab) : nullptr;
    engine::Button* button = item ? item->getComponent<engine::Button>() : nullptr;
    if (!button && item) button = item->gameObject().getComponentInChildren<engine::Button>();
    if (!button) return CloseWithoutPost();
    Highlight(item->gameObject(), *button, [this, sound] {
        if (sound) PlaySound();
        GiveBack();
        CheckOnly();
    });
}

// Waits out the hangar's opening with input blocked, swaps the usual backdrop for the hangar's
// own, and lifts one card out of the list. The list's layout group is off from before the lift
// until the press, when the card is back in its place.
engine::Routine MainMenuTutorialDialog::WaitForHangarShow() {
    Raise();
    co_await engine::seconds(0.35f);
    co_await engine::seconds(_checkShowDuraion + _checkShowDelay + _checkHideDelay);
    Lower();
    auto* hangar = Find<hangar::HangarScreen>(framework::ViewName::HangarScreen);
    lobby::TankListEnhanced* list = hangar ? hangar->ListEnhanced() : nullptr;
    engine::RecyclingList* scroller = list ? list->gameObject().getComponentInChildren<engine::RecyclingList>() : nullptr;
    engine::GameObject* container = scroller && scroller->content() ? &scroller->content()->gameObject() : nullptr;
    // The card has index 3, so the container needs at least four children; with three the step
    // closes without asking for the next one.
    if (!container || container->childCount() <= kHangarCardChild) co_return CloseWithoutPost();
    SetBackdropShown(false);
    if (_hangarBg) _hangarBg->setActive(true);
    engine::LayoutGroup* layout = container->getComponent<engine::LayoutGroup>();
    // An active layout group would rearrange the remaining cards as soon as one leaves the
    // container, and the gap under the lifted card would close.
    if (layout) layout->setEnabled(false);
    engine::GameObject& child = container->child(kHangarCardChild);
    auto* card = child.getComponentInChildren<lobby::TanksListItem>();
    engine::Button* button = card ? card->button() : nullptr;
    if (!button) {
        // The layout was switched off above, so this early exit has to switch it on again itself;
        // the press handler that otherwise does so is never hooked.
        if (layout) layout->setEnabled(true);
        co_return CloseWithoutPost();
    }
    // The order matters: the card returns to the container first, then the layout group is enabled
    // with its children complete, and then the hangar is told to update its items. The screen and
    // list are looked up afresh instead of being captured, since the press comes at an unknown
    // later time and the pointers above could be stale.
    Highlight(child, *button, [this] {
        PlaySound();
        GiveBack();
        auto* again = Find<hangar::HangarScreen>(framework::ViewName::HangarScreen);
        lobby::TankListEnhanced* tanks = again ? again->ListEnhanced() : nullptr;
        auto* list = tanks ? tanks->gameObject().getComponentInChildren<engine::RecyclingList>() : nullptr;
        if (engine::RectTransform* holder = list ? list->content() : nullptr)
            if (auto* group = holder->gameObject().getComponent<engine::LayoutGroup>()) group->setEnabled(true);
        dispatch(framework::NotificationType::UpdateHangarItems);
        CheckAndPost();
    });
}

void MainMenuTutorialDialog::ShowMainMenuTutorialStep10() {
    auto* hangar = Find<hangar::HangarScreen>(framework::ViewName::HangarScreen);
    hangar::InfoUpgradePanel* panel = hangar ? hangar->UpgradePanel() : nullptr;
    engine::Button* button = panel ? panel->UpgradeButton() : nullptr;
    // A button that cannot be pressed counts as missing: pointing at it would hold the player under the dark.
    if (!button || !button->gameObject().activeInHierarchy() || !button->interactable()) return CloseWithoutPost();
    // Progress is written in the press itself, before the closing check starts. The stage and the
    // step index go out in one Save, so the stored record does not hold one without the other.
    Highlight(button->gameObject(), *button, [this] {
        if (_data && _data->user) {
            data::UserRecord& user = _data->user->user->Current();
            user.completeTutorialStages = services::TutorialStage::UpgradeDone;
            user.lastTutorialStep = services::StepIndexOf(Type::MainMenuStep7);
            user.Save();
        }
        PlaySound();
        GiveBack();
        CheckOnly();
    });
}

// Blocks input until the battle tab exists and its animation has ended, then points at the battle
// button. The tab is polled once a frame because this step can begin before the lobby has opened
// it.
engine::Routine MainMenuTutorialDialog::WaitForAnimationEnd() {
    Raise();
    auto* battle = Find<lobby::BattleScreen>(framework::ViewName::BattleScreen);
    while (!battle) {
        co_await engine::nextFrame();
        battle = Find<lobby::BattleScreen>(framework::ViewName::BattleScreen);
    }
    engine::Ref<lobby::BattleScreen> tab(battle);
    while (tab && tab->IsAnimationPlay) co_await engine::nextFrame();
    co_await engine::seconds(_checkShowDelay + _checkShowDuraion + _checkHideDelay);
    // The Ref is tested again here: the tab may have vanished during the animation or the pause,
    // and a missing tab is handled like a missing button.
    engine::Button* button = tab ? tab->BattleButton() : nullptr;
    if (!button) {
        Lower();
        co_return CloseWithoutPost();
    }
    Highlight(button->gameObject(), *button, [this] {
        GiveBack();
        CheckOnly();
    });
    // Lowered only after the button is hooked, so there is no moment in which the player can press
    // it without the dialog noticing.
    Lower();
}

// ---- the second battle ----

void MainMenuTutorialDialog::ShowGameTutorialStep10() {
    // The step waits for the OK button, whose handler from awake runs the check and then asks for
    // the next step. The preview picture and the button are switched on here because the other
    // steps do without them.
    ShowStepBubble();
    if (_pointCapturePreview) _pointCapturePreview->setActive(true);
    if (_okButton) _okButton->setActive(true);
    // The tank waits at its start until the capture step frees it.
    HoldTank(true);
}

// Frees the tank for a straight drive to the third point. The step goes on through two
// notifications: UpdateCapturePoint darkens the screen once the capture has run for a while, and
// PlayerCaptureThePoint ends the step. Both are subscribed before the tank is released, so an
// early notice is not lost.
void MainMenuTutorialDialog::ShowGameTutorialStep11() {
    if (const auto centre = ThirdPointCentre()) _target = PlaceMarker(*centre, 1.5f, true);
    subscribe(framework::NotificationType::PlayerCaptureThePoint, &MainMenuTutorialDialog::OnPlayerCaptureThePoint);
    subscribe(framework::NotificationType::UpdateCapturePoint, &MainMenuTutorialDialog::OnPlayerCapturePointBegin);
    ShowStepBubble();
    SetBackdropShown(false);
    startRoutine(ScaleIn(_capturePointEndPosition), "ScaleIn");
    if (JoystickPositionController* stick = Joystick()) {
        // Backward, left and right are barred while input as a whole is switched on, which leaves
        // driving forward.
        stick->disableBackward = stick->disableLeft = stick->disableRight = true;
        stick->disableInput = false;
    }
    HoldTank(false);
}

// Runs at each UpdateCapturePoint until the limit is reached. The first notice only stores its
// time, zero or less meaning that none is stored yet. If it came at 10.0, a notice at 11.4 returns
// early and one at 11.5 goes on to darken the screen.
void MainMenuTutorialDialog::OnPlayerCapturePointBegin(framework::NotificationType, const framework::NotificationParams&) {
    const double now = world().time().time();
    if (_pointCaptureStartTime <= 0) _pointCaptureStartTime = now;
    if (now - _pointCaptureStartTime < kCaptureDarkenAfter) return;
    // Unsubscribing makes the rest run once; otherwise further notices would restart the fade and
    // record the indicators a second time with the overlay as their parent.
    unsubscribe(framework::NotificationType::UpdateCapturePoint, &MainMenuTutorialDialog::OnPlayerCapturePointBegin);
    if (_target) _target->destroy();
    SetBackdropShown(true);
    // FadeBackdrop starts from the current alpha, so the backdrop has to be set to 0 first to fade
    // in from clear instead of appearing at once.
    SetBackdropAlpha(0);
    startRoutine(FadeBackdrop(1, 1), "FadeBackdrop");
    if (JoystickPositionController* stick = Joystick()) stick->disableInput = stick->disableForward = true;
    // The tank stays where it is: held, not rolling on out of the point.
    HoldTank(true);
    LiftPointIndicators(true);
}

// Moves the third point's indicators above the backdrop, or puts them back. They have a list of
// their own because Lift remembers a single control, while several indicators may match here.
// Putting back empties the list, so a second call finds nothing to do; both the end of the capture
// and onDestroy rely on that.
void MainMenuTutorialDialog::LiftPointIndicators(bool lift) {
    if (!lift) {
        for (auto& [indicator, parent] : _liftedIndicators)
            if (indicator && parent) indicator->setParent(parent.getOrNull(), true);
        _liftedIndicators.clear();
        return;
    }
    const auto centre = ThirdPointCentre();
    if (!centre || !_clickItemHolder) return;
    for (PointIndicatorWidget* widget : world().findObjectsOfType<PointIndicatorWidget>()) {
        const match::CapturePoint* point = widget->CapturePoint();
        // Indicators carry no index of the arena's points, so the match is by distance: a point
        // whose centre lies 0.3 from the third one's is taken, one at 0.8 is not.
        if (!point || glm::length(point->centre() - *centre) > kSamePoint) continue;
        engine::GameObject& indicator = widget->gameObject();
        // The parent is recorded before setParent changes it; afterwards the holder would be
        // stored and the indicator could not return.
        _liftedIndicators.emplace_back(&indicator, indicator.parent());
        indicator.setParent(_clickItemHolder.getOrNull(), true);
    }
}

// Undoes whatever the capture step has changed so far. The capture may be reported before the
// screen has darkened, so the second subscription may still be live and is dropped here too;
// otherwise a late notice could hold the tank again after its release.
void MainMenuTutorialDialog::OnPlayerCaptureThePoint(framework::NotificationType, const framework::NotificationParams&) {
    unsubscribe(framework::NotificationType::PlayerCaptureThePoint, &MainMenuTutorialDialog::OnPlayerCaptureThePoint);
    unsubscribe(framework::NotificationType::UpdateCapturePoint, &MainMenuTutorialDialog::OnPlayerCapturePointBegin);
    if (_target) _target->destroy();
    startRoutine(FadeBackdrop(0, 1), "FadeBackdrop");
    if (JoystickPositionController* stick = Joystick())
        stick->disableForward = stick->disableInput = stick->disableBackward = stick->disableLeft = stick->disableRight = false;
    HoldTank(false);
    LiftPointIndicators(false);
    startRoutine(WaitForSecondAndInstantinateBot(), "WaitForSecondAndInstantinateBot");
}

// Brings in an opposing bot one second after the capture. In another game mode, or without a game
// service, the bot is left out, but the next step is still asked for, so the tutorial does not
// stop here.
engine::Routine MainMenuTutorialDialog::WaitForSecondAndInstantinateBot() {
    co_await engine::seconds(1);
    if (auto* mode = _gameService ? dynamic_cast<match::PointsCaptureTeamGameMode*>(_gameService->gameMode()) : nullptr) {
        match::IMatchData* names = _multiplayer ? _multiplayer->matchData() : nullptr;
        // The sides are 0 and 1, so 1 minus our own gives the other: 0 becomes 1, and 1 becomes 0.
        const std::int32_t side = 1 - mode->OurPlayerPathIndex();
        // The bot's record comes first, because InstantinateBot needs the id that AddBotGameInfo
        // returns. Without match data the name falls back to a fixed one.
        const std::int32_t id = mode->AddBotGameInfo(names ? names->GetRandomBotName() : "Bot", side, 0);
        mode->InstantinateBot(side, id);
        mode->canSpawnTutorialBots = true;
    }
    CheckAndPost();
}

void MainMenuTutorialDialog::ShowGameTutorialStep12() {
    ShowStepBubble();
    SetBackdropShown(false);
    startRoutine(ScaleIn(_endPosition), "ScaleIn");
    // The bubble stays over the open battle with no button of its own; the step ends when the
    // result is shown.
    subscribe(framework::NotificationType::ShowGameResult, &MainMenuTutorialDialog::GameTutorialEnd);
}

void MainMenuTutorialDialog::GameTutorialEnd(framework::NotificationType, const framework::NotificationParams&) {
    unsubscribe(framework::NotificationType::ShowGameResult, &MainMenuTutorialDialog::GameTutorialEnd);
    // The battle is over, so the dialog closes with its check but does not ask for the next step.
    CheckOnly();
}

// ---- after the second battle ----

engine::Routine MainMenuTutorialDialog::WaitForRanksScreen() {
    if (_content) _content->setActive(false);
    Raise();
    // A negative OldRank means there is no earlier rank to compare with and does not count as a
    // promotion. From 2 to 3 does count; from 3 to 3 does not.
    const bool rankedUp =
        _playerDataService && _playerDataService->OldRank >= 0 && _playerDataService->Rank() > _playerDataService->OldRank;
    if (rankedUp && _tutorialSettings)
        co_await engine::seconds(_tutorialSettings->rankTutorialShowDelay);
    else
        co_await engine::nextFrame();
    // The battle tab has already taken the promotion in, so the ranks screen says whether its rank-up still plays.
    for (auto* ranks = Find<progression::RanksScreenNew>(framework::ViewName::RanksScreen); ranks && ranks->IsRankUpRunning();
         ranks = Find<progression::RanksScreenNew>(framework::ViewName::RanksScreen))
        co_await engine::nextFrame();
    co_await engine::seconds(kRanksWait);
    Lower();
    auto* ranks = Find<progression::RanksScreenNew>(framework::ViewName::RanksScreen);
    engine::Button* button = ranks ? ranks->CloseButton() : nullptr;
    engine::GameObject* close = button ? &button->gameObject() : nullptr;
    if (!button) {
        // A restart begins at the crew button: the step after this one, which is stored as done only up to here.
        if (_data && _data->user && _tutorialService) {
            _data->user->user->Current().lastTutorialStep = _tutorialService->TutorialStep();
            Save();
        }
        PostNextStep();
        co_return co_await DelayedSelfClosing();
    }
    // The hand is mirrored left to right for this step, as it stands at the lower left of the
    // close button. The scale applies before the rotation that OffsetHand sets, so the upward
    // finger is still turned towards the button.
    if (_handCursor) _handCursor->transform().setLocalScale({-1, 1, 1});
    if (_bg)
        if (auto* image = _bg->getComponent<engine::Image>()) {
            engine::Color tint = image->color();
            tint.a = 0;
            image->setColor(tint);
        }
    Highlight(*close, *button, [this] {
        GiveBack();
        CheckAndPost();
    });
    OffsetHand(kRanksHandOffset);
}

// Unlike the tab steps, this press closes with CheckAndPost, so the dialog itself asks for the
// step that continues in the crew screen.
void MainMenuTutorialDialog::ShowMainMenuTutorialStep11() {
    auto* battle = Find<lobby::BattleScreen>(framework::ViewName::BattleScreen);
    engine::GameObject* crew = battle ? battle->CrewButton() : nullptr;
    engine::Button* button = crew ? crew->getComponent<engine::Button>() : nullptr;
    if (!button) return CloseWithoutPost();
    Highlight(*crew, *button, [this] {
        GiveBack();
        CheckAndPost();
    });
}

// Gives the crew screen a moment to open, with input blocked, before its buy button is measured
// and lifted. A button that exists but is hidden counts as missing, so the step closes instead of
// pointing at nothing.
engine::Routine MainMenuTutorialDialog::WaitForCrewsShow() {
    Raise();
    co_await engine::seconds(0.2f);
    Lower();
    auto* crew = Find<lobby::CrewInfoScreen>(framework::ViewName::CrewInfoScreen);
    engine::Button* button = crew ? crew->BuyButton() : nullptr;
    if (!button || !button->gameObject().activeInHierarchy()) co_return CloseWithoutPost();
    Highlight(button->gameObject(), *button, [this] {
        // The hire is paid for: a restart from here goes on at what comes next, not at a second hire.
        if (_data && _data->user && _tutorialService) {
            _data->user->user->Current().lastTutorialStep = _tutorialService->TutorialStep();
            Save();
        }
        // Blocks input from the press until DelayedCrewClosing lowers it again. Raise and Lower
        // are split between the handler and that routine, so a change to one has to keep the pair
        // balanced.
        Raise();
        GiveBack();
        if (_content) _content->setActive(false);
        startRoutine(DelayedCrewClosing(), "DelayedCrewClosing");
    });
}

// Leaves the crew screen open for a while after the purchase, then closes it and asks for the next
// step. If the screen has already gone by then, the dialog closes without asking.
engine::Routine MainMenuTutorialDialog::DelayedCrewClosing() {
    co_await engine::seconds(kCrewCloseDelay);
    Lower();
    if (_dialogsService && _dialogsService->GetOpenedDialogByName(framework::ViewName::CrewInfoScreen)) {
        _dialogsService->closeDialogByName(framework::ViewName::CrewInfoScreen, false);
        CheckAndPost();
    } else {
        CloseWithoutPost();
    }
}

void MainMenuTutorialDialog::ShowMainMenuTutorialStep9() {
    dispatch(framework::NotificationType::UIBlockingOperationEnd);
    dispatch(framework::NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(framework::ViewName::WhatsNextScreen));
    // The finished stage is stored before the delayed close starts, so it does not depend on the
    // dialog living through that delay.
    if (_data && _data->user) {
        _data->user->user->Current().completeTutorialStages = services::TutorialStage::Finished;
        Save();
    }
    startRoutine(DelayedSelfClosing(), "DelayedSelfClosing");
}

}  // namespace ui::tutorial
