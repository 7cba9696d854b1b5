#include "engine/animation/ClipPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

TL_COMPONENT(ClipPlayer);

void ClipPlayer::describe(Fields& fields) {
    fields.add("clips", _clips);
    fields.add("clip", _defaultClip);
    fields.add("playOnActivation", _playOnActivation);
    fields.add("speed", _speed);
    fields.add("unscaledTime", _unscaled);
}

void ClipPlayer::addClip(AnimationClip clip) {
    for (AnimationClip& existing : _clips)
        if (existing.name == clip.name) {
            existing = std::move(clip);
            return;
        }
    _clips.push_back(std::move(clip));
}

const AnimationClip* ClipPlayer::findClip(const std::string& name) const {
    for (const AnimationClip& c : _clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool ClipPlayer::play(const std::string& name) {
    const std::string& wanted =
        name.empty() ? (_defaultClip.empty() && !_clips.empty() ? _clips.front().name : _defaultClip) : name;
    const AnimationClip* clip = findClip(wanted);
    if (!clip) return false;
    _current = clip->name;
    _time = 0;
    _playing = true;
    _atStart = true;
    clip->sample(gameObject(), 0);
    return true;
}

void ClipPlayer::stop() { _playing = false; }

bool ClipPlayer::isPlaying(const std::string& name) const { return _playing && (name.empty() || name == _current); }

void ClipPlayer::onEnable() {
    if (_playOnActivation) play();
}

void ClipPlayer::update() {
    if (!_playing) return;
    const float dt = _unscaled ? world().time().unscaledDeltaTime() : world().time().deltaTime();
    advance(dt * _speed);
}

void ClipPlayer::fire(const AnimationClip& clip, float from, float to, bool includeFrom) {
    for (const ClipEvent& e : clip.events)
        if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) {
            if (!isActiveAndEnabled()) return;  // An event's handler may switch the player off.
            gameObject().sendMessage(e.function, e.argument);
        }
}

void ClipPlayer::advance(float seconds) {
    if (!_playing || seconds <= 0) return;
    const AnimationClip* clip = findClip(_current);
    if (!clip) {
        _playing = false;
        return;
    }
    const std::string playing = _current;
    const float length = clip->duration();
    const float from = _time;
    const bool includeStart = _atStart;
    _atStart = false;
    if (!clip->loop || length <= 0) {
        const float to = std::min(from + seconds, length);
        _time = to;
        clip->sample(gameObject(), to);
        fire(*clip, from, to, includeStart);
        if (to >= length && _current == playing && _time == to) _playing = false;
        return;
    }
    // A looping clip fires each pass's events, also when one frame covers several passes.
    const float to = from + seconds;
    _time = std::fmod(to, length);
    clip->sample(gameObject(), _time);
    float passStart = from - std::fmod(from, length);
    bool first = true;
    for (; passStart <= to && _current == playing; passStart += length) {
        const float a = first ? from - passStart : 0.0f;
        const float b = std::min(to - passStart, length);
        fire(*clip, a, b, first ? includeStart : true);
        first = false;
        if (to - passStart < length) break;
    }
}

}  // namespace engine
