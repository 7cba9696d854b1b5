#include "engine/animation/Tween.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Tween::Tween(const Object* target, float duration, std::function<void()> begin, std::function<void(float, int)> apply)
    : _target(target ? target->life() : nullptr),
      _hasTarget(target != nullptr),
      _duration(std::max(0.0f, duration)),
      _begin(std::move(begin)),
      _apply(std::move(apply)) {}

Tween& Tween::setEase(Ease ease) {
    _ease = ease;
    return *this;
}
Tween& Tween::setDelay(float seconds) {
    _delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::setLoops(int count, LoopType type) {
    _loops = count == 0 ? 1 : count;
    _loopType = type;
    return *this;
}
Tween& Tween::setUnscaled(bool unscaled) {
    _unscaled = unscaled;
    return *this;
}
Tween& Tween::onComplete(std::function<void()> action) {
    _complete = std::move(action);
    return *this;
}

float Tween::totalDuration() const { return _delay + _duration * static_cast<float>(std::max(_loops, 1)); }

Wait Tween::finished() const {
    std::weak_ptr<const Tween> self = weak_from_this();
    return until([self] {
        auto tween = self.lock();
        return !tween || !tween->active();
    });
}

void Tween::kill(bool complete) {
    if (_done) return;
    if (complete) {
        if (_loops < 0) _loops = 1;
        goTo(totalDuration());
        if (!_done) finish(true);
    } else {
        finish(false);
    }
}

void Tween::finish(bool withCallback) {
    _done = true;
    if (withCallback && _complete) World::safeCall("a tween's completion", _complete);
}

void Tween::goTo(float elapsed) {
    if (_done) return;
    _elapsed = elapsed;
    if (_hasTarget && (!_target || !_target->target)) {
        finish(false);
        return;
    }
    const float t = elapsed - _delay;
    if (t < 0) return;
    if (!_started) {
        _started = true;
        if (_begin) _begin();
    }
    int loop = 0;
    float local = _duration;
    bool ended = false;
    if (_duration <= 0) {
        ended = true;
        loop = std::max(_loops, 1) - 1;
    } else {
        loop = static_cast<int>(std::floor(t / _duration));
        local = t - static_cast<float>(loop) * _duration;
        if (_loops > 0 && loop >= _loops) {
            loop = _loops - 1;
            local = _duration;
            ended = true;
        }
    }
    float progress = _duration <= 0 ? 1 : local / _duration;
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) progress = 1 - progress;
    const float eased = Evaluate(_ease, progress);
    try {
        _apply(eased, _loopType == LoopType::Incremental ? loop : 0);
    } catch (const EmptyReference&) {
        // The target went between our check and the step: end quietly, as for a destroyed target.
        finish(false);
        return;
    } catch (...) {
        Log::exception("a tween", std::current_exception());
        finish(false);
        return;
    }
    if (ended) finish(true);
}

TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* system = world.system<TweenSystem>()) return *system;
    return world.addSystem<TweenSystem>(world);
}

TweenHandle TweenSystem::add(TweenHandle tween) {
    _tweens.push_back(tween);
    return tween;
}

void TweenSystem::killOf(const Object& target) {
    for (auto& t : _tweens)
        if (t->targets(target)) t->kill();
}

void TweenSystem::afterUpdate() {
    const float scaled = _world.time().deltaTime();
    const float real = _world.time().unscaledDeltaTime();
    // Tweens started by a completion join the list and step from the next frame.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenHandle tween = _tweens[i];
        if (tween->nested() || !tween->active()) continue;
        tween->goTo(tween->elapsed() + (tween->unscaled() ? real : scaled));
    }
    std::erase_if(_tweens, [](const TweenHandle& t) { return !t->active() || t->nested(); });
}

// ---- sequences ----

Sequence& Sequence::append(const TweenHandle& tween) {
    tween->markNested();
    _items.push_back({tween, _end, {}});
    _lastStart = _end;
    _end += tween->totalDuration();
    return *this;
}

Sequence& Sequence::join(const TweenHandle& tween) {
    tween->markNested();
    _items.push_back({tween, _lastStart, {}});
    _end = std::max(_end, _lastStart + tween->totalDuration());
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    _lastStart = _end;
    _end += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> action) {
    _items.push_back({nullptr, _end, std::move(action)});
    _lastStart = _end;
    return *this;
}

namespace {
World& WorldOf(const Object& object) {
    if (auto* o = dynamic_cast<const GameObject*>(&object)) return o->world();
    if (auto* c = dynamic_cast<const Component*>(&object)) return c->world();
    return *World::current();
}
}  // namespace

TweenHandle Sequence::start() { return start(WorldOf(*_owner)); }

