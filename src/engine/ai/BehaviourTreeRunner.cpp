#include "engine/ai/BehaviourTreeRunner.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

TL_COMPONENT(BehaviourTreeRunner);

void BehaviourTreeRunner::setTree(behaviour::NodePtr root) {
    if (_root && _root->running()) _root->abort();
    _root = std::move(root);
    _idleUntil = behaviour::Node::kTicksNow;
}

behaviour::Status BehaviourTreeRunner::tick() {
    if (!_root) return _lastStatus = behaviour::Status::Failure;
    behaviour::Context context{gameObject(), world().time().time()};
    _lastStatus = _root->tick(context);
    _idleUntil = _root->running() ? _root->idleUntil() : behaviour::Node::kTicksNow;
    return _lastStatus;
}

void BehaviourTreeRunner::update() {
    if (!_ticksEveryFrame) return;
    // A tick before then would give Running again, as the last one did, and change nothing.
    if (world().time().time() < _idleUntil) return;
    tick();
}

// A paused tree picks up afresh when it is enabled again.
void BehaviourTreeRunner::onDisable() {
    if (_root && _root->running()) _root->abort();
    _idleUntil = behaviour::Node::kTicksNow;
}

}  // namespace engine
