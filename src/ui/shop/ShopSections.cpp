/*
 * Holds what the shop views share: drawing tiles into a container and answering their taps. A draw
 * method makes a tile per entry with AddTile, sets its callback and fills it, and the callback
 * leads back to a handler here. Store packs go through BuyStorePack, which locks the input and
 * records the product in _purchases until a complete or error handler calls EndPurchase. Exchanges
 * are paid at once in gems, the free chest is granted directly, and other chests and tank cards
 * open a dialog. _gemsFlyStartPos keeps the tapped button for the flying-resources effect.
 */
#include "ui/shop/ShopSections.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/assets/AssetFields.h"
#include "engine/core/GameObject.h"
#include "framework/ui/NotificationParams.h"
#include "services/analytics/AnalyticState.h"
#include "ui/lobby/TopPanel.h"
#include "ui/shop/BankShopItem.h"
#include "ui/shop/IAPShopItem.h"
#include "ui/shop/PurchasingErrorAlert.h"
#include "ui/shop/TankShopItem.h"
#include "ui/shop/chests/CaseShopItemNew.h"
#include "ui/shop/chests/ChestRewards.h"
#include "ui/shop/offers/OfferShopItem.h"

#include <algorithm>

namespace ui::shop {

using framework::NotificationType;
using framework::ViewName;

namespace {
constexpr const char* kStartBuy = "Start Buy product ";
constexpr const char* kEndBuy = "End Buy product ";
/// The most cards a slot may be drawn again for when a card is rejected.
constexpr int kSlotDrawCount = 6;
}  // namespace

void ShopSections::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_iapShopItemPrefab", _iapShopItemPrefab);
    fields.add("_bankShopItemPrefab", _bankShopItemPrefab);
    fields.add("_tankShopItemPrefab", _tankShopItemPrefab);
    fields.add("_chestShopItemPrefab", _chestShopItemPrefab);
}

// One block is open for each entry, so each entry gets its own end. The list is emptied before the
// loop, so an EndPurchase that comes later finds nothing and ends no block twice.
void ShopSections::onDestroy() {
    // The store still answers a purchase of a closed view; the input must not stay locked meanwhile. The store keeps
    // such a purchase for the next purchase of its product.
    for (const std::string& productId : std::exchange(_purchases, {})) endBlockingOperation(kEndBuy + productId);
    BaseDialogController::onDestroy();
}

void ShopSections::Clear(engine::GameObject* container) {
    if (!container) return;
    for (engine::GameObject* child : container->children()) child->destroy();
}

void ShopSections::Play(const char* sound) {
    if (_soundService) _soundService->PlaySound(sound, false, true);
}

void ShopSections::DrawStorePacks(engine::GameObject* container, const std::vector<services::IAPProduct>& packs, bool keys) {
    Clear(container);
    if (!container || !_storeService) return;
    for (const services::IAPProduct& pack : packs) {
        const std::optional<platform::StoreProduct> product = _storeService->GetProductById(pack.ProductId);
        // A pack the store does not know has no price to show and is left out.
        if (!product) continue;
        IAPShopItem* tile = AddTile<IAPShopItem>(_iapShopItemPrefab, *container);
        if (!tile) continue;
        // The tile keeps the callback, so it holds a Ref and checks it rather than a bare this.
        // The keys flag is captured too, to choose the purchase path when the tap comes.
        tile->OnBuyItem = [self = engine::Ref<ShopSections>(this), keys](const std::string& id, engine::GameObject& at) {
            if (!self) return;
            if (keys)
                self->OnIAPKeysBuyItem(id, at);
            else
                self->OnIAPBankBuyItem(id, at);
        };
        tile->InitWithData(pack, *product);
    }
}

void ShopSections::DrawExchanges(engine::GameObject* container) {
    Clear(container);
    if (!container) return;
    for (const services::ExchangeProduct& exchange : _iapProductsSettings->ExchangeProductsList) {
        BankShopItem* tile = AddTile<BankShopItem>(_bankShopItemPrefab, *container);
        if (!tile) continue;
        tile->OnBuyItem = [self = engine::Ref<ShopSections>(this)](BankShopItem& item) {
            if (self) self->OnExchangeBuyItem(item);
        };
        tile->InitWithData(exchange);
    }
}

void ShopSections::AddChestShopItem(engine::GameObject& container, int chestId, bool isFree) {
    // Chest 0 stands for none.
    if (!_data->game->chestTable->GetRecordById(chestId)) return;
    auto* tile = AddTile<chests::CaseShopItemNew>(_chestShopItemPrefab, container);
    if (!tile) return;
    tile->OnBuyItem = [self = engine::Ref<ShopSections>(this)](chests::CaseShopItemNew& item) {
        if (self) self->OnChestBuyItem(item);
    };
    tile->InitWithData(chestId, isFree);
}

