#pragma once

#include <string>

namespace framework {

/// Keeps the list of open windows that analytics reports; every dialog tells it when it opens and when it goes.
/// The analytics side registers one as a service; without one nothing is recorded.
class IWindowAnalytics {
public:
    virtual ~IWindowAnalytics() = default;
    /// `objectName` is the dialog object's name, "Alert_id:7"; the window is the part before the first "_".
    virtual void SetWindowName(const std::string& objectName) = 0;
    virtual void RemoveWindowName(const std::string& objectName) = 0;
};

}  // namespace framework
