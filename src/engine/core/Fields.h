#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// One authored value in a neutral form: what a template file holds, and what cloning copies.
struct FieldValue {
    enum class Kind { Null, Bool, Int, Real, Text, List, Map, Link };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;  ///< Text, or the path of a link written as "$Path/To/Object".
    std::vector<FieldValue> items;
    std::vector<std::pair<std::string, FieldValue>> members;
    Object* object = nullptr;  ///< A link to a live object, as cloning makes it.
    int line = 0;              ///< Where it stands in its file, for errors; 0 if unknown.

    static FieldValue Text(std::string text, int line = 0);
    static FieldValue Int(std::int64_t value);
    static FieldValue Real(double value);
    static FieldValue Bool(bool value);
    static FieldValue List(std::vector<FieldValue> items = {});
    static FieldValue Map();
    static FieldValue LinkTo(Object* object);

    const FieldValue* member(std::string_view name) const;
    FieldValue& set(std::string name, FieldValue value);
    bool isNull() const { return kind == Kind::Null; }

    /// Conversions that accept both typed values and text; they throw AssetError naming the line.
    std::int64_t asInt() const;
    double asReal() const;
    bool asBool() const;
    const std::string& asText() const;
};

/// Where a value is being loaded: names the file for errors and resolves links once the whole tree exists.
class FieldContext {
public:
    virtual ~FieldContext() = default;

    /// Throws AssetError with "file:line: message".
    [[noreturn]] virtual void fail(int line, const std::string& message) const = 0;

    /// Links are resolved after every object of the tree has been made. `accept` is offered the object that
    /// the path names and then each of its components, and returns true on the first of the wanted type.
    virtual void resolveLater(const FieldValue& link, std::function<bool(Object*)> accept, std::string what) = 0;
};

class Fields;

template <class T>
concept Describable = requires(T& t, Fields& f) { t.describe(f); };

template <class T>
struct FieldTraits;

/// How to save one field to a FieldValue and load it back.
struct FieldAccess {
    std::function<FieldValue()> save;
    std::function<void(const FieldValue&, FieldContext&)> load;
};

/// A component or settings object lists its authored fields once, in describe(); that one list serves loading,
/// cloning and checking. Injected fields are not listed.
class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    void add(std::string_view name, T& field) {
        visit(name, FieldAccess{[&field] { return FieldTraits<T>::Save(field); },
                                [&field](const FieldValue& v, FieldContext& c) { FieldTraits<T>::Load(field, v, c); }});
    }

protected:
    virtual void visit(std::string_view name, const FieldAccess& access) = 0;
};

/// Saves every described field of `object` into a map.
template <Describable T>
FieldValue SaveFields(T& object);

/// Loads the members of `map` into the described fields of `object`; an unknown member is an error.
template <Describable T>
void LoadFields(T& object, const FieldValue& map, FieldContext& context, std::string_view typeName);

// ---- implementation ----

class FieldSaver final : public Fields {
public:
    FieldValue result = FieldValue::Map();

protected:
    void visit(std::string_view name, const FieldAccess& access) override { result.set(std::string(name), access.save()); }
};

class FieldLoader final : public Fields {
public:
    FieldLoader(const FieldValue& map, FieldContext& context) : _map(map), _context(context) {}
    /// Fails on the first member that no field took.
    void checkAllUsed(std::string_view typeName) const;

protected:
    void visit(std::string_view name, const FieldAccess& access) override;

private:
    const FieldValue& _map;
    FieldContext& _context;
    std::vector<std::string> _used;
};

template <Describable T>
FieldValue SaveFields(T& object) {
    FieldSaver saver;
    object.describe(saver);
    return std::move(saver.result);
}

template <Describable T>
void LoadFields(T& object, const FieldValue& map, FieldContext& context, std::string_view typeName) {
    if (map.isNull()) return;
    if (map.kind != FieldValue::Kind::Map) context.fail(map.line, std::string("expected the fields of ") + std::string(typeName));
    FieldLoader loader(map, context);
    object.describe(loader);
    loader.checkAllUsed(typeName);
}

template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
struct FieldTraits<T> {
    static FieldValue Save(const T& v) { return FieldValue::Int(static_cast<std::int64_t>(v)); }
    static void Load(T& v, const FieldValue& value, FieldContext&) { v = static_cast<T>(value.asInt()); }
};

template <>
struct FieldTraits<bool> {
    static FieldValue Save(const bool& v) { return FieldValue::Bool(v); }
    static void Load(bool& v, const FieldValue& value, FieldContext&) { v = value.asBool(); }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldTraits<T> {
    static FieldValue Save(const T& v) { return FieldValue::Real(static_cast<double>(v)); }
    static void Load(T& v, const FieldValue& value, FieldContext&) { v = static_cast<T>(value.asReal()); }
};

template <>
struct FieldTraits<std::string> {
    static FieldValue Save(const std::string& v) { return FieldValue::Text(v); }
    static void Load(std::string& v, const FieldValue& value, FieldContext&) {
        v = value.isNull() ? std::string() : value.asText();
    }
};

template <NamedEnum E>
struct FieldTraits<E> {
    static FieldValue Save(const E& v) { return FieldValue::Text(std::string(EnumName(v))); }
    static void Load(E& v, const FieldValue& value, FieldContext& context) {
        if (value.kind == FieldValue::Kind::Int) {
            v = static_cast<E>(value.integer);
            return;
        }
        const std::string& text = value.asText();
        if (auto parsed = ParseEnum<E>(text)) {
            v = *parsed;
        } else if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) {
            v = static_cast<E>(value.asInt());
        } else {
            context.fail(value.line, "unknown value '" + text + "'");
        }
    }
};

