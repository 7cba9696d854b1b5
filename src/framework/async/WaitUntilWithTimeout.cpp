#include "framework/async/WaitUntilWithTimeout.h"

#include "engine/core/World.h"

#include <stdexcept>

namespace framework {
namespace {
double GameTime() {
    const engine::World* world = engine::World::current();
    return world ? world->time().time() : 0;
}
}  // namespace

WaitUntilWithTimeout::WaitUntilWithTimeout(std::function<bool()> predicate, double timeOut,
                                           std::shared_ptr<IOperationResult> result)
    : _predicate(std::move(predicate)), _result(std::move(result)), _timeOutTime(GameTime() + timeOut) {
    if (_result) _result->reset();
}

bool WaitUntilWithTimeout::keepWaiting() {
    if (GameTime() < _timeOutTime) return _predicate && _predicate();
    if (_result) _result->setError(std::make_exception_ptr(std::runtime_error("Operation timed out")));
    return false;
}

}  // namespace framework
