#pragma once

#include "engine/core/Enum.h"
#include "framework/ui/ViewName.h"

#include <any>
#include <functional>
#include <string>

namespace framework {

class IDialogController;

enum class AlertDialogType : std::int32_t { Ok = 0, YesNo = 1, None = 2 };
constexpr auto EnumTable(AlertDialogType) {
    return std::array{std::pair{AlertDialogType::Ok, "Ok"}, std::pair{AlertDialogType::YesNo, "YesNo"},
                      std::pair{AlertDialogType::None, "None"}};
}

enum class AlertCloseResult : std::int32_t { Positive = 0, Negative = 1 };
constexpr auto EnumTable(AlertCloseResult) {
    return std::array{std::pair{AlertCloseResult::Positive, "Positive"}, std::pair{AlertCloseResult::Negative, "Negative"}};
}

/// What an alert calls with the player's answer and the payload it was given.
using AlertCloseHandler = std::function<void(AlertCloseResult, const std::any& payload)>;

/// The label alignment that centres text both ways.
inline constexpr int kAlignCentred = 514;

/// The parameter of ShowDialog.
struct ShowDialogNotificationParams {
    ViewName viewName = ViewName::ResultScreen;
    DialogCreationOptions options = DialogCreationOptions::None;
    std::any data;
    std::function<void(IDialogController&)> createCallback;

    static ShowDialogNotificationParams Get(ViewName viewName, DialogCreationOptions options = DialogCreationOptions::None,
                                            std::any data = {}) {
        return {viewName, options, std::move(data), nullptr};
    }
};

/// The parameter of CloseDialog.
struct CloseDialogNotificationParams {
    ViewName viewName = ViewName::ResultScreen;
    bool instant = false;

    static CloseDialogNotificationParams Get(ViewName viewName, bool instant = false) { return {viewName, instant}; }
};

/// The parameter of ShowAlert (and of ShowNotEnoughCoins): texts already localised by the sender.
struct ShowAlertNotificationParams {
    AlertDialogType alertType = AlertDialogType::Ok;
    AlertCloseHandler closeDelegate;
    std::any payload;
    std::string title;
    int titleAlignment = 0;
    std::string body;
    int bodyAlignment = 0;
    std::string positiveButtonText;
    std::string negativeButtonText;

    /// "[ShowAlertNotificationParams: AlertType=Ok, CloseDelegate=, Payload=, Title=..., ...]" for the log.
    std::string ToString() const;
};

/// The parameter of UIBlockingOperationStart and UIBlockingOperationEnd when the sender names the operation.
struct UIBlockingNotificationParams {
    std::string OperationDesctiption;
};

}  // namespace framework
