/*
 * Fills the versus screen once, in onAppInitialized(), from the player's own data, the game tables
 * and the relay room, and then polls the ready flags in update(). The opponent is the first other
 * player in the room; when there is none, the screen shows a bot whose name comes from the local
 * player's own room properties and whose level, rank and rating are copies of the player's.
 * Opening has effects beyond display: it stamps the static showTime, places the bet and reports
 * the match entry to analytics. Missing services and unset widgets are skipped, so a partly wired
 * screen still opens.
 */
#include "ui/battle/flow/VersusScreen.h"

#include "ui/progression/RankItem.h"

#include "data/DataContext.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/services/PlayerDataService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "match/GameTypes.h"
#include "match/TandemMultiplayerService.h"
#include "services/analytics/IAnalyticsService.h"
#include "ui/battle/flow/RoomReads.h"

#include <fmt/format.h>

namespace ui::battle {

TL_COMPONENT(VersusScreen);

void VersusScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_mapName", _mapName);
    fields.add("_youName", _youName);
    fields.add("_playerLevel", _playerLevel);
    fields.add("_enemyName", _enemyName);
    fields.add("_enemyLevel", _enemyLevel);
    fields.add("_playerRatingText", _playerRatingText);
    fields.add("_enemyRatingText", _enemyRatingText);
    fields.add("_bgImage", _bgImage);
    fields.add("_playerRankItem", _playerRankItem);
    fields.add("_enemyRankItem", _enemyRankItem);
    fields.add("_playerWaitingState", _playerWaitingState);
    fields.add("_playerReadyState", _playerReadyState);
    fields.add("_enemyWaitingState", _enemyWaitingState);
    fields.add("_enemyReadyState", _enemyReadyState);
    fields.add("_toturialHider", _toturialHider);
}

// Both callers read null as "the opponent is a bot", whether it comes from a missing multiplayer
// service or from a room without a second player.
const platform::relay::RelayPlayer* VersusScreen::FirstOtherPlayer() const {
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    return multiplayer ? room::FirstOtherPlayer(multiplayer->relay()) : nullptr;
}

void VersusScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    data::IPlayerDataService* player = _playerData.getOrNull();
    data::DataContext* context = _data.getOrNull();
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    // The first tutorial battle loads behind a plain cover: the new player has no opponent to meet yet.
    if (_toturialHider)
        _toturialHider->setActive(_tutorial && _tutorial->IsTutorialRun() && context && context->user && context->user->user &&
                                  context->user->user->Current().tutorialBattleCount == 0);
    if (framework::IMusicService* music = _music.getOrNull()) {
        music->StopMusic(true);
        music->PlayMusic("MusicFXVersus", false, false, 1);
    }
    // Unscaled time keeps a wait on this stamp independent of the world's time scale. The field is
    // static, so each opening overwrites the value of the one before.
    showTime = static_cast<float>(world().time().unscaledTime());

    // Stays empty when no arena or item record is found; the analytics call at the end is then
    // still made, with an empty code.
    std::string arenaCode;
    if (context && context->game && player) {
        data::DBManager& game = *context->game;
        const data::GameArenaRecord* arena = game.gameArenaTable->GetRecordById(player->SelectedIdLevel());
        // The scene id in the room's properties takes precedence over the locally selected level,
        // because the match is played on the room's arena. If the property is absent or no arena
        // has that scene, the selected level's record stays in use.
        if (multiplayer)
            if (const platform::relay::RelayRoom* current = multiplayer->relay().room())
                if (const auto scene = room::Int(current->properties, match::keys::Map))
                    if (const data::GameArenaRecord* inRoom = game.gameArenaTable->GetRecordByIdScene(*scene)) arena = inRoom;
        // A null arena gives a null item, and the name and picture then keep what they already
        // had.
        if (const data::ItemRecord* item = arena ? game.itemTable->GetRecordById(arena->idItem) : nullptr) {
            arenaCode = item->code;
            const framework::ILocaleService* locale = _locale.getOrNull();
            if (_mapName) _mapName->setText(locale ? locale->GetString(item->name) : item->name);
            // The item code is put between fixed parts: a code of "Desert" would give
            // "Arenas/DesertLoading".
            if (_bgImage) _bgImage->setSprite("Arenas/" + item->code + "Loading");
        }
    }

    // Also the stand-by level for the opponent, used for a bot and for a remote player who has
    // published none.
    const int ownLevel = player ? player->PlayerLevel() : 0;
    const platform::relay::RelayPlayer* other = FirstOtherPlayer();
    // Names come from other players: never read as mark-up.
    for (engine::Ref<engine::Label>* label : {&_youName, &_enemyName})
        if (*label) (*label)->setRichText(false);
    if (multiplayer && _youName) _youName->setText(multiplayer->relay().localPlayer().nickname);
    if (_playerLevel) _playerLevel->setText(fmt::format("{0}", ownLevel));
    if (other) {
        if (_enemyName) _enemyName->setText(other->nickname);
        // With an own level of 7, a remote player whose "PL" property is 9 shows 9, and one
        // without the property shows 7.
        if (_enemyLevel) _enemyLevel->setText(fmt::format("{0}", room::Int(other->properties, "PL").value_or(ownLevel)));
    } else {
        // A bot has no relay player to read from, so its name is taken from the local player's
        // properties. It is empty when the property or the service is absent.
        const std::string botName =
            multiplayer ? room::Text(multiplayer->relay().localPlayer().properties, match::keys::BotName).value_or("") : "";
        if (_enemyName) _enemyName->setText(botName);
        if (_enemyLevel) _enemyLevel->setText(fmt::format("{0}", ownLevel));
    }

    // Rank and rating are read after this call, so any change the bet makes to them is already in
    // the numbers shown and in the rank sent to analytics. Moving it further down could change
    // both.
    if (context && context->user && context->user->user) context->user->user->MakeBet();
    _playerRank = player ? player->Rank() : 0;
    const int ownRating = player ? player->Rating() : 0;
    // Rating and rank start as the player's own, which is the final result for a bot. For a remote
    // player, each is replaced only if better data is found.
    int enemyRating = ownRating;
    _enemyRank = _playerRank;
    if (other) {
        enemyRating = room::Int(other->properties, room::Rating).value_or(ownRating);
        // The opponent's rank is looked up from the rating and not read from the room, so badge
        // and number agree. Without a matching record the badge falls back to the player's own
        // rank.
        if (context && context->game)
            if (const data::PlayerRankRecord* rank = context->game->playerRankTable->GetRecordByRaiting(enemyRating))
                _enemyRank = rank->id;
    }
    if (_playerRankItem) _playerRankItem->SetRank(_playerRank);
    if (_enemyRankItem) _enemyRankItem->SetRank(_enemyRank);
    if (_playerRatingText) _playerRatingText->setText(fmt::format("{0}", ownRating));
    if (_enemyRatingText) _enemyRatingText->setText(fmt::format("{0}", enemyRating));
    // The second argument is true when there is no other player in the room, which marks a bot
    // match.
    if (services::IAnalyticsService* analytics = _analytics.getOrNull())
        analytics->AddMatchEnter(arenaCode, other == nullptr, _playerRank);
}

// Ready flags can change at any moment while the screen is open, so they are read again on every
// frame instead of being kept.
void VersusScreen::update() {
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    if (!multiplayer) return;
    const bool ownReady = room::Flag(multiplayer->relay().localPlayer().properties, match::keys::Ready);
    const platform::relay::RelayPlayer* other = FirstOtherPlayer();
    // A bot has no properties of its own, so it mirrors the player: both sides turn ready in the
    // same frame.
    const bool otherReady = other ? room::Flag(other->properties, match::keys::Ready) : ownReady;
    for (auto [waiting, ready, isReady] :
         {std::tuple{&_playerWaitingState, &_playerReadyState, ownReady}, {&_enemyWaitingState, &_enemyReadyState, otherReady}}) {
        // Exactly one group of a pair is visible: with isReady true, waiting gets alpha 0 and
        // ready gets alpha 1. The loop holds pointers to the refs, so an unset one is tested here.
        if (*waiting) (*waiting)->setAlpha(isReady ? 0.0f : 1.0f);
        if (*ready) (*ready)->setAlpha(isReady ? 1.0f : 0.0f);
    }
}

}  // namespace ui::battle
