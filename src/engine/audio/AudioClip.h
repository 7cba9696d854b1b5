#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A decoded sound: 16-bit samples, interleaved by channel. Its name is its file's name without the extension, which
/// is how the sound and music registries find it.
class AudioClip final {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int sampleRate() const { return _sampleRate; }
    std::int64_t frames() const { return _channels > 0 ? static_cast<std::int64_t>(_samples.size()) / _channels : 0; }
    /// Seconds.
    float length() const { return _sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(_sampleRate) : 0.0f; }
    const std::vector<std::int16_t>& samples() const { return _samples; }

private:
    std::string _name;
    int _channels;
    int _sampleRate;
    std::vector<std::int16_t> _samples;
};

}  // namespace engine
