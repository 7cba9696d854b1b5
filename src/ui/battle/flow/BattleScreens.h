#pragma once

#include "match/MatchInterfaces.h"

namespace framework {
class INotificationDispatcher;
}

namespace ui::battle {

/// The screens the match opens itself, asked for on the notification bus.
class BattleScreens final : public match::IBattleScreens {
public:
    explicit BattleScreens(framework::INotificationDispatcher& bus) : _bus(bus) {}

    /// Opens the tank choice without a shroud; the solo mode's start time travels as the dialog's data.
    void ShowTankChooseScreen(std::optional<float> startTimer) override;

private:
    framework::INotificationDispatcher& _bus;
};

}  // namespace ui::battle
