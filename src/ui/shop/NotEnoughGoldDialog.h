#pragma once

#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "services/store/IAPProductsSettings.h"
#include "services/store/IStoreService.h"

#include <optional>
#include <vector>

namespace ui::shop {

class IAPShopItem;

/// Sells the smallest gem pack larger than what a payment lacks, then lets the waiting payment go on. The data is
/// the missing gems.
class NotEnoughGoldDialog final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(NotEnoughGoldDialog)

    void describe(engine::Fields& fields) override;
    void InitWithData(const std::any& data) override;

    /// The first pack with more gems than `needGold`, else the last; null for no packs.
    static const services::IAPProduct* ChoosePack(const std::vector<services::IAPProduct>& packs, int needGold);

    void OnIAPBuyItem(const std::string& productId, engine::GameObject& position);
    void OnIAPBuyCompleteHandler(const std::string& productId);
    void OnIAPBuyErrorHandler(const std::string& productId);
    void OnCloseButtonClick();

    int needGold() const { return _needGold; }

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    void Play(const char* sound);

    framework::Inject<services::IAPProductsSettings> _iapProductsSettings{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<services::IStoreService> _storeService{this};

    engine::Ref<engine::Label> _titleTextField;
    engine::Ref<IAPShopItem> _iapShopItem;
    engine::Ref<engine::Button> _closeButton;
    int _needGold = 0;
    /// The product bought while its block is open.
    std::optional<std::string> _purchase;
};

}  // namespace ui::shop
