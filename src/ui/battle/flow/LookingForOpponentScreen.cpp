/*
 * Runs the wait for an opponent as one routine beside a per-frame `update`. The routine counts the
 * wait down through `CanLoadLevel`, closes the room where needed, then swaps the lobby's panels
 * for the loading screen and loads the arena. `update` writes the timer text from the same
 * countdown and watches the connection. `_ended` is the switch between them: set by `End` or by
 * the hand-over, it stops `update` and turns later exits into no-ops. `_startWaitTime` serves in
 * the same way to keep the analytics report to one for a wait.
 */
#include "ui/battle/flow/LookingForOpponentScreen.h"

#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/ui/NotificationParams.h"
#include "framework/util/MyRandom.h"
#include "match/GameTypes.h"
#include "match/TandemMultiplayerService.h"
#include "services/analytics/AnalyticState.h"
#include "services/analytics/IAnalyticsService.h"
#include "ui/battle/flow/RoomReads.h"

#include <fmt/format.h>

#include <cmath>

namespace ui::battle {

TL_COMPONENT(LookingForOpponentScreen);

namespace {

using framework::NotificationType;
using framework::ViewName;

constexpr float kFirstDelay = 1;
constexpr float kMasterDelay = 1;
constexpr float kBotRankShortestWait = 2;

}  // namespace

void LookingForOpponentScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("waitingForPlayerTime", waitingForPlayerTime);
    fields.add("_exitButton", _exitButton);
    fields.add("_startWithBotButton", _startWithBotButton);
    fields.add("_waitTimerText", _waitTimerText);
    fields.add("_standbyText", _standbyText);
}

void LookingForOpponentScreen::awake() {
    BaseDialogController::awake();
    // Copied from the field, not left at the default, because the counter shown is the difference
    // between this value and the remaining wait.
    _startTimer = waitingForPlayerTime;
    if (_startWithBotButton) _startWithBotButton->gameObject().setActive(false);
    if (_exitButton) _exitButton->onClick.add(*this, [this] { OnExitButtonClick(); });
    if (_startWithBotButton) _startWithBotButton->onClick.add(*this, [this] { OnStartButtonClick(); });
}

void LookingForOpponentScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    // Seeds the latch that `update` reads: if the link is up now, losing it before the first frame
    // still ends the screen.
    _wasConnected = multiplayer && multiplayer->relay().isConnected();
    startRoutine(StartLoadingScene(), "StartLoadingScene");
    const framework::ILocaleService* locale = _locale.getOrNull();
    if (_standbyText && locale)
        _standbyText->setText(fmt::format("{0} {1}s", locale->GetString("ids_standby_time"), waitingForPlayerTime));
}

// Without a service or a room there is nobody else, so the wait simply goes on counting.
bool LookingForOpponentScreen::HasOtherPlayer() const {
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    if (!multiplayer || !multiplayer->relay().room()) return false;
    for (const platform::relay::RelayPlayer* player : multiplayer->relay().players())
        if (!player->isLocal) return true;
    return false;
}

// The fallback covers three cases alike: no multiplayer service, no current room, and a room
// without a readable value for the key.
int LookingForOpponentScreen::RoomInt(const char* key, int fallback) const {
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    const platform::relay::RelayRoom* current = multiplayer ? multiplayer->relay().room() : nullptr;
    return current ? room::Int(current->properties, key).value_or(fallback) : fallback;
}

