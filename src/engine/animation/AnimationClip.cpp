/*
 * Poses an object and those below it from curves: sample evaluates each track at one time, and
 * apply finds the target by path, component and property and writes the number. Transform and the
 * active flag go through their own setters. Other components are reached through describe, with
 * FieldWriter as the visitor that saves the named field, alters it and loads it back. No lookup is
 * kept between calls.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

/// Loading one value into a field from code: no file, no links.
class DirectContext final : public FieldContext {
public:
    [[noreturn]] void fail(int, const std::string& message) const override { throw std::invalid_argument(message); }
    void resolveLater(const FieldValue&, std::function<bool(Object*)>, std::string) override {}
};

int PartIndex(char part) {
    switch (part) {
        case 'x':
        case 'r': return 0;
        case 'y':
        case 'g': return 1;
        case 'z':
        case 'b': return 2;
        case 'w':
        case 'a': return 3;
        default: return -1;
    }
}

/// Saves the named field, changes it, and loads it back.
class FieldWriter final : public Fields {
public:
    FieldWriter(std::string_view name, int part, float value) : _name(name), _part(part), _value(value) {}
    bool written = false;

protected:
    void visit(std::string_view name, const FieldAccess& access) override {
        if (written || name != _name) return;
        FieldValue v = access.save();
        DirectContext context;
        // The list was saved from the live field, so ".y" replaces item 1 and the other items keep
        // their present values.
        if (_part >= 0 && v.kind == FieldValue::Kind::List && _part < static_cast<int>(v.items.size())) {
            v.items[static_cast<size_t>(_part)] = FieldValue::Real(_value);
        } else if (_part >= 0 && v.kind == FieldValue::Kind::Text) {
            // Text is writable only by part, as a hex colour; ".w" and ".a" both reach alpha.
            Color c = Color::FromHex(v.text);
            float* parts[] = {&c.r, &c.g, &c.b, &c.a};
            if (_part > 3) return;
            *parts[_part] = _value;
            v = FieldValue::Text(c.ToHex());
        } else if (v.kind == FieldValue::Kind::Bool) {
            v = FieldValue::Bool(_value > 0.5f);
        } else if (v.kind == FieldValue::Kind::Int) {
            // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5
            // becomes -3.
            v = FieldValue::Int(static_cast<std::int64_t>(std::lround(_value)));
        } else if (v.kind == FieldValue::Kind::Real) {
            v = FieldValue::Real(_value);
        } else {
            // Text without a part, or a part beyond the end of a list, leaves the field alone and
            // written false, which apply passes on as its result.
            return;
        }
        access.load(v, context);
        written = true;
    }

private:
    std::string_view _name;
    int _part;
    float _value;
};

}  // namespace

bool ClipTrack::apply(GameObject& root, float value) const {
    GameObject* target = path.empty() ? &root : root.find(path);
    if (!target) return false;
    std::string_view name = property;
    int part = -1;
    // "color.r" becomes name "color" and part 0. An unknown letter is cut off as well but leaves
    // part at -1.
    if (name.size() > 2 && name[name.size() - 2] == '.') {
        part = PartIndex(name.back());
        name.remove_suffix(2);
    }
    if (component == "GameObject") {
        if (name != "active") return false;
        target->setActive(value > 0.5f);
        return true;
    }
    if (component == "Transform") {
        Transform& t = target->transform();
        // Reads the whole vector first, so the two axes that the track doesn't name survive the
        // write. An unknown name falls through to the angles here and is refused on the next line,
        // before anything is set.
        vec3 v = name == "localPosition" ? t.localPosition() : name == "localScale" ? t.localScale() : t.localEulerAngles();
        if (name != "localPosition" && name != "localScale" && name != "localEulerAngles") return false;
        if (part < 0 || part > 2) return false;
        v[part] = value;
        if (name == "localPosition")
            t.setLocalPosition(v);
        else if (name == "localScale")
            t.setLocalScale(v);
        else
            t.setLocalEulerAngles(v);
        return true;
    }
    for (const auto& c : target->components()) {
        if (c->destroyRequested() || c->typeName() != component) continue;
        FieldWriter writer(name, part, value);
        c->describe(writer);
        // The first component of this type that isn't being destroyed decides the result; a second
        // one of the same type is not tried.
        return writer.written;
    }
    return false;
}

float AnimationClip::duration() const {
    // A positive length wins even over later keys. With length 0, a curve of length 1.5 and an
    // event at 2 give 2.
    if (length > 0) return length;
    float end = 0;
    for (const ClipTrack& t : tracks) end = std::max(end, t.curve.length());
    for (const ClipEvent& e : events) end = std::max(end, e.time);
    return end;
}

void AnimationClip::sample(GameObject& root, float time) const {
    // The result of apply is ignored, so a track without a target is passed over and the rest
    // still pose.
    for (const ClipTrack& t : tracks) t.apply(root, t.curve.evaluate(time));
}

}  // namespace engine
