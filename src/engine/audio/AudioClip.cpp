/*
 * Holds a clip's samples either ready from the start or behind a decoder that the first call to
 * samples() runs and discards.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0),
      _samples(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::int64_t frames, Decoder decode)
    : _name(std::move(name)), _channels(channels), _sampleRate(sampleRate), _frames(frames), _decode(std::move(decode)) {}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (_decode) {
        Decoder decode = std::move(_decode);
        // A moved-from std::function may still hold a target, so it is cleared explicitly; what
        // the decoder captured is freed when this block ends.
        _decode = nullptr;
        _samples = decode();
    }
    return _samples;
}

}  // namespace engine
