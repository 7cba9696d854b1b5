#pragma once

#include <memory>

namespace engine {
class Template;
}

namespace framework {

/// The offers' state as far as the choice of an offer's screen reads it. The offers service may keep more in a
/// class derived from it.
struct OffersOptions {
    virtual ~OffersOptions() = default;
    bool beginnerStarterPackBuyed = false;
    bool superStarterPackBuyed = false;
};

/// An offer's screens. The data of ShowDialog for OfferScreen is a std::shared_ptr<const OfferInfo>; the offers'
/// own record may derive from it.
struct OfferInfo {
    virtual ~OfferInfo() = default;
    std::shared_ptr<engine::Template> ScreenPrefab;
    /// Shown instead while neither starter pack counts as bought.
    std::shared_ptr<engine::Template> AlternativeScreenPrefab;
};

/// What the dialogs service and the start-up use of the offers service.
class IOffersService {
public:
    virtual ~IOffersService() = default;
    virtual OffersOptions& OffersOptionsObject() = 0;
    /// Reads the offers' state once the player's data is loaded; the start-up calls it.
    virtual void InitOfferOptions() = 0;
};

}  // namespace framework
