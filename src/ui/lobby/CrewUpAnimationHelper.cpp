/*
 * Turns two named animation messages into calls on the crew screen: one refreshes the count, the
 * other ends the purchase and its input lock. Other names are ignored.
 */
#include "ui/lobby/CrewUpAnimationHelper.h"

#include "engine/core/TypeRegistry.h"
#include "ui/lobby/CrewInfoScreen.h"

namespace ui::lobby {

TL_COMPONENT(CrewUpAnimationHelper);

void CrewUpAnimationHelper::describe(engine::Fields& fields) { fields.add("_crewInfoScreen", _crewInfoScreen); }

void CrewUpAnimationHelper::onMessage(std::string_view message, const std::any& argument) {
    (void)argument;
    if (!_crewInfoScreen) return;
    if (message == "CrewUpAnimationUpdateCount") _crewInfoScreen->OnCrewUpAnimationUpdateCount();
    if (message == "CrewUpAnimationEnd") _crewInfoScreen->OnCrewUpAnimationEnd();
}

}  // namespace ui::lobby
