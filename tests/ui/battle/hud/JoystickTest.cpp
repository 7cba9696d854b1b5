/*
 * Builds a small joystick from a template and checks how touches and keys become a knob position
 * and a drive input. Build comes first in every test, since it fills the pointers that the other
 * helpers and the checks use. Touch, Drag and Lift each feed finger 1 and step one frame, so the
 * stick has reacted when they return.
 */
#include "HudFixture.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "ui/battle/hud/JoystickPositionController.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace ui::testing {
namespace {

/// The stick in plain screen pixels (no canvas scale): the corner marker at (400, 300), the base at home at
/// (150, 150), a travel of 35.
class Joystick : public HudFixture {
protected:
    // The flags are spliced into the component's braces right after the range, so they must start
    // with a comma, as in ", disableBackward: true".
    void Build(const std::string& flags = "") {
        engine::GameObject& holder = Make(R"(
name: Joystick
components:
  JoystickPositionController: {joystickCanvasGroup: $Base, stick: $Base/Knob, topRightCorner: $Corner, range: 35)" +
                                          flags + R"(}
children:
  - {name: Corner, position: [400, 300, 0]}
  - name: Base
    position: [150, 150, 0]
    components: {CanvasGroup: {alpha: 0.3}}
    children:
      - {name: Knob}
)");
        stick = holder.getComponent<JoystickPositionController>();
        base = holder.find("Base");
        knob = holder.find("Base/Knob");
        Run(0.1);
    }

    void Touch(engine::vec2 at) {
        engine::Input::feedTouch(1, at, true);
        Run(1.0 / 60);
    }
    void Drag(engine::vec2 to) {
        engine::Input::feedTouchMove(1, to);
        Run(1.0 / 60);
    }
    void Lift() {
        engine::Input::feedTouch(1, engine::vec2(0), false);
        Run(1.0 / 60);
    }
    engine::vec2 KnobOffset() const { return engine::vec2(knob->transform().localPosition()); }

    JoystickPositionController* stick = nullptr;
    engine::GameObject* base = nullptr;
    engine::GameObject* knob = nullptr;
};

TEST_F(Joystick, OnlyATouchInItsCornerGrabsItAndTheBaseJumpsUnderTheFinger) {
    Build();
    Touch({450, 100});  // right of the marker
    EXPECT_FALSE(stick->HoldsFinger());
    Lift();
    Touch({100, 350});  // above it
    EXPECT_FALSE(stick->HoldsFinger());
    Lift();
    // The marker's own position still counts as inside the corner.
    Touch({400, 300});  // on it
    EXPECT_TRUE(stick->HoldsFinger());
    EXPECT_FLOAT_EQ(base->transform().position().x, 400);
    EXPECT_FLOAT_EQ(base->transform().position().y, 300);
}

TEST_F(Joystick, TheKnobsOffsetBecomesTheDriveInputOutsideTheDeadZones) {
    struct Case {
        engine::vec2 offset;
        float horizontal, vertical, knobDistance;
    };
    // A drag of 70 is cut to the travel of 35 and gives 35/35 = 1. The dead zones silence the
    // input but not the knob, which still moves 3 or 10. Backward has the wider one: 10 down gives
    // 0, while 10 up gives 10/35, about 0.286.
    for (const Case& c :
         {Case{{70, 0}, 1, 0, 35}, Case{{3, 0}, 0, 0, 3}, Case{{0, -10}, 0, 0, 10}, Case{{0, 10}, 0, 10.0f / 35, 10}}) {
        Build();
        Touch({200, 200});
        Drag(engine::vec2(200, 200) + c.offset);
        EXPECT_NEAR(stick->HorizontalInput(), c.horizontal, 1e-4) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->VerticalInput(), c.vertical, 1e-4) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(glm::length(KnobOffset()), c.knobDistance, 1e-3);
        Lift();
        // The next case builds a new joystick, so the old one is removed to keep it from taking
        // the same finger.
        world.destroyAll();
    }
}

TEST_F(Joystick, KeysPutTheKnobAtTheDiagonalShortenedToItsTravel) {
    Build();
    engine::Input::feedKey(engine::Key::W, true);
    engine::Input::feedKey(engine::Key::D, true);
    Run(0.1);
    // W and D together point to (1, 1), which is shortened to length 1, so each axis gives about
    // 0.707 and the knob sits 35 away at about (24.7, 24.7).
    EXPECT_NEAR(stick->VerticalInput(), std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(stick->HorizontalInput(), std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(glm::length(KnobOffset()), 35, 1e-3);
}

TEST_F(Joystick, ALockedDirectionGivesNoOutput) {
    Build(", disableBackward: true");
    Touch({200, 200});
    // 40 down is past the full travel, so a zero here comes from the lock and not from the dead
    // zone.
    Drag({200, 160});
    EXPECT_EQ(stick->VerticalInput(), 0);
    // The key goes down before the finger lifts, so the lock is checked for keys as well as for
    // touch.
    engine::Input::feedKey(engine::Key::S, true);
    Lift();
    Run(0.1);
    EXPECT_EQ(stick->VerticalInput(), 0);
}

TEST_F(Joystick, ReleasedItRecentresGoesHomeAndFades) {
    Build();
    Touch({300, 250});
    Drag({330, 250});
    Run(0.5);
    EXPECT_NEAR(base->getComponent<engine::CanvasGroup>()->alpha(), 1, 1e-4);
    Lift();
    // With the frame in Lift this is 22 frames, enough for the knob and the fade; the base's way
    // home is only checked after another half second.
    Run(0.35);
    EXPECT_EQ(stick->HorizontalInput(), 0);
    EXPECT_EQ(KnobOffset(), engine::vec2(0));
    EXPECT_NEAR(base->getComponent<engine::CanvasGroup>()->alpha(), 0.3f, 1e-4);
    Run(0.5);
    EXPECT_NEAR(base->transform().position().x, 150, 0.1);
    EXPECT_NEAR(base->transform().position().y, 150, 0.1);
}

TEST_F(Joystick, SwitchedOffItLetsGoOfItsFinger) {
    Build();
    Touch({200, 200});
    Drag({240, 200});
    // No frame runs after this, so the finger and the input must be dropped as the object is
    // switched off.
    stick->gameObject().setActive(false);
    EXPECT_FALSE(stick->HoldsFinger());
    EXPECT_EQ(stick->HorizontalInput(), 0);
}

}  // namespace
}  // namespace ui::testing
