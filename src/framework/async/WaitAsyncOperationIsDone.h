#pragma once

#include "engine/scene/SceneManager.h"
#include "framework/async/WaitCondition.h"

#include <memory>

namespace framework {

/// Waits while an asynchronous scene load is not done.
class WaitAsyncOperationIsDone final : public AwaitableCondition<WaitAsyncOperationIsDone> {
public:
    explicit WaitAsyncOperationIsDone(std::shared_ptr<const engine::SceneLoad> asyncOperation)
        : _asyncOperation(std::move(asyncOperation)) {}

    bool keepWaiting() override { return _asyncOperation && !_asyncOperation->isDone(); }

private:
    std::shared_ptr<const engine::SceneLoad> _asyncOperation;
};

}  // namespace framework
