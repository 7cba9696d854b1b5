#pragma once

#include "engine/core/Fields.h"

#include <vector>

namespace engine {

/// A point of a curve with the slopes on either side of it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void describe(Fields& fields) {
        fields.add("time", time);
        fields.add("value", value);
        fields.add("inTangent", inTangent);
        fields.add("outTangent", outTangent);
    }
};

/// A value over time through keyframes, smooth between them (cubic Hermite) and flat beyond the ends.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    /// A straight line between two points.
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1), starting and ending flat.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    float evaluate(float time) const;
    bool empty() const { return _keys.empty(); }
    const std::vector<Keyframe>& keys() const { return _keys; }
    /// The time of the last key.
    float length() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    void describe(Fields& fields);

private:
    void sort();
    std::vector<Keyframe> _keys;
};

}  // namespace engine
