/*
 * Switches the ClipPlayer on the same object between named states. Enabling enters the default
 * state; after that each step takes at most one transition, the first in list order that
 * qualifies. setTrigger stores its trigger and steps at once, and the trigger stays stored until a
 * transition uses it.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

TL_COMPONENT(Animator);

void Animator::describe(Fields& fields) {
    fields.add("states", _states);
    fields.add("transitions", _transitions);
    fields.add("defaultState", _defaultState);
}

const AnimatorState* Animator::find(const std::string& name) const {
    for (const AnimatorState& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::onEnable() {
    if (!_defaultState.empty()) enter(_defaultState);
}

bool Animator::enter(const std::string& name) {
    const AnimatorState* s = find(name);
    ClipPlayer* player = gameObject().getComponent<ClipPlayer>();
    if (!s || !player) {
        Log::error("{}: the animator has no state '{}' or no clip player", gameObject().name(), name);
        return false;
    }
    _state = s->name;
    player->setSpeed(s->speed);
    // A state without a clip still changes the state and speed, but starts nothing on the player.
    if (!s->clip.empty()) player->play(s->clip);
    return true;
}

void Animator::setTrigger(const std::string& trigger) {
    _triggers.insert(trigger);
    step();
}

void Animator::step() {
    if (!isActiveAndEnabled()) return;
    ClipPlayer* player = gameObject().getComponent<ClipPlayer>();
    for (const AnimatorTransition& t : _transitions) {
        if (t.from != "*" && t.from != _state) continue;
        if (t.trigger.empty()) {
            // Without a trigger, a transition waits for the player to stop, and it must name its
            // source state: "*" is skipped here.
            if (t.from == "*" || !player || player->isPlaying()) continue;
        } else if (!_triggers.count(t.trigger)) {
            continue;
        }
        _triggers.erase(t.trigger);
        enter(t.to);
        return;
    }
}

}  // namespace engine
