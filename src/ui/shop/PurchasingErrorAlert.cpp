/*
 * Builds the same one-button alert on each call; the views dispatch it with ShowAlert when the
 * store reports that a purchase failed.
 */
#include "ui/shop/PurchasingErrorAlert.h"

namespace ui::shop {

framework::ShowAlertNotificationParams PurchasingErrorAlert() {
    framework::ShowAlertNotificationParams alert;
    alert.alertType = framework::AlertDialogType::Ok;
    alert.title = "Shop";
    alert.titleAlignment = framework::kAlignCentred;
    alert.body = "Purchasing Error";
    alert.bodyAlignment = framework::kAlignCentred;
    alert.positiveButtonText = "OK";
    return alert;
}

}  // namespace ui::shop
