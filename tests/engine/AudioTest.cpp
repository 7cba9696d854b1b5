/*
 * Checks sound from mixer levels up to playing sources, with a fixture that gives each test its
 * own asset cache and world. Mixer tests set named parameters and read back the decibels and gain
 * of groups in the tree; snapshot tests move those parameters over time. Clip tests decode files,
 * one of them a WAV written on the spot. Playback tests share one script that steps world frames
 * and reads the source's clock, so the timing is checked without listening to anything.
 */
#include "engine/TestComponents.h"
#include "engine/assets/YamlFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::FixtureFolder;

class Audio : public ::testing::Test {
protected:
    // Repeated calls give the same cached mixer while somebody holds it, so a level set through
    // one call is seen by sources whose output is that mixer.
    std::shared_ptr<AudioMixer> mixer() {
        auto loaded = assets.load<AudioMixer>("Audio/Mixer");
        EXPECT_NE(loaded, nullptr);
        return loaded;
    }
    // Declared before the world, so it is destroyed after it, and objects in the world can still
    // refer to loaded assets while they go.
    Assets assets{FixtureFolder()};
    World world;
};

TEST_F(Audio, MixerLevelsAddUpAlongTheTree) {
    auto mix = mixer();
    const int battle = mix->findGroup("BattleChannel");
    const int music = mix->findGroup("MusicChannel");
    ASSERT_NE(battle, AudioMixer::kNoGroup);
    EXPECT_FLOAT_EQ(mix->groupDecibels(battle), -3) << "the group's own authored fader";

    ASSERT_TRUE(mix->setFloat("MasterVolume", -6));
    ASSERT_TRUE(mix->setFloat("VolumeOfSound", -10));
    ASSERT_TRUE(mix->setFloat("SFXVolume", -20));
    ASSERT_TRUE(mix->setFloat("VolumeOfBattle", -120));
    // Decibels add from the root down to the group: three parameters on the way, the group's own
    // parameter and its authored -3 give -159, which is why the gain below is exactly zero.
    EXPECT_FLOAT_EQ(mix->groupDecibels(battle), -6 - 10 - 20 - 120 - 3);
    EXPECT_FLOAT_EQ(mix->groupDecibels(music), -6) << "a sibling branch is untouched";
    // This group shares the first three stages with the battle group, -6 - 10 - 20, but not the
    // -120 set below them.
    EXPECT_FLOAT_EQ(mix->groupDecibels(mix->findGroup("UIChannel")), -36);
    EXPECT_EQ(mix->groupGain(battle), 0.0f) << "below -144 dB is silence";
    EXPECT_NEAR(mix->groupGain(music), std::pow(10.0f, -6.0f / 20), 1e-6);

    ASSERT_TRUE(mix->setFloat("MusicVolume", -10));
    EXPECT_FLOAT_EQ(mix->groupDecibels(music), -16) << "two parameters of one group are separate stages";
    ASSERT_TRUE(mix->clearFloat("MusicVolume"));
    float value = 1;
    ASSERT_TRUE(mix->getFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, 0) << "cleared back to its authored value";
    EXPECT_FALSE(mix->setFloat("NoSuchParameter", 0));
    EXPECT_FALSE(mix->getFloat("NoSuchParameter", value));
}

TEST_F(Audio, AMixerErrorNamesItsLine) {
    try {
        assets.load<AudioMixer>("Bad/Mixer");
        FAIL();
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(), "Bad/Mixer.yaml:7: snapshot indoor sets MusicVolume, which no group exposes");
    }
}

