#include "framework/async/OperationsSequence.h"

namespace framework {

OperationsSequence::OperationsSequence(std::shared_ptr<IAsyncOp> first) {
    if (first) _state->queue.push_back(std::move(first));
}

OperationsSequence& OperationsSequence::then(std::shared_ptr<IAsyncOp> operation) {
    _state->queue.push_back(std::move(operation));
    return *this;
}

OperationsSequence& OperationsSequence::onError(std::function<void(std::exception_ptr)> handler) {
    _state->exceptionHandler = std::move(handler);
    return *this;
}

OperationsSequence& OperationsSequence::onSequenceComplete(std::function<void()> handler) {
    _state->completionHandler = std::move(handler);
    return *this;
}

engine::Routine OperationsSequence::start() { return run(_state); }

engine::Routine OperationsSequence::run(std::shared_ptr<State> state) {
    while (!state->queue.empty()) {
        std::shared_ptr<IAsyncOp> operation = std::move(state->queue.front());
        state->queue.pop_front();
        engine::Routine steps;
        try {
            if (operation) steps = operation->start();
        } catch (...) {
            if (state->exceptionHandler) state->exceptionHandler(std::current_exception());
            co_return;
        }
        if (steps.valid()) co_await std::move(steps);
        if (operation && !operation->Success()) {
            if (state->exceptionHandler) state->exceptionHandler(operation->Error());
            co_return;
        }
    }
    if (state->completionHandler) state->completionHandler();
}

}  // namespace framework
