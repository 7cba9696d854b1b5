/*
 * Declares the dialog that a finished match ends in, with the state its steps share. The protected
 * overrides drive it: initialisation fills the settlement and draws it, start launches the hold,
 * and destruction closes the loading screen. The public handlers serve the buttons, and the
 * accessors show how far the dialog has come. Leaving is governed by two members, the press count
 * and the leaving flag.
 */
#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/audio/AudioSettings.h"
#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"
#include "services/ads/IAdvertisementService.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/backend/IBackendService.h"
#include "services/tutorial/ITutorialService.h"
#include "ui/battle/flow/MatchSettlement.h"

#include <memory>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Label;
class Template;
}  // namespace engine

namespace ui::progression {
class RankItem;
class TrophyRoadView;
}  // namespace ui::progression

namespace ui::battle {

/// The match's result: it settles the match once as it opens (see SettleMatch), then shows victory or defeat, the
/// two players, the rating and experience counting up, the coins, keys, chest and MVP gems, and a team tab. The
/// opening animation holds still for a few seconds; the exit button ends the hold, and pressed again leaves.
class ResultDialog final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(ResultDialog)

    enum class ResultTab { Reward = 0, Team = 1 };

    void describe(engine::Fields& fields) override;

    // Leaves only when exitPresses() is already 1 or more; at 0 the call just raises the count.
    void OnButtonExit();
    // Pays the coins and keys a second time, but only once the video reports that it was finished.
    void OnDoubleRewardButtonClick();
    // Leaves the dialog after a successful purchase; a failed one keeps it open.
    void OnOpenCaseButtonClick();
    void OnTabButtonClick(ResultTab tab);

    // Holds the defaults, a defeat without rewards, until onAppInitialized has settled the match.
    const Settlement& settlement() const { return _settlement; }
    ResultTab currentTab() const { return _currentTab; }
    /// 0 while the hold runs and no exit press has come.
    int exitPresses() const { return _disableExitWhenPause; }
    bool leaving() const { return _leaving; }

protected:
    void awake() override;
    void onAppInitialized() override;
    void start() override;
    void onDestroy() override;

private:
    MatchOutcome ReadOutcome();
    void Present();
    void PresentNames();
    void PresentRewards();
    void ShowTabs();
    void BuildTeamRows();
    // Either label may be null, and then nothing is moved.
    void PlaceChange(engine::Label* current, engine::Label* change);
    void SetCounters(int rating, int exp);
    void LeaveRoom();
    engine::Routine HoldAnimation();
    void OnRewardShow(framework::NotificationType type, const framework::NotificationParams& params);
    void OnResultSound(framework::NotificationType type, const framework::NotificationParams& params);
    void OnContinuePurchase(framework::NotificationType type, const framework::NotificationParams& params);

    // Injection stops at the first service that is not registered: the ones a build may lack come last.
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<data::IPlayerDataService> _playerData{this};
    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<match::ITandemMultiplayerService> _multiplayer{this};
    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<framework::ISoundService> _sound{this};
    framework::Inject<framework::IMusicService> _music{this};
    framework::Inject<framework::AudioSettings> _audio{this};
    framework::Inject<services::IAdvertisementService> _ads{this};
    framework::Inject<services::IBackendService> _backend{this};
    framework::Inject<services::IAnalyticsService> _analytics{this};
    framework::Inject<services::ITutorialService> _tutorial{this};

    // Written in onAppInitialized and only read afterwards, so the labels, the doubled reward and
    // the chest purchase all work from the same figures.
    Settlement _settlement;
    // Keeps the video and chest buttons hidden and suppresses the advertisement on leaving.
    bool _tutorialRun = false;
    ResultTab _currentTab = ResultTab::Reward;
    // Seconds that the opening animation plays before it is frozen.
    float _pauseAnimationDelay = 0.5f;
    // Seconds of countdown after the counters have finished, unless an exit press cuts it short.
    float _pauseAnimationDuration = 5;
    // Seconds left of the countdown, reduced by frame time; the hold ends at 0 or below.
    float _pauseTimer = 0;
    // A count in spite of its name. It is 0 during the hold and is raised by the first exit press,
    // by the hold running out or by a chest purchase.
    int _disableExitWhenPause = 0;
    // Set by LeaveRoom and not cleared again.
    bool _leaving = false;

    // Empty in a layout without an opening animation; HoldAnimation then sends the reward
    // notification itself.
    engine::Ref<engine::ClipPlayer> _animationController;
    engine::Ref<engine::Label> _resultText;
    engine::Ref<engine::Label> _resultTextStatic;
    engine::Color _victoryTextColor, _defeatTextColor;
    engine::Ref<engine::Image> _resultBG;
    engine::Color _victoryBGColor, _defeatBGColor;
    // An image in spite of its name, tinted with one of the two line colours below.
    engine::Ref<engine::Image> _bgLineColor;
    engine::Color _victoryBGLineColor, _defeatBGLineColor;
    engine::Ref<engine::Label> _currentRatingText;
    engine::Ref<engine::Label> _incomingRatingText;
    engine::Color _victoryRatingTextColor, _defeatRatingTextColor;
    engine::Ref<engine::Label> _currentExpText;
    engine::Ref<engine::Label> _incomingExpText;
    engine::Ref<engine::Label> _ourPlayerName;
    engine::Ref<engine::Label> _playerLevel;
    engine::Ref<engine::Label> _enemyPlayerName;
    engine::Ref<engine::Label> _enemyLevel;
    engine::Ref<progression::RankItem> _playerRankItem;
    engine::Ref<progression::RankItem> _enemyRankItem;
    engine::Ref<progression::TrophyRoadView> _trophyRoad;
    // Groups the rewards so that one alpha value hides and fades them together.
    engine::Ref<engine::CanvasGroup> _rewardHolder;
    engine::Ref<engine::Label> _moneyCountText;
    engine::Ref<engine::Label> _keysCountText;
    engine::Ref<engine::GameObject> _goldItem;
    engine::Ref<engine::Label> _goldCountText;
    engine::Ref<engine::GameObject> _caseItem;
    engine::Ref<engine::Image> _caseImage;
    engine::Ref<engine::Image> _caseImageLight;
    engine::Ref<engine::Label> _caseNameText;
    // Shown only when a chest was won and every slot was full.
    engine::Ref<engine::GameObject> _caseFullIcon;
    engine::Ref<engine::Button> _videoButton;
    engine::Ref<engine::Button> _openCaseButton;
    engine::Ref<engine::Label> _openCasePriceTextButton;
    engine::Ref<engine::Button> _exitButton;
    engine::Ref<engine::Button> _rewardTabMenuButton;
    engine::Ref<engine::GameObject> _rewardTabMenuDisabled;
    engine::Ref<engine::GameObject> _rewardTab;
    engine::Ref<engine::Button> _teamTabMenuButton;
    engine::Ref<engine::GameObject> _teamTabMenuDisabled;
    engine::Ref<engine::GameObject> _teamTab;
    // Instantiated once for each roster row; without it no team rows are built.
    std::shared_ptr<engine::Template> _statsScreenItemPrefab;
    engine::Ref<engine::GameObject> _aliesStatsContainer;
    engine::Ref<engine::GameObject> _enemiesStatsContainer;
};

}  // namespace ui::battle
