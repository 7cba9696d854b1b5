#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <random>
#include <vector>

namespace engine {

/// Sprites born at its object and sent along its +z within a cone, fading from the start colour to the end colour.
/// The particles live in a store made once for `maxParticles`, so a busy effect allocates nothing. It simulates
/// every frame whether or not anything is drawn; the random numbers it uses are its own and touch no game rule.
class ParticleSystem final : public Component {
public:
    TL_OWN_FRAME_STEPS(ParticleSystem)

    struct Particle {
        vec3 position{0};
        vec3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float spin = 0;
    };

    void describe(Fields& fields) override;

    float duration = 1;  ///< Seconds of one emission cycle.
    bool looping = false;
    bool playOnAwake = true;
    float startDelay = 0;      ///< Seconds after play before the first particle.
    vec2 startLifetime{1, 1};  ///< Lower and upper bound, seconds.
    vec2 startSpeed{2, 4};     ///< Scene units a second.
    vec2 startSize{0.5f, 1};   ///< Scene units across.
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float endSize = 1;        ///< Size at death, as a factor of the start size.
    float gravity = 0;        ///< Factor of the scene's 9.81 m/s², downward.
    float drag = 0;           ///< Share of the speed lost each second.
    float rateOverTime = 10;  ///< Particles a second while emitting.
    int burst = 0;            ///< Particles at the start of each cycle.
    float coneAngle = 25;     ///< Degrees off the object's +z.
    float radius = 0;         ///< Particles start anywhere within this distance of the object.
    int maxParticles = 200;
    bool additive = false;  ///< Adds light (fire, sparks) instead of covering (smoke, dust).
    TexturePtr texture;     ///< Null draws soft round dots.

    void play();
    /// Ends emission; the living particles finish their lives unless `clear`.
    void stop(bool clear = false);
    void clear();
    bool isPlaying() const { return _playing; }
    /// Playing, or particles still alive.
    bool isAlive() const { return _playing || !_particles.empty(); }
    bool emissionEnabled() const { return _emission; }
    void setEmissionEnabled(bool enabled) { _emission = enabled; }
    const std::vector<Particle>& particles() const { return _particles; }

    /// Moves the particles on by `seconds` and emits new ones.
    void simulate(float seconds);

    static const std::vector<ParticleSystem*>& all();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void emit(int count);
    float random(vec2 range);

    std::vector<Particle> _particles;
    std::minstd_rand _random{1};
    float _time = 0;        ///< Since play.
    float _emitCarry = 0;   ///< Fractional particles owed.
    int _cyclesBurst = -1;  ///< The last cycle whose burst went out.
    bool _playing = false;
    bool _emission = true;
    bool _seeded = false;
};

}  // namespace engine
