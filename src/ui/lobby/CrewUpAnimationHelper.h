#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ui::lobby {

class CrewInfoScreen;

/// Sits on the crew screen's crew-up animation and hands its two events to the screen.
class CrewUpAnimationHelper final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(CrewUpAnimationHelper)

    void describe(engine::Fields& fields) override;
    void onMessage(std::string_view message, const std::any& argument) override;

private:
    engine::Ref<CrewInfoScreen> _crewInfoScreen;
};

}  // namespace ui::lobby
