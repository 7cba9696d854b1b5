/*
 * Turns match notifications into the battle screen's score panel. Handlers subscribed at
 * initialization check the payload, ask OurPlayerIndex for the local side where they need it, then
 * update labels and bars or start routines that pulse, shine and fade over several frames. Two
 * payload shapes share the capture notification: one feeds a single point's element, the other
 * picks the point that the central bar follows. That point is shared state: OnProgressChange sets
 * it, update advances the bar while it is set, and it is cleared when the tank leaves, the capture
 * completes or the point is gone.
 */
#include "ui/battle/hud/PointCaptureWidget.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/ProgressBar.h"
#include "match/BaseGameMode.h"
#include "match/CapturePoints.h"
#include "match/MatchContext.h"
#include "match/PlayerGameInfo.h"
#include "ui/battle/flow/RoomReads.h"
#include "ui/battle/hud/CaptureTuning.h"
#include "ui/battle/hud/KillEvent.h"
#include "ui/battle/hud/KillMessagesListItem.h"
#include "ui/battle/hud/KillSeriesWidget.h"
#include "ui/battle/hud/PlayerAnimatedNotification.h"
#include "ui/battle/hud/PointCaptureElement.h"

#include <fmt/format.h>

#include <cmath>

namespace ui {

TL_COMPONENT(PointCaptureWidget);

namespace {

engine::Color ToColour(const data::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Null unless the payload is exactly a vector of 32-bit integers with two or more entries, so
// callers may read the first two without a further check.
const std::vector<std::int32_t>* IntPair(const framework::NotificationParams& params) {
    const auto* values = std::any_cast<std::vector<std::int32_t>>(&params);
    return values && values->size() >= 2 ? values : nullptr;
}

}  // namespace

// Progress -3 is ours for side 0 and not for side 1. Zero counts as side 1's here, so a caller
// that treats zero as neutral has to test for it first.
bool LeansToOurSide(float progress, int ourTeam) { return (progress < 0) == (ourTeam == 0); }

// 75 gives "1:15", 5 gives "0:05", and the sign is dropped.
std::string CaptureCountdown(int stepsLeft) {
    const int steps = std::abs(stepsLeft);
    return steps == 0 ? std::string() : fmt::format("{}:{:02}", steps / 60, steps % 60);
}

void PointCaptureWidget::describe(engine::Fields& fields) {
    fields.add("ScaleDelta", ScaleDelta);
    fields.add("ScaleTime", ScaleTime);
    fields.add("ShineAlpha", ShineAlpha);
    fields.add("ourScoreText", ourScoreText);
    fields.add("enemyScoreText", enemyScoreText);
    fields.add("ourScoreProgressBar", ourScoreProgressBar);
    fields.add("enemyScoreProgressBar", enemyScoreProgressBar);
    fields.add("ourShine", ourShine);
    fields.add("enemyShine", enemyShine);
    fields.add("ourPlayerName", ourPlayerName);
    fields.add("enemyPlayerName", enemyPlayerName);
    fields.add("progressBar", progressBar);
    fields.add("timeText", timeText);
    fields.add("body", body);
    fields.add("pointCaptureElements", pointCaptureElements);
    fields.add("PlayerCaptureNotification", PlayerCaptureNotification);
    fields.add("PlayerDestroyEnemyNotification", PlayerDestroyEnemyNotification);
    fields.add("SkullIcon", SkullIcon);
    fields.add("BGWinCanvasGroup", BGWinCanvasGroup);
    fields.add("BGWinImage", BGWinImage);
    fields.add("ourWinColor", ourWinColor);
    fields.add("enemyWinColor", enemyWinColor);
    fields.add("_killMessagesList", _killMessagesList);
    fields.add("_killMessageTemplate", _killMessageTemplate);
    fields.add("_alliasColor", _alliasColor);
    fields.add("_enemyColor", _enemyColor);
    fields.add("_playerRankItem", _playerRankItem);
    fields.add("_enemyRankItem", _enemyRankItem);
    fields.add("button", _button);
}

// These start hidden and come back when used: Show activates a banner, EnemyDestroyed the skull.
void PointCaptureWidget::awake() {
    framework::DIBehaviour::awake();
    if (PlayerCaptureNotification) PlayerCaptureNotification->gameObject().setActive(false);
    if (PlayerDestroyEnemyNotification) PlayerDestroyEnemyNotification->gameObject().setActive(false);
    if (SkullIcon) SkullIcon->gameObject().setActive(false);
}

void PointCaptureWidget::onAppInitialized() {
    // Without settings the presets keep the blue, white and red given in the header.
    if (_gameSettings) {
        _presetPlayerColor = ToColour(_gameSettings->HUDPlayerColor);
        _presetNeutralColor = ToColour(_gameSettings->HUDNeutralColor);
        _presetEnemyColor = ToColour(_gameSettings->HUDEnemyColor);
    }
    ShowScore(0, 0);
    ShowNames();
    if (progressBar) {
        progressBar->SetValue(0);
        progressBar->SetInstantValue();
    }
    if (timeText) timeText->setText("");
    if (body) body->setActive(false);

    // Both handlers receive every capture update and each ignores the payload meant for the other:
    // the first wants a vector holding one point, the second a vector of three std::any values.
    subscribe(Type::UpdateCapturePoint, &PointCaptureWidget::OnEachPointProgressChange);
    subscribe(Type::UpdateCapturePoint, &PointCaptureWidget::OnProgressChange);
    subscribe(Type::UpdatePlayerScore, &PointCaptureWidget::OnPlayerScoreUpdate);
    subscribe(Type::PlayerCaptureThePoint, &PointCaptureWidget::OnPlayerCaptureThePoint);
    subscribe(Type::PlayerLostThePoint, &PointCaptureWidget::OnPlayerLostThePoint);
    subscribe(Type::EnemyTankDestroyed, &PointCaptureWidget::OnEnemyTankDestroyed);
    subscribe(Type::PlayerTankDestroyed, &PointCaptureWidget::OnPlayerTankDestroyed);
    subscribe(Type::KillMessage, &PointCaptureWidget::OnKillMessage);
    subscribe(Type::KillSeriesMessage, &PointCaptureWidget::OnKillSeriesMessage);

    // The own rank comes first because the lookup of the other rank falls back to it.
    _playerRank = _playerData ? _playerData->Rank() : 0;
    _enemyRank = LookUpEnemyRank(_playerRank);
    if (_playerRankItem) _playerRankItem->setSprite(fmt::format("Ranks/Rank{}", _playerRank));
    if (_enemyRankItem) _enemyRankItem->setSprite(fmt::format("Ranks/Rank{}", _enemyRank));
    // The template itself stays hidden; AddFeedLine activates the copies it makes.
    if (_killMessageTemplate) _killMessageTemplate->setActive(false);
    if (_button) _button->onClick.add(*this, [this] { OnWidgetClick(); });
}

int PointCaptureWidget::LookUpEnemyRank(int ownRank) const {
    // The first other player's published rating, checked: alone in the room, or without a readable "PR", the
    // badge shows the player's own rank.
    match::ITandemMultiplayerService* multiplayer = _multiplayer.getOrNull();
    const platform::relay::RelayPlayer* other = multiplayer ? battle::room::FirstOtherPlayer(multiplayer->relay()) : nullptr;
    const std::optional<std::int32_t> rating = other ? battle::room::Int(other->properties, battle::room::Rating) : std::nullopt;
    data::DataContext* context = _data.getOrNull();
    if (!rating || !context || !context->game) return ownRank;
    const data::PlayerRankRecord* rank = context->game->playerRankTable->GetRecordByRaiting(*rating);
    return rank ? rank->id : ownRank;
}

void PointCaptureWidget::onDestroy() {
    mainCamera.reset();
    // A blink loop runs until it is stopped, so one still held is ended before the widget goes
    // away.
    if (_blinkSoundSource && _sound) _sound->StopLoop(_blinkSoundSource);
    _blinkSoundSource = nullptr;
    framework::DIBehaviour::onDestroy();
}

// Looked up on first use and again whenever the reference has become empty. Several handlers also
// use a null result as the sign to skip their update.
combat::Bulwark_MainCamera* PointCaptureWidget::MainCamera() {
    if (!mainCamera) mainCamera = combat::Bulwark_MainCamera::Of(world());
    return mainCamera.getOrNull();
}

// The side is kept once the roster has supplied it. Until then each call tries again and returns
// -1, which must not be used as an index.
int PointCaptureWidget::OurPlayerIndex() {
    if (_ourPlayerIndex >= 0) return _ourPlayerIndex;
    match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr;
    if (!mode) return -1;
    if (const match::PlayerGameInfo* info = mode->GetGameInfoById(mode->localActor())) _ourPlayerIndex = info->team;
    return _ourPlayerIndex;
}

// Without tuning data the default of the settings struct applies.
float PointCaptureWidget::WinScore() const {
    const match::PointCaptureSettings* tuning = CaptureTuning(world());
    return static_cast<float>(tuning ? tuning->winScore : match::PointCaptureSettings{}.winScore);
}

// A negative owner means nobody holds the point. While our side is still -1 a held point would get
// the enemy colour, so the callers check the side beforehand.
engine::Color PointCaptureWidget::OwnerColour(int owner) {
    if (owner < 0) return _presetNeutralColor;
    return owner == OurPlayerIndex() ? _presetPlayerColor : _presetEnemyColor;
}

void PointCaptureWidget::OnEachPointProgressChange(Type, const Params& params) {
    const auto* points = std::any_cast<std::vector<match::CapturePoint*>>(&params);
    if (!points || points->size() != 1 || !(*points)[0]) return;
    const int team = OurPlayerIndex();
    if (!MainCamera() || team < 0) return;
    const match::CapturePoint& point = *(*points)[0];
    const int index = point.PointIndex();
    // The point's index selects its element on the panel, so it is checked against the list, and
    // an unset entry is skipped.
    if (index < 0 || index >= static_cast<int>(pointCaptureElements.size()) || !pointCaptureElements[index]) return;
    PointCaptureElement& element = *pointCaptureElements[index];
    const float g = static_cast<float>(point.Progress());
    const float m = static_cast<float>(point.maxProgress());
    // The value keeps its sign: -3 of 10 gives -0.3. A maximum of 0 gives 1 instead of a division
    // by zero.
    const float target = m > 0 ? g / m : 1;
    // Zero leans to neither side, so no colour is passed along with it.
    if (g == 0) return element.SetTargetValue(target, m);
    element.SetTargetValue(target, LeansToOurSide(g, team) ? _presetPlayerColor : _presetEnemyColor, m);
}

// The payload holds the point, whether a tank entered or left its zone, and the side it concerns.
// Updates for the other side do not touch the central bar.
void PointCaptureWidget::OnProgressChange(Type, const Params& params) {
    const auto* values = std::any_cast<std::vector<std::any>>(&params);
    if (!values || values->size() != 3) return;
    const auto* point = std::any_cast<match::CapturePoint*>(&(*values)[0]);
    const auto* entered = std::any_cast<bool>(&(*values)[1]);
    const auto* side = std::any_cast<std::int32_t>(&(*values)[2]);
    if (!point || !*point || !entered || !side) return;
    const int team = OurPlayerIndex();
    if (!MainCamera() || team < 0 || *side != team) return;
    // Noted before the pointer is overwritten, since the bar jumps to its value only when
    // following starts; later updates let it move on from where it is.
    const bool wasEmpty = _capturePoint == nullptr;
    _capturePoint = *point;
    // A captured point counts as finished only when the drawn bar has arrived as well. With
    // progress 60 of 60 but the bar at 0.9, the point stays followed until the bar reaches 1.
    const bool fullyOurs = _capturePoint->OwnerId() == team &&
                           std::abs(_capturePoint->Progress()) == _capturePoint->maxProgress() && progressBar &&
                           std::abs(progressBar->GetValue()) >= 1;
    if (!*entered || fullyOurs) {
        _capturePoint = nullptr;
        // Once the tank has left the zone, or died in it, a bar that no longer follows a point would stand still.
        if (!*entered && body) body->setActive(false);
        return;
    }
    // This call can clear _capturePoint. Without a bar the next condition stops before the owner
    // is read; with one, the tests above have already ruled out the cases that clear it.
    if (wasEmpty) UpdateCentralBar(true);
    if (progressBar && progressBar->ForegroundImage())
        progressBar->ForegroundImage()->setColor(OwnerColour(_capturePoint->OwnerId()));
}

// Runs every frame, so a label is written only when its text differs from the name.
void PointCaptureWidget::ShowNames() {
    match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr;
    if (!mode) return;
    // Players' own names, shown as typed.
    for (auto [label, name] : {std::pair{ourPlayerName.getOrNull(), &mode->ourPlayerName},
                               std::pair{enemyPlayerName.getOrNull(), &mode->enemyPlayerName}})
        if (label && label->text() != *name) {
            // Rich text goes off before the name is set, so a name such as "<b>Al" shows its
            // brackets instead of being read as a tag.
            label->setRichText(false);
            label->setText(*name);
        }
}

void PointCaptureWidget::update() {
    // The roster can name the players after the screen has opened.
    ShowNames();
    // The point is held by a plain pointer that does not keep it alive, so it is checked against
    // the world before UpdateCentralBar reads through it.
    if (_capturePoint && !IsLivePoint(world(), _capturePoint)) _capturePoint = nullptr;
    if (_capturePoint) UpdateCentralBar(false);
}

// Needs a non-null _capturePoint on entry and may clear it before returning.
void PointCaptureWidget::UpdateCentralBar(bool instant) {
    const int team = OurPlayerIndex();
    if (!MainCamera() || team < 0 || !progressBar) {
        if (body) body->setActive(false);
        _capturePoint = nullptr;
        return;
    }
    const int g = _capturePoint->Progress();
    const int m = _capturePoint->maxProgress();
    // Following ends once the point is ours and the bar is full. The body is left as it is, and is
    // hidden when the tank leaves the zone.
    if (_capturePoint->OwnerId() == team && std::abs(g) == m && std::abs(progressBar->GetValue()) >= 1) {
        _capturePoint = nullptr;
        return;
    }
    if (body) body->setActive(true);
    // Side 1 captures towards +m and side 0 towards -m. With m 60 and g -15, side 1 has 75 steps
    // left and side 0 has 45.
    const int stepsLeft = std::abs(team == 1 ? m - g : -(m + g));
    if (engine::Image* fill = progressBar->ForegroundImage()) {
        const engine::Color target = OwnerColour(_capturePoint->OwnerId());
        // The frame time in seconds serves as the blend share: a frame of 0.02 s moves the colour
        // 2% of the remaining way, and the clamp stops a long frame from overshooting.
        const float blend = engine::Clamp01(world().time().deltaTime());
        if (!instant) fill->setColor(engine::Color::Lerp(fill->color(), target, blend));
    }
    const float value = m > 0 ? static_cast<float>(g) / static_cast<float>(m) : 0;
    const float perSecond = PointsPerSecond(world());
    progressBar->setSpeed(
        std::max(std::abs(progressBar->GetValue() - value) * perSecond, perSecond / std::abs(static_cast<float>(m ? m : 1))));
    progressBar->SetValue(value);
    if (instant) progressBar->SetInstantValue();
    if (timeText) timeText->setText(CaptureCountdown(stepsLeft));
}

// Takes the scores already sorted into ours and theirs. A win score of 0 leaves the bars alone, as
// it cannot be divided by.
void PointCaptureWidget::ShowScore(int ours, int theirs) {
    const float w = WinScore();
    const int win = static_cast<int>(w);
    if (ourScoreText) ourScoreText->setText(fmt::format("{}/{}", ours, win));
    if (enemyScoreText) enemyScoreText->setText(fmt::format("{}/{}", theirs, win));
    for (auto [bar, score] :
         {std::pair{ourScoreProgressBar.getOrNull(), ours}, std::pair{enemyScoreProgressBar.getOrNull(), theirs}})
        if (bar && w > 0) {
            const float fill = static_cast<float>(score) / w;
            // The speed equals the gap to close and is set before the new value: from 0.2 to 0.5
            // it is 0.3. The minimum of 0.01 keeps it above zero when there is no gap.
            bar->setSpeed(std::max(std::abs(fill - bar->GetValue()), 0.01f));
            bar->SetValue(fill);
        }
}

void PointCaptureWidget::OnPlayerScoreUpdate(Type, const Params& params) {
    // Scores are accepted as a fixed array or as an integer vector; anything else is dropped
    // before state changes.
    std::array<std::int32_t, 2> scores{};
    if (const auto* fixed = std::any_cast<std::array<std::int32_t, 2>>(&params))
        scores = *fixed;
    else if (const auto* list = IntPair(params))
        scores = {(*list)[0], (*list)[1]};
    else
        return;
    const int team = OurPlayerIndex();
    if (!MainCamera() || team < 0) return;
    // Kept in side order, not as ours and theirs, for OnWidgetClick to hand to the statistics
    // screen.
    _playersScore = scores;
    // Entries are indexed by side, so for side 1 ours is entry 1 and theirs entry 0. This relies
    // on the side being 0 or 1.
    const int ours = scores[static_cast<std::size_t>(team)];
    const int theirs = scores[static_cast<std::size_t>(1 - team)];
    ShowScore(ours, theirs);
    const float w = WinScore();
    const float shine = [this] {
        const match::PointCaptureSettings* tuning = CaptureTuning(world());
        return tuning ? tuning->progressPercentWhenStartShine : match::PointCaptureSettings{}.progressPercentWhenStartShine;
    }();
    if (enemyScoreProgressBar) {
        const float fill = enemyScoreProgressBar->GetValue();
        // The highlight runs from the threshold up to, but not including, a full bar: with a
        // threshold of 0.8, a value of 0.85 pulses and 1 does not.
        if (fill < 1 && fill >= shine) {
            Pulse(enemyScoreText ? &enemyScoreText->gameObject() : nullptr);
            Shine(enemyShine.getOrNull());
        }
    }
    if (static_cast<float>(ours) >= w) FadeWinBackground(ourWinColor);
    if (ourScoreProgressBar) {
        const float fill = ourScoreProgressBar->GetValue();
        if (fill < 1 && fill >= shine) {
            if (_sound) {
                // The previous loop is stopped before its pointer is replaced, otherwise it could
                // no longer be reached to stop it.
                if (_blinkSoundSource) _sound->StopLoop(_blinkSoundSource);
                _blinkSoundSource = _sound->PlaySound("SoundFXCount", true, false);
            }
            Pulse(ourScoreText ? &ourScoreText->gameObject() : nullptr);
            Shine(ourShine.getOrNull());
        }
    }
    if (static_cast<float>(theirs) >= w) FadeWinBackground(enemyWinColor);
}

void PointCaptureWidget::FadeWinBackground(engine::Color colour) {
    if (BGWinImage) BGWinImage->setColor(colour);
    // With the default ScaleTime of 0.3 the background takes 0.6 s to reach full alpha.
    if (BGWinCanvasGroup) startRoutine(FadeRoutine(BGWinCanvasGroup, 1, 2 * ScaleTime));
}

void PointCaptureWidget::OnPlayerCaptureThePoint(Type, const Params&) {
    // The banner needs both the locale and the settings for its text; the music below plays
    // without them.
    if (PlayerCaptureNotification && _locale && _gameSettings)
        PlayerCaptureNotification->Show(_locale->GetString(_gameSettings->messagePointCaptured));
    if (_music) _music->PlayMusic("MusicFXCapturePoint", false, false, 1);
}

void PointCaptureWidget::OnPlayerLostThePoint(Type, const Params&) {
    if (_music) _music->PlayMusic("MusicFXLostPoint", false, false, 1);
}

void PointCaptureWidget::OnEnemyTankDestroyed(Type, const Params& params) {
    const auto kill = KillEvent::From(params);
    if (!kill) return;
    startRoutine(EnemyDestroyed(params, kill->byLocalPlayer));
}

// The payload is taken by value because the routine outlives the notification call that started it
// and still needs it for the banner.
engine::Routine PointCaptureWidget::EnemyDestroyed(Params params, bool byUs) {
    if (SkullIcon) SkullIcon->gameObject().setActive(true);
    // The fades and the pause add up to 0.5 + 1 + 0.3 = 1.8 s, the same as the plain wait in the
    // other branch, so the banner follows equally late in both.
    if (byUs && SkullIcon) {
        auto* group = SkullIcon->gameObject().getComponent<engine::CanvasGroup>();
        if (group) {
            co_await FadeRoutine(group, 1, 0.5f);
            co_await engine::seconds(1);
            co_await FadeRoutine(group, 0, 0.3f);
        }
    } else {
        co_await engine::seconds(1.8);
    }
    if (!PlayerDestroyEnemyNotification || !_locale) co_return;
    const match::PointCaptureSettings* tuning = CaptureTuning(world());
    const int points = tuning ? tuning->pointsPerTankDestroy : match::PointCaptureSettings{}.pointsPerTankDestroy;
    // The pattern comes from the locale at run time, so fmt cannot check it when compiling; a
    // malformed one throws here.
    std::string text = fmt::format(fmt::runtime(_locale->GetString("ids_x_points")), points);
    // Every kill's banner reports its own end, also when kills follow each other within one banner's length.
    PlayerDestroyEnemyNotification->Show(
        std::move(text),
        [this](const std::any& data) {
            // Sent when the banner ends, with the payload of the kill that queued it, so queued
            // kills each send their own event.
            dispatch(Type::EnemyTankDestroyedAddPoints, data);
            Pulse(ourScoreText ? &ourScoreText->gameObject() : nullptr);
            Shine(ourShine.getOrNull());
        },
        params);
}

void PointCaptureWidget::OnKillMessage(Type, const Params& params) {
    const auto* ids = IntPair(params);
    match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr;
    if (!ids || !mode) return;
    const match::PlayerGameInfo* killer = mode->GetGameInfoById((*ids)[0]);
    const match::PlayerGameInfo* victim = mode->GetGameInfoById((*ids)[1]);
    // Entries leave the roster during a match: a line about one that left is skipped.
    if (!killer || !victim) return;
    const bool killerOurs = killer->team == OurPlayerIndex();
    // With two sides the victim simply takes the colour the killer does not have.
    AddFeedLine(killer->name, victim->name, killerOurs ? _alliasColor : _enemyColor, killerOurs ? _enemyColor : _alliasColor);
}

void PointCaptureWidget::OnKillSeriesMessage(Type, const Params& params) {
    const auto* values = IntPair(params);
    match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr;
    if (!values || !mode || !_locale) return;
    const match::PlayerGameInfo* player = mode->GetGameInfoById((*values)[0]);
    if (!player) return;
    const engine::Color colour = player->team == OurPlayerIndex() ? _alliasColor : _enemyColor;
    // A series line reuses the two name slots for the player and the series text, both in the
    // colour of the player's side.
    AddFeedLine(player->name, _locale->GetString(KillSeriesTextId((*values)[1])), colour, colour);
}

void PointCaptureWidget::AddFeedLine(const std::string& killer, const std::string& victim, engine::Color killerColour,
                                     engine::Color victimColour) {
    if (!_killMessageTemplate || !_killMessagesList) return;
    // The copy comes from an inactive template and has to be switched on. Moving it to first
    // sibling puts the newest line ahead of the older ones.
    engine::GameObject& line = engine::Clone(*_killMessageTemplate, _killMessagesList.getOrNull());
    line.setActive(true);
    if (auto* item = line.getComponent<KillMessagesListItem>()) item->SetData(killer, victim, killerColour, victimColour);
    line.setAsFirstSibling();
}

// Before the first score update the dialog receives an empty std::any, not a pair of zeros.
void PointCaptureWidget::OnWidgetClick() {
    dispatch(Type::ShowDialog, framework::ShowDialogNotificationParams::Get(
                                   framework::ViewName::StatsScreen, framework::DialogCreationOptions::None,
                                   _playersScore ? std::any(*_playersScore) : std::any()));
}

void PointCaptureWidget::Pulse(engine::GameObject* target) {
    // The raw pointer is wrapped in a Ref so that the routine can notice when the target
    // disappears between frames.
    if (target) startRoutine(PulseRoutine(engine::Ref<engine::GameObject>(target)));
}

void PointCaptureWidget::Shine(engine::CanvasGroup* shine) {
    if (shine) startRoutine(ShineRoutine(engine::Ref<engine::CanvasGroup>(shine)));
}

engine::Routine PointCaptureWidget::PulseRoutine(engine::Ref<engine::GameObject> target) {
    float progress = 0;
    for (float direction : {0.5f, -0.5f}) {
        do {
            // The sign of the direction makes progress rise to 1 and then fall back to 0, each leg
            // taking half of ScaleTime, or 0.15 s by default. With ScaleDelta 1 the scale goes
            // from 1 to 2 and, thanks to the clamp, ends at exactly 1.
            progress = engine::Clamp01(progress + world().time().deltaTime() / (ScaleTime * direction));
            if (!target) co_return;
            target->transform().setLocalScale(engine::vec3(1 + progress * ScaleDelta));
            co_await engine::nextFrame();
        } while (direction > 0 ? progress < 1 : progress > 0);
    }
}

// The second fade starts after the first has finished, so a shine lasts twice ScaleTime.
engine::Routine PointCaptureWidget::ShineRoutine(engine::Ref<engine::CanvasGroup> shine) {
    co_await FadeRoutine(shine, ShineAlpha, ScaleTime);
    co_await FadeRoutine(shine, 0, ScaleTime);
}

engine::Routine PointCaptureWidget::FadeRoutine(engine::Ref<engine::CanvasGroup> group, float to, float seconds) {
    if (!group) co_return;
    // Starting from the current alpha avoids a jump when the group is already partly visible.
    const float from = group->alpha();
    for (float t = 0; t < seconds; t += world().time().deltaTime()) {
        // Checked again after each suspended frame, as the group may have gone in the meantime.
        if (!group) co_return;
        group->setAlpha(from + (to - from) * t / seconds);
        co_await engine::nextFrame();
    }
    // The loop stops short of the end value, so it is set exactly here. A duration of 0 skips the
    // loop, and with it the division, and lands here at once.
    if (group) group->setAlpha(to);
}

}  // namespace ui
