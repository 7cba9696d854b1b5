#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "platform/store/StoreClient.h"
#include "services/offers/OffersSettings.h"
#include "services/store/IAPProductsSettings.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Label;
}  // namespace engine

namespace app {

/// The store's purchase sheet on screen: while a purchase waits for the player, it shows the product by the name
/// the shop gives it, and its price, above everything else, and the player pays or cancels. It lives for the whole
/// run on the game's container.
class PurchaseSheetView final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(PurchaseSheetView)

    void describe(engine::Fields& fields) override;

    /// The request shown now; none while the sheet is hidden.
    const std::optional<platform::PurchaseSheetRequest>& shown() const { return _shown; }

protected:
    void onAppInitialized() override;
    void update() override;

private:
    void show(const platform::PurchaseSheetRequest& request);
    void answer(bool pay);
    /// The name the shop gives the product in the current language: a pack's, a tank's or an offer's; its id when
    /// the catalogue does not know it.
    std::string title(const std::string& productId) const;
    /// The name of the tank that a tank, tank-level or tank-card item stands for; empty for any other item.
    std::string tankName(int itemId) const;

    framework::Inject<platform::PurchaseSheet> _sheet{this};
    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<services::IAPProductsSettings> _products{this};
    framework::Inject<services::OffersSettings> _offers{this};
    framework::Inject<data::IDBDataService> _dbData{this};
    framework::Inject<data::DataContext> _data{this};
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Label> _productLabel;
    engine::Ref<engine::Label> _priceLabel;
    engine::Ref<engine::Button> _payButton;
    engine::Ref<engine::Button> _cancelButton;
    std::optional<platform::PurchaseSheetRequest> _shown;
};

}  // namespace app
