#pragma once

#include "combat/weapons/BaseBulletMotor.h"

#include <vector>

namespace combat {

class BaseDamageHandler;

/// A high-explosive shell (and each artillery shell): its burst hurts every enemy within the damage radius, less
/// with distance down to the minimum modifier at the edge, each damage handler once per shell.
/// Special data: damage radius, minimum damage modifier.
class AreaBulletMotor final : public BaseBulletMotor {
public:
    TL_OWN_FRAME_STEPS(AreaBulletMotor)

protected:
    void Explose() override;

private:
    std::vector<engine::Ref<BaseDamageHandler>> _findedDamageHandler;
};

}  // namespace combat
