/*
 * Checks that typed text follows the canvas focus, by calling InterfaceInput's beginFrame by hand.
 * The switch given to the shared Input only records each change, so the test sees how often typing
 * is turned on or off as well as the state it ends in.
 */
#include "app/InterfaceInput.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

TEST(InterfaceInput, TypedTextIsSwitchedOnWhileAFieldHasTheFocusAndOffAfter) {
    engine::World world;
    engine::World::setCurrent(&world);
    auto& canvas = world.addSystem<engine::CanvasSystem>(world);
    InterfaceInput input(canvas);
    std::vector<bool> switched;
    engine::Input::setTextInputSwitch([&](bool on) { switched.push_back(on); });
    // Puts the shared input in the off state, then drops whatever that recorded, so the list holds
    // only what beginFrame causes.
    engine::Input::stopTextInput();
    switched.clear();

    engine::GameObject& root = world.createObject("Canvas");
    root.addComponent<engine::Canvas>();
    engine::GameObject& name = root.createChild("Name");
    name.addComponent<engine::RectTransform>().setSizeDelta({400, 56});
    name.addComponent<engine::Image>();
    engine::GameObject& text = name.createChild("Text");
    text.addComponent<engine::RectTransform>().setSizeDelta({380, 56});
    auto& field = name.addComponent<engine::InputField>();
    field.setParts(&text.addComponent<engine::Label>(), nullptr);

    input.beginFrame();
    EXPECT_TRUE(switched.empty()) << "no field, no typing";
    canvas.events().setFocus(&field);
    input.beginFrame();
    // A second frame with the same focus must add nothing.
    input.beginFrame();
    EXPECT_EQ(switched, std::vector<bool>{true}) << "switched on once, when the field took the focus";
    EXPECT_TRUE(engine::Input::textInputActive());
    canvas.events().setFocus(nullptr);
    input.beginFrame();
    EXPECT_EQ(switched, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine::Input::textInputActive());

    // The switch writes to a local vector and the current world is a local too, so both static
    // settings are emptied before those objects go.
    engine::Input::setTextInputSwitch({});
    engine::World::setCurrent(nullptr);
}

}  // namespace
}  // namespace app
