#pragma once

#include <string>

namespace combat {

/// Where a tank's timed states (a stun, a fire) show as icons: the health bar the battle screen made for it.
class IStateIndicators {
public:
    virtual ~IStateIndicators() = default;
    /// Shows the icon of that name for `time` seconds, or restarts the one shown.
    virtual void AddEnemyStateIndicator(float time, const std::string& indicatorName) = 0;
};

}  // namespace combat
