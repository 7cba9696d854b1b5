/*
 * Writes both rows of a pair so that the table stays symmetric, wrapping layer numbers to 0 to 31:
 * layer 33 acts as 1.
 */
#include "engine/physics/LayerMatrix.h"

namespace engine {

void LayerMatrix::setCollides(int a, int b, bool collide) {
    auto& rowA = _rows[static_cast<std::size_t>(a & (kLayers - 1))];
    auto& rowB = _rows[static_cast<std::size_t>(b & (kLayers - 1))];
    const std::uint32_t bitA = 1u << (a & (kLayers - 1));
    const std::uint32_t bitB = 1u << (b & (kLayers - 1));
    // Rises even when the bits already stood so; ignoreLayer adds 32.
    ++_version;
    if (collide) {
        rowA |= bitB;
        rowB |= bitA;
    } else {
        rowA &= ~bitB;
        rowB &= ~bitA;
    }
}

void LayerMatrix::ignoreLayer(int layer) {
    for (int other = 0; other < kLayers; ++other) setCollides(layer, other, false);
}

}  // namespace engine
