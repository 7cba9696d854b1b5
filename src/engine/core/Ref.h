#pragma once

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledName(const std::type_info& type);

/// A non-owning reference to a scene object or component. It reads as empty once its target is destroyed,
/// and following it then throws EmptyReference, which ends only the callback or routine that did it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _life(other.lifeHandle()), _target(other.getOrNull()) {}

    /// The target, or nullptr when empty or destroyed.
    T* getOrNull() const { return alive() ? _target : nullptr; }

    T* get() const {
        if (!alive()) throw EmptyReference("Empty reference to " + DemangledName(typeid(T)));
        return _target;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    explicit operator bool() const { return alive(); }
    bool alive() const { return _life && _life->target != nullptr; }

    void reset(T* target = nullptr) {
        _target = target;
        _life = target ? static_cast<const Object*>(target)->life() : nullptr;
    }

    const std::shared_ptr<Life>& lifeHandle() const { return _life; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return getOrNull() == other.getOrNull();
    }
    bool operator==(const T* other) const { return getOrNull() == other; }
    bool operator==(std::nullptr_t) const { return !alive(); }

private:
    std::shared_ptr<Life> _life;
    T* _target = nullptr;
};

/// Casts a reference to a derived type; empty when the target is not one.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.getOrNull()));
}

}  // namespace engine
