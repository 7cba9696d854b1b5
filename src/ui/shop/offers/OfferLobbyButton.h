#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "services/offers/IOffersService.h"

#include <memory>

namespace ui::shop {

/// The icon of the top running offer on the lobby's battle tab, with its countdown; a tap opens the offer's dialog.
/// It removes itself when the offer's time is up. Made from the offer's `lobbyIconPrefab`.
class OfferLobbyButton final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(OfferLobbyButton)

    void describe(engine::Fields& fields) override;

    void InitWithData(std::shared_ptr<services::OfferInfo> offer);
    void OnOfferLobbyButtonClick();
    const std::shared_ptr<services::OfferInfo>& offer() const { return _offerInfo; }

protected:
    void onAppInitialized() override;

private:
    std::shared_ptr<services::OfferInfo> _offerInfo;
    engine::Ref<engine::Label> _timerText;
    engine::Ref<engine::Button> _button;
};

}  // namespace ui::shop
