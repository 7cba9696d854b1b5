/*
 * Runs the tree's ticks: Node::tick wraps update with the running flag, so onStart comes just
 * before the first update of a run, and again after a finish or an abort. Composites keep their
 * place in _current between ticks, while abort and idleUntil go down only into running children.
 */
#include "engine/ai/BehaviourTree.h"

namespace engine::behaviour {

Status Node::tick(Context& context) {
    if (!_running) {
        _running = true;
        onStart(context);
    }
    const Status status = update(context);
    if (status != Status::Running) _running = false;
    return status;
}

void Node::abort() { _running = false; }

Composite& Composite::add(NodePtr child) {
    if (child) _children.push_back(std::move(child));
    return *this;
}

void Composite::abort() {
    for (auto& child : _children)
        if (child->running()) child->abort();
    Node::abort();
}

double Composite::idleUntil() const {
    if (_current >= _children.size() || !_children[_current]->running()) return kTicksNow;
    return _children[_current]->idleUntil();
}

Status Sequence::update(Context& context) {
    // Children that succeed at once share a tick: with results Success, Success, Running, the tick
    // ends with _current at 2 and the next one resumes there. With no children the result is
    // Success.
    while (_current < _children.size()) {
        const Status status = _children[_current]->tick(context);
        if (status != Status::Success) return status;
        ++_current;
    }
    return Status::Success;
}

Status Selector::update(Context& context) {
    while (_current < _children.size()) {
        const Status status = _children[_current]->tick(context);
        if (status != Status::Failure) return status;
        ++_current;
    }
    return Status::Failure;
}

void Decorator::abort() {
    if (_child && _child->running()) _child->abort();
    Node::abort();
}

double Decorator::idleUntil() const { return _child && _child->running() ? _child->idleUntil() : kTicksNow; }

Status Inverter::update(Context& context) {
    if (!_child) return Status::Failure;
    switch (_child->tick(context)) {
        case Status::Success: return Status::Failure;
        case Status::Failure: return Status::Success;
        default: return Status::Running;
    }
}

Status Repeat::update(Context& context) {
    if (!_child) return Status::Failure;
    if (_child->tick(context) == Status::Running) return Status::Running;
    // A failed run counts like a successful one. With _count 3, the first two finishes give
    // Running and the third Success.
    ++_done;
    return _count > 0 && _done >= _count ? Status::Success : Status::Running;
}

}  // namespace engine::behaviour
