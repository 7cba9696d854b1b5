/*
 * Emits, moves and retires particles on the CPU; the render system steps the enabled systems and
 * turns their living particles into sprites. play() resets the clocks, then simulate() first moves
 * and removes old particles and only afterwards lets emit() add new ones at the object's current
 * pose. Once born, a particle lives in world space and no longer follows its object.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/assets/AssetFields.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

TL_COMPONENT(ParticleSystem);

namespace {
constexpr float kGravity = 9.81f;

std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> list;
    return list;
}
}  // namespace

void ParticleSystem::describe(Fields& fields) {
    fields.add("duration", duration);
    fields.add("looping", looping);
    fields.add("playOnAwake", playOnAwake);
    fields.add("startDelay", startDelay);
    fields.add("startLifetime", startLifetime);
    fields.add("startSpeed", startSpeed);
    fields.add("startSize", startSize);
    fields.add("startColor", startColor);
    fields.add("endColor", endColor);
    fields.add("endSize", endSize);
    fields.add("gravity", gravity);
    fields.add("drag", drag);
    fields.add("rateOverTime", rateOverTime);
    fields.add("burst", burst);
    fields.add("coneAngle", coneAngle);
    fields.add("radius", radius);
    fields.add("maxParticles", maxParticles);
    fields.add("additive", additive);
    fields.add("texture", texture);
}

void ParticleSystem::onEnable() {
    Systems().push_back(this);
    if (playOnAwake) play();
}
void ParticleSystem::onDisable() {
    std::erase(Systems(), this);
    stop(true);
}
const std::vector<ParticleSystem*>& ParticleSystem::all() { return Systems(); }

void ParticleSystem::play() {
    if (!_seeded) {
        // Seeded once from the instance id, so a later play() continues the random sequence
        // instead of repeating it.
        _random.seed(static_cast<std::uint32_t>(static_cast<std::uint64_t>(instanceId()) * 2654435761u + 1));
        _seeded = true;
    }
    // clear() keeps the capacity and emit() stops at maxParticles, so the store grows again only
    // if maxParticles is raised.
    if (_particles.capacity() < static_cast<std::size_t>(std::max(maxParticles, 0)))
        _particles.reserve(static_cast<std::size_t>(maxParticles));
    _playing = true;
    _time = 0;
    _emitCarry = 0;
    _cyclesBurst = -1;
}

void ParticleSystem::stop(bool clearParticles) {
    _playing = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() { _particles.clear(); }

float ParticleSystem::random(vec2 range) {
    return range.x + (range.y - range.x) * std::uniform_real_distribution<float>(0, 1)(_random);
}

void ParticleSystem::emit(int count) {
    const quat rotation = transform().rotation();
    const vec3 origin = transform().position();
    for (int i = 0; i < count && _particles.size() < static_cast<std::size_t>(std::max(maxParticles, 0)); ++i) {
        Particle p;
        // The square root spreads directions evenly over the cone; a plain random number would
        // crowd them around its axis.
        const float spread = glm::radians(coneAngle) * std::sqrt(random({0, 1}));
        const float around = random({0, glm::two_pi<float>()});
        const vec3 local{std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around), std::cos(spread)};
        const float r = radius * std::sqrt(random({0, 1}));
        p.position = origin + rotation * vec3(r * std::cos(around), r * std::sin(around), 0);
        p.velocity = rotation * local * random(startSpeed);
        // The floor keeps the renderer's age / lifetime from dividing by zero.
        p.lifetime = std::max(random(startLifetime), 0.01f);
        p.size = random(startSize);
        p.spin = random({0, glm::two_pi<float>()});
        _particles.push_back(p);
    }
}

void ParticleSystem::simulate(float seconds) {
    for (auto& p : _particles) {
        p.age += seconds;
        p.velocity.y -= gravity * kGravity * seconds;
        // Clamped at zero, so that a long step with strong drag stops a particle rather than
        // reversing it.
        p.velocity *= std::max(0.0f, 1.0f - drag * seconds);
        p.position += p.velocity * seconds;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_playing) return;
    _time += seconds;
    const float emitting = _time - startDelay;
    if (emitting < 0) return;
    const float cycleLength = std::max(duration, 0.01f);
    if (!looping && emitting > cycleLength) {
        _playing = false;
        return;
    }
    // A one-shot has a single cycle, even on the frame that ends exactly at its duration.
    const int cycle = looping ? static_cast<int>(emitting / cycleLength) : 0;
    // The clock has already advanced, but the cycle is not marked as burst: switching emission
    // back on within a cycle still sends that cycle's burst.
    if (!_emission) return;
    if (cycle != _cyclesBurst) {
        _cyclesBurst = cycle;
        emit(burst);
    }
    // Carries the fraction over to the next step: at 10 a second and steps of 0.25 s, 2.5 emits 2
    // and keeps 0.5, then 3.0 emits 3.
    _emitCarry += rateOverTime * seconds;
    const int count = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(count);
    emit(count);
}

}  // namespace engine
