/*
 * Combines the groups on an object and its ancestors by walking up the parents. Alphas multiply,
 * while each of the two switches needs every enabled group to agree. GroupsAt stores that walk as
 * raw pointers, so InteractableAmong can repeat the test without it.
 */
#include "engine/canvas/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

TL_COMPONENT(CanvasGroup);

void CanvasGroup::describe(Fields& fields) {
    fields.add("alpha", _alpha);
    fields.add("interactable", _interactable);
    fields.add("blocksRaycasts", _blocksRaycasts);
}

namespace {
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o; o = o->parent())
        o->forEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
            if (group.enabled()) visit(group);
        });
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1;
    // Two groups at 0.5 give 0.25; with no group the result stays 1.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) { return InteractableAmong(GroupsAt(object)); }

std::vector<const CanvasGroup*> CanvasGroup::GroupsAt(const GameObject& object) {
    // Disabled groups are listed too: InteractableAmong checks `enabled` at each call, so
    // switching a group on or off needs no new list.
    std::vector<const CanvasGroup*> groups;
    for (const GameObject* o = &object; o; o = o->parent())
        o->forEachComponent<CanvasGroup>([&](const CanvasGroup& group) { groups.push_back(&group); });
    return groups;
}

bool CanvasGroup::InteractableAmong(const std::vector<const CanvasGroup*>& groups) {
    return std::none_of(groups.begin(), groups.end(),
                        [](const CanvasGroup* group) { return group->enabled() && !group->interactable(); });
}

bool CanvasGroup::BlocksAt(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts(); });
    return result;
}

}  // namespace engine
