/*
 * Draws the shop sections into their containers, keeps the tank cards and offers current and
 * scrolls to the requested section. InitWithData draws everything and starts the scroll routine,
 * which waits for the layout. After that the tank section is redrawn on ShopTankListUpdate or when
 * update finds the slots due for a refresh, and the offers on UpdateOffersView. Each draw empties
 * its container first, so a section can be drawn again. _additionalOffers holds the offer rows
 * cloned by the last draw, which the next draw must destroy.
 */
#include "ui/shop/ShopScreen.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/assets/Template.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/NotificationHandler.h"
#include "services/analytics/AnalyticState.h"
#include "ui/shop/chests/ChestRewards.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ui::shop {

using framework::NotificationParams;
using framework::NotificationType;

TL_COMPONENT(ShopScreen);
TL_COMPONENT(ShopOfferTab);

namespace {
/// The slots the shop shows; the instant shop shows one more.
constexpr int kShopSlots = 5;
// Frames that ScrollToShopTab lets pass before it measures positions.
constexpr int kLayoutFrames = 4;
constexpr float kHeadingHeight = 60;

}  // namespace

void ShopScreen::describe(engine::Fields& fields) {
    ShopSections::describe(fields);
    fields.add("_keysTabContainer", _keysTabContainer);
    fields.add("_tanksTabContainer", _tanksTabContainer);
    fields.add("_chestTabContainer", _chestTabContainer);
    fields.add("_bankTabContainer", _bankTabContainer);
    fields.add("_exchangeTabContainer", _exchangeTabContainer);
    fields.add("_firstOfferContainer", _firstOfferContainer);
    fields.add("_offerTabContainer", _offerTabContainer);
    fields.add("_firstOfferTab", _firstOfferTab);
    fields.add("_offerTab", _offerTab);
    fields.add("_offersDescription", _offersDescription);
    fields.add("_tanksTabNextTimer", _tanksTabNextTimer);
    fields.add("_scroll", _scroll);
}

void ShopScreen::onAppInitialized() {
    ShopSections::onAppInitialized();
    subscribe(NotificationType::ShopTankListUpdate, &ShopScreen::OnShopTankListUpdate);
    subscribe(NotificationType::UpdateOffersView, &ShopScreen::OnUpdateOffersView);
    dispatch(NotificationType::SwitchToShop);
}

// The data and the stored shop tab are ignored: the shop always opens with every section drawn.
void ShopScreen::InitWithData(const std::any&) {
    _additionalOffers.clear();
    InitTabs();
    startRoutine(ScrollToShopTab(), "ScrollToShopTab");
}

engine::Routine ShopScreen::ScrollToShopTab() {
    const data::ShopTab tab = _playerDataService->shopTab;
    engine::GameObject* section = tab == data::ShopTab::Bank     ? _bankTabContainer.getOrNull()
                                  : tab == data::ShopTab::Chests ? _chestTabContainer.getOrNull()
                                                                 : nullptr;
    if (!section || !_scroll) co_return;
    // The section may be destroyed during the wait, so it is held by a Ref and checked again
    // afterwards.
    engine::Ref<engine::GameObject> target(section);
    // The nested grids settle their heights over a few layout passes.
    for (int frame = 0; frame < kLayoutFrames; ++frame) co_await engine::nextFrame();
    engine::RectTransform* content = _scroll->content();
    auto* viewport = _scroll->gameObject().getComponent<engine::RectTransform>();
    auto* rect = target ? target->getComponent<engine::RectTransform>() : nullptr;
    if (!content || !viewport || !rect) co_return;
    // The distance the content can scroll: 3000 of content in a viewport of 1000 gives 2000.
    // Content that fits leaves nothing to scroll and no range to divide by, so the routine ends.
    const float range = content->size().y - viewport->size().y;
    if (range <= 0) co_return;
    // The section's heading stands just above its tiles.
    const float top = -rect->anchoredPosition().y - rect->size().y * (1 - rect->pivot().y) - kHeadingHeight;
    // A heading 600 below the content's top in a range of 2000 gives 0.3. The clamp keeps a
    // section near the end, whose offset exceeds the range, at 1.
    _scroll->setNormalizedPosition({0, std::clamp(top / range, 0.0f, 1.0f)});
}

void ShopScreen::InitTabs() {
    services::AnalyticState::WindowAnalyticState::shopTab = "Tanks";
    DrawKeysTab();
    DrawTanksTab();
    DrawCasesTab();
    DrawBankTab();
    DrawExchangeTab();
    DrawOfferTab();
}

