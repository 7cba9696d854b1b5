#pragma once

#include "engine/core/Component.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

/// A state of an animator: the clip it plays and at what speed.
struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1;

    void describe(Fields& fields) {
        fields.add("name", name);
        fields.add("clip", clip);
        fields.add("speed", speed);
    }
};

/// A way from one state ("*" for any) to another, taken when its trigger is set or, without a trigger, when the
/// state's clip has ended.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;

    void describe(Fields& fields) {
        fields.add("from", from);
        fields.add("to", to);
        fields.add("trigger", trigger);
    }
};

/// Chooses which clip the object's clip player plays: states joined by transitions, driven by triggers. A trigger
/// stays set until a transition uses it.
class Animator final : public Component {
public:
    TL_OWN_FRAME_STEPS(Animator)

    void describe(Fields& fields) override;

    void setTrigger(const std::string& trigger);
    void resetTrigger(const std::string& trigger) { _triggers.erase(trigger); }
    const std::string& state() const { return _state; }
    /// Enters a state at once, from the start of its clip.
    bool enter(const std::string& state);

    void addState(AnimatorState state) { _states.push_back(std::move(state)); }
    void addTransition(AnimatorTransition transition) { _transitions.push_back(std::move(transition)); }
    void setDefaultState(std::string state) { _defaultState = std::move(state); }

protected:
    void onEnable() override;
    void lateUpdate() override { step(); }

private:
    void step();
    const AnimatorState* find(const std::string& name) const;

    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _defaultState;
    std::string _state;
    std::set<std::string> _triggers;
};

}  // namespace engine
