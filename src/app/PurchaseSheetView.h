#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "platform/store/StoreClient.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Label;
}  // namespace engine

namespace app {

/// The store's purchase sheet on screen: while a purchase waits for the player, it shows the product and its price
/// above everything else, and the player pays or cancels. It lives for the whole run on the game's container.
class PurchaseSheetView final : public framework::DIBehaviour {
public:
    void describe(engine::Fields& fields) override;

    /// The request shown now; none while the sheet is hidden.
    const std::optional<platform::PurchaseSheetRequest>& shown() const { return _shown; }

protected:
    void onAppInitialized() override;
    void update() override;

private:
    void show(const platform::PurchaseSheetRequest& request);
    void answer(bool pay);

    framework::Inject<platform::PurchaseSheet> _sheet{this};
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Label> _productLabel;
    engine::Ref<engine::Label> _priceLabel;
    engine::Ref<engine::Button> _payButton;
    engine::Ref<engine::Button> _cancelButton;
    std::optional<platform::PurchaseSheetRequest> _shown;
};

}  // namespace app
