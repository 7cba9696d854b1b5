#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "framework/ui/AlertDialog.h"
#include "services/store/IAPProductsSettings.h"

namespace ui::shop {

/// Offers the coins a payment lacks for gems, at the rate of the catalogue's first exchange. Shown by the dialogs
/// service on ShowNotEnoughCoins, whose payload is the missing coins.
class NotEnoughCoinsDialog final : public framework::AlertDialog {
public:
    TL_OWN_FRAME_STEPS(NotEnoughCoinsDialog)

    void describe(engine::Fields& fields) override;
    void InitWithData(const std::any& data) override;

    /// The gems that buy `coins` coins at `cost` gems for `cardCost` coins, reckoned in single precision and
    /// rounded up.
    static int GemsForCoins(int cost, int cardCost, int coins);
    /// A tap beside the dialog plays the tap and, unless the dialog has no buttons, declines.
    void OnShroudClicked() override;

    int needCoins() const { return _needCoins; }
    int needGold() const { return _needGold; }

protected:
    void awake() override;

private:
    /// The conversion of the OK button; the alert has already answered and begun to close.
    void Convert();

    framework::Inject<services::IAPProductsSettings> _iapProductsSettings{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<framework::ISoundService> _sounds{this};

    /// The OK button and its label, which shows the price in gems.
    engine::Ref<engine::Button> _convertButton;
    engine::Ref<engine::Label> _convertButtonText;
    engine::Ref<engine::GameObject> _okButtonContainer;
    /// The coins the button buys, "+1250".
    engine::Ref<engine::Label> _coinsText;

    const data::ItemRecord* _itemRecord = nullptr;
    int _needCoins = 0;
    int _needGold = 0;
    bool _converted = false;
};

}  // namespace ui::shop
