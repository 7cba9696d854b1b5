#pragma once

#include "engine/core/Routine.h"
#include "framework/async/OperationResult.h"

#include <any>
#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace framework {

/// Lets concurrent requests for one named operation share a single execution: the first requester runs it, the
/// others wait, and the one completion reaches every requester's result holder.
template <class TOperationType>
class OperationsManager {
public:
    /// `shouldExecute` is true for the requester that must run the operation.
    void registerOperation(const TOperationType& name, std::shared_ptr<IOperationResult> result, bool& shouldExecute) {
        auto& pending = _pendingResultsByType[name];
        if (result) pending.push_back(std::move(result));
        _operationRunning[name] = true;
        shouldExecute = pending.size() < 2;
    }

    void completeOperationsWithData(const TOperationType& name, const std::any& data) {
        complete(name, [&data](IOperationResult& result) { result.setData(data); });
    }
    void completeOperationsWithError(const TOperationType& name, std::exception_ptr error) {
        complete(name, [&error](IOperationResult& result) { result.setError(error); });
    }

    void setOperationRunStatus(const TOperationType& name, bool running) { _operationRunning[name] = running; }
    bool isRunning(const TOperationType& name) const {
        const auto found = _operationRunning.find(name);
        return found != _operationRunning.end() && found->second;
    }

    /// Ends once the operation is no longer marked running; at once for a name never marked. The manager must
    /// outlive the routine.
    engine::Routine waitForOperationToComplete(TOperationType name) {
        while (isRunning(name)) co_await engine::nextFrame();
    }

private:
    template <class Deliver>
    void complete(const TOperationType& name, Deliver deliver) {
        // The list is taken and the name freed first, so that a holder refusing its delivery leaves the name
        // ready for the next registration.
        std::vector<std::shared_ptr<IOperationResult>> pending;
        if (const auto found = _pendingResultsByType.find(name); found != _pendingResultsByType.end())
            pending = std::move(found->second), found->second.clear();
        _operationRunning[name] = false;
        for (const auto& result : pending) result->reset();
        for (const auto& result : pending) deliver(*result);
    }

    std::map<TOperationType, bool> _operationRunning;
    std::map<TOperationType, std::vector<std::shared_ptr<IOperationResult>>> _pendingResultsByType;
};

}  // namespace framework
