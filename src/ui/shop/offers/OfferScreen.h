#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/core/Ref.h"
#include "services/store/IStoreService.h"
#include "ui/shop/offers/OfferContent.h"
#include "ui/shop/offers/OfferDialog.h"

namespace ui::shop {

/// The dialog of one offer: its name, what it holds, the time it has left and its store price. Bought, it closes;
/// when its time runs out it closes at once.
class OfferScreen final : public OfferDialog {
public:
    TL_OWN_FRAME_STEPS(OfferScreen)

    void describe(engine::Fields& fields) override;

    void InitWithData(const std::any& data) override;
    void OnBuyButtonClick();
    void OnClickTankItem();

protected:
    void onAppInitialized() override;

private:
    OfferContent _content;
    engine::Ref<engine::Button> _buyButton, _tankButton;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<services::IStoreService> _storeService{this};
};

}  // namespace ui::shop
