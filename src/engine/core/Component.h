#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class World;

/// A piece of behaviour on a game object. The world calls its steps in this order: awake (when the object is first
/// active, synchronously), onEnable, start (once, before the first frame step), then every frame fixedUpdate,
/// update and lateUpdate; onDisable and onDestroy at the end. An exception in a step is logged and ends that step only.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const { return *_transform; }
    World& world() const { return *_world; }
    const std::string& name() const;

    /// The name under which the type was registered (its class name), or the demangled type for unregistered ones.
    std::string typeName() const;

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool awoken() const { return _awoken; }
    /// Whether its destroy step has run: searches by type no longer find it, though references to it stay until the
    /// end of the frame.
    bool ended() const { return _destroyed; }

    /// Lists the authored fields; see Fields.
    virtual void describe(Fields& fields) { (void)fields; }

    /// Starts a routine hosted by this component: it runs to its first wait now and ends when this component is
    /// destroyed or its object deactivated.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    void stopAllRoutines();
    /// Calls `action` after `seconds` of game time, unless this component is gone by then.
    RoutineHandle invoke(double seconds, std::function<void()> action);

    /// Destroys this component at the end of the frame.
    void destroy();

    template <class T>
    T* getComponent() const;

    /// A message sent by name, as animation events and sendMessage deliver them.
    virtual void onMessage(std::string_view message, const std::any& argument) {
        (void)message;
        (void)argument;
    }
    /// The application was paused (minimised) or resumed.
    virtual void onApplicationPause(bool paused) { (void)paused; }
    /// The application is about to end; the destroy steps follow.
    virtual void onApplicationQuit() {}

    /// The frame steps in which the world calls this component, as bits: every one unless a final class names its
    /// own with TL_OWN_FRAME_STEPS. Thousands of renderers and rectangles need none, and each visit costs a read of
    /// the component's memory.
    static constexpr std::uint8_t kFixedStep = 1, kUpdateStep = 2, kLateStep = 4;
    virtual std::uint8_t frameSteps() const { return kFixedStep | kUpdateStep | kLateStep; }

    /// Whether this component places its object in an interface's layout, as a rectangle does: the world counts
    /// changes to the tree around such objects apart (World::interfaceVersion).
    virtual bool placesInterface() const { return false; }
    /// The object's local pose was written or it took another parent. Called on the object's first live component
    /// that places interface elements, whose layout must hear of the move.
    virtual void transformWritten() {}

protected:
    Component() = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;  ///< The object's, kept at hand for the steps that read it every frame.
    World* _world = nullptr;          ///< The object's too: asked of the object, it cost a cache miss a call.
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;  ///< onEnable ran and onDisable has not.
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;  ///< onDestroy ran.
    std::ptrdiff_t _liveIndex = -1;
};

}  // namespace engine

/// Inside a final component class: the world calls it only in the frame steps that the class overrides (itself or
/// through a base below Component), which the compiler works out from the types of the steps' member pointers.
#define TL_OWN_FRAME_STEPS(Type)                                                                                  \
    std::uint8_t frameSteps() const override {                                                                    \
        static_assert(std::is_final_v<Type>, "a class derived from " #Type " could add steps");                   \
        using Plain = void (::engine::Component::*)();                                                            \
        return static_cast<std::uint8_t>((std::is_same_v<decltype(&Type::fixedUpdate), Plain> ? 0 : kFixedStep) | \
                                         (std::is_same_v<decltype(&Type::update), Plain> ? 0 : kUpdateStep) |     \
                                         (std::is_same_v<decltype(&Type::lateUpdate), Plain> ? 0 : kLateStep));   \
    }
