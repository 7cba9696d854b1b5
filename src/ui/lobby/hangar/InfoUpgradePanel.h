#pragma once

#include "data/DataContext.h"
#include "data/gamedb/SkillTables.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/IDialogsService.h"
#include "services/store/IAPProductsSettings.h"
#include "services/store/IStoreService.h"
#include "ui/lobby/hangar/HangarTankParamItem.h"
#include "ui/lobby/hangar/TankClassIcon.h"
#include "ui/shop/TankItemPurchaseItem.h"

#include <functional>
#include <memory>
#include <vector>

namespace data {
class ItemRecord;
class TankRecord;
class TankUpgradeRecord;
class WeaponRecord;
}  // namespace data

namespace ui::progression {
class RankItem;
}

namespace ui::lobby {
class CardsProgressBar;

}  // namespace ui::lobby

namespace ui::hangar {

/// The view of one tank with its actions: name, level, picture, rarity, class, description, abilities, five stats
/// with the player's skill bonuses and a preview of the next level, the cards towards it, and the buttons that
/// upgrade the tank, buy its missing cards or buy it in the store. The hangar embeds it; the info dialog wraps it
/// in its dialog form (a title, use, next and previous, rarity frames, and no store).
class InfoUpgradePanel final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(InfoUpgradePanel)

    void describe(engine::Fields& fields) override;

    /// Fills the whole view for `tank`, reduced to the tank's first level off the hangar tab.
    void InitWithData(const data::TankRecord* tank);
    /// Refills the view for the kept tank, without the tab check.
    void Init();

    void OnUpgradeButtonClick();
    void OnBuyCardsButtonClick();
    void OnBuyTankButtonClick();
    void OnSkillsInfoButtonClick();
    void OnIAPBuyCompleteHandler(const std::string& productId);
    void OnIAPBuyErrorHandler(const std::string& productId);
    void SetUpgradeButtonEnable(bool enable);
    void SetUseButtonEnable(bool enable);

    engine::Button* UpgradeButton() const { return _upgradeButton.getOrNull(); }
    engine::Button* UseButton() const { return _useButton.getOrNull(); }
    engine::Button* NextButton() const { return _nextButton.getOrNull(); }
    engine::Button* PrevButton() const { return _prevButton.getOrNull(); }
    engine::Button* BuyCardsButton() const { return _buyCardsButton.getOrNull(); }
    const data::TankRecord* tank() const { return _tankRecord; }
    int currentUpgradeId() const { return _currentTankUpgradeId; }
    int buyCardsCount() const { return _buyCardsCount; }
    int buyCardsPrice() const { return _buyCardsPrice; }
    int nextUpgradePrice() const { return _nextTankUpgradePrice; }
    bool flying() const { return _flying; }

    /// The dialog form's upgrade: after the purchase the dialog shows the result and closes; null in the hangar.
    std::function<void()> onUpgraded;
    /// Presses are ignored from now on: the dialog that holds the view is going.
    void LockActions() { _actionsLocked = true; }

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    bool OnHangarTab() const;
    void ReduceForOtherTab();
    void FillOwned();
    void FillNotOwnedDialog(int neededRank);
    void FillNotOwnedPanel(int neededRank);
    void OfferMissingCards(int held, int needed);
    void FillPriceCurrency();
    void FillStats(bool preview);
    void FillAbilities();
    void SetRarity();
    void ShiftInfo(engine::RectTransform* rect);
    void SyncHolders();
    void ReplaceInDecks(int oldUpgradeId, int newUpgradeId);
    void StartFlyCards();
    engine::Routine StartFlyCardsCo(engine::vec3 startPoint, int cardId, int amount);
    engine::Routine StartCardsFlyAnimation();
    void Block();
    void Unblock();
    void PlaySound(const char* name);
    std::vector<data::SkillParam> PlayerSkills() const;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<framework::IDialogsService> _dialogsService{this};
    framework::Inject<services::IStoreService> _storeService{this};
    framework::Inject<services::IAPProductsSettings> _iapProductsSettings{this};

    /// The info dialog's form of the view.
    bool _dialogForm = false;

