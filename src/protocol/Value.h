#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace protocol {

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quaternion&) const = default;
};

class Value;
/// Values in order: remote call arguments, spawn data, stream contents and one nested object.
using ValueList = std::vector<Value>;
/// Objects written by position, such as the pairs of a skill tree.
using ObjectArray = std::vector<ValueList>;

enum class ValueType { Null, Bool, Int, Float, String, IntArray, ObjectArray, Vector3, Quaternion };

/// One typed value that travels between peers. Null is a value of its own, distinct from the empty string.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : _data(value) {}
    Value(std::int32_t value) : _data(value) {}
    Value(float value) : _data(value) {}
    Value(std::string value) : _data(std::move(value)) {}
    Value(const char* value) : _data(std::string(value)) {}
    Value(std::vector<std::int32_t> value) : _data(std::move(value)) {}
    Value(ObjectArray value) : _data(std::move(value)) {}
    Value(Vector3 value) : _data(value) {}
    Value(Quaternion value) : _data(value) {}

    ValueType type() const { return static_cast<ValueType>(_data.index()); }
    bool isNull() const { return type() == ValueType::Null; }

    /// The value when it holds a T, else none: bool, std::int32_t, float, std::string, std::vector<std::int32_t>,
    /// ObjectArray, Vector3 or Quaternion.
    template <class T>
    const T* get() const {
        return std::get_if<T>(&_data);
    }

    bool operator==(const Value& other) const { return _data == other._data; }

private:
    std::variant<std::monostate, bool, std::int32_t, float, std::string, std::vector<std::int32_t>, ObjectArray, Vector3,
                 Quaternion>
        _data;
};

/// Named values of a room or a player; a write merges into them key by key.
using Properties = std::map<std::string, Value, std::less<>>;

/// Copies every entry of `changes` over `into`.
inline void MergeProperties(Properties& into, const Properties& changes) {
    for (const auto& [key, value] : changes) into.insert_or_assign(key, value);
}

const char* ValueTypeName(ValueType type);

}  // namespace protocol