void ShopScreen::DrawKeysTab() { DrawStorePacks(_keysTabContainer.getOrNull(), _iapProductsSettings->IAPKeysProductsList, true); }

void ShopScreen::DrawBankTab() { DrawStorePacks(_bankTabContainer.getOrNull(), _iapProductsSettings->IAPProductsList, false); }

void ShopScreen::DrawExchangeTab() { DrawExchanges(_exchangeTabContainer.getOrNull()); }

void ShopScreen::DrawTanksTab() {
    engine::GameObject* container = _tanksTabContainer.getOrNull();
    Clear(container);
    if (!container) return;
    // The free chest is added first to stand before the cards; DrawTankSlots appends and does not
    // clear, so the tile survives.
    if (const data::PlayerRankRecord* rank = _data->game->playerRankTable->GetRecordById(_playerDataService->Rank()))
        AddChestShopItem(*container, rank->idChestShop1, true);
    DrawTankSlots(container, kShopSlots);
}

// False because the free chest already stands in the tank section.
void ShopScreen::DrawCasesTab() { DrawChests(_chestTabContainer.getOrNull(), false); }

void ShopScreen::DrawOfferTab() {
    Clear(_offerTabContainer.getOrNull());
    // The copied rows are siblings of the second offer's row, outside the cleared containers, so
    // they are destroyed one by one.
    for (engine::Ref<engine::GameObject>& row : _additionalOffers)
        if (row) row->destroy();
    _additionalOffers.clear();
    Clear(_firstOfferContainer.getOrNull());

    // A list of its own, since the first offer is erased from it below.
    std::vector<std::shared_ptr<services::OfferInfo>> offers =
        _offersService ? _offersService->GetCurrentOffers() : std::vector<std::shared_ptr<services::OfferInfo>>{};
    if (offers.empty()) {
        if (_offerTab) _offerTab->setActive(false);
        if (_firstOfferTab) _firstOfferTab->setActive(false);
        if (_offersDescription) _offersDescription->setActive(true);
        return;
    }
    if (_offersDescription) _offersDescription->setActive(false);
    if (_firstOfferTab) _firstOfferTab->setActive(true);
    if (_firstOfferContainer) AddOfferTile(offers.front(), *_firstOfferContainer);
    offers.erase(offers.begin());
    if (offers.empty()) {
        if (_offerTab) _offerTab->setActive(false);
        return;
    }
    // A redraw with a single offer hid the row; a second offer needs it again.
    if (_offerTab) _offerTab->setActive(true);
    // With four offers the first is already placed and three remain: index 0 fills the second
    // offer's row, and 1 and 2 each get a copy, at sibling index 1 and 2.
    for (std::size_t i = 0; i < offers.size(); ++i) {
        if (i == 0) {
            if (_offerTabContainer) AddOfferTile(offers[i], *_offerTabContainer);
            continue;
        }
        if (!_offerTab) break;
        // Further offers get a row of their own, a copy of the second offer's row placed after the rows before it.
        engine::GameObject& row = engine::Clone(*_offerTab, _offerTab->parent());
        row.setSiblingIndex(static_cast<int>(i));
        // Remembered before the checks below, so that the next draw destroys the row even if it
        // got no tile.
        _additionalOffers.emplace_back(&row);
        auto* tab = row.getComponent<ShopOfferTab>();
        if (!tab || !tab->Container) continue;
        // The row is copied after the second offer's tile was added, so a tile copied along with
        // it is removed before the new one goes in.
        Clear(tab->Container.getOrNull());
        AddOfferTile(offers[i], *tab->Container);
    }
}

void ShopScreen::update() {
    ShopSections::update();
    // Checked each frame, and relies on GenerateAllSlots moving the generation date; if the date
    // stayed old, the section would be redrawn every frame.
    if (SlotsRefreshDue()) {
        _data->user->userTankShopSlotTable->GenerateAllSlots(*_gameSettings);
        DrawTanksTab();
    }
    UpdateTimer();
}

void ShopScreen::UpdateTimer() {
    if (!_tanksTabNextTimer) return;
    _tanksTabNextTimer->setText(_localeService->GetString("ids_new_tanks_available_in") + " " +
                                chests::FormatCountdown(SlotsSecondsLeft()));
}

void ShopScreen::OnShopTankListUpdate(NotificationType, const NotificationParams&) { DrawTanksTab(); }

void ShopScreen::OnUpdateOffersView(NotificationType, const NotificationParams&) { DrawOfferTab(); }

}  // namespace ui::shop
