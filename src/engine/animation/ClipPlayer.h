#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {

/// Plays authored clips on its object's tree. Events fire exactly once each time the playing time passes them,
/// however long the frame and whether or not anything is drawn. A speed of 0 holds the pose and fires nothing.
class ClipPlayer final : public Component {
public:
    TL_OWN_FRAME_STEPS(ClipPlayer)

    void describe(Fields& fields) override;

    /// Plays the clip from its start; the default clip when `name` is empty. False when there is no such clip.
    bool play(const std::string& name = {});
    void stop();
    /// Whether a clip (that one, when named) is playing.
    bool isPlaying(const std::string& name = {}) const;
    const std::string& current() const { return _current; }
    float time() const { return _time; }

    float speed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    void setUnscaled(bool unscaled) { _unscaled = unscaled; }

    void addClip(AnimationClip clip);
    const AnimationClip* findClip(const std::string& name) const;
    const std::vector<AnimationClip>& clips() const { return _clips; }

    /// Moves the playing clip on by `seconds` of its own time (already multiplied by the speed).
    void advance(float seconds);

protected:
    void onEnable() override;
    void update() override;

private:
    void fire(const AnimationClip& clip, float from, float to, bool includeFrom);

    std::vector<AnimationClip> _clips;
    std::string _defaultClip;
    bool _playOnActivation = true;
    float _speed = 1;
    bool _unscaled = false;

    std::string _current;
    bool _playing = false;
    bool _atStart = false;  ///< Events at time 0 are still due.
    float _time = 0;
};

}  // namespace engine
