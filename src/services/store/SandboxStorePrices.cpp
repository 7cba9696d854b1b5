/*
 * Turns the price lines of a settings asset into the lookup table for the sandbox store. Load
 * fetches the asset and passes it through Table; a missing asset or a standard exception ends in
 * an empty table, so the caller needs no handling of its own.
 */
#include "services/store/SandboxStorePrices.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace services {

TL_SETTINGS(SandboxStorePrices);

void SandboxStorePrices::Line::describe(engine::Fields& fields) {
    fields.add("ProductId", ProductId);
    fields.add("Price", Price);
    fields.add("Currency", Currency);
}

void SandboxStorePrices::describe(engine::Fields& fields) { fields.add("Prices", Prices); }

std::map<std::string, platform::SandboxPrice> SandboxStorePrices::Table() const {
    std::map<std::string, platform::SandboxPrice> table;
    // A skipped line leaves an earlier one standing: 1.99 followed by 0 for the same product keeps
    // 1.99.
    for (const Line& line : Prices)
        if (!line.ProductId.empty() && line.Price > 0) table[line.ProductId] = platform::SandboxPrice{line.Price, line.Currency};
    return table;
}

std::map<std::string, platform::SandboxPrice> SandboxStorePrices::Load(engine::Assets& assets) {
    try {
        if (const auto prices = assets.load<SandboxStorePrices>(kResourcePath)) return prices->Table();
        engine::Log::error("Missing settings asset {}", kResourcePath);
    } catch (const std::exception& error) {
        engine::Log::error("Unreadable settings asset {}: {}", kResourcePath, error.what());
    }
    return {};
}

}  // namespace services