TweenHandle Sequence::start(World& world) {
    auto items = std::make_shared<std::vector<Item>>(_items);
    auto fired = std::make_shared<std::vector<bool>>(_items.size(), false);
    const float end = _end;
    // The sequence's own progress is linear seconds; each member eases itself.
    auto tween = std::make_shared<Tween>(_owner, end, nullptr, [items, fired, end](float progress, int) {
        const float now = progress * end;
        for (std::size_t i = 0; i < items->size(); ++i) {
            Item& item = (*items)[i];
            if (item.tween) {
                if (now >= item.at) item.tween->goTo(now - item.at);
            } else if (!(*fired)[i] && now >= item.at) {
                (*fired)[i] = true;
                World::safeCall("a sequence's callback", item.callback);
            }
        }
    });
    tween->setEase(Ease::Linear);
    return TweenSystem::Of(world).add(tween);
}

// ---- the common tweens ----

namespace tweens {

namespace {
TweenHandle Start(const Object& target, float duration, std::function<void()> begin, std::function<void(float, int)> apply) {
    return TweenSystem::Of(WorldOf(target)).add(std::make_shared<Tween>(&target, duration, std::move(begin), std::move(apply)));
}

/// A tween between a start value taken when it begins and a fixed end value.
template <class V, class Get, class Set>
TweenHandle Between(const Object& target, V to, float duration, Get get, Set set) {
    auto from = std::make_shared<V>();
    return Start(
        target, duration, [from, get] { *from = get(); },
        [from, to, set](float t, int loop) { set(*from + (to - *from) * (t + static_cast<float>(loop))); });
}
}  // namespace

TweenHandle MoveLocal(GameObject& o, vec3 to, float duration) {
    Transform* t = &o.transform();
    return Between(o, to, duration, [t] { return t->localPosition(); }, [t](vec3 v) { t->setLocalPosition(v); });
}

TweenHandle Move(GameObject& o, vec3 to, float duration) {
    Transform* t = &o.transform();
    return Between(o, to, duration, [t] { return t->position(); }, [t](vec3 v) { t->setPosition(v); });
}

TweenHandle MoveX(GameObject& o, float to, float duration) {
    Transform* t = &o.transform();
    return Between(
        o, to, duration, [t] { return t->position().x; },
        [t](float x) {
            vec3 p = t->position();
            p.x = x;
            t->setPosition(p);
        });
}

TweenHandle MoveY(GameObject& o, float to, float duration) {
    Transform* t = &o.transform();
    return Between(
        o, to, duration, [t] { return t->position().y; },
        [t](float y) {
            vec3 p = t->position();
            p.y = y;
            t->setPosition(p);
        });
}

TweenHandle AnchoredPosition(RectTransform& rect, vec2 to, float duration) {
    RectTransform* r = &rect;
    return Between(rect, to, duration, [r] { return r->anchoredPosition(); }, [r](vec2 v) { r->setAnchoredPosition(v); });
}

TweenHandle Anchors(RectTransform& rect, vec2 min, vec2 max, float duration) {
    RectTransform* r = &rect;
    return Between(
        rect, vec4(min, max), duration, [r] { return vec4(r->anchorMin(), r->anchorMax()); },
        [r](vec4 v) { r->setAnchors({v.x, v.y}, {v.z, v.w}); });
}

TweenHandle Scale(GameObject& o, vec3 to, float duration) {
    Transform* t = &o.transform();
    return Between(o, to, duration, [t] { return t->localScale(); }, [t](vec3 v) { t->setLocalScale(v); });
}

TweenHandle RotateBy(GameObject& o, vec3 degrees, float duration) {
    Transform* t = &o.transform();
    auto from = std::make_shared<quat>();
    return Start(
        o, duration, [from, t] { *from = t->localRotation(); },
        [from, t, degrees](float p, int loop) {
            // Angles, not orientations, are interpolated, so a turn of 360 degrees and more goes all the way round.
            const vec3 angle = degrees * (p + static_cast<float>(loop));
            t->setLocalRotation(*from * glm::angleAxis(glm::radians(angle.y), kUp) *
                                glm::angleAxis(glm::radians(angle.x), kRight) * glm::angleAxis(glm::radians(angle.z), kForward));
        });
}

TweenHandle ColorTo(Graphic& graphic, Color to, float duration) {
    Graphic* g = &graphic;
    return Between(
        graphic, to.toVec4(), duration, [g] { return g->color().toVec4(); }, [g](vec4 c) { g->setColor({c.r, c.g, c.b, c.a}); });
}

TweenHandle Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Between(
        graphic, alpha, duration, [g] { return g->color().a; }, [g](float a) { g->setColor(g->color().withAlpha(a)); });
}

TweenHandle Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Between(group, alpha, duration, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); });
}

TweenHandle Value(const Object& owner, float from, float to, float duration, std::function<void(float)> set) {
    auto tween = Start(owner, duration, nullptr,
                       [from, to, set](float t, int loop) { set(from + (to - from) * (t + static_cast<float>(loop))); });
    tween->setEase(Ease::Linear);
    return tween;
}

TweenHandle DelayedCall(const Object& owner, float seconds, std::function<void()> action) {
    auto tween = Start(owner, 0, nullptr, [](float, int) {});
    tween->setDelay(seconds).onComplete(std::move(action));
    return tween;
}

}  // namespace tweens

}  // namespace engine
