#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// Which layers touch which: a symmetric table over the 32 layers. Casts are not bound by it; they take a mask.
class LayerMatrix final {
public:
    static constexpr int kLayers = 32;

    LayerMatrix() { _rows.fill(~0u); }

    bool collides(int a, int b) const { return (row(a) >> b) & 1u; }
    void setCollides(int a, int b, bool collide);
    /// Makes `layer` touch nothing, itself included.
    void ignoreLayer(int layer);

    /// The mask of layers that `layer` touches.
    std::uint32_t row(int layer) const { return _rows[static_cast<std::size_t>(layer & (kLayers - 1))]; }

    /// Grows with every change, so that the physics world knows to refilter what it holds.
    unsigned version() const { return _version; }

private:
    std::array<std::uint32_t, kLayers> _rows;
    unsigned _version = 0;
};

}  // namespace engine
