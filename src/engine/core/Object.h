#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

/// Shared by an object and every reference to it; `target` is cleared when the object is really destroyed.
struct Life {
    Object* target = nullptr;
};

/// Base of everything the scene owns: game objects and their components.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::int64_t instanceId() const { return _instanceId; }

    /// True once destroy() was asked for; the object still works until the end of the frame.
    bool destroyRequested() const { return _destroyRequested; }

    const std::shared_ptr<Life>& life() const { return _life; }

protected:
    void markDestroyRequested() { _destroyRequested = true; }

private:
    friend class World;
    void endLife() { _life->target = nullptr; }

    std::shared_ptr<Life> _life;
    std::int64_t _instanceId;
    bool _destroyRequested = false;
};

}  // namespace engine
