#pragma once

#include "engine/animation/Easing.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;

enum class LoopType { Restart, Yoyo, Incremental };

/// A value moving over time toward an end. It starts after its delay, takes the start value at that moment,
/// eases, loops, and calls its completion once. When its target is destroyed it ends silently, without the
/// completion. It follows the time scale unless told otherwise.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    /// `apply` receives the eased progress and the index of the loop; `begin` takes the start values.
    Tween(const Object* target, float duration, std::function<void()> begin, std::function<void(float, int)> apply);

    Tween& setEase(Ease ease);
    Tween& setDelay(float seconds);
    /// `count` passes in all, -1 for ever. Incremental loops go on from where the last one ended.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    /// Runs on real time, also while the time scale is 0.
    Tween& setUnscaled(bool unscaled = true);
    Tween& onComplete(std::function<void()> action);

    bool active() const { return !_done; }
    bool unscaled() const { return _unscaled; }
    float duration() const { return _duration; }
    /// The length of the delay and every loop; infinite loops count once.
    float totalDuration() const;
    /// Stops it where it is; with `complete`, first jumps to the end and calls the completion.
    void kill(bool complete = false);

    /// Awaitable from a routine: `co_await tween->finished();`.
    Wait finished() const;

    /// Moves to `elapsed` seconds since the tween was made; the tween system and sequences call it.
    void goTo(float elapsed);
    float elapsed() const { return _elapsed; }
    void markNested() { _nested = true; }
    bool targets(const Object& object) const { return _target && _target == object.life(); }
    bool nested() const { return _nested; }

private:
    void finish(bool withCallback);

    std::shared_ptr<Life> _target;
    bool _hasTarget;
    float _duration;
    std::function<void()> _begin;
    std::function<void(float, int)> _apply;
    std::function<void()> _complete;
    Ease _ease = Ease::OutQuad;
    float _delay = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    bool _started = false;
    bool _done = false;
    bool _nested = false;
    float _elapsed = 0;
};

using TweenHandle = std::shared_ptr<Tween>;

/// Steps every tween after the frame's update.
class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world) : _world(world) {}
    /// The world's tween system, made on first use. Add it at start-up so that it never appears mid-frame.
    static TweenSystem& Of(World& world);

    TweenHandle add(TweenHandle tween);
    std::size_t running() const { return _tweens.size(); }
    /// Ends every tween on `target` (without completion).
    void killOf(const Object& target);

    void afterUpdate() override;
    void shutdown() override { _tweens.clear(); }

private:
    World& _world;
    std::vector<TweenHandle> _tweens;
};

/// Tweens one after another, or side by side with `join`; a tween in a sequence runs only through it.
class Sequence {
public:
    explicit Sequence(const Object& owner) : _owner(&owner) {}
    Sequence& append(const TweenHandle& tween);
    Sequence& join(const TweenHandle& tween);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> action);
    /// Starts the whole as one tween, in the owner's world.
    TweenHandle start();
    TweenHandle start(World& world);

private:
    struct Item {
        TweenHandle tween;
        float at;
        std::function<void()> callback;
    };
    const Object* _owner;
    std::vector<Item> _items;
    float _end = 0, _lastStart = 0;
};

/// The tweens that the interface and the game use; each starts at once.
namespace tweens {
TweenHandle MoveLocal(GameObject& object, vec3 to, float duration);
/// Scene position, which for the interface is screen pixels.
TweenHandle Move(GameObject& object, vec3 to, float duration);
TweenHandle MoveX(GameObject& object, float to, float duration);
TweenHandle MoveY(GameObject& object, float to, float duration);
TweenHandle AnchoredPosition(RectTransform& rect, vec2 to, float duration);
TweenHandle Anchors(RectTransform& rect, vec2 min, vec2 max, float duration);
TweenHandle Scale(GameObject& object, vec3 to, float duration);
/// Turns by `degrees` about the local axes from wherever it stands; with incremental loops it keeps turning.
TweenHandle RotateBy(GameObject& object, vec3 degrees, float duration);
TweenHandle ColorTo(Graphic& graphic, Color to, float duration);
TweenHandle Fade(Graphic& graphic, float alpha, float duration);
TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
/// A number running from `from` to `to`, handed to `set` on every step (a counter's label).
TweenHandle Value(const Object& owner, float from, float to, float duration, std::function<void(float)> set);
/// Calls `action` after `seconds`, unless `owner` is gone by then.
TweenHandle DelayedCall(const Object& owner, float seconds, std::function<void()> action);
}  // namespace tweens

}  // namespace engine
