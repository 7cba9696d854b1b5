#pragma once

#include "engine/canvas/Button.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "services/offers/IOffersService.h"

#include <memory>

namespace ui::shop {

/// What the two offer dialogs share: they close once, and on closing let the lobby go on after the offer it
/// showed last.
class OfferDialog : public framework::BaseDialogController {
public:
    void describe(engine::Fields& fields) override;

    void OnCloseButtonClick(bool instant);
    const std::shared_ptr<services::OfferInfo>& offer() const { return _offerInfo; }

protected:
    void onAppInitialized() override;
    void onClosedInternal() override;
    /// Closes through the dialogs service, so that the shroud goes with the dialog; later calls do nothing.
    void closeOnce(bool instant);
    /// Counts `offer` down in `label` and closes at once when its time is up; an empty label for an offer without
    /// hours.
    void StartCountdown(engine::Ref<engine::Label>& label);

    std::shared_ptr<services::OfferInfo> _offerInfo;
    bool _closing = false;
    engine::Ref<engine::Button> _closeButton;

    framework::Inject<services::IOffersService> _offersService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
};

}  // namespace ui::shop
