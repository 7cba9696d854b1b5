#pragma once

#include <any>
#include <exception>
#include <optional>
#include <string>

namespace framework {

/// What an operation left behind: an error or none, and for some operations their data.
class IOperationResult {
public:
    virtual ~IOperationResult() = default;
    virtual std::exception_ptr Error() const = 0;
    virtual void setError(std::exception_ptr error) = 0;
    virtual bool Success() const = 0;
    virtual void setData(const std::any& data) = 0;
    virtual void reset() = 0;
};

/// The result of an operation that gives no data.
class OperationResult : public IOperationResult {
public:
    std::exception_ptr Error() const override { return _error; }
    void setError(std::exception_ptr error) override { _error = std::move(error); }
    bool Success() const override { return !_error; }
    void setData(const std::any&) override {}
    void reset() override { _error = nullptr; }

private:
    std::exception_ptr _error;
};

/// The result of an operation that gives a T. Data of another type is a type-conversion error (std::bad_any_cast).
template <class T>
class OperationResultOf final : public IOperationResult {
public:
    std::exception_ptr Error() const override { return _error; }
    void setError(std::exception_ptr error) override { _error = std::move(error); }
    bool Success() const override { return !_error; }
    void setData(const std::any& data) override { Data = std::any_cast<T>(data); }
    void reset() override {
        Data.reset();
        _error = nullptr;
    }

    std::optional<T> Data;

private:
    std::exception_ptr _error;
};

/// The message of an error, or the empty text for none.
std::string ErrorMessage(const std::exception_ptr& error);

}  // namespace framework
