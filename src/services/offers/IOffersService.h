#pragma once

#include "framework/ui/IOffersService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Fields;
}

namespace services {

/// One special offer: a store product that bundles a tank card, a chest, coins and gems for a limited time.
/// Authored in the offers settings; `timeFromStart` and `buyedCount` are kept while the game runs.
struct OfferInfo : framework::OfferInfo {
    void describe(engine::Fields& fields);

    std::string name;  ///< Text id of the title; with a tank card, a format whose {0} is the tank's name.
    int rank = 0;
    int priority = 0;
    int cardId = 0;  ///< Item of a tank card or tank level; 0 for none.
    int cardCount = 0;
    int chestId = 0;
    int moneyCount = 0;
    int goldCount = 0;
    int keyCount = 0;
    std::string ProductId;
    int timeInHours = 0;
    int multiplier = 0;
    std::shared_ptr<engine::Template> shopItemPrefab;
    std::shared_ptr<engine::Template> lobbyIconPrefab;
    std::int64_t timeFromStart = 0;
    int buyedCount = 0;
    bool isTurnOn = false;
    bool canBuyOnce = false;
};

/// The offers' state, kept as JSON in the player record's `offerOptions`.
struct OffersOptions : framework::OffersOptions {
    static constexpr int kRankSlots = 13;

    std::int64_t starterPackStartTime = 0;
    std::int64_t beginnerStarterPackStartTime = 0;
    std::int64_t superStarterPackStartTime = 0;
    std::vector<std::int64_t> ranksOfferStartTime = std::vector<std::int64_t>(kRankSlots, 0);
    std::vector<std::string> RefundOrder1, RefundOrder2, RefundOrder3;

    std::string ToJson() const;
    /// The state a JSON text holds; the defaults for anything it lacks or cannot be read.
    static OffersOptions FromJson(const std::string& text);
};

/// Starts, lists and ends the special offers, and keeps what the last offer purchase granted until it has flown.
class IOffersService : public framework::IOffersService {
public:
    virtual std::shared_ptr<OfferInfo> LastOffer() const = 0;
    virtual void setLastOffer(std::shared_ptr<OfferInfo> offer) = 0;
    virtual int& BuyedCoinsCount() = 0;
    virtual int& BuyedGemsCount() = 0;
    virtual int& BuyedCardId() = 0;
    virtual int& BuyedCardsCount() = 0;
    /// The running offers, highest priority first; ends the expired ones and saves.
    virtual std::vector<std::shared_ptr<OfferInfo>> GetCurrentOffers() = 0;
    virtual void StartStarterPackOffer() = 0;
    virtual void StartDoubleStarterPackOffer() = 0;
    virtual void StartRankOffer(int rank) = 0;
    virtual void SaveOptions() = 0;
};

}  // namespace services
