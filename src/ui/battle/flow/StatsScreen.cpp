/*
 * Shows both sides' scores and the player tables of a running match. InitWithData draws the
 * opening state: the scores at once, then the tables. Later score notifications go through the
 * same ShowScore but let the bars move, and they leave the tables as they were drawn. Scores
 * arrive ordered by team, so ShowScore turns them into ours and theirs with the local player's
 * team. The same method asks for the dialog to close when a side has reached the win score, a
 * request it shares with the close button.
 */
#include "ui/battle/flow/StatsScreen.h"

#include "data/settings/GameSettings.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/ProgressBar.h"
#include "match/BaseGameMode.h"
#include "match/GameService.h"
#include "match/GameTypes.h"
#include "match/TandemMultiplayerService.h"
#include "ui/battle/flow/RoomReads.h"
#include "ui/battle/flow/StatsScreenItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ui::battle {

TL_COMPONENT(StatsScreen);

void StatsScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_statsScreenItemPrefab", _statsScreenItemPrefab);
    fields.add("_aliesStatsContainer", _aliesStatsContainer);
    fields.add("_enemiesStatsContainer", _enemiesStatsContainer);
    fields.add("ourScoreProgressBar", ourScoreProgressBar);
    fields.add("enemyScoreProgressBar", enemyScoreProgressBar);
    fields.add("ourScoreText", ourScoreText);
    fields.add("enemyScoreText", enemyScoreText);
    fields.add("_closeButton", _closeButton);
}

void StatsScreen::awake() {
    BaseDialogController::awake();
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
}

void StatsScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    subscribe(framework::NotificationType::UpdatePlayerScore, &StatsScreen::OnUpdatePlayerScore);
}

// Gives 0 without a multiplayer service; the result is used to find the local roster entry and to
// mark the local row.
std::int32_t StatsScreen::localId() {
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    return multiplayer ? multiplayer->relay().localPlayer().actor : 0;
}

// A team once found is kept for the life of the screen. A miss stays at -1 and is looked up again
// on the next call, so a roster entry that appears later is still picked up.
int StatsScreen::OurPlayerIndex() {
    if (_ourPlayerIndex >= 0) return _ourPlayerIndex;
    match::IGameService* games = _gameService.getOrNull();
    match::BaseGameMode* mode = games ? games->gameMode() : nullptr;
    if (!mode) return -1;
    if (const match::PlayerGameInfo* entry = mode->GetGameInfoById(localId())) _ourPlayerIndex = entry->team;
    return _ourPlayerIndex;
}

int StatsScreen::WinScore() {
    // The match plays to the score its room names (the rank's victory points); the tuning's is the fallback.
    const data::GameSettings* settings = _settings.getOrNull();
    // Without settings the fallback is 1. A room value replaces it when it is present, is an
    // integer and is above 0.
    int winScore = settings ? settings->pointCaptureSettings.winScore : 1;
    if (match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull())
        if (const platform::relay::RelayRoom* current = multiplayer->relay().room())
            if (const auto fromRoom = room::Int(current->properties, match::keys::WinScore); fromRoom && *fromRoom > 0)
                winScore = *fromRoom;
    // ShowScore divides by this value, so it must not drop below 1.
    return std::max(1, winScore);
}

// Accepts an array of two or a vector of exactly two. The pointer form of any_cast gives null on
// another type instead of throwing, so other data leaves the scores unset.
void StatsScreen::InitWithData(const std::any& data) {
    std::optional<std::array<std::int32_t, 2>> scores;
    if (const auto* pair = std::any_cast<std::array<std::int32_t, 2>>(&data)) scores = *pair;
    if (const auto* list = std::any_cast<std::vector<std::int32_t>>(&data); list && list->size() == 2)
        scores = std::array{(*list)[0], (*list)[1]};
    ShowScore(scores, true);
    DrawTables();
}

// Takes the same two payload forms as InitWithData, but ignores anything else: passing no scores
// on would reset the display to 0.
void StatsScreen::OnUpdatePlayerScore(framework::NotificationType, const framework::NotificationParams& params) {
    if (const auto* pair = std::any_cast<std::array<std::int32_t, 2>>(&params))
        ShowScore(*pair, false);
    else if (const auto* list = std::any_cast<std::vector<std::int32_t>>(&params); list && list->size() == 2)
        ShowScore(std::array{(*list)[0], (*list)[1]}, false);
}

