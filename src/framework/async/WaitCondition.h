#pragma once

#include "engine/core/Routine.h"

#include <memory>

namespace framework {

/// Something a routine can wait on: tested once a frame, it says whether to go on waiting. Awaiting one waits on
/// a copy of it; name it before the `co_await`, as every temporary there.
class WaitCondition {
public:
    virtual ~WaitCondition() = default;
    virtual bool keepWaiting() = 0;
};

/// The wait of a routine on a condition that others may share (a sequence, an operation that is polled elsewhere).
engine::Wait WaitOn(std::shared_ptr<WaitCondition> condition);

/// Makes a copyable condition awaitable by value.
template <class Derived>
class AwaitableCondition : public WaitCondition {
public:
    engine::Wait operator co_await() const { return WaitOn(std::make_shared<Derived>(static_cast<const Derived&>(*this))); }
};

}  // namespace framework