// Steps through the whole wait in order: a first delay, the countdown, the room, the report and
// the level. Frames are yielded between polls, so `End` can stop it at one of these points; the
// services are therefore looked up with null checks, and nothing after a yield runs once it was
// stopped.
engine::Routine LookingForOpponentScreen::StartLoadingScene() {
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    if (!multiplayer) co_return;
    platform::relay::RelayClient& relay = multiplayer->relay();
    // Unscaled time, so the reported wait does not depend on the game's time scale. A value above
    // zero also marks the report as still owed.
    _startWaitTime = world().time().unscaledTime();
    for (float delay = kFirstDelay; delay > 0;) {
        delay -= world().time().deltaTime();
        co_await engine::nextFrame();
    }
    _waitingForPlayerTime = TutorialRun() ? 0 : waitingForPlayerTime;
    const data::GameSettings* settings = _settings.getOrNull();
    const data::IPlayerDataService* player = _playerData.getOrNull();
    const int botOnlyRank = settings ? settings->playingOnlyWithBotOnPlayerRank : 1;
    if (player && player->Rank() <= botOnlyRank) {
        // Players up to the bot-only rank get a random wait instead of the full one. With the
        // default 15 the draw lies between 2 and 15 seconds; for a draw of 6 the timer base
        // becomes 7, so the counter starts at 1.
        _waitingForPlayerTime = framework::URandom::core().Range(kBotRankShortestWait, _waitingForPlayerTime);
        _startTimer = _waitingForPlayerTime + 1;
        while (!relay.room()) co_await engine::nextFrame();
        // Mode 0, which is also the answer for a missing key, is closed to others at once, before
        // the countdown begins. Other modes stay open.
        if (RoomInt(match::keys::Mode, 0) == 0) multiplayer->CloseCurrentRoomForOtherPlayers();
    }
    while (!CanLoadLevel()) co_await engine::nextFrame();
    while (!relay.room()) co_await engine::nextFrame();
    // The request is repeated frame by frame until the room's own `Closed` property reads
    // non-zero, so the level is not loaded on an unconfirmed closing. A room that vanishes reads
    // as 0 and keeps the loop going.
    if (!relay.offlineMode() && RoomInt(match::keys::Mode, 0) == 0)
        while (RoomInt(match::keys::Closed, 0) == 0) {
            multiplayer->CloseCurrentRoomForOtherPlayers();
            co_await engine::nextFrame();
        }
    // The master client goes on a second later than the other clients.
    if (relay.isMasterClient() && !TutorialRun()) co_await engine::seconds(kMasterDelay);
    co_await engine::nextFrame();
    co_await engine::nextFrame();

    // Paused from here through the hand-over; if the exit path is taken below, `End` switches the
    // queue on again.
    relay.setMessageQueueRunning(false);
    if (const data::IPlayerDataService* player = _playerData.getOrNull())
        services::AnalyticState::GameAnalyticState::Clear(player->SlotCount());
    // Must come before the exit path below: it clears `_startWaitTime`, so the
    // `ReportOutcome(false)` in `End` and in `onDestroy` then sends nothing.
    ReportOutcome(true);
    // A negative level means there is nothing to load, so the screen leaves as if the exit had
    // been pressed. The flag has to be set first, or `End` would stop the routine that is calling
    // it.
    if (multiplayer->TargetGameLevel() < 0) {
        _exitingFromRoutine = true;
        OnExitButtonClick();
        co_return;
    }
    // From here the hand-over is under way: once the lobby's panels close, a link lost before the arena loads is
    // the arena's to handle, since ending here would leave the player on a lobby without its panels.
    _ended = true;
    for (ViewName view : {ViewName::MainMenuPanel, ViewName::TopPanel, ViewName::BattleScreen})
        dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(view, false));
    co_await engine::nextFrame();
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(
                 ViewName::LoadingScreen,
                 framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud));
    dispatch(NotificationType::CloseDialog,
             framework::CloseDialogNotificationParams::Get(ViewName::LookingForOpponentScreen, false));
    if (framework::ILevelLoaderService* loader = _levelLoader.getOrNull())
        loader->LoadLevel(multiplayer->TargetGameLevel(), false);
}

// Takes one frame's time off the wait, so it must be called once a frame; a second call in the
// same frame would make the wait run twice as fast. Another player ends the wait whatever time is
// left. Either way of returning true stops the join search and records in `withBot` which one it
// was.
bool LookingForOpponentScreen::CanLoadLevel() {
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    if (HasOtherPlayer()) {
        services::AnalyticState::GameAnalyticState::withBot = false;
        if (multiplayer) multiplayer->StopRandomJoinCycle();
        return true;
    }
    _waitingForPlayerTime -= world().time().deltaTime();
    if (_waitingForPlayerTime > 0) return false;
    services::AnalyticState::GameAnalyticState::withBot = true;
    if (multiplayer) multiplayer->StopRandomJoinCycle();
    return true;
}

