#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace combat {
class Bulwark_MainCamera;
}
namespace engine {
class AudioSource;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Label;
}  // namespace engine
namespace framework {
class ProgressBar;
}
namespace match {
class CapturePoint;
}

namespace ui {

class KillMessagesListItem;
class PlayerAnimatedNotification;
class PointCaptureElement;

/// The score panel at the top of the battle screen: both sides' scores against the win score, the players' names
/// and ranks, one element per capture point, the central capture bar while the own tank stands in a zone, the
/// kill feed, the point-captured and enemy-destroyed banners, and the win background. A tap opens the statistics.
class PointCaptureWidget final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(PointCaptureWidget)

    void describe(engine::Fields& fields) override;

    /// The local player's side; -1 until the roster knows it.
    int OurPlayerIndex();
    /// The rank on the other badge: the first other player's, or the player's own.
    int EnemyRank() const { return _enemyRank; }
    const std::optional<std::array<std::int32_t, 2>>& PlayersScore() const { return _playersScore; }
    const match::CapturePoint* FollowedPoint() const { return _capturePoint; }
    PlayerAnimatedNotification* CaptureNotification() const { return PlayerCaptureNotification.getOrNull(); }
    void OnWidgetClick();

protected:
    void awake() override;
    void onAppInitialized() override;
    void update() override;
    void onDestroy() override;

private:
    int LookUpEnemyRank(int ownRank) const;
    using Params = framework::NotificationParams;
    using Type = framework::NotificationType;

    void OnEachPointProgressChange(Type, const Params& params);
    void OnProgressChange(Type, const Params& params);
    void OnPlayerScoreUpdate(Type, const Params& params);
    void OnPlayerCaptureThePoint(Type, const Params& params);
    void OnPlayerLostThePoint(Type, const Params& params);
    void OnEnemyTankDestroyed(Type, const Params& params);
    void OnPlayerTankDestroyed(Type, const Params&) {}
    void OnKillMessage(Type, const Params& params);
    void OnKillSeriesMessage(Type, const Params& params);

    combat::Bulwark_MainCamera* MainCamera();
    /// One step of the central bar; `instant` makes it jump to the value.
    void UpdateCentralBar(bool instant);
    void ShowScore(int ours, int theirs);
    void ShowNames();
    engine::Color OwnerColour(int owner);
    float WinScore() const;
    void AddFeedLine(const std::string& killer, const std::string& victim, engine::Color killerColour,
                     engine::Color victimColour);
    void Pulse(engine::GameObject* target);
    void Shine(engine::CanvasGroup* shine);
    void FadeWinBackground(engine::Color colour);
    engine::Routine PulseRoutine(engine::Ref<engine::GameObject> target);
    engine::Routine ShineRoutine(engine::Ref<engine::CanvasGroup> shine);
    engine::Routine FadeRoutine(engine::Ref<engine::CanvasGroup> group, float to, float seconds);
    engine::Routine EnemyDestroyed(Params params, bool byUs);

    float ScaleDelta = 1;
    float ScaleTime = 0.3f;
    float ShineAlpha = 0.3f;

    engine::Ref<engine::Label> ourScoreText, enemyScoreText, ourPlayerName, enemyPlayerName, timeText;
    engine::Ref<framework::ProgressBar> ourScoreProgressBar, enemyScoreProgressBar, progressBar;
    engine::Ref<engine::CanvasGroup> ourShine, enemyShine, BGWinCanvasGroup;
    engine::Ref<engine::GameObject> body;
    std::vector<engine::Ref<PointCaptureElement>> pointCaptureElements;
    engine::Ref<PlayerAnimatedNotification> PlayerCaptureNotification, PlayerDestroyEnemyNotification;
    engine::Ref<engine::Image> SkullIcon, BGWinImage, _playerRankItem, _enemyRankItem;
    int _playerRank = 0, _enemyRank = 0;
    engine::Color ourWinColor{0.25f, 0.66f, 1, 0.6f}, enemyWinColor{1, 0.32f, 0.27f, 0.6f};
    engine::Ref<engine::GameObject> _killMessagesList, _killMessageTemplate;
    engine::Color _alliasColor{0.25f, 0.66f, 1, 1}, _enemyColor{1, 0.32f, 0.27f, 1};
    engine::Ref<engine::Button> _button;

    int _ourPlayerIndex = -1;
    const match::CapturePoint* _capturePoint = nullptr;
    engine::Color _presetPlayerColor{0, 0, 1, 1}, _presetNeutralColor{1, 1, 1, 1}, _presetEnemyColor{1, 0, 0, 1};
    std::optional<std::array<std::int32_t, 2>> _playersScore;
    engine::AudioSource* _blinkSoundSource = nullptr;
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;

    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<data::IPlayerDataService> _playerData{this};
    framework::Inject<framework::ISoundService> _sound{this};
    framework::Inject<framework::IMusicService> _music{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<match::ITandemMultiplayerService> _multiplayer{this};
};

/// Whether a point's signed progress leans to the local player's side (negative is side 0's).
bool LeansToOurSide(float progress, int ourTeam);
/// The capture steps left as the central bar's countdown shows them, "m:ss"; empty when none are left.
std::string CaptureCountdown(int stepsLeft);

}  // namespace ui
