#pragma once

#include "framework/async/OperationResult.h"
#include "framework/async/WaitCondition.h"

#include <functional>
#include <memory>

namespace framework {

/// Waits while `predicate` holds, for at most `timeOut` seconds of game time. A time-out leaves the error
/// "Operation timed out" in the result holder, when one is given; the wait itself never raises.
class WaitUntilWithTimeout final : public AwaitableCondition<WaitUntilWithTimeout> {
public:
    WaitUntilWithTimeout(std::function<bool()> predicate, double timeOut, std::shared_ptr<IOperationResult> result = nullptr);

    bool keepWaiting() override;

private:
    std::function<bool()> _predicate;
    std::shared_ptr<IOperationResult> _result;
    double _timeOutTime = 0;
};

}  // namespace framework
