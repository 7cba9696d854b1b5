/*
 * Maps each ValueType to a fixed lower-case name; the strings are literals, so callers never free
 * them.
 */
#include "protocol/Value.h"

namespace protocol {

const char* ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Null: return "null";
        case ValueType::Bool: return "bool";
        case ValueType::Int: return "int";
        case ValueType::Float: return "float";
        case ValueType::String: return "string";
        case ValueType::IntArray: return "int array";
        case ValueType::ObjectArray: return "object array";
        case ValueType::Vector3: return "vector";
        case ValueType::Quaternion: return "quaternion";
    }
    // Reached when the number matches no case, so the result is never null.
    return "unknown";
}

}  // namespace protocol
