/*
 * Turns a stored exception into text by rethrowing it, since its type shows only when it is
 * caught.
 */
#include "framework/async/OperationResult.h"

#include <stdexcept>

namespace framework {

std::string ErrorMessage(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace framework
