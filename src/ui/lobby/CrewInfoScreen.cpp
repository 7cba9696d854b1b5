/*
 * Sells the next crew member for gems and shows the count and price. A purchase locks input and
 * plays the crew-up clip, whose events come back through OnCrewUpAnimationUpdateCount and
 * OnCrewUpAnimationEnd. _buying marks that span and pairs the start of the lock with its single
 * release.
 */
#include "ui/lobby/CrewInfoScreen.h"

#include "data/gamedb/ItemTables.h"
#include "data/userdb/UserDBManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"

#include <fmt/format.h>

namespace ui::lobby {

TL_COMPONENT(CrewInfoScreen);

void CrewInfoScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_buyButton", _buyButton);
    fields.add("_closeButton", _closeButton);
    fields.add("_priceText", _priceText);
    fields.add("_crewsCountText", _crewsCountText);
    fields.add("_crewsUpAnimation", _crewsUpAnimation);
}

void CrewInfoScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_buyButton) _buyButton->onClick.add(*this, [this] { OnBuyButtonClick(); });
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
}

void CrewInfoScreen::onDestroy() {
    // Closed in the middle of the animation, the lock it holds goes with it.
    if (_buying) endBlockingOperation();
    // Cleared after the release, so a late animation end finds no lock to give back.
    _buying = false;
    BaseDialogController::onDestroy();
}

void CrewInfoScreen::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    if (_crewsUpAnimation) _crewsUpAnimation->stop();
    UpdateCount();
    UpdatePrice();
}

void CrewInfoScreen::InitView() {
    UpdateCount();
    UpdatePrice();
}

void CrewInfoScreen::UpdateCount() {
    if (_crewsCountText)
        _crewsCountText->setText(fmt::format("{}/{}", _playerDataService->CrewCount(), _playerDataService->MaxCrewCount()));
}

void CrewInfoScreen::UpdatePrice() {
    // At the maximum the button disappears: 2 of 3 still offers one, 3 of 3 does not.
    if (_buyButton) _buyButton->gameObject().setActive(_playerDataService->CrewCount() < _playerDataService->MaxCrewCount());
    if (const data::ItemRecord* crew = _playerDataService->ItemCrew(); crew && _priceText)
        _priceText->setText(fmt::format("{}", crew->cost));
}

void CrewInfoScreen::OnBuyButtonClick() {
    const data::ItemRecord* crew = _playerDataService->ItemCrew();
    if (_buying || !crew || !_data || !_data->user) return;
    if (!_playerDataService->IsEnoughGems(crew->cost, /*showDialog=*/true)) return;
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    // A refused purchase leaves before the lock is taken, so there is nothing to undo.
    if (!_data->user->user->BuyItem(crew->id, data::OutcomeMoneyReasons::ConvertHardToSoft)) return;
    // The price and the button change at once, while the count label waits for the animation's own
    // event.
    UpdatePrice();
    dispatch(framework::NotificationType::UpdateCrewInfo);
    // Set before the clip starts, because OnCrewUpAnimationEnd does nothing while this is false
    // and the lock would stay.
    _buying = true;
    startBlockingOperation();
    // Without its animation the purchase ends here.
    if (!_crewsUpAnimation || !_crewsUpAnimation->play(kCrewUpClip)) {
        UpdateCount();
        OnCrewUpAnimationEnd();
    }
}

void CrewInfoScreen::OnCrewUpAnimationEnd() {
    // An end event without a purchase must not release a lock this screen did not take.
    if (!_buying) return;
    _buying = false;
    endBlockingOperation();
}

void CrewInfoScreen::OnCloseButtonClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    HandleCloseButton();
}

}  // namespace ui::lobby