void ShopSections::DrawChests(engine::GameObject* container, bool withFree) {
    Clear(container);
    const data::PlayerRankRecord* rank = _data->game->playerRankTable->GetRecordById(_playerDataService->Rank());
    // The rank record decides which chests are offered; without one the section stays empty.
    if (!container || !rank) return;
    if (withFree) AddChestShopItem(*container, rank->idChestShop1, true);
    for (int chestId : {rank->idChestShop2, rank->idChestShop3, rank->idChestShop4}) AddChestShopItem(*container, chestId, false);
}

void ShopSections::AddOfferTile(const std::shared_ptr<services::OfferInfo>& offer, engine::GameObject& container) {
    if (!offer) return;
    if (auto* tile = AddTile<OfferShopItem>(offer->shopItemPrefab, container)) tile->InitWithData(offer, false);
}

void ShopSections::OnChestBuyItem(chests::CaseShopItemNew& tile) {
    Play("UITap");
    // The free chest is granted at once; for the others the preview dialog gets the chest id, and
    // nothing is paid here.
    if (tile.IsFree()) return GetFreeChest(tile);
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(ViewName::ShopCasePreviewScreen, framework::DialogCreationOptions::None,
                                                          std::vector<std::any>{tile.ChestId(), data::MainMenuTab::Shop}));
}

void ShopSections::GetFreeChest(chests::CaseShopItemNew& tile) {
    data::ChestRecord* chest = tile.ChestRecord();
    if (!chest) return;
    services::AnalyticState::BuyItemAnalyticState::BuyItem(chest->idItem, 0, 0, data::MoneyType::None, 1);
    {
        // The stamp of the free chest and its rewards are saved together, or neither is.
        chests::ChestGrantTransaction transaction(*_data);
        std::optional<std::vector<data::ItemData>> rewards = _data->user->user->GetItemsFromFreeChest(tile.ChestId());
        if (!rewards) return;
        chests::GrantChestRewards(*_playerDataService, std::move(*rewards), data::IncomeMoneyReasons::ShopFreeChest,
                                  data::IncomeItemReasons::ShopFreeChest);
    }
    // Sent once the transaction's scope has ended, so the opening does not start inside it.
    dispatch(NotificationType::OpenContainerFromShop, chest);
}

// The comparison is strict: with an interval of 3600 seconds, 3600 elapsed seconds are not yet due
// and 3601 are.
bool ShopSections::SlotsRefreshDue() const {
    const data::UserRecord& user = _data->user->user->Current();
    return data::SecondsBetween(user.shopTankSlotsGenerationDate, _data->user->UtcNow()) >
           _gameSettings->shopTankSlotUpdateTimeInSeconds;
}

// With an interval of 3600 and 3000 seconds elapsed it gives 600. It turns negative once a refresh
// is overdue, until the generation date moves.
double ShopSections::SlotsSecondsLeft() const {
    const data::UserRecord& user = _data->user->user->Current();
    return _gameSettings->shopTankSlotUpdateTimeInSeconds -
           data::SecondsBetween(user.shopTankSlotsGenerationDate, _data->user->UtcNow());
}

// Appends tiles for slots 1 to lastSlot and leaves clearing to the caller. With three open slots
// and lastSlot 5, slots 1 to 3 show a card, drawn now if missing, while 4 and 5 show what their
// records hold, or nothing without a record.
void ShopSections::DrawTankSlots(engine::GameObject* container, int lastSlot) {
    // Done before the container check, so the icon flag is reset even when there is nowhere to
    // draw.
    if (_preferences) {
        _preferences->SetString("NewShopTankNotifyIcon", "0");
        _preferences->Save();
    }
    if (!container) return;
    data::UserTankShopSlotTable& slots = *_data->user->userTankShopSlotTable;
    // Refreshes before the first record is read, or tiles would show cards about to be replaced.
    if (SlotsRefreshDue()) slots.GenerateAllSlots(*_gameSettings);

    const data::PlayerRankRecord* rank = _data->game->playerRankTable->GetRecordById(_data->user->user->Current().playerRank);
    const int slotCount = rank ? rank->tankCardShopSlotCount : 0;
    std::vector<int> shown;
    for (int slot = 1; slot <= lastSlot; ++slot) {
        // A card that the shop may no longer sell gives way to a new draw while the slot is open.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Looked up again on the second attempt, to see the card that GenerateTankInSlot has
            // just put there.
            data::UserTankShopSlotRecord* record = slots.GetObjectById(slot);
            // An idItem of 0 marks an empty slot. The rejected card is zeroed and saved, so it
            // does not return the next time the section is drawn.
            if (record && !_data->game->chestPlayerRankTable->CheckCorrectTankInShopSlot(record->idItem) && record->idItem != 0) {
                record->idItem = 0;
                record->Save();
            }
            // A slot with an accepted card is shown whatever the rank's slot count, and its
            // attempts end.
            if (record && record->idItem > 0) {
                if (TankShopItem* tile = AddTile<TankShopItem>(_tankShopItemPrefab, *container)) {
                    tile->OnBuyItem = [self = engine::Ref<ShopSections>(this)](TankShopItem& item) {
                        if (self) self->OnTankBuyItem(item);
                    };
                    tile->InitWithData(record, slot);
                }
                shown.push_back(record->idItem);
                break;
            }
            if (slot <= slotCount) {
                // Slots count from 1 here but GenerateTankInSlot is given slot - 1, so slot 3
                // passes 2. A successful draw goes round once more, where the new card is checked
                // and shown; a failed draw or a second rejection leaves the slot without a tile.
                if (attempt == 0 && slots.GenerateTankInSlot(*_gameSettings, slot - 1, kSlotDrawCount, shown)) continue;
                break;
            }
            // A closed slot with a record shows the rank that opens it.
            if (record)
                if (TankShopItem* tile = AddTile<TankShopItem>(_tankShopItemPrefab, *container)) tile->InitWithData(record, slot);
            break;
        }
    }
}

