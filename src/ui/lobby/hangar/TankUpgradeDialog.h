#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Tween.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "ui/lobby/hangar/HangarTankParamItem.h"

#include <vector>

namespace data {
class TankRecord;
class TankUpgradeRecord;
class TankUpgradeRewardRecord;
class WeaponRecord;
}  // namespace data

namespace ui::hangar {

/// Celebrates an upgrade just bought: the tank, its old and new level, the new stats with their gains, the cards
/// counting down, and the experience and skill points it gave, which fly to the top panel when it closes.
class TankUpgradeDialog final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(TankUpgradeDialog)

    static constexpr const char* kEndClip = "TankUpgradeScreenEnd";

    void describe(engine::Fields& fields) override;

    /// Opened with the upgraded tank (a data::TankRecord*).
    void InitWithData(const std::any& data) override;
    /// Animation event: the card counter runs down to 0.
    void StartCardsCountDown();
    /// Animation event.
    void PlayUITankLevelupSound();
    /// The first press during the show animation skips to its end; the next sends the rewards off and closes.
    void OnCloseButtonClick();

    int cardsCount() const { return _cardsCount; }
    int maxCardsCount() const { return _maxCardsCount; }

protected:
    void awake() override;
    void update() override;
    void onMessage(std::string_view message, const std::any& argument) override;
    void onClosedInternal() override;
    void onDestroy() override;

private:
    void OnFlyResourcesAnimationEnd(framework::NotificationType type, const framework::NotificationParams& params);
    void FlyRewards();
    bool ShowAnimationPlaying() const;

    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<framework::IMusicService> _musicService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::DataContext> _data{this};

    const data::TankRecord* _tankRecord = nullptr;
    const data::TankUpgradeRecord* _currentTankUpgradeRecord = nullptr;
    int _currentTankUpgradeId = 0;
    const data::WeaponRecord* _currentTankWeaponRecord = nullptr;
    const data::TankUpgradeRecord* _prevTankUpgradeRecord = nullptr;
    int _prevTankUpgradeId = 0;
    const data::WeaponRecord* _prevTankWeaponRecord = nullptr;
    const data::TankUpgradeRewardRecord* _tankUpgradeRewardRecord = nullptr;
    int _maxCardsCount = 0;
    int _cardsCount = 0;
    engine::TweenHandle _counterTween;
    /// Set by the closing press: later presses, and a second end of flight, do nothing.
    bool _closing = false;

    engine::Ref<engine::Label> _titleTankNameText;
    engine::Ref<engine::Label> _oldLevelText;
    engine::Ref<engine::Label> _newLevelText;
    engine::Ref<engine::Label> _cardsCounter;
    engine::Ref<engine::Label> _upgradeGivesXp;
    engine::Ref<engine::Label> _upgradeGivesSp;
    engine::Ref<engine::Image> _tankIcon;
    std::vector<engine::Ref<HangarTankParamItem>> _tankParams;
    engine::Ref<engine::ClipPlayer> _animationClip;
    engine::Ref<engine::Button> _closeButton;
    float _countDownDuration = 1.2f;
};

}  // namespace ui::hangar
