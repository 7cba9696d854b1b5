#include "engine/ai/BehaviourTreeRunner.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

TL_COMPONENT(BehaviourTreeRunner);

void BehaviourTreeRunner::setTree(behaviour::NodePtr root) {
    if (_root && _root->running()) _root->abort();
    _root = std::move(root);
}

behaviour::Status BehaviourTreeRunner::tick() {
    if (!_root) return _lastStatus = behaviour::Status::Failure;
    behaviour::Context context{gameObject(), world().time().time()};
    return _lastStatus = _root->tick(context);
}

void BehaviourTreeRunner::update() {
    if (_ticksEveryFrame) tick();
}

// A paused tree picks up afresh when it is enabled again.
void BehaviourTreeRunner::onDisable() {
    if (_root && _root->running()) _root->abort();
}

}  // namespace engine