TEST_F(Audio, SnapshotsBlendOverTimeUnderValuesSetFromCode) {
    auto mix = mixer();
    world.addSystem<AudioSystem>(world, false);
    ASSERT_TRUE(mix->transitionTo("indoor", 1.0f));
    float master = 0;
    // Half of a one-second blend from the authored 0 dB to the snapshot's -10 dB, so the blend is
    // linear in decibels.
    mix->advance(0.5f);
    ASSERT_TRUE(mix->getFloat("MasterVolume", master));
    EXPECT_FLOAT_EQ(master, -5) << "half way";
    // Twenty frames of 0.05 s make a full second, more than the half second left, so this also
    // shows that the blend stops at its target.
    for (int i = 0; i < 20; ++i) world.frame(0.05);
    mix->getFloat("MasterVolume", master);
    EXPECT_FLOAT_EQ(master, -10) << "the audio system moves the blend on with the frames";

    // A value set from code hides the snapshot's without replacing it, so clearing it brings back
    // -10 rather than the authored 0.
    mix->setFloat("MasterVolume", 0);
    mix->getFloat("MasterVolume", master);
    EXPECT_FLOAT_EQ(master, 0);
    mix->clearFloat("MasterVolume");
    mix->getFloat("MasterVolume", master);
    EXPECT_FLOAT_EQ(master, -10) << "cleared, it follows the snapshot again";
    // With a duration of zero the snapshot applies at once; no advance or frame comes before the
    // value is read.
    ASSERT_TRUE(mix->transitionTo("outdoor", 0));
    mix->getFloat("MasterVolume", master);
    EXPECT_FLOAT_EQ(master, 0) << "a snapshot that leaves a parameter out gives it its authored value";
    EXPECT_FALSE(mix->transitionTo("nowhere", 1));
}

TEST_F(Audio, LinearRolloffFadesFromFiveToThreeHundredUnits) {
    GameObject& o = world.createObject("Explosion");
    auto& source = o.addComponent<AudioSource>();
    source.setSpatialBlend(1);
    source.setRolloff(AudioRolloff::Linear);
    source.setDistances(5, 300);
    // Between the two distances the gain is 1 - (d - 5) / (300 - 5): at 152.5 units that is 1 -
    // 147.5 / 295 = 0.5. Outside them it is held at 1 or 0.
    for (auto [distance, gain] : {std::pair{0.0f, 1.0f}, {5.0f, 1.0f}, {152.5f, 0.5f}, {300.0f, 0.0f}, {1000.0f, 0.0f}})
        EXPECT_NEAR(source.audibleGain(distance), gain, 1e-6) << distance << " units";
    source.setSpatialBlend(0);
    EXPECT_EQ(source.audibleGain(1000), 1.0f) << "a flat sound ignores distance";
}

TEST_F(Audio, OggClipsDecodeWithTheirNameAndLength) {
    auto clip = assets.load<AudioClip>("Audio/Beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Beep");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
}

/// Writes a mono 16-bit WAV file of `frames` frames whose sample i is i modulo 1000.
void WriteRamp(const std::filesystem::path& file, int rate, std::uint32_t frames) {
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the host's byte order, which matches the little-endian fields of a WAV
    // file on a little-endian machine.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36, plus 2 per frame.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    // Format chunk of 16 bytes: PCM, one channel, the rate, bytes per second, bytes per frame,
    // bits per sample. At 8000 Hz the byte rate is 16000.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    // The modulo keeps values within 16 bits and lets a test work out what any sample must be from
    // its index.
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(i % 1000));
}

TEST_F(Audio, ALongTrackKnowsItsLengthAtOnceAndIsDecodedWhenFirstHeard) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("treadline-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Music");
    // 200000 frames at 8000 Hz last 25 seconds.
    WriteRamp(folder / "Music/Long.wav", 8000, 8000 * 25);
    Assets own{folder};
    auto clip = own.load<AudioClip>("Music/Long");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Long");
    EXPECT_EQ(clip->frames(), 8000 * 25);
    EXPECT_FLOAT_EQ(clip->length(), 25);
    const std::vector<std::int16_t>& samples = clip->samples();
    ASSERT_EQ(samples.size(), 8000u * 25);
    // Sample 1234 must be 1234 % 1000 = 234, and the last, 199999, must be 999, so a shifted or
    // shortened decode would show.
    EXPECT_EQ(samples[1234], 234);
    EXPECT_EQ(samples.back(), (8000 * 25 - 1) % 1000);

    // A track whose file breaks between its load and its first play is heard as silence, with its length kept.
    WriteRamp(folder / "Music/Broken.wav", 8000, 8000 * 25);
    auto broken = own.load<AudioClip>("Music/Broken");
    ASSERT_NE(broken, nullptr);
    // The file has to go after the load and before the first call of samples, which is what reads
    // the audio; the length was already known from the load.
    std::filesystem::remove(folder / "Music/Broken.wav");
    EXPECT_TRUE(broken->samples().empty());
    EXPECT_FLOAT_EQ(broken->length(), 25);
    std::filesystem::remove_all(folder);
}

