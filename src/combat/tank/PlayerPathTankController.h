#pragma once

#include "combat/tank/PathTankController.h"

#include <any>

namespace combat {

/// The local player's drive: it drives freely and turns on the spot, pushes off from rest, coasts to a stop when
/// the stick is let go, reverses at reduced effort, and holds still outside the battle, while stunned and while the
/// tutorial holds it.
class PlayerPathTankController final : public PathTankController {
public:
    TL_OWN_FRAME_STEPS(PlayerPathTankController)

    void describe(engine::Fields& fields) override;

    bool tutorialBlock = false;

protected:
    void onAppInitialized() override;
    void start() override;
    void Inputs() override;

private:
    bool Held() const;
    engine::Routine StopTank();
    float _autoBreakDelay = 1;
    float _timer = 1;
    engine::RoutineHandle _stopTank;
    std::any _speedParams;  ///< The speed notice's list, kept from step to step: it goes out every physics step.
};

}  // namespace combat
