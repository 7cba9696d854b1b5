#pragma once

#include "engine/animation/Curve.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// One animated number: a field of a component on the object at `path` below the clip's player ("" for the
/// player's own object). `property` is a described field, with ".x", ".y", ".z", ".w" or ".r", ".g", ".b", ".a" for a
/// part of it. `component` "Transform" offers localPosition, localScale and localEulerAngles; "GameObject" offers
/// active.
struct ClipTrack {
    std::string path;
    std::string component;
    std::string property;
    Curve curve;

    void describe(Fields& fields) {
        fields.add("path", path);
        fields.add("component", component);
        fields.add("property", property);
        fields.add("curve", curve);
    }

    /// Writes `value` into the bound field; false when the object, component or field is not there.
    bool apply(GameObject& root, float value) const;
};

/// A named moment of a clip: the player sends `function` as a message to its object when the time passes it.
struct ClipEvent {
    float time = 0;
    std::string function;
    std::string argument;

    void describe(Fields& fields) {
        fields.add("time", time);
        fields.add("function", function);
        fields.add("argument", argument);
    }
};

/// An authored animation: tracks over time and named events.
struct AnimationClip {
    std::string name;
    float length = 0;  ///< 0 takes the last key or event.
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;

    void describe(Fields& fields) {
        fields.add("name", name);
        fields.add("length", length);
        fields.add("loop", loop);
        fields.add("tracks", tracks);
        fields.add("events", events);
    }

    float duration() const;
    /// Poses every track at `time`.
    void sample(GameObject& root, float time) const;
};

}  // namespace engine
