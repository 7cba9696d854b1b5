#pragma once

#include "data/DataContext.h"
#include "data/gamedb/Economy.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "services/analytics/IAnalyticsService.h"
#include "ui/shop/chests/ChestContentsView.h"

namespace data {
class ChestRecord;
class ItemRecord;
}  // namespace data

namespace ui::lobby {
class CardsProgressBar;
}

namespace ui::chests {

/// What a chest for sale holds, and its purchase for keys: bought, its contents are granted at once and the
/// opening takes over. Opened with {chest id, the tab it was opened from}.
class ShopCasePreviewScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(ShopCasePreviewScreen)

    void describe(engine::Fields& fields) override;
    void InitWithData(const std::any& data) override;

    void OnUnlockNowButtonClick();
    void OnCloseButtonClick(bool instant);
    void OnAddKeysClick();

    int ChestId = 0;
    engine::Button* UnlockNowButton() const { return _unlockNowButton.getOrNull(); }

protected:
    void onAppInitialized() override;

private:
    void OnUpdateCaseSlots(framework::NotificationType, const framework::NotificationParams&);
    void Draw();
    void tap();

    engine::Ref<engine::Image> _caseImage;
    engine::Ref<engine::Label> _headerText;
    engine::Ref<engine::Label> _messageText;
    ChestContentsView _contents;
    engine::Ref<engine::Label> _priceText;
    engine::Ref<lobby::CardsProgressBar> _progressBar;
    engine::Ref<engine::Button> _startUnlockButton;
    engine::Ref<engine::Button> _unlockNowButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _addKeysButton;

    data::MainMenuTab _mainMenuTab = data::MainMenuTab::Shop;
    data::ChestRecord* _chestRecord = nullptr;
    data::ItemRecord* _itemRecord = nullptr;
    int _unlockNowPrice = 0;
    data::MoneyType _unlockNowMoneyType = data::MoneyType::Keys;
    std::any dataArray;
    /// Set by the purchase: the preview is on its way out and sells nothing more.
    bool _bought = false;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<services::IAnalyticsService> _analyticsService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::chests
