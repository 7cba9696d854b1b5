#pragma once

namespace combat {

/// The ring of dots round the barrel's aim, as the battle screen provides it: the crosshair dashboard sets both
/// values every frame.
class ISpreadCrosshair {
public:
    virtual ~ISpreadCrosshair() = default;
    /// The ring's scale: 1 draws it at its authored radius.
    virtual float Scale() const = 0;
    virtual void SetScale(float scale) = 0;
    /// The lit share of the dots, 0 to 1: the reload done.
    virtual float FillAmount() const = 0;
    virtual void SetFillAmount(float fill) = 0;
};

}  // namespace combat
