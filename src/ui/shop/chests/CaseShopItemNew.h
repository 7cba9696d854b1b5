#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "services/ads/IAdvertisementService.h"

#include <functional>

namespace data {
class ChestRecord;
}

namespace ui::lobby {
class CardsProgressBar;
}

namespace ui::chests {

/// A chest tile of the shop and the battle tab. A paid tile shows how many of the chest the player's keys buy and
/// hands a tap to whoever set OnBuyItem; the free tile counts down to the next free chest, offers a video that
/// makes it due at once, and hands the take button's tap to OnBuyItem once it is due. Template: UI/Chests/CaseShopItemNew.
class CaseShopItemNew final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(CaseShopItemNew)

    static constexpr const char* kTemplate = "UI/Chests/CaseShopItemNew";
    /// What the rewarded video does to the free chest's date: moves it back this far, so the chest is due.
    static constexpr double kVideoSetsBackSeconds = 30.0 * 24 * 3600;

    void describe(engine::Fields& fields) override;

    /// Shows the chest `chestId`; a tile of a missing chest shows nothing and never buys.
    void InitWithData(int chestId, bool isFree);
    void OnBuyButtonClick();
    void OnGetFreeChestButtonClick();
    void OnAdvResult(platform::ShowResult result);
    /// What a watched video gives: the free chest's date moved back, so that it is due now.
    static void MakeFreeChestDue(data::DataContext& context);

    int ChestId() const { return _chestId; }
    data::ChestRecord* ChestRecord() const { return _chestRecord; }
    bool IsFree() const { return _isFree; }
    engine::Button* BuyButton() const { return _buyButton.getOrNull(); }
    /// Called with the tile on a tap of the buy button, or of the take button when the free chest is due.
    std::function<void(CaseShopItemNew&)> OnBuyItem;

protected:
    void onAppInitialized() override;
    void update() override;

private:
    void UpdateFreeChestTimer();
    void show(engine::Ref<engine::GameObject>& object, bool shown);
    template <class T>
    void show(engine::Ref<T>& component, bool shown);

    engine::Ref<engine::Image> _iconHolder;
    engine::Ref<engine::Label> _nameText;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Button> _getFreeButton;
    engine::Ref<engine::GameObject> _getFreeButtonTransparent;
    engine::Ref<engine::GameObject> _getFreeGreenImage;
    engine::Ref<engine::Label> _timerText;
    engine::Ref<engine::Button> _videoButton;
    engine::Ref<lobby::CardsProgressBar> _progressBar;
    engine::Ref<engine::GameObject> _countTextHolder;
    engine::Ref<engine::Label> _countText;
    engine::Ref<engine::GameObject> _greenEffect;

    int _chestId = 0;
    bool _isFree = false;
    data::ChestRecord* _chestRecord = nullptr;
    /// A video is on: its answer comes once, and a second tap waits for it.
    bool _waitingForVideo = false;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<services::IAdvertisementService> _advertisementService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::chests
