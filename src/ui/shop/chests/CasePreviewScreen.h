#pragma once

#include "data/DataContext.h"
#include "data/gamedb/Economy.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "services/ads/IAdvertisementService.h"
#include "ui/shop/chests/ChestContentsView.h"

namespace data {
class ChestRecord;
}

namespace ui::chests {

/// The dialog of one chest slot: what its chest holds, and the ways to it: start unlocking, open at once for
/// gems at a price that falls with the time left, or shorten the wait by a video. Opened with the slot index.
class CasePreviewScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(CasePreviewScreen)

    void describe(engine::Fields& fields) override;
    void InitWithData(const std::any& data) override;

    void OnStartUnlockButtonClick();
    void OnUnlockNowButtonClick();
    void OnDecreaseChestTimeButtonClick();
    void OnCloseButtonClick(bool instant);

    int Index = 0;
    engine::GameObject* StartUnlockButton() const { return _startUnlockButton ? &_startUnlockButton->gameObject() : nullptr; }
    int UnlockNowPrice() const { return _unlockNowPrice; }

protected:
    void onAppInitialized() override;

private:
    engine::Routine UpdateUnlockNowPriceCo();
    void UpdatePrice();
    void OnVideoResult(platform::ShowResult result);
    void tap();
    void closeSelf(bool instant);
    data::UserTable* users() const;

    engine::Ref<engine::Image> _caseImage;
    engine::Ref<engine::Label> _headerText;
    ChestContentsView _contents;
    engine::Ref<engine::Label> _messageText;
    engine::Ref<engine::GameObject> _timerHolder;
    engine::Ref<engine::Label> _timerText;
    engine::Ref<engine::Label> _priceText;
    engine::Ref<engine::Button> _startUnlockButton;
    engine::Ref<engine::Button> _unlockNowButton;
    engine::Ref<engine::Button> _videoButton;
    engine::Ref<engine::Button> _closeButton;

    data::ChestRecord* _chestRecord = nullptr;
    data::MoneyType _unlockNowMoneyType = data::MoneyType::None;
    int _unlockNowPrice = 0;
    /// Set once the dialog has acted (unlock started, chest opened or closing): it acts no more.
    bool _done = false;
    bool _waitingForVideo = false;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<services::IAdvertisementService> _advertisementService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::chests
