#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <optional>
#include <vector>

namespace combat {

/// The places a battle scene offers its bots to drive to; bots' route points live under this object too.
class BotNavPathController final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(BotNavPathController)

    void describe(engine::Fields& fields) override { fields.add("pathPoints", pathPoints); }

    /// One destination drawn uniformly; none when the scene lists none.
    std::optional<engine::vec3> GetRandomPoint() const;

    std::vector<engine::Ref<engine::GameObject>> pathPoints;
};

}  // namespace combat