void LookingForOpponentScreen::update() {
    if (_ended) return;
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    const bool connected = multiplayer && multiplayer->relay().isConnected();
    // A latch: a screen opened before the link is up does not take the missing connection for a
    // lost one. It reacts once a connection has been seen and then goes away.
    _wasConnected = _wasConnected || connected;
    if (_wasConnected && !connected) {
        End();
        return;
    }
    const framework::ILocaleService* locale = _locale.getOrNull();
    const auto text = [locale](const char* id) { return locale ? locale->GetString(id) : std::string(); };
    // Reached when the wait has run out or the start button has set it to zero.
    if (_waitingForPlayerTime <= 0) {
        if (_waitTimerText) _waitTimerText->setText(text("ids_starting"));
        return;
    }
    if (_exitButton) _exitButton->gameObject().setActive(true);
    if (!_waitTimerText) return;
    if (HasOtherPlayer())
        _waitTimerText->setText(text("ids_ready"));
    else
        _waitTimerText->setText(
            fmt::format("{0} {1}", text("ids_waiting"), static_cast<int>(std::nearbyint(_startTimer - _waitingForPlayerTime))));
}

// Does nothing once the hand-over or an earlier exit has set `_ended`. `End` comes first so that
// the routine and the search are stopped before the room is left and the relay goes offline;
// otherwise the routine could still act on a room being left.
void LookingForOpponentScreen::OnExitButtonClick() {
    if (TutorialRun() || _ended) return;
    if (framework::ISoundService* sound = _sound.getOrNull()) sound->PlaySound("UITap", false, true);
    _waitingForPlayerTime = waitingForPlayerTime;
    End();
    if (match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull()) {
        multiplayer->LeaveRoom(false);
        multiplayer->SwitchToOffline();
    }
}

void LookingForOpponentScreen::End() {
    if (_ended) return;
    // Set before anything else, so a call that comes back here through the notifications below
    // returns at once.
    _ended = true;
    // Both the wait and the search stop now, not when the closing screen is gone: neither may pause the relay's
    // queue, report a match or make a room after this.
    if (!_exitingFromRoutine) stopAllRoutines();
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    if (multiplayer) {
        multiplayer->StopRandomJoinCycle();
        multiplayer->relay().setMessageQueueRunning(true);
    }
    ReportOutcome(false);
    dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(ViewName::LoadingScreen, false));
    dispatch(NotificationType::CloseDialog,
             framework::CloseDialogNotificationParams::Get(ViewName::LookingForOpponentScreen, false));
}

// Does not start the match itself; the next `CanLoadLevel` poll sees the spent wait and returns
// true, with bots if nobody else has joined.
void LookingForOpponentScreen::OnStartButtonClick() {
    _waitingForPlayerTime = 0;
    if (framework::ISoundService* sound = _sound.getOrNull()) sound->PlaySound("UITap", false, true);
}

// Sends the outcome of a wait once. A start time of zero means the wait has not begun or was
// already reported, so the first caller decides between matched and left. The seconds are rounded
// to the nearest whole number: 7.6 becomes 8.
void LookingForOpponentScreen::ReportOutcome(bool matched) {
    if (TutorialRun() || _startWaitTime <= 0) return;
    const int waited = static_cast<int>(std::nearbyint(world().time().unscaledTime() - _startWaitTime));
    _startWaitTime = 0;
    if (services::IAnalyticsService* analytics = _analytics.getOrNull())
        analytics->Matchmaking(waited, matched ? services::MatchMakingResult::Matched : services::MatchMakingResult::Left);
}

// Catches a screen destroyed without `End`, which then counts as left.
void LookingForOpponentScreen::onDestroy() {
    ReportOutcome(false);
    BaseDialogController::onDestroy();
}

}  // namespace ui::battle
