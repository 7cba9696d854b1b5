#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

/// A small behaviour tree: composites, decorators and leaves that game code puts together and a runner ticks.
namespace engine::behaviour {

/// The result of a tick. The numbers are the ones that authored trees and their tasks use.
enum class Status { Failure = 1, Success = 2, Running = 3 };

/// What a node sees when it is ticked.
struct Context {
    GameObject& owner;  ///< The object of the runner.
    double time = 0;    ///< Game seconds.
};

/// A node of the tree. A node that returns Running is ticked again next time; one that finishes starts afresh.
class Node {
public:
    virtual ~Node() = default;

    Status tick(Context& context);
    /// Drops any work in progress, in this node and below, without finishing it.
    virtual void abort();
    bool running() const { return _running; }

    /// For a running node: the game time before which a tick would change nothing here or below and give Running
    /// again, as when all that runs is a wait. kTicksNow for a node that has to be ticked to know.
    virtual double idleUntil() const { return kTicksNow; }
    static constexpr double kTicksNow = -std::numeric_limits<double>::infinity();

protected:
    virtual void onStart(Context& context) { (void)context; }
    virtual Status update(Context& context) = 0;

private:
    bool _running = false;
};

using NodePtr = std::unique_ptr<Node>;

/// A node with children, ticked in order from the one it stopped at.
class Composite : public Node {
public:
    Composite& add(NodePtr child);
    void abort() override;
    /// Sequences and selectors tick only the child they stopped at while it runs.
    double idleUntil() const override;

protected:
    void onStart(Context&) override { _current = 0; }

    std::vector<NodePtr> _children;
    std::size_t _current = 0;
};

/// Succeeds when every child succeeds in turn; fails at the first that fails.
class Sequence final : public Composite {
protected:
    Status update(Context& context) override;
};

/// Succeeds at the first child that succeeds; fails when every child fails in turn.
class Selector final : public Composite {
protected:
    Status update(Context& context) override;
};

/// Succeeds or fails at once by a test.
class Condition final : public Node {
public:
    explicit Condition(std::function<bool(Context&)> test) : _test(std::move(test)) {}

protected:
    Status update(Context& context) override { return _test(context) ? Status::Success : Status::Failure; }

private:
    std::function<bool(Context&)> _test;
};

/// Does work; may take several ticks by returning Running.
class Action final : public Node {
public:
    explicit Action(std::function<Status(Context&)> work) : _work(std::move(work)) {}

protected:
    Status update(Context& context) override { return _work(context); }

private:
    std::function<Status(Context&)> _work;
};

/// Runs for a number of game seconds, then succeeds.
class Wait final : public Node {
public:
    explicit Wait(double seconds) : _seconds(seconds) {}

protected:
    void onStart(Context& context) override { _until = context.time + _seconds; }
    Status update(Context& context) override { return context.time >= _until ? Status::Success : Status::Running; }
    double idleUntil() const override { return _until; }

private:
    double _seconds;
    double _until = 0;
};

/// A node with one child that changes what the child's result means.
class Decorator : public Node {
public:
    explicit Decorator(NodePtr child) : _child(std::move(child)) {}
    void abort() override;
    /// Inverters and repeats only pass on a result of their child, the more so while it runs.
    double idleUntil() const override;

protected:
    NodePtr _child;
};

/// Turns success into failure and back.
class Inverter final : public Decorator {
public:
    using Decorator::Decorator;

protected:
    Status update(Context& context) override;
};

/// Runs its child again each time it finishes, `count` times or for ever (count 0). The child runs at most once a
/// tick, so a child that always finishes at once cannot hold the game up.
class Repeat final : public Decorator {
public:
    explicit Repeat(NodePtr child, int count = 0) : Decorator(std::move(child)), _count(count) {}

protected:
    void onStart(Context&) override { _done = 0; }
    Status update(Context& context) override;

private:
    int _count;
    int _done = 0;
};

// Shorthands for putting a tree together in code.
template <class... Children>
std::unique_ptr<Sequence> MakeSequence(Children&&... children) {
    auto node = std::make_unique<Sequence>();
    (node->add(std::forward<Children>(children)), ...);
    return node;
}
template <class... Children>
std::unique_ptr<Selector> MakeSelector(Children&&... children) {
    auto node = std::make_unique<Selector>();
    (node->add(std::forward<Children>(children)), ...);
    return node;
}
inline NodePtr MakeCondition(std::function<bool(Context&)> test) { return std::make_unique<Condition>(std::move(test)); }
inline NodePtr MakeAction(std::function<Status(Context&)> work) { return std::make_unique<Action>(std::move(work)); }
inline NodePtr MakeWait(double seconds) { return std::make_unique<Wait>(seconds); }
inline NodePtr MakeInverter(NodePtr child) { return std::make_unique<Inverter>(std::move(child)); }
inline NodePtr MakeRepeat(NodePtr child, int count = 0) { return std::make_unique<Repeat>(std::move(child), count); }

}  // namespace engine::behaviour
