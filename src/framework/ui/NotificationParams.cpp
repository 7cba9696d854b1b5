/*
 * Builds the one-line log text of an alert's parameters.
 */
#include "framework/ui/NotificationParams.h"

#include <fmt/format.h>

namespace framework {

std::string ShowAlertNotificationParams::ToString() const {
    auto anyText = [](const std::any& value) -> std::string {
        if (!value.has_value()) return {};
        // any_cast matches the exact type: an int 7 prints as "7", while a long 7 falls through to
        // its type name, whose spelling depends on the compiler.
        if (const auto* text = std::any_cast<std::string>(&value)) return *text;
        if (const auto* number = std::any_cast<int>(&value)) return std::to_string(*number);
        return value.type().name();
    };
    return fmt::format(
        "[ShowAlertNotificationParams: AlertType={}, CloseDelegate={}, Payload={}, Title={}, Body={}, PositiveButtonText={}, "
        "NegativeButtonText={}]",
        engine::EnumName(alertType), closeDelegate ? "AlertCloseHandler" : "", anyText(payload), title, body, positiveButtonText,
        negativeButtonText);
}

}  // namespace framework
