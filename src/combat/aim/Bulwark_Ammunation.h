#pragma once

#include "engine/assets/SettingsAsset.h"

#include <memory>
#include <vector>

namespace combat {

/// One kind of shell a gun can load.
struct AmmunationEntry {
    void describe(engine::Fields& fields);
    float velocity = 100;  ///< metres a second
};

/// The kinds of shells of the drive layer's guns. A tank of a match fires what its weapon motor makes and reads
/// only how many kinds there are, when its ammunition button steps through them.
class Bulwark_Ammunation final : public engine::SettingsAsset {
public:
    static constexpr const char* Path = "Bulwark Assets/Bulwark_Ammunation";
    /// The game's one instance, loaded on first use; one kind when the game has none.
    static std::shared_ptr<Bulwark_Ammunation> Instance();

    void describe(engine::Fields& fields) override;

    std::vector<AmmunationEntry> ammunations{AmmunationEntry{}};
};

}  // namespace combat
