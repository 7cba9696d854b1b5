// Decodes Ogg Vorbis (and WAV) files into clips.
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

#include <sndfile.h>

#include <memory>

namespace engine {
namespace {

/// Clips longer than this, the music, are decoded when first heard rather than when loaded.
constexpr double kDecodedWhenHeardSeconds = 20;

using Samples = std::vector<std::int16_t>;

/// Reads every frame of an open file; throws with the file's name when the data cannot be decoded.
Samples Decode(SNDFILE* sound, const SF_INFO& info, const std::string& name) {
    Samples samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_short(sound, samples.data(), info.frames);
    if (read < 0) throw AssetError(name + ": cannot be decoded: " + sf_strerror(sound));
    samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
    return samples;
}

std::shared_ptr<AudioClip> LoadSound(const std::filesystem::path& file, Assets& assets) {
    const std::string name = assets.folder().describe(file);
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) throw AssetError(name + ": not a sound: " + sf_strerror(nullptr));
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> closer(sound, sf_close);
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0)
        throw AssetError(name + ": " + std::to_string(info.channels) + " channels; a sound has one or two");
    if (static_cast<double>(info.frames) < kDecodedWhenHeardSeconds * info.samplerate)
        return std::make_shared<AudioClip>(file.stem().string(), info.channels, info.samplerate, Decode(sound, info, name));
    return std::make_shared<AudioClip>(file.stem().string(), info.channels, info.samplerate, info.frames, [file, name] {
        // Heard for the first time: a file that has gone or broken since it was loaded plays as silence.
        try {
            SF_INFO again{};
            SNDFILE* reopened = sf_open(file.c_str(), SFM_READ, &again);
            if (!reopened) throw AssetError(name + ": not a sound: " + sf_strerror(nullptr));
            std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> close(reopened, sf_close);
            return Decode(reopened, again, name);
        } catch (const AssetError& error) {
            Log::error("{}", error.what());
            return Samples{};
        }
    });
}

[[maybe_unused]] const bool kRegistered = [] {
    Assets::registerLoader<AudioClip>({".ogg", ".wav"}, LoadSound);
    return true;
}();

}  // namespace
}  // namespace engine
