#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <vector>

namespace engine {

/// A ribbon that follows its object and fades over `time` seconds. A negative time parks the trail: it lays no
/// points until the time is positive again (the pools park trails this way).
class TrailRenderer final : public Component {
public:
    TL_OWN_FRAME_STEPS(TrailRenderer)

    struct Point {
        vec3 position{0};
        float born = 0;
    };

    void describe(Fields& fields) override;

    float time = 0.5f;
    float startWidth = 0.3f;
    float endWidth = 0;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.2f;
    bool emitting = true;
    bool additive = false;
    MaterialPtr sharedMaterial;

    /// The trail's own material (its "_TintColor" multiplies the colours).
    Material& material();
    void clear() { _points.clear(); }
    const std::vector<Point>& points() const { return _points; }
    float clock() const { return _clock; }

    /// Moves the trail's clock on by `seconds`, drops old points and lays a new one where the object is.
    void simulate(float seconds);

    static const std::vector<TrailRenderer*>& all();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<Point> _points;
    float _clock = 0;
    bool _ownMaterial = false;
};

}  // namespace engine
