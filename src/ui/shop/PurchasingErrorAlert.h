#pragma once

#include "framework/ui/NotificationParams.h"

namespace ui::shop {

/// The alert of a store purchase that failed: "Shop", "Purchasing Error" and "OK", centred. The three texts are
/// the same in every language.
framework::ShowAlertNotificationParams PurchasingErrorAlert();

}  // namespace ui::shop
