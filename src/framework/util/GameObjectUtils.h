#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {
class Template;
}

namespace framework {

/// Small operations on the scene tree.
struct GameObjectUtils {
    /// Sets the active state; nothing when the object is missing or destroyed.
    static void SafeSetActive(const engine::Ref<engine::GameObject>& object, bool enabled) {
        if (engine::GameObject* o = object.getOrNull()) o->setActive(enabled);
    }

    /// A copy of `prefab`; under `parent`, it keeps as its local position the position it had in the scene.
    static engine::GameObject& CreateGameObject(const engine::Template& prefab, engine::GameObject* parent);
    /// `action` on `root`, then depth first on every descendant in child order.
    static void DoWithAllChilds(engine::GameObject& root, const std::function<void(engine::GameObject&)>& action);
    /// The direct children in child order.
    static std::vector<engine::GameObject*> GetAllChildren(engine::GameObject& root) { return root.children(); }
    /// Wraps `object` in a new empty object at its local position plus `offset` (the object keeps its place), then
    /// moves the wrapper by `containerOffset`; returns the wrapper.
    static engine::GameObject& IncapsulateGameObject(engine::GameObject& object, engine::vec3 offset,
                                                     engine::vec3 containerOffset);
    /// Moves the container's first child out to the container's parent at the container's local position and
    /// destroys the container; returns the child, or null for an empty container.
    static engine::GameObject* DecapsulateGameObject(engine::GameObject& container);
    /// The component's object; null for a missing or destroyed component, logged.
    static engine::GameObject* SafeGetGameObject(const engine::Ref<engine::Component>& component);

    /// The T components of the direct children, ordered for reading by their place on screen: higher y first,
    /// then smaller x; a child at the very place of one already listed goes before it.
    template <class T>
    static std::vector<T*> GetChildsOfType(engine::GameObject& parent) {
        std::vector<T*> found;
        for (engine::GameObject* child : parent.children()) {
            T* component = child->getComponent<T>();
            if (!component) continue;
            const auto p = child->transform().position();
            auto at = std::find_if(found.begin(), found.end(), [&](T* listed) {
                const auto q = listed->gameObject().transform().position();
                return p.y > q.y || (p.y == q.y && p.x <= q.x);
            });
            found.insert(at, component);
        }
        return found;
    }

    /// The T components of the direct children named "anything_N", ordered by N; equal numbers keep child order.
    template <class T>
    static std::vector<T*> GetChildsOfTypeById(engine::GameObject& parent) {
        std::vector<std::pair<long long, T*>> numbered;
        for (engine::GameObject* child : parent.children()) {
            T* component = child->getComponent<T>();
            const std::string_view name = child->name();
            const auto underscore = name.rfind('_');
            if (!component || underscore == std::string_view::npos) continue;
            long long number = 0;
            const std::string_view digits = name.substr(underscore + 1);
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (error != std::errc() || end != digits.data() + digits.size()) continue;
            numbered.emplace_back(number, component);
        }
        std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T*> found;
        for (const auto& [number, component] : numbered) found.push_back(component);
        return found;
    }
};

}  // namespace framework
