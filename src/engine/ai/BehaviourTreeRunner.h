#pragma once

#include "engine/ai/BehaviourTree.h"
#include "engine/core/Component.h"

namespace engine {

/// Ticks a behaviour tree once a frame while enabled. A finished tree starts again on the next tick. The tree
/// changes only through its ticks and the runner.
class BehaviourTreeRunner final : public Component {
public:
    TL_OWN_FRAME_STEPS(BehaviourTreeRunner)

    void setTree(behaviour::NodePtr root);
    behaviour::Node* tree() const { return _root.get(); }

    /// Ticks now; the frame step does it by itself while the runner is enabled and ticksEveryFrame is set.
    behaviour::Status tick();
    bool ticksEveryFrame() const { return _ticksEveryFrame; }
    void setTicksEveryFrame(bool on) { _ticksEveryFrame = on; }
    behaviour::Status lastStatus() const { return _lastStatus; }

protected:
    void update() override;
    void onDisable() override;

private:
    behaviour::NodePtr _root;
    bool _ticksEveryFrame = true;
    behaviour::Status _lastStatus = behaviour::Status::Failure;
    /// Until this game time the frame's tick would only find the tree waiting, and is left out: most frames a
    /// bot's tree does nothing but wait, and walking it down to the wait reads a node at a time.
    double _idleUntil = behaviour::Node::kTicksNow;
};

}  // namespace engine
