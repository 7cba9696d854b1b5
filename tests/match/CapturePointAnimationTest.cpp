/*
 * Checks the colours that a capture point's animation writes to its poles. Setting the point's
 * progress changes the owner, and the tests then advance the animation by hand in steps of 0.05
 * seconds, without stepping the battle, and read the last colour from the fake poles.
 */
#include "match/CapturePointAnimation.h"
#include "match/MatchFixture.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using match::testing::OfflineBattle;

class Poles final : public IZonePoles {
public:
    bool generated() const override { return true; }
    glm::vec4 color() const override { return current; }
    void SetColor(glm::vec4 color) override { current = color; }
    glm::vec4 current{0.5f, 0.5f, 0.5f, 0.1f};
};

class PointLook : public ::testing::Test {
protected:
    PointLook() {
        battle.mode->AddPlayerGameInfo(battle.relay.localPlayer(), 1, 0);  // the local side is 1
        // Links the point to the animation, so that setProgress in the tests leads to a fade.
        point.setAnimation(&animation);
        battle.controller->SetGamePhase(GamePhase::Playing, 0, GameEndTypes::Kills);
    }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) animation.update(0.05f);
    }

    OfflineBattle battle{GameMode::TeamPointCapture, 6};
    Poles poles;
    // Keeps to this order: the animation is built from the battle and the poles, so both must be
    // declared before it.
    CapturePointAnimation animation{battle.context, *battle.mode, poles};
    CapturePoint& point = *battle.points->capturePoints()[0];
};

TEST_F(PointLook, TheOwnersColourFadesInOverOneSecond) {
    point.setProgress(20);  // side 1, the local side
    run(0.5f);
    EXPECT_GT(poles.current.b, 0.3f);
    EXPECT_LT(poles.current.b, 0.8f) << "half way";
    // Brings the total to about 1.1 seconds, past the end of the fade, where the colour must equal
    // the setting exactly.
    run(0.6f);
    EXPECT_EQ(poles.current, battle.settings.blueColor);

    point.setProgress(0);
    run(1.2f);
    EXPECT_EQ(poles.current, battle.settings.neutralColor);
    point.setProgress(-20);
    run(1.2f);
    EXPECT_EQ(poles.current, battle.settings.redColor);
}

TEST_F(PointLook, ABlinkWaitsForTheFadeAndAFadeCutsABlinkShort) {
    point.setProgress(20);
    // One update is enough to begin the fade, which then makes BlinkAlpha refuse.
    animation.update(0.05f);
    animation.BlinkAlpha(20);
    EXPECT_FALSE(animation.blinking()) << "no blink during a cross-fade";
    run(1.2f);

    animation.BlinkAlpha(20);
    ASSERT_TRUE(animation.blinking());
    run(0.3f);
    EXPECT_NE(poles.current, battle.settings.blueColor) << "whiter";
    point.setProgress(0);
    animation.update(0.05f);  // the fade starts and stops the blink
    animation.update(0.05f);  // whose next step ends it
    EXPECT_FALSE(animation.blinking());
    run(1.2f);
    EXPECT_EQ(poles.current, battle.settings.neutralColor);
}

}  // namespace
}  // namespace match