/// Plays through a source and checks its clock; the same with or without a device.
void PlayThrough(World& world, AudioSystem& system, const std::shared_ptr<AudioClip>& clip) {
    GameObject& o = world.createObject("Speaker");
    auto& source = o.addComponent<AudioSource>();
    source.setClip(clip);
    source.play();
    world.frame(0.2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, 1e-4);

    source.pause();
    world.frame(0.2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, 1e-4) << "paused time stands";
    source.unPause();
    system.setPaused(true);
    world.frame(0.2);
    EXPECT_NEAR(source.time(), 0.2f, 1e-4) << "so does everything while the application is paused";
    system.setPaused(false);
    world.setPaused(true);
    world.frame(0.2);
    EXPECT_NEAR(source.time(), 0.2f, 1e-4) << "and while the world is paused";
    world.setPaused(false);

    // The clock stands at 0.2 s, and 0.2 s at double pitch adds 0.4, which passes the end of the
    // half-second clip.
    source.setPitch(2);
    world.frame(0.2);
    EXPECT_FALSE(source.isPlaying()) << "at double pitch the half second has run out";

    // Pitch goes back to 1 first, so three frames of 0.2 s play 0.6 s, and the loop leaves 0.6 -
    // 0.5 = 0.1 on the clock.
    source.setPitch(1);
    source.setLoop(true);
    source.play();
    for (int i = 0; i < 3; ++i) world.frame(0.2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1f, 1e-4) << "a loop starts over";
    o.setActive(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(Audio, SourcesPlayOnFramesWithoutASoundDevice) {
    auto& system = world.addSystem<AudioSystem>(world, false);
    EXPECT_FALSE(system.audible());
    PlayThrough(world, system, assets.load<AudioClip>("Audio/Beep"));
}

TEST_F(Audio, SourcesPlayTheSameOnWhateverDeviceThereIs) {
    // Without the second argument the system may or may not find a device, so audible is not
    // checked; the clock must read the same either way.
    auto& system = world.addSystem<AudioSystem>(world);
    PlayThrough(world, system, assets.load<AudioClip>("Audio/Beep"));
}

TEST_F(Audio, SourcesReadTheirGroupFromATemplate) {
    auto parsed = Template::Parse(
        ReadYamlText("name: Boom\ncomponents:\n  AudioSource: {clip: Audio/Beep, output: 'Audio/Mixer:BattleChannel', "
                     "spatialBlend: 1, rolloff: Linear, minDistance: 5, maxDistance: 300}\n",
                     "Boom.yaml"),
        "Boom.yaml", assets);
    GameObject& boom = parsed->instantiate(world);
    auto* source = boom.getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), assets.load<AudioClip>("Audio/Beep"));
    EXPECT_EQ(source->output().group, mixer()->findGroup("BattleChannel"));
    // Distance 0 lies inside the minimum distance of 5, so rolloff leaves the gain at 1 and just
    // the group's -3 dB remains, about 0.708.
    EXPECT_NEAR(source->audibleGain(0), std::pow(10.0f, -3.0f / 20), 1e-6) << "the group's level reaches the source";
    // With the authored -3 the group falls to -147 dB, under the -144 dB floor, so the source's
    // gain is exactly zero.
    mixer()->setFloat("VolumeOfBattle", -144);
    EXPECT_EQ(source->audibleGain(0), 0.0f);
}

}  // namespace
}  // namespace engine
