/*
 * Keeps the tree of game objects: who owns whom, which objects are active, and how components are
 * added, found and sent messages. An object is owned by the list it stands in, either its parent's
 * children or the world's roots, and moves between them as a unique_ptr. Changes of shape raise
 * version counters in the world, and changes of place or layer are counted as moves. Activity
 * flows downwards through refreshActive, which tells the world about components to wake or stop.
 * Placing an object therefore follows a fixed order: link it, attach its transform, count the
 * change, and only then refresh its activity.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/MoveCount.h"
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

// The object starts detached and inactive in the hierarchy. The transform is built before the
// parent, children and components, which are declared after it, so its constructor must not use
// them through this reference.
GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    // Children first, then components, each in reverse order of creation. No transform below walks up from here on.
    _transform._children.clear();
    // Cleared before the components die, so that it never points to a dead one.
    _placer = nullptr;
    while (!_children.empty()) _children.pop_back();
    while (!_components.empty()) _components.pop_back();
}

void GameObject::shapeChanged() const {
    ++_world._hierarchyVersion;
    // The parent counts as well, because an object without interface components of its own still
    // matters to the interface when it stands directly below one that has them.
    if (_interface || (_parent && _parent->_interface)) ++_world._interfaceVersion;
}

void GameObject::setLayerRecursively(int layer) {
    setLayer(layer);
    for (auto& child : _children) child->setLayerRecursively(layer);
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->_parent) o = o->_parent;
    return *o;
}

int GameObject::scene() const {
    const GameObject* o = this;
    while (o->_parent) o = o->_parent;
    // Only the root's value counts; a child's own _rootScene may be out of date, as setParent does
    // not change it when a root moves under a parent.
    return o->_rootScene;
}

// The list is a copy of non-owning pointers, so the caller can reorder or add children while going
// through it.
std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> list;
    list.reserve(_children.size());
    for (const auto& c : _children) list.push_back(c.get());
    return list;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::siblings() {
    if (_parent) return _parent->_children;
    return _world._roots;
}

std::size_t GameObject::siblingCount() const {
    // A detached object counts as its own only sibling, since it stands in no list.
    return _parent ? _parent->_children.size() : (isAttached() ? _world._roots.size() : 1);
}

int GameObject::siblingIndex() const {
    if (!_parent && !isAttached()) return 0;
    auto& list = const_cast<GameObject*>(this)->siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    if (!_parent && !isAttached()) return;
    auto& list = siblings();
    const int from = siblingIndex();
    // The index is the final position, after removal. With A B C D, moving A to 2 first leaves B C
    // D and then gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    shapeChanged();
    auto self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

// Takes the object out of its list and hands ownership to the caller; dropping the result destroys
// the object. _parent and _rootScene are left as they were, and the caller has to set them
// afterwards, because siblings() needs the old _parent to find the right list.
std::unique_ptr<GameObject> GameObject::detachFromParent() {
    // The world pose of the subtree changes with the parent, though no transform moves.
    CountMove();
    shapeChanged();
    _transform.detach();
    auto& list = siblings();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            auto self = std::move(*it);
            list.erase(it);
            return self;
        }
    }
    throw std::logic_error("object '" + _name + "' is not among its siblings");
}

void GameObject::setLayer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    CountMove();
    if (_transform.movesCounted()) ++_world._countedShapeVersion;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == _parent) return;
    // Walking up from the new parent also catches the object itself. Without this check the
    // subtree would own itself in a cycle.
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) throw std::invalid_argument("cannot place '" + _name + "' under its own descendant");
    if (!_parent && !isAttached()) throw std::logic_error("a detached object is placed with adoptChild or adoptRoot");
    // The world pose and the scene are read before detaching, as both depend on the old parent. A
    // child moved to the top becomes a root of the scene it was in.
    const vec3 worldPosition = _transform.position();
    const quat worldRotation = _transform.rotation();
    const vec3 worldScale = _transform.lossyScale();
    const int oldScene = scene();

    std::unique_ptr<GameObject> self = detachFromParent();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(std::move(self));
    } else {
        _parent = nullptr;
        _rootScene = oldScene;
        _world._roots.push_back(std::move(self));
    }
    _transform.attachTo(_parent ? &_parent->_transform : nullptr);
    // Detaching has already counted the change at the old parent; this second call sees the new
    // one, which may belong to the interface when the old did not.
    shapeChanged();
    _transform.reparented();
    if (_transform.movesCounted()) {
        ++_world._countedShapeVersion;
        if (_parent) _parent->_transform.countMoves();
    }
    if (keepWorldPose) {
        _transform.setPosition(worldPosition);
        _transform.setRotation(worldRotation);
        // The local scale is the world scale divided by the parent's: a world scale of 6 under a
        // parent of 2 gives 3.
        const vec3 parentScale = _parent ? _parent->_transform.lossyScale() : vec3(1);
        _transform.setLocalScale(worldScale / parentScale);
    }
    // Comes last, so that components woken by the move already see the final parent and pose.
    refreshActive(_parent ? _parent->_activeInHierarchy : true);
}

GameObject& GameObject::createChild(std::string name) { return adoptChild(_world.createDetached(std::move(name))); }

// Accepts only an object with neither a parent nor a scene; others throw. The child's scene
// afterwards follows from its new root.
GameObject& GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    if (child->_parent || child->_rootScene != kDetached) throw std::logic_error("adoptChild takes a detached object");
    GameObject& ref = *child;
    child->_parent = this;
    child->_transform.attachTo(&_transform);
    _children.push_back(std::move(child));
    CountMove();
    shapeChanged();
    ref._transform.reparented();
    if (ref._transform.movesCounted()) {
        ++_world._countedShapeVersion;
        _transform.countMoves();
    }
    ref.refreshActive(_activeInHierarchy);
    return ref;
}

void GameObject::setActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    shapeChanged();
    const bool parentActive = _parent ? _parent->_activeInHierarchy : isAttached();
    // Under an inactive parent this changes nothing further; the stored flag takes effect when the
    // parent is activated.
    refreshActive(parentActive);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && _activeSelf && isAttached() && !_world._shuttingDown;
    // Stopping here also spares the descendants, whose state depends on this object only through
    // the unchanged flag.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    shapeChanged();
    // Components may be added while others wake: go by index.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (_activeInHierarchy != now) return;  // a step changed it again
        // The component lives on the heap, so this reference survives growth of the vector while
        // it wakes.
        Component& c = *_components[i];
        if (c._destroyed) continue;
        if (now)
            _world.activated(c);
        else
            _world.deactivated(c);
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        // A child's step may have switched this object too; that nested call has then dealt with
        // the children, and going on would apply an outdated state.
        if (_activeInHierarchy != now) return;
        _children[i]->refreshActive(now);
    }
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._gameObject = this;
    ref._transform = &_transform;
    ref._world = &_world;
    _components.push_back(std::move(component));
    if (ref.placesInterface()) {
        _interface = _transform._placesInterface = true;
        // Only the first such component becomes the placer; later ones leave it in place.
        if (!_placer) _placer = &ref;
    }
    shapeChanged();
    // The back pointers are set by now, so waking code can use them. In an inactive object the
    // component waits for refreshActive.
    if (_activeInHierarchy) _world.activated(ref);
    return ref;
}

GameObject* GameObject::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : _children) {
        if (child->_name != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // Siblings may share a name: for "A/B", if the first A has no B, the search goes on with
        // the next A.
        if (GameObject* found = child->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* GameObject::findDeep(std::string_view name) {
    if (_name == name) return this;
    for (const auto& child : _children)
        if (GameObject* found = child->findDeep(name)) return found;
    return nullptr;
}

void GameObject::sendMessage(std::string_view message, const std::any& argument) {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        try {
            c->onMessage(message, argument);
        } catch (...) {
            // A throwing handler is logged and the remaining components still get the message.
            Log::exception(fmt::format("{} on '{}' handling {}", c->typeName(), _name, message), std::current_exception());
        }
    }
}

void GameObject::broadcastMessage(std::string_view message, const std::any& argument) {
    // This object gets the message even when inactive; only the descendants are tested, and an
    // inactive child cuts off its whole subtree.
    sendMessage(message, argument);
    for (std::size_t i = 0; i < _children.size(); ++i)
        if (_children[i]->_activeInHierarchy) _children[i]->broadcastMessage(message, argument);
}

void GameObject::destroy() {
    if (destroyRequested()) return;
    // Marked before queueing, so that a repeated call returns early and the object is queued once.
    markDestroyRequested();
    _world.queueDestroy(*this);
}

}  // namespace engine
