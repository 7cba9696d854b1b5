#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RememberedCast.h"
#include "engine/core/Transform.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// The scene index of objects that live for the whole run.
inline constexpr int kPersistentScene = -1;
/// The scene index of objects not yet placed in the world.
inline constexpr int kDetached = -2;

/// A node of the scene: a name, a layer, an active flag, a transform, ordered children and components.
/// It owns its children and components; everybody else holds a Ref.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return _world; }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    int layer() const { return _layer; }
    /// A change of layer counts as a move (MoveCount), as it changes what casts meet.
    void setLayer(int layer);
    void setLayerRecursively(int layer);

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Activating wakes and enables the components synchronously, also nested; deactivating disables them and
    /// ends their routines.
    void setActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    GameObject* parent() const { return _parent; }
    GameObject& root();
    std::size_t childCount() const { return _children.size(); }
    GameObject& child(std::size_t index) const { return *_children.at(index); }
    std::vector<GameObject*> children() const;
    /// Index among the siblings, which is also the drawing order of the interface.
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(siblingCount()) - 1); }
    void setAsFirstSibling() { setSiblingIndex(0); }

    /// Moves under `parent` (or to the top of the active scene for null). The local pose is kept unless
    /// `keepWorldPose`, in which case the world pose is.
    void setParent(GameObject* parent, bool keepWorldPose = false);

    /// Makes a new, active child at the end of the children.
    GameObject& createChild(std::string name);
    /// Takes over a detached object (see World::createDetached) as the last child, and wakes it if active.
    GameObject& adoptChild(std::unique_ptr<GameObject> child);

    /// A descendant by name or by path "A/B/C"; the first in hierarchy order, active or not.
    GameObject* find(std::string_view path) const;
    /// A descendant or self with this name, depth first.
    GameObject* findDeep(std::string_view name);

    /// The scene this object belongs to: a build index, kPersistentScene or kDetached.
    int scene() const;
    bool isAttached() const { return scene() != kDetached; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (T* typed = RememberedCast<T>(c.get())) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components)
            if (T* typed = RememberedCast<T>(c.get()); typed && !c->_destroyed) found.push_back(typed);
        return found;
    }
    /// Calls `visit` with each component that getComponents<T> would list, in its order, without gathering them.
    template <class T, class F>
    void forEachComponent(F&& visit) const {
        for (const auto& c : _components)
            if (T* typed = RememberedCast<T>(c.get()); typed && !c->_destroyed) visit(*typed);
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && isAttached()) return nullptr;
        if (T* own = getComponent<T>()) return own;
        for (const auto& child : _children)
            if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collect<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* found = o->getComponent<T>()) return found;
        return nullptr;
    }

    /// Calls onMessage on each component of this object.
    void sendMessage(std::string_view message, const std::any& argument = {});
    /// Calls onMessage on each component of this object and its active descendants.
    void broadcastMessage(std::string_view message, const std::any& argument = {});

    /// Destroys this object and its descendants at the end of the frame.
    void destroy();

private:
    friend class World;
    friend class Component;
    friend class Transform;

    template <class T>
    void collect(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy && isAttached()) return;
        for (const auto& c : _components)
            if (T* typed = RememberedCast<T>(c.get()); typed && !c->_destroyed) found.push_back(typed);
        for (const auto& child : _children) child->collect<T>(found, includeInactive);
    }

    /// Counts a change of the tree's shape at this object (World::hierarchyVersion, interfaceVersion).
    void shapeChanged() const;
    std::size_t siblingCount() const;
    std::vector<std::unique_ptr<GameObject>>& siblings();
    void refreshActive(bool parentActive);
    std::unique_ptr<GameObject> detachFromParent();

    World& _world;
    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _interface = false;     ///< Once it has had a component that places interface elements.
    int _rootScene = kDetached;  ///< Meaningful for roots only.
    Transform _transform;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    /// The first live component that places interface elements, told of the transform's moves: kept apart, as a
    /// moving element's other components have nothing to hear.
    Component* _placer = nullptr;
};

template <class T>
T* Component::getComponent() const {
    return _gameObject->getComponent<T>();
}

}  // namespace engine
