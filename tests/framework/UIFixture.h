#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/LabelFit.h"
#include "framework/core/App.h"
#include "framework/ui/DialogsService.h"
#include "framework/ui/UISystemSettings.h"

#include <gtest/gtest.h>

namespace framework {

/// A world with the game's own interface templates, a canvas of 1280 x 720 and a running dialogs service whose
/// layers are set as start-up sets them.
class UITest : public ::testing::Test {
protected:
    UITest() : canvasSystem(world.addSystem<engine::CanvasSystem>(world)) {
        engine::World::setCurrent(&world);
        engine::Assets::setCurrent(&assets);
        canvasSystem.setScreenSize({1280, 720});
        canvasSystem.addAssetFolder(TREADLINE_SOURCE_DIR "/assets");
        settings = assets.load<UISystemSettingsAsset>("Settings/UISystemSettings");
        engine::GameObject& app = world.createObject("App");
        world.dontDestroyOnLoad(app);
        dialogs = &app.addComponent<DialogsService>();
        dialogs->setSettings(&settings->Data);
        dialogs->initialize(&App::SharedNotificationDispatcher());
        dialogs->Run();
        container = &assets.load<engine::Template>("UI/ViewsContainer")->instantiate(world);
        world.dontDestroyOnLoad(*container);
        dialogs->setBottomDialogsRootTransform(container->find("BottomLayer"))
            .setTopDialogsRootTransform(container->find("TopLayer"));
    }
    ~UITest() override {
        engine::Assets::setCurrent(nullptr);
        engine::World::setCurrent(nullptr);
    }

    /// Lets a view use a template of the game's own under another name.
    void mapView(ViewName view, const char* path) {
        settings->Data._names.push_back(view);
        settings->Data._prefabs.push_back(assets.load<engine::Template>(path));
    }
    /// Every active label of the tree fits its rectangle at the size it is drawn at.
    static void ExpectFits(engine::GameObject& root, const std::string& where) {
        for (engine::Label* label : root.getComponentsInChildren<engine::Label>()) {
            framework::testing::ExpectLabelFits(*label, where);
        }
    }
    void frames(int n, double seconds = 1.0 / 30) {
        for (int i = 0; i < n; ++i) world.frame(seconds, false);
    }
    void dispatch(NotificationType type, const NotificationParams& params = {}) {
        App::SharedNotificationDispatcher().dispatch(type, params);
    }

    engine::World world;
    engine::CanvasSystem& canvasSystem;
    engine::Assets assets{TREADLINE_SOURCE_DIR "/assets"};
    std::shared_ptr<UISystemSettingsAsset> settings;
    DialogsService* dialogs = nullptr;
    engine::GameObject* container = nullptr;
};

}  // namespace framework
