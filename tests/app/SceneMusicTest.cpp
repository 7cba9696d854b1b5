/*
 * Checks the music of the arenas and the lobby on the audio source of the current AudioManager.
 * The tests load a scene by its index, run some frames and then read the source's clip, gain and
 * playing state. Instance() is asked again after each load, because the new scene's manager takes
 * over.
 */
#include "RunningGame.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/DialogsRemover.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace app {
namespace {

TEST(SceneMusic, EveryArenaPlaysABattleTrackThroughTheMixerAndTheLobbyStopsIt) {
    testing::RunningGame run;
    ASSERT_TRUE(run.running());
    engine::World& world = run.game->world();
    auto* scenes = world.system<engine::SceneManager>();
    for (int arena = 3; arena <= 7; ++arena) {
        scenes->loadScene(arena);
        // The master volume comes up a second after the manager wakes.
        run.frameUntil([] { return false; }, 45);
        ASSERT_EQ(world.activeScene(), arena);
        EXPECT_TRUE(world.findObjectOfType<framework::DialogsRemover>()) << "arena " << arena;
        framework::AudioManager* manager = framework::AudioManager::Instance();
        ASSERT_TRUE(manager) << "arena " << arena;
        ASSERT_TRUE(manager->audioSource) << "arena " << arena;
        // Good for this pass only, as the next load can replace the manager and its source.
        const engine::AudioSource& music = *manager->audioSource;
        EXPECT_TRUE(music.isPlaying()) << "arena " << arena;
        ASSERT_TRUE(music.clip());
        EXPECT_TRUE((std::set<std::string>{"Battle1", "Battle2"}.count(music.clip()->name()))) << music.clip()->name();
        EXPECT_GT(music.audibleGain(0), 0.9f) << "master and music channel at full volume, arena " << arena;
    }
    scenes->loadScene(1);
    run.frameUntil([] { return false; }, 10);
    framework::AudioManager* lobby = framework::AudioManager::Instance();
    ASSERT_TRUE(lobby) << "the lobby's manager takes over";
    EXPECT_FALSE(lobby->audioSource->isPlaying()) << "the battle track does not run on into the lobby";
}

TEST(SceneMusic, ABattleTrackThatEndsIsFollowedByTheOtherOneBeforeEitherRepeats) {
    testing::RunningGame run;
    ASSERT_TRUE(run.running());
    engine::World& world = run.game->world();
    world.system<engine::SceneManager>()->loadScene(3);
    run.frameUntil([] { return false; }, 10);
    framework::AudioManager* manager = framework::AudioManager::Instance();
    ASSERT_TRUE(manager && manager->audioSource);
    engine::AudioSource& music = *manager->audioSource;
    // Two tracks: every cycle plays both, so within one the second always differs from the first.
    for (int cycle = 0; cycle < 3; ++cycle) {
        // A set made anew for each cycle: a track played twice leaves one name in it and fails the
        // comparison. The order is left open, so Battle1, Battle2, Battle2, Battle1 passes as two
        // cycles.
        std::set<std::string> played;
        for (int track = 0; track < 2; ++track) {
            ASSERT_TRUE(run.frameUntil([&] { return music.isPlaying() && music.clip(); }, 10));
            EXPECT_FALSE(music.loop()) << "a list of two does not loop one track";
            played.insert(music.clip()->name());
            // The source is now silent, so the wait at the top of the loop can only end when the
            // manager starts another track.
            music.stop();  // the track has ended
        }
        EXPECT_EQ(played, (std::set<std::string>{"Battle1", "Battle2"})) << "cycle " << cycle;
    }
}

}  // namespace
}  // namespace app
