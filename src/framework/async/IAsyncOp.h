#pragma once

#include "engine/core/Routine.h"

#include <any>
#include <exception>

namespace framework {

/// An operation that runs as a routine and tells afterwards whether it succeeded, with its error or data.
class IAsyncOp {
public:
    virtual ~IAsyncOp() = default;
    virtual bool Success() const = 0;
    virtual void setSuccess(bool success) = 0;
    virtual std::exception_ptr Error() const = 0;
    virtual std::any Data() const = 0;
    /// Begins the operation; the returned routine ends with its last step.
    virtual engine::Routine start() = 0;
};

/// The usual base of an operation: `execute` does the work and calls `succeed` or `fail`. One that ends without
/// either (an error ended it) has failed.
class AsyncOp : public IAsyncOp {
public:
    bool Success() const override { return _success; }
    void setSuccess(bool success) override { _success = success; }
    std::exception_ptr Error() const override { return _error; }
    std::any Data() const override { return _data; }
    engine::Routine start() final;

protected:
    virtual engine::Routine execute() = 0;
    void succeed(std::any data = {});
    void fail(std::exception_ptr error);

private:
    bool _success = false;
    bool _settled = false;
    std::exception_ptr _error;
    std::any _data;
};

}  // namespace framework
