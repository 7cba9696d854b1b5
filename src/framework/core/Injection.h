#pragma once

#include "engine/core/Ref.h"

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace framework {

/// The error of a failed injection.
class InjectionException : public std::runtime_error {
public:
    explicit InjectionException(const std::string& what) : std::runtime_error(what) {}
};

/// The full name of a type, namespaces joined with dots: "framework.App".
std::string FullTypeName(const std::type_info& type);

/// The table from a type to the one object registered under it, built once by the application at start-up.
class InjectionMap {
public:
    struct Binding {
        void* object = nullptr;  ///< Already converted to the key's type.
        std::string className;   ///< Full name of the object's own class.
    };

    /// Registers `object` under `Key`; a second object under one key is an error naming both classes.
    template <class Key, class T>
    void bind(T* object) {
        static_assert(std::is_base_of_v<Key, T> || std::is_same_v<Key, T>, "an alias must be a base of the class");
        add(std::type_index(typeid(Key)), FullTypeName(typeid(Key)), static_cast<Key*>(object), FullTypeName(typeid(*object)));
    }

    const Binding* find(std::type_index key) const;
    std::size_t size() const { return _bindings.size(); }
    void clear() { _bindings.clear(); }

private:
    void add(std::type_index key, const std::string& keyName, void* object, const std::string& className);
    std::unordered_map<std::type_index, Binding> _bindings;
};

class Injectable;

/// One injected member; see Inject<T>.
class InjectionPoint {
public:
    virtual ~InjectionPoint() = default;
    virtual std::type_index type() const = 0;
    virtual void assign(void* object) = 0;
};

/// Base of every class with injected members: each Inject<T> member registers itself here, in declaration order.
class Injectable {
public:
    Injectable() = default;
    Injectable(const Injectable&) = delete;
    Injectable& operator=(const Injectable&) = delete;
    virtual ~Injectable() = default;

    /// Fills the injected members from `map`, in order, and stops silently at the first one whose type is not
    /// registered: later members are left as they are.
    void injectFrom(const InjectionMap& map);
    const std::vector<InjectionPoint*>& injectionPoints() const { return _points; }

    /// Registers this object into the map under its injection alias, or under its own class. Classes with an alias
    /// say so with TL_INJECTION_ALIAS.
    virtual void registerInjection(InjectionMap& map) { (void)map; }

private:
    template <class T>
    friend class Inject;
    std::vector<InjectionPoint*> _points;
};

/// A member filled by the injector: a service by its interface, or a settings object by its class.
///     Inject<ILocaleService> _locale{this};
/// Following it before it is filled throws InjectionException.
template <class T>
class Inject final : public InjectionPoint {
public:
    explicit Inject(Injectable* owner) { owner->_points.push_back(this); }
    Inject(const Inject&) = delete;
    Inject& operator=(const Inject&) = delete;

    std::type_index type() const override { return std::type_index(typeid(T)); }
    void assign(void* object) override { _value = static_cast<T*>(object); }

    T* get() const {
        if (!_value) throw InjectionException("Injection Error: '" + FullTypeName(typeid(T)) + "' was not injected");
        return _value;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return _value != nullptr; }
    T* getOrNull() const { return _value; }
    /// For tests and for objects made outside the application.
    void set(T* value) { _value = value; }

private:
    T* _value = nullptr;
};

/// Declares the interface under which objects of this class are registered for injection.
#define TL_INJECTION_ALIAS(Interface) \
    using InjectionAlias = Interface; \
    void registerInjection(::framework::InjectionMap& map) override { map.bind<Interface>(this); }

/// Registers objects of this class under the class itself.
#define TL_INJECTION_SELF(Class) \
    void registerInjection(::framework::InjectionMap& map) override { map.bind<Class>(this); }

}  // namespace framework
