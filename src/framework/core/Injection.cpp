/*
 * Keeps a table from type to object and fills injected members out of it. Objects are bound under
 * a key type, then injectFrom walks an Injectable's points in order and hands each the object
 * found under its type.
 */
#include "framework/core/Injection.h"

#include <fmt/format.h>

namespace framework {

std::string FullTypeName(const std::type_info& type) {
    std::string name = engine::DemangledName(type);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Only a pair of colons becomes a dot, so "framework::App" gives "framework.App".
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

const InjectionMap::Binding* InjectionMap::find(std::type_index key) const {
    auto it = _bindings.find(key);
    return it == _bindings.end() ? nullptr : &it->second;
}

void InjectionMap::add(std::type_index key, const std::string& keyName, void* object, const std::string& className) {
    // Checked first because emplace would silently keep the earlier binding; binding the same
    // object twice under one key throws too.
    if (auto it = _bindings.find(key); it != _bindings.end())
        throw std::logic_error(
            fmt::format("Alias type '{}' is duplicated in classes '{}' and '{}'", keyName, it->second.className, className));
    _bindings.emplace(key, Binding{object, className});
}

void Injectable::injectFrom(const InjectionMap& map) {
    for (InjectionPoint* point : _points) {
        const InjectionMap::Binding* binding = map.find(point->type());
        if (!binding) return;
        // assign casts straight from void*, which is valid because bind stored the pointer already
        // converted to the key's type.
        point->assign(binding->object);
    }
}

}  // namespace framework
