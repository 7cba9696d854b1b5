#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// Types that files name: each registered with its class name and a factory. One registry per base type.
template <class Base>
class TypeRegistry final {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    template <class T>
    static bool Register(std::string_view qualifiedName) {
        std::string name(qualifiedName);
        if (auto at = name.rfind("::"); at != std::string::npos) name = name.substr(at + 2);
        auto& r = instance();
        r._factories[name] = [] { return std::unique_ptr<Base>(std::make_unique<T>()); };
        r._names[std::type_index(typeid(T))] = name;
        return true;
    }

    static std::unique_ptr<Base> Create(std::string_view name) {
        auto& r = instance();
        auto it = r._factories.find(std::string(name));
        return it == r._factories.end() ? nullptr : it->second();
    }

    static bool Has(std::string_view name) { return instance()._factories.count(std::string(name)) > 0; }

    /// The registered name of a type, or empty.
    static std::string NameOf(const std::type_info& type) {
        auto& r = instance();
        auto it = r._names.find(std::type_index(type));
        return it == r._names.end() ? std::string() : it->second;
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& [name, factory] : instance()._factories) names.push_back(name);
        return names;
    }

private:
    static TypeRegistry& instance() {
        static TypeRegistry registry;
        return registry;
    }
    std::map<std::string, Factory> _factories;
    std::map<std::type_index, std::string> _names;
};

class Component;
using ComponentTypes = TypeRegistry<Component>;

#define TL_CONCAT_INNER(a, b) a##b
#define TL_CONCAT(a, b) TL_CONCAT_INNER(a, b)

/// Registers a component class so that templates can name it; put it in the class's .cpp file.
#define TL_COMPONENT(Type) \
    [[maybe_unused]] static const bool TL_CONCAT(tlRegistered_, __LINE__) = ::engine::ComponentTypes::Register<Type>(#Type)

}  // namespace engine