/// Vectors are lists of numbers: [x, y] or [x, y, z] ...
template <int N>
struct VectorFieldTraits {
    template <class V>
    static FieldValue Save(const V& v) {
        FieldValue list = FieldValue::List();
        for (int i = 0; i < N; ++i) list.items.push_back(FieldValue::Real(v[i]));
        return list;
    }
    template <class V>
    static void Load(V& v, const FieldValue& value, FieldContext& context) {
        if (value.kind != FieldValue::Kind::List || value.items.size() != N)
            context.fail(value.line, "expected a list of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) v[i] = static_cast<float>(value.items[static_cast<size_t>(i)].asReal());
    }
};
template <>
struct FieldTraits<vec2> : VectorFieldTraits<2> {};
template <>
struct FieldTraits<vec3> : VectorFieldTraits<3> {};
template <>
struct FieldTraits<vec4> : VectorFieldTraits<4> {};

/// A rotation is written as Euler angles in degrees.
template <>
struct FieldTraits<quat> {
    static FieldValue Save(const quat& v) { return FieldTraits<vec3>::Save(EulerAngles(v)); }
    static void Load(quat& v, const FieldValue& value, FieldContext& context) {
        vec3 degrees{0};
        FieldTraits<vec3>::Load(degrees, value, context);
        v = EulerRotation(degrees);
    }
};

/// A colour is "#RRGGBB", "#RRGGBBAA" or a list of 3 or 4 numbers.
template <>
struct FieldTraits<Color> {
    static FieldValue Save(const Color& v) { return FieldValue::Text(v.ToHex()); }
    static void Load(Color& v, const FieldValue& value, FieldContext& context);
};

template <>
struct FieldTraits<Rect> {
    static FieldValue Save(const Rect& v) { return FieldTraits<vec4>::Save(vec4(v.x, v.y, v.width, v.height)); }
    static void Load(Rect& v, const FieldValue& value, FieldContext& context) {
        vec4 r{0};
        FieldTraits<vec4>::Load(r, value, context);
        v = {r.x, r.y, r.z, r.w};
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static FieldValue Save(const std::vector<T>& v) {
        FieldValue list = FieldValue::List();
        for (const T& item : v) list.items.push_back(FieldTraits<T>::Save(item));
        return list;
    }
    static void Load(std::vector<T>& v, const FieldValue& value, FieldContext& context) {
        v.clear();
        if (value.isNull()) return;
        if (value.kind != FieldValue::Kind::List) context.fail(value.line, "expected a list");
        v.resize(value.items.size());
        for (size_t i = 0; i < value.items.size(); ++i) FieldTraits<T>::Load(v[i], value.items[i], context);
    }
};

/// A fixed-size array is a list of at most N values; missing ones keep theirs.
template <class T, std::size_t N>
struct FieldTraits<std::array<T, N>> {
    static FieldValue Save(const std::array<T, N>& v) {
        FieldValue list = FieldValue::List();
        for (const T& item : v) list.items.push_back(FieldTraits<T>::Save(item));
        return list;
    }
    static void Load(std::array<T, N>& v, const FieldValue& value, FieldContext& context) {
        if (value.isNull()) return;
        if (value.kind != FieldValue::Kind::List || value.items.size() > N)
            context.fail(value.line, "expected a list of at most " + std::to_string(N) + " values");
        for (std::size_t i = 0; i < value.items.size(); ++i) FieldTraits<T>::Load(v[i], value.items[i], context);
    }
};

template <class T>
struct FieldTraits<std::map<std::string, T>> {
    static FieldValue Save(const std::map<std::string, T>& v) {
        FieldValue map = FieldValue::Map();
        for (const auto& [key, item] : v) map.set(key, FieldTraits<T>::Save(item));
        return map;
    }
    static void Load(std::map<std::string, T>& v, const FieldValue& value, FieldContext& context) {
        v.clear();
        if (value.isNull()) return;
        if (value.kind != FieldValue::Kind::Map) context.fail(value.line, "expected a map");
        for (const auto& [key, item] : value.members) FieldTraits<T>::Load(v[key], item, context);
    }
};

template <class T>
struct FieldTraits<std::optional<T>> {
    static FieldValue Save(const std::optional<T>& v) { return v ? FieldTraits<T>::Save(*v) : FieldValue{}; }
    static void Load(std::optional<T>& v, const FieldValue& value, FieldContext& context) {
        if (value.isNull()) {
            v.reset();
            return;
        }
        T loaded{};
        FieldTraits<T>::Load(loaded, value, context);
        v = std::move(loaded);
    }
};

/// A plain struct with describe() is written as a nested map.
template <class T>
    requires Describable<T> && (!std::is_base_of_v<Object, T>)
struct FieldTraits<T> {
    static FieldValue Save(T& v) { return SaveFields(v); }
    static FieldValue Save(const T& v) { return SaveFields(const_cast<T&>(v)); }
    static void Load(T& v, const FieldValue& value, FieldContext& context) {
        LoadFields(v, value, context, DemangledName(typeid(T)));
    }
};

/// A link to an object or component of the same tree, written "$Path/From/The/Root".
template <class T>
    requires std::is_base_of_v<Object, T>
struct FieldTraits<Ref<T>> {
    static FieldValue Save(const Ref<T>& v) { return v ? FieldValue::LinkTo(v.getOrNull()) : FieldValue{}; }
    static void Load(Ref<T>& v, const FieldValue& value, FieldContext& context) {
        v.reset();
        if (value.isNull() || (value.kind == FieldValue::Kind::Text && value.text.empty())) return;
        context.resolveLater(
            value,
            [&v](Object* candidate) {
                if (T* typed = dynamic_cast<T*>(candidate)) {
                    v.reset(typed);
                    return true;
                }
                return false;
            },
            DemangledName(typeid(T)));
    }
};

}  // namespace engine
