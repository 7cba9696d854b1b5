#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {

/// A world with a canvas on a window of 1280 x 720 pixels, where canvas units are pixels.
class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() : canvasSystem(world.addSystem<CanvasSystem>(world)) {
        World::setCurrent(&world);
        canvasSystem.setScreenSize({1280, 720});
        root = &world.createObject("Canvas");
        root->addComponent<Canvas>();
    }
    ~CanvasTest() override { World::setCurrent(nullptr); }

    /// A child of `parent` anchored at its centre, `size` units large and `at` from the centre.
    GameObject& element(GameObject& parent, std::string name, vec2 at, vec2 size) {
        GameObject& o = parent.createChild(std::move(name));
        RectTransform& r = o.addComponent<RectTransform>();
        r.setSizeDelta(size);
        r.setAnchoredPosition(at);
        return o;
    }

    /// A button with a panel image that counts its clicks.
    Button& button(GameObject& parent, std::string name, vec2 at, vec2 size, int& clicks) {
        GameObject& o = element(parent, std::move(name), at, size);
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        b.onClick.add([&clicks] { ++clicks; });
        return b;
    }

    /// A tap with finger 0 at a screen point, the centre of the screen being (640, 360).
    void tap(vec2 at, int finger = 0) {
        canvasSystem.events().fingerDown(finger, at);
        canvasSystem.events().fingerUp(finger, at);
    }

    World world;
    CanvasSystem& canvasSystem;
    GameObject* root = nullptr;
};

}  // namespace engine