    const data::TankRecord* _tankRecord = nullptr;
    const data::TankUpgradeRecord* _currentTankUpgradeRecord = nullptr;
    int _currentTankUpgradeId = 0;
    int _currentTankUpgradeItemId = 0;
    const data::WeaponRecord* _currentTankWeaponRecord = nullptr;
    const data::TankUpgradeRecord* _nextTankUpgradeRecord = nullptr;
    int _nextTankUpgradeId = 0;
    int _nextTankUpgradeItemId = 0;
    const data::WeaponRecord* _nextTankWeaponRecord = nullptr;
    int _nextTankUpgradePrice = 0;
    int _buyCardsCount = 0;
    int _buyCardsPrice = 0;
    bool _owned = false;
    bool _isMoneyPrice = true;
    /// The store product of the shown tank, when the purchase catalogue sells it.
    std::string _storeProductId;
    int _storeUpgradeItemId = 0;
    /// Blocking operations this view opened and has not closed (a card flight, a store purchase).
    int _blocks = 0;
    bool _actionsLocked = false;
    bool _flying = false;
    std::vector<engine::Ref<shop::TankItemPurchaseItem>> _tankItemPurchaseItems;

    int _maxCardsCount = 15;
    float _flyCardScale = 0.5f;
    float _preFlyDuration = 0.5f;
    float _preFlyRadius = 70;
    float _cardsFlyAnimationDuration = 0.5f;
    float _flyPause = 0.05f;
    float _updateAnimationDuration = 3.5f;
    /// Canvas units the content moves down when the view is read-only.
    float _shiftOffTab = 120;

    engine::Ref<engine::Label> _titleTankNameText;
    engine::Ref<engine::Label> _levelText;
    engine::Ref<engine::Label> _powerText;
    engine::Ref<engine::Label> _tankDescription;
    engine::Ref<engine::Label> _tankRarityText;
    engine::Ref<engine::Label> _priceText;
    engine::Ref<engine::Label> _buyCardsPriceText;
    engine::Ref<engine::Label> _buyTankPriceText;
    engine::Ref<engine::Label> _upgradeGivesXp;
    engine::Ref<engine::Label> _upgradeGivesSp;
    engine::Ref<engine::Label> _unlocksAtRankText;
    engine::Ref<engine::Label> _lockedDescText;
    engine::Ref<engine::Image> _tankIcon;
    engine::Ref<engine::Image> _tankRarityBG;
    std::vector<engine::Ref<engine::Image>> _skillsItems;
    engine::Ref<progression::RankItem> _unlocksAtRankIcon;
    engine::Ref<engine::Image> _moneyIcon;
    engine::Ref<engine::Image> _goldIcon;
    engine::Ref<ui::lobby::CardsProgressBar> _progressBar;
    engine::Ref<TankClassIcon> _tankClassIcon;
    std::vector<engine::Ref<HangarTankParamItem>> _tankParams;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<engine::Button> _buyCardsButton;
    engine::Ref<engine::Button> _buyTankButton;
    engine::Ref<engine::Button> _useButton;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::Button> _prevButton;
    engine::Ref<engine::Button> _skillsInfoButton;
    engine::Ref<engine::GameObject> _upgradeGives;
    engine::Ref<engine::GameObject> _masteryBonusText;
    engine::Ref<engine::GameObject> _notFound;
    engine::Ref<engine::GameObject> _unlocksAtRank;
    engine::Ref<engine::GameObject> _locked;
    engine::Ref<engine::GameObject> _updateAnimation;
    engine::Ref<engine::GameObject> _maxLevelHolder;
    /// The plate behind the level label and the price beside the upgrade button, shown with them.
    engine::Ref<engine::GameObject> _levelHolder;
    engine::Ref<engine::GameObject> _priceHolder;
    engine::Ref<engine::GameObject> _frameRarityCommon;
    engine::Ref<engine::GameObject> _frameRarityRare;
    engine::Ref<engine::GameObject> _frameRarityEpic;
    std::vector<engine::Ref<engine::RectTransform>> _rarityLights;
    engine::Ref<engine::RectTransform> _contentInfo;
    engine::Color _tankRarityCommonColor{0.68f, 0.73f, 0.78f, 1};
    engine::Color _tankRarityUncommonColor{0.36f, 0.8f, 0.42f, 1};
    engine::Color _tankRarityRareColor{0.3f, 0.55f, 1, 1};
    engine::Color _tankRarityEpicColor{0.73f, 0.42f, 1, 1};
    std::shared_ptr<engine::Template> _flyCardPrefab;
};

}  // namespace ui::hangar