// Unset scores show as 0 for both sides, and the texts and bars are still written.
void StatsScreen::ShowScore(const std::optional<std::array<std::int32_t, 2>>& scores, bool instant) {
    const int winScore = WinScore();
    int ours = 0, theirs = 0;
    if (scores) {
        _playersScore = *scores;
        // The team picks the index and the other side is 1 minus it: with scores {3, 7} and team
        // 1, ours is 7 and theirs is 3. The clamp keeps the index within the pair; an unknown team
        // of -1 reads as side 0.
        const int side = std::clamp(OurPlayerIndex(), 0, 1);
        ours = (*scores)[static_cast<std::size_t>(side)];
        theirs = (*scores)[static_cast<std::size_t>(1 - side)];
    }
    if (ourScoreText) ourScoreText->setText(fmt::format("{0}/{1}", ours, winScore));
    if (enemyScoreText) enemyScoreText->setText(fmt::format("{0}/{1}", theirs, winScore));
    for (auto [bar, score] : {std::pair{ourScoreProgressBar.getOrNull(), ours}, {enemyScoreProgressBar.getOrNull(), theirs}}) {
        if (!bar) continue;
        // The fill is a share of the win score, capped at full: 12 of 10 gives 1.0. The cast to
        // float avoids integer division, which would give 0 for 3 of 10.
        const float target = std::min(1.0f, static_cast<float>(score) / static_cast<float>(winScore));
        // Every rise takes one second to show.
        bar->setSpeed(std::abs(target - bar->GetValue()));
        // The speed above is taken from the distance still to go, so it has to be set before the
        // target changes: from 0.2 to 0.6 it is 0.4 a second.
        bar->SetValue(target);
        if (instant) bar->SetInstantValue();
    }
    // The raw scores are compared, not the capped fills. Opening the screen with a finished score
    // asks for the close straight away.
    if (!isClosing() && (ours >= winScore || theirs >= winScore)) CloseSelf();
}

void StatsScreen::DrawTables() {
    match::IGameService* games = _gameService.getOrNull();
    match::BaseGameMode* mode = games ? games->gameMode() : nullptr;
    if (!mode || !_statsScreenItemPrefab) return;
    const int ourTeam = OurPlayerIndex();
    // The lists hold copies, so sorting them leaves the roster of the game mode in its own order.
    std::vector<match::PlayerGameInfo> allies, enemies;
    for (const match::PlayerGameInfo& entry : mode->playerGameInfos())
        (entry.team == ourTeam ? allies : enemies).push_back(entry);
    const std::int32_t local = localId();
    for (auto [list, container, isAllies] :
         {std::tuple{&allies, _aliesStatsContainer.getOrNull(), true}, {&enemies, _enemiesStatsContainer.getOrNull(), false}}) {
        if (!container) continue;
        // Highest total first; the stable sort keeps roster order among ties, so totals 3, 5, 3
        // become 5, first 3, second 3.
        std::stable_sort(list->begin(), list->end(),
                         [](const auto& a, const auto& b) { return a.TotalScore() > b.TotalScore(); });
        // Restarts for each table, so both begin with the same row colour.
        int index = 0;
        for (const match::PlayerGameInfo& entry : *list) {
            engine::GameObject& row = _statsScreenItemPrefab->instantiate(world(), container);
            // The MVP flag is passed as false, so no row shows the mark on this screen.
            if (auto* item = row.getComponent<StatsScreenItem>()) item->SetData(entry, false, index, isAllies, local);
            ++index;
        }
    }
}

void StatsScreen::OnCloseButtonClick() {
    if (framework::ISoundService* sound = _sound.getOrNull()) sound->PlaySound("UITap");
    CloseSelf();
}

// Does nothing while the dialog is already closing, so the button and the score check may both
// call it.
void StatsScreen::CloseSelf() {
    if (isClosing()) return;
    dispatch(framework::NotificationType::CloseDialog,
             framework::CloseDialogNotificationParams::Get(framework::ViewName::StatsScreen, false));
}

}  // namespace ui::battle
