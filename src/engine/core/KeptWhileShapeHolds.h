#pragma once

#include <cstdint>
#include <utility>

namespace engine {

/// Something found by walking the world's tree (a component on an object or above it), kept while the tree keeps its
/// shape: a component comes, ends or moves with its object only by a change of that shape, so what was found last
/// cannot be stale until then. It spares a walk each frame for something that is nearly always where it was.
template <class T>
class KeptWhileShapeHolds {
public:
    /// What `find` gives, found again only if the world's tree changed shape since it was last found; `shape` is
    /// the world's `hierarchyVersion`.
    template <class Find>
    const T& get(std::uint64_t shape, Find&& find) {
        if (_foundIn != shape) {
            _value = std::forward<Find>(find)();
            _foundIn = shape;
        }
        return _value;
    }

private:
    T _value{};
    std::uint64_t _foundIn = ~std::uint64_t{0};
};

}  // namespace engine
