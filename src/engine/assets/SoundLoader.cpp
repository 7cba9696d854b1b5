// Decodes Ogg Vorbis (and WAV) files into clips.
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Errors.h"

#include <sndfile.h>

#include <memory>

namespace engine {
namespace {

std::shared_ptr<AudioClip> LoadSound(const std::filesystem::path& file, Assets& assets) {
    const std::string name = assets.folder().describe(file);
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) throw AssetError(name + ": not a sound: " + sf_strerror(nullptr));
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> closer(sound, sf_close);
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0)
        throw AssetError(name + ": " + std::to_string(info.channels) + " channels; a sound has one or two");
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_short(sound, samples.data(), info.frames);
    if (read < 0) throw AssetError(name + ": cannot be decoded: " + sf_strerror(sound));
    samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
    return std::make_shared<AudioClip>(file.stem().string(), info.channels, info.samplerate, std::move(samples));
}

[[maybe_unused]] const bool kRegistered = [] {
    Assets::registerLoader<AudioClip>({".ogg", ".wav"}, LoadSound);
    return true;
}();

}  // namespace
}  // namespace engine
