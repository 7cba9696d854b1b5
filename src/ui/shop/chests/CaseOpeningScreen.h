#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"

#include <memory>
#include <string>
#include <vector>

namespace data {
class TankUpgradeRecord;
}

namespace ui::lobby {
class CardsProgressBar;
class TanksListItem;
}  // namespace ui::lobby

namespace ui::chests {

/// The screen over the 3D chest opening: each tap turns over the next reward, currencies first, a tank card with
/// its name, rarity and cards toward the next level; after the last the chest closes, the whole list shows, and
/// the next tap gives the lobby back. The rewards were granted before the opening began.
class CaseOpeningScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(CaseOpeningScreen)

    static constexpr const char* kRotateTrigger = "rotate";
    static constexpr const char* kEndRotateTrigger = "endRotate";
    static constexpr float kListFadeSeconds = 0.33f;
    static constexpr float kListStepSeconds = 0.1f;

    void describe(engine::Fields& fields) override;
    void InitWithData(const std::any& data) override;

    /// A tap anywhere on the screen.
    void OnCloseButtonClick();
    bool CanClose() const { return _canClose; }
    bool IsCaseOpeningAnimationNextStepStart() const { return _closingStarted; }
    /// Rewards still to turn over, the one on show excluded.
    std::size_t RewardsLeft() const;

protected:
    void onAppInitialized() override;

private:
    void DrawRewardsList();
    void ShowNextCardAnimation();
    void ShowTankReward(const data::ItemData& reward);
    void SetRarity(data::ItemRarity rarity);
    void OnRewardCardAnimationEnd(framework::NotificationType, const framework::NotificationParams&);
    void OnRewardCardAnimationNextStepEnd(framework::NotificationType, const framework::NotificationParams&);
    engine::Routine ShowRewardsList();
    void fade(engine::Ref<engine::CanvasGroup>& group, float alpha, float seconds);
    void hide(engine::Ref<engine::CanvasGroup>& group);
    void play(const char* sound);

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::GameObject> _rewardTankListContainer;
    engine::Ref<engine::GameObject> _rewardTankList;
    std::shared_ptr<engine::Template> _rewardItemPrefab;
    std::shared_ptr<engine::Template> _rewardMoneyPrefab;
    std::shared_ptr<engine::Template> _rewardGoldPrefab;
    std::shared_ptr<engine::Template> _rewardKeyPrefab;
    std::vector<engine::Ref<engine::CanvasGroup>> _itemsList;
    engine::Ref<engine::Label> _rewardsCount;
    engine::Ref<engine::CanvasGroup> _rewardsCountHolder;
    engine::Ref<engine::Animator> _cardsRotateAnimator;
    bool _cardsRotateAnimatorPlay = false;
    engine::Ref<engine::GameObject> _cardTankItem, _cardMoneyItem, _cardGoldItem;
    engine::Ref<engine::Label> _moneyCount, _goldCount;
    engine::Ref<engine::Image> _cardShirtUSprite;
    std::string _cardShirtCommonSprite, _cardShirtUncommonSprite, _cardShirtRareSprite, _cardShirtEpicSprite;
    engine::Ref<engine::Image> _fxFrameImage;
    engine::Ref<engine::CanvasGroup> _cardsInfo;
    float _cardsInfoShowDuration = 0.33f;
    engine::Ref<lobby::TanksListItem> _currentTankCard;
    engine::Ref<engine::Label> _tankName, _tankLevel, _tankRarity, _tankCardsAmount, _newTankLabel;
    engine::Ref<lobby::CardsProgressBar> _progressBar;
    engine::Ref<engine::GameObject> _progressBarUpgradeAnim;
    engine::Color _tankRarityCommonColor{1, 1, 1, 1}, _tankRarityUncommonColor{1, 1, 1, 1};
    engine::Color _tankRarityRareColor{1, 1, 1, 1}, _tankRarityEpicColor{1, 1, 1, 1};

    data::TankUpgradeRecord* _currentTankUpgradeRecord = nullptr;
    int _currentTankUpgradeId = 0, _currentTankUpgradeItemId = 0;
    data::TankUpgradeRecord* _nextTankUpgradeRecord = nullptr;
    int _nextTankUpgradeId = 0, _nextTankUpgradeItemId = 0;
    bool _isCard = false;
    bool _canClose = false;
    bool _closingStarted = false;
    bool _closed = false;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<data::DataContext> _data{this};
};

/// Relays the end of the reward card's turn, an event of its clip, to the opening screen.
class CardRotationAnimation final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(CardRotationAnimation)

    void onMessage(std::string_view message, const std::any& argument) override;
    void OnRawardCardAnimationEnd();
};

}  // namespace ui::chests
