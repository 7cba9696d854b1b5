#include "framework/async/IAsyncOp.h"

#include "framework/core/Injection.h"

#include <stdexcept>

namespace framework {

engine::Routine AsyncOp::start() {
    _success = false;
    _settled = false;
    _error = nullptr;
    co_await execute();
    // A step that raised has been logged where it ended; the operation counts as failed.
    if (!_settled) fail(std::make_exception_ptr(std::runtime_error(FullTypeName(typeid(*this)) + " ended without a result")));
}

void AsyncOp::succeed(std::any data) {
    _settled = true;
    _success = true;
    _error = nullptr;
    _data = std::move(data);
}

void AsyncOp::fail(std::exception_ptr error) {
    _settled = true;
    _success = false;
    _error = std::move(error);
}

}  // namespace framework