void ShopSections::OnTankBuyItem(TankShopItem& tile) {
    Play("UITap");
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(ViewName::TankItemPurchaseScreen,
                                                          framework::DialogCreationOptions::None, tile.Slot()));
}

void ShopSections::OnIAPBankBuyItem(const std::string& productId, engine::GameObject& position) {
    BuyStorePack(productId, position, false);
}

void ShopSections::OnIAPKeysBuyItem(const std::string& productId, engine::GameObject& position) {
    BuyStorePack(productId, position, true);
}

void ShopSections::BuyStorePack(const std::string& productId, engine::GameObject& position, bool keys) {
    // One field serves all purchases, so resources fly from the button tapped last.
    _gemsFlyStartPos.reset(&position);
    startBlockingOperation(kStartBuy + productId);
    // Recorded before the store is called, so an answer that came within the call would find its
    // entry and end the block.
    _purchases.push_back(productId);
    _storeService->BuyProduct(
        productId, *this,
        [this, keys](const std::string& id) {
            if (keys)
                OnIAPKeysBuyCompleteHandler(id);
            else
                OnIAPBankBuyCompleteHandler(id);
        },
        [this](const std::string& id) { OnIAPBuyErrorHandler(id); });
}

bool ShopSections::EndPurchase(const std::string& productId) {
    const auto open = std::find(_purchases.begin(), _purchases.end(), productId);
    // The store refuses a second purchase while one is unanswered; that refusal closes the block it opened.
    if (open == _purchases.end()) return false;
    // Removes a single entry: if the same product is listed twice, each answer ends one block and
    // the other stays open.
    _purchases.erase(open);
    endBlockingOperation(kEndBuy + productId);
    return true;
}

void ShopSections::OnIAPBankBuyCompleteHandler(const std::string& productId) {
    Play("UIBuy");
    // Ends the block before the pack is looked up, so an id missing from the catalogue still
    // unlocks the input.
    EndPurchase(productId);
    const services::IAPProduct* pack = _iapProductsSettings->GetIAPProductById(productId);
    if (!pack) return;
    _playerDataService->AddResource(pack->MoneyType, pack->Count, data::IncomeMoneyReasons::IapShop);
    dispatch(NotificationType::StartFlyGems, lobby::FlyResourcesVO{_gemsFlyStartPos, pack->Count, 0});
}

void ShopSections::OnIAPKeysBuyCompleteHandler(const std::string& productId) {
    Play("UIBuy");
    EndPurchase(productId);
    // Key packs have their own lookup, which is why the keys flag travels from the draw to this
    // handler.
    const services::IAPProduct* pack = _iapProductsSettings->GetIAPKeyProductById(productId);
    if (!pack) return;
    _playerDataService->AddResource(pack->MoneyType, pack->Count, data::IncomeMoneyReasons::IapShop);
    dispatch(NotificationType::StartFlyKeys, lobby::FlyResourcesVO{_gemsFlyStartPos, pack->Count, 0});
    dispatch(NotificationType::UpdateCaseSlots);
}

void ShopSections::OnIAPBuyErrorHandler(const std::string& productId) {
    EndPurchase(productId);
    dispatch(NotificationType::ShowAlert, PurchasingErrorAlert());
}

void ShopSections::OnExchangeBuyItem(BankShopItem& tile) {
    // For an exchange the item's cost is the price in gems and its cardCost the coins gained: cost
    // 50 and cardCost 1000 check for 50 gems and send 1000 coins flying.
    const data::ItemRecord* item = tile.ItemRecord();
    if (!item || !_playerDataService->IsEnoughGems(item->cost, true)) return;
    Play("UIBuy");
    if (!_data->user->user->BuyItem(item->id, data::OutcomeMoneyReasons::ConvertHardToSoft)) return;
    engine::Ref<engine::GameObject> from;
    if (engine::Button* button = tile.BuyButton()) from.reset(&button->gameObject());
    dispatch(NotificationType::StartFlyCoins, lobby::FlyResourcesVO{from, item->cardCost, 0});
}

}  // namespace ui::shop
