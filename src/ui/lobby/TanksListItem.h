#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/PointerHandlers.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "services/store/IAPProductsSettings.h"
#include "services/store/IStoreService.h"

#include <functional>

namespace data {
class TankRecord;
class TankUpgradeRecord;
class WeaponRecord;
}  // namespace data

namespace ui::lobby {

class CardsProgressBar;

/// A tank's card: its picture, name, power, rarity and class, whether it is owned, its cards toward the next
/// upgrade or toward unlocking it, and the rank it unlocks at. A tap (a press and the next finger-up, without a
/// sideways drag that scrolls its list) is handed to whoever set OnItemClick. Cards are filled with InitData,
/// also before they wake, and then adjusted with the small operations below.
class TanksListItem final : public framework::DIBehaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    TL_OWN_FRAME_STEPS(TanksListItem)

    using ItemClick = std::function<void(data::TankRecord&, bool owned)>;

    void describe(engine::Fields& fields) override;

    /// Fills the card; a custom level below 0 means the tank's own level.
    void InitData(data::TankRecord& tank, int customLevel = -1);
    void OnButtonClick();
    void SetOnlyView();
    void HideLevelLabel(bool hide);
    void HideNewLabel();
    void ShowProgressBar();
    void SetCardsCount(int count);
    void SetGreyscale();
    void SetNOTGreyscale();
    void SetDestroyed(bool destroyed);
    void EnableItem();
    void DisableItem();
    void SetHoldImageFill(float fill);
    void SetNotFoundAndUnlocksAt(bool show);
    void SetRarity();
    void SetTankType();

    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override { (void)event; }

    data::TankRecord* TankRecord = nullptr;
    data::TankUpgradeRecord* CurrentTankUpgradeRecord = nullptr;
    data::WeaponRecord* CurrentTankWeaponRecord = nullptr;
    data::TankUpgradeRecord* NextTankUpgradeRecord = nullptr;
    int CurrentTankUpgradeItemId = 0, CurrentTankUpgradeId = 0;
    int NextTankUpgradeItemId = 0, NextTankUpgradeId = 0;
    bool IsOpen = false, IsFound = false;
    bool IsBoxReward = false;
    bool IsVersus = false;
    ItemClick OnItemClick;
    int FingerIndex = -1;
    engine::vec2 swipeDelta{0};

    bool IsPointerDown() const { return _isPointerDown; }
    /// Ends a press: with the finger still within the sideways limit, the tap is handed on.
    void setIsPointerDown(bool down);
    engine::Button* button() const { return _button.getOrNull(); }
    CardsProgressBar* progressBar() const { return _progressBar.getOrNull(); }

protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

private:
    void OnTurnOffAllPointerDownFields(framework::NotificationType, const framework::NotificationParams& params);
    void OnFingerUp();
    void unregisterFingerUp();
    void setShown(engine::Ref<engine::GameObject>& object, bool shown);
    data::DataContext* context() const { return _data.getOrNull(); }
    const services::IAPTankProduct* StoreProductFor(int upgradeItemId) const;

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _tankIcon;
    engine::Ref<engine::Label> _tankNameText;
    engine::Ref<engine::Label> _tankPowerText;
    engine::Ref<engine::GameObject> _tankLevel;
    engine::Ref<engine::Label> _tankLevelText;
    engine::Ref<engine::GameObject> _commonIcon, _uncommonIcon, _rareIcon, _epicIcon;
    engine::Color _commonColor{1, 1, 1, 1}, _uncommonColor{1, 1, 1, 1}, _rareColor{1, 1, 1, 1}, _epicColor{1, 1, 1, 1};
    engine::Ref<engine::Image> _rarityLight;
    engine::Ref<engine::GameObject> _typeMTBIcon, _typeLightIcon, _typeTankDestoroyerIcon;
    engine::Color _greyColor{0.55f, 0.55f, 0.55f, 1};
    engine::Ref<CardsProgressBar> _progressBar;
    engine::Ref<engine::GameObject> _cardsToUnlock;
    engine::Ref<engine::GameObject> _notFound;
    engine::Ref<engine::GameObject> _unlocksAt;
    engine::Ref<engine::Label> _unlocksAtText;
    engine::Ref<engine::Label> _tankIAPPrice;
    engine::Ref<engine::GameObject> _tankIAPPriceHolder, _tankIAPPriceIcon;
    engine::Ref<engine::GameObject> _isUsed;
    engine::Ref<engine::GameObject> _isNew;
    engine::Ref<engine::Label> _destroyed;
    engine::Ref<engine::Label> _cardsCountText;
    engine::Ref<engine::Image> _holdTimer;
    float _scaleOnPointerDown = 1.1f;
    float _scaleOnPointerDownDuraition = 0.33f;
    float _swipeThreshold = 70;

    engine::Ref<engine::GameObject> _rarityIcon, _typeIcon;
    bool _isPointerDown = false;
    int _fingerUpHandle = 0;
    bool _injected = false;

    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<services::IAPProductsSettings> _iapProductsSettings{this};
    framework::Inject<services::IStoreService> _storeService{this};
};

}  // namespace ui::lobby
