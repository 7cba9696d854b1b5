#pragma once

#include "engine/assets/SettingsAsset.h"
#include "framework/core/App.h"

#include <string>
#include <vector>

namespace framework {

/// One loading-screen tip: a localisation id, not the text itself.
struct Tip {
    std::string Text;
    void describe(engine::Fields& fields) { fields.add("Text", Text); }
};

/// The tips that the loading logo picks from.
class TipsSettings final : public engine::SettingsAsset, public ISettings {
public:
    TL_INJECTION_SELF(TipsSettings)

    void describe(engine::Fields& fields) override { fields.add("TipsList", TipsList); }

    /// The id of a tip drawn uniformly from the global generator; empty when there are none.
    std::string GetRandomTip() const;

    std::vector<Tip> TipsList;
};

}  // namespace framework
