#pragma once

#include "engine/core/Routine.h"
#include "framework/async/IAsyncOp.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>

namespace framework {

/// Runs operations one after another and stops at the first that fails: only the error handler hears of it, and
/// the completion handler is called when all have succeeded.
///     co_await OperationsSequence(capture).then(write).onError(report).onSequenceComplete(done).start();
class OperationsSequence {
public:
    explicit OperationsSequence(std::shared_ptr<IAsyncOp> first = nullptr);

    OperationsSequence& then(std::shared_ptr<IAsyncOp> operation);
    OperationsSequence& onError(std::function<void(std::exception_ptr)> handler);
    OperationsSequence& onSequenceComplete(std::function<void()> handler);
    /// The routine that runs the queue; it keeps what it needs, so the sequence itself may go.
    engine::Routine start();

private:
    struct State {
        std::function<void()> completionHandler;
        std::function<void(std::exception_ptr)> exceptionHandler;
        std::deque<std::shared_ptr<IAsyncOp>> queue;
    };
    static engine::Routine run(std::shared_ptr<State> state);

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace framework
