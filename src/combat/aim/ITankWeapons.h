#pragma once

namespace combat {

/// What the gun needs of the tank's weapons: the weapon controller on the tank's object answers it.
class ITankWeapons {
public:
    virtual ~ITankWeapons() = default;
    virtual bool IsPrimaryReloading() const = 0;
    virtual void FirePrimary() = 0;
    /// The current spread of the primary weapon, degrees.
    virtual float CurrentSpread() const = 0;
};

}  // namespace combat
