/*
 * Drives the pooled sound service, the music service with its two channels, and the volume
 * conversion, checking the sources they hand out. The fixture puts both services on one object in
 * a world with an audio system and calls Run on each before a test body starts. Time moves through
 * world.frame, so clips end, fades advance and finished sources return to the pool while a test
 * steps frames. Clips are built in memory with a chosen length, and the frame counts in the tests
 * follow from those lengths.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace framework {
namespace {

// The length comes from the number of samples over the rate: 0.2 s at 100 a second gives 20
// samples, all zero. The cast drops any fraction of a sample.
std::shared_ptr<engine::AudioClip> Clip(std::string name, float seconds) {
    const int rate = 100;
    return std::make_shared<engine::AudioClip>(std::move(name), 1, rate,
                                               std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate)));
}

class AudioServices : public ::testing::Test {
protected:
    void SetUp() override {
        world.addSystem<engine::AudioSystem>(world, false);
        engine::GameObject& object = world.createObject("Audio");
        sounds = &object.addComponent<SoundService>();
        music = &object.addComponent<MusicService>();
        sounds->Run();
        music->Run();
    }
    // At the default step, 10 frames are a third of a second.
    void frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    engine::World world;
    SoundService* sounds = nullptr;
    MusicService* music = nullptr;
};

TEST_F(AudioServices, OneShotsShareThePoolAndComeBackOnceTheyEnd) {
    // Playing by name looks the clip up in this list, so it must be added first; a name not in it
    // yields null, as the last check expects.
    sounds->SoundClips().push_back(Clip("UITap", 0.2f));
    engine::AudioSource* a = sounds->PlaySound("UITap");
    engine::AudioSource* b = sounds->PlaySound("UITap");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(sounds->freeSources().empty()) << "the two sources made at run are in use";
    // With the free list empty, a third request has to grow the pool instead of cutting off a
    // sound that still plays.
    engine::AudioSource* c = sounds->PlaySound("UITap");
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(sounds->busySources().size(), 3u);
    frames(10);
    EXPECT_TRUE(sounds->busySources().empty());
    EXPECT_EQ(sounds->freeSources().size(), 3u);
    // A source returned twice would sit in the free list twice and could then be handed to two
    // sounds at once.
    EXPECT_EQ(std::count(sounds->freeSources().begin(), sounds->freeSources().end(), a), 1);
    EXPECT_EQ(sounds->PlaySound("NoSuchSound"), nullptr);
}

TEST_F(AudioServices, PitchIsOneUnlessAskedToVary) {
    auto clip = Clip("UIButton", 0.1f);
    engine::AudioSource* varied = sounds->PlaySound(clip, false, true);
    EXPECT_GE(varied->pitch(), 0.9f);
    EXPECT_LE(varied->pitch(), 1.1f);
    frames(5);
    // Five frames outlast the 0.1 s clip even at pitch 0.9, so the pool may hand out a source that
    // was varied before. The pitch has to be set on each play, not left over.
    engine::AudioSource* plain = sounds->PlaySound(clip, false, false);
    EXPECT_FLOAT_EQ(plain->pitch(), 1.0f);
}

TEST_F(AudioServices, ALoopStaysBusyUntilStopped) {
    auto clip = Clip("SoundFXCount", 0.2f);
    engine::AudioSource* loop = sounds->PlaySound(clip, true);
    // 20 frames are 0.67 s, more than three rounds of the 0.2 s clip.
    frames(20);
    EXPECT_EQ(std::count(sounds->busySources().begin(), sounds->busySources().end(), loop), 1);
    sounds->StopLoop(loop);
    EXPECT_FALSE(loop->loop());
    frames(10);
    EXPECT_TRUE(sounds->busySources().empty()) << "given back one clip length after StopLoop";
    engine::AudioSource* again = sounds->PlaySound(clip, true);
    // Unlike StopLoop, which lets the current round end, StopSound gives the source back within
    // the call, so no frame is stepped here.
    sounds->StopSound(again);
    EXPECT_FALSE(again->isPlaying());
    EXPECT_TRUE(sounds->busySources().empty());
}

TEST_F(AudioServices, ASoundStoppedEarlyDoesNotTakeBackTheSourceFromTheLoopThatReusedIt) {
    // A pending return can stem from PlaySound, for a one-shot, or from StopLoop, for a loop that
    // is ending. Each pass leaves one of them behind and then reuses the source.
    for (bool stopLoopFirst : {false, true}) {
        auto shortClip = Clip("UITap", 0.3f);
        engine::AudioSource* once = stopLoopFirst ? sounds->PlaySound(shortClip, true) : sounds->PlaySound(shortClip);
        if (stopLoopFirst) sounds->StopLoop(once);
        sounds->StopSound(once);
        // The pool hands the stopped source out first.
        while (sounds->freeSources().front() != once) sounds->PlaySound(shortClip);
        engine::AudioSource* loop = sounds->PlaySound(Clip("SoundFXCount", 0.1f), true);
        ASSERT_EQ(loop, once);
        // 0.67 s runs past the 0.3 s after which the first sound's return would come due, so a
        // stale return would show here.
        frames(20);
        EXPECT_EQ(std::count(sounds->busySources().begin(), sounds->busySources().end(), loop), 1)
            << "the old return must not free a looping source" << (stopLoopFirst ? " after StopLoop" : "");
        EXPECT_TRUE(loop->isPlaying());
        sounds->StopSound(loop);
    }
}

TEST_F(AudioServices, PositionalSoundsLiveInTheirOwnObjectForTheClip) {
    engine::GameObject& tank = world.createObject("Tank");
    tank.transform().setPosition({10, 0, 5});
    engine::AudioSource* boom = sounds->PlaySound(tank, Clip("ExplosionTankDestroy", 0.3f));
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->gameObject().name(), "AudioSource");
    EXPECT_FLOAT_EQ(boom->spatialBlend(), 1);
    EXPECT_FLOAT_EQ(boom->distanceGain(4), 1);
    // Halfway through the range: (300 - 152.5) / (300 - 5) = 147.5 / 295 = 0.5.
    EXPECT_NEAR(boom->distanceGain(152.5f), 0.5f, 1e-3) << "linear from 5 to 300 units";
    EXPECT_FLOAT_EQ(boom->distanceGain(400), 0);
    // The reference turns empty when the object is destroyed, where the raw pointer boom would
    // dangle. 15 frames are 0.5 s, past the 0.3 s clip.
    engine::Ref<engine::GameObject> holder = &boom->gameObject();
    frames(15);
    EXPECT_FALSE(holder);
}

/// The volumes of the main channel over `count` frames.
std::vector<float> Volumes(MusicService& music, engine::World& world, int count) {
    std::vector<float> volumes;
    for (int i = 0; i < count; ++i) {
        // Read before the frame is stepped, so index 0 is the level right after PlayMusic and
        // index 1 the level one frame later.
        volumes.push_back(music.channel(true)->volume());
        world.frame(1.0 / 30);
    }
    return volumes;
}

/// The last climb of `volumes`: from its last 0 up to the first frame at the level where it ends.
std::vector<float> LastClimb(const std::vector<float>& volumes) {
    // The base of a reverse iterator lies one past its element, hence the - 1. Needs an exact 0 in
    // the list. For 1, 0, 0, 0.1, 0.2, 0.2 the climb is 0, 0.1, 0.2.
    auto zero = std::find(volumes.rbegin(), volumes.rend(), 0.0f).base() - 1;
    auto top = std::find(zero, volumes.end(), volumes.back());
    return {zero, top + 1};
}

TEST_F(AudioServices, MusicFadesOutThenInATenthAFrame) {
    // A new source stands at volume 1, so even the first piece fades the channel out first.
    music->PlayMusic(Clip("MusicLobby", 10), true, true, 1.0f);
    std::vector<float> climb = LastClimb(Volumes(*music, world, 40));
    // From 0 to 1 in tenths makes 11 values, both ends included.
    ASSERT_EQ(climb.size(), 11u);
    for (std::size_t i = 0; i < climb.size(); ++i) EXPECT_NEAR(climb[i], 0.1f * static_cast<float>(i), 1e-5) << i;

    music->PlayMusic(Clip("MusicFXVictory", 3), false, true, 0.35f);
    const std::vector<float> volumes = Volumes(*music, world, 40);
    EXPECT_NEAR(volumes[1], 0.9f, 1e-5) << "the old piece fades out a tenth a frame";
    climb = LastClimb(volumes);
    // The target 0.35 is no multiple of a tenth, so the last step is cut short: 0, 0.1, 0.2, 0.3,
    // 0.35.
    ASSERT_EQ(climb.size(), 5u);
    EXPECT_NEAR(climb[3], 0.3f, 1e-5);
    EXPECT_FLOAT_EQ(climb[4], 0.35f);
    EXPECT_EQ(music->channel(true)->clip()->name(), "MusicFXVictory");
    EXPECT_TRUE(music->channel(false)->clip() == nullptr) << "the secondary channel is left alone";
}

TEST_F(AudioServices, TheMusicSwitchPausesBothChannels) {
    music->setEnabled(false);
    music->PlayMusic(Clip("MusicLobby", 10), true, true);
    frames(15);
    EXPECT_FALSE(music->channel(true)->isPlaying());
    // A piece asked for while the switch was off is kept and starts here without a second
    // PlayMusic.
    music->setEnabled(true);
    EXPECT_TRUE(music->channel(true)->isPlaying());
}

TEST(AudioManager, VolumesBecomeDecibels) {
    EXPECT_FLOAT_EQ(AudioManager::VolumeToDecibels(1), 0);
    // 20 * log10(0.5) is -6.0206. Zero has no logarithm, so it is pinned to -80.
    EXPECT_NEAR(AudioManager::VolumeToDecibels(0.5f), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(AudioManager::VolumeToDecibels(0), -80);
}

}  // namespace
}  // namespace framework
