#pragma once

#include "engine/assets/SettingsAsset.h"
#include "platform/store/SandboxStore.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace services {

/// The prices of the store that takes no money ("Settings/SandboxStorePrices"): one line for each product that the
/// catalogue and the offers declare. A product without a line cannot be bought.
class SandboxStorePrices final : public engine::SettingsAsset {
public:
    static constexpr const char* kResourcePath = "Settings/SandboxStorePrices";

    struct Line {
        void describe(engine::Fields& fields);
        std::string ProductId;
        double Price = 0;
        std::string Currency = "USD";
    };

    void describe(engine::Fields& fields) override;
    /// The table by product id; a later line of the same product replaces an earlier one.
    std::map<std::string, platform::SandboxPrice> Table() const;
    /// The table of the asset at kResourcePath; empty, with an error logged, when it is missing or unreadable.
    static std::map<std::string, platform::SandboxPrice> Load(engine::Assets& assets);

    std::vector<Line> Prices;
};

}  // namespace services
