#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// A sound: 16-bit samples, interleaved by channel. Its name is its file's name without the extension, which is how
/// the sound and music registries find it.
class AudioClip final {
public:
    using Decoder = std::function<std::vector<std::int16_t>()>;

    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
    /// A clip of `frames` frames whose samples are decoded when first asked for: a long track that nobody hears (no
    /// sound device) is never decoded, while its length, and so its end, are known at once.
    AudioClip(std::string name, int channels, int sampleRate, std::int64_t frames, Decoder decode);

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int sampleRate() const { return _sampleRate; }
    std::int64_t frames() const { return _frames; }
    /// Seconds.
    float length() const { return _sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(_sampleRate) : 0.0f; }
    const std::vector<std::int16_t>& samples() const;

private:
    std::string _name;
    int _channels;
    int _sampleRate;
    std::int64_t _frames;
    mutable std::vector<std::int16_t> _samples;
    mutable Decoder _decode;
};

}  // namespace engine
