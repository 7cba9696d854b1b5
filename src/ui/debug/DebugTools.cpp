#include "ui/debug/DebugTools.h"

#include "data/DataContext.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "ui/debug/BugReporter.h"
#include "ui/debug/DebugOptions.h"
#include "ui/debug/DebugPanel.h"

namespace ui {

TL_COMPONENT(DebugTools);

void DebugTools::onAppInitialized() {
    DebugOptions::Instance().attach(_dataContext.getOrNull(), _playerData.getOrNull(), _preferences.getOrNull());
    _panel = &DebugPanel::Instance(world());
    _visibilityHandle = _panel->onVisibilityChanged.Add([this](bool visible) { onVisibilityChanged(visible); });
    engine::GameObject& root = _panel->gameObject();
    root.setLayer(12);
    _collider.reset(root.getComponent<engine::BoxCollider>());
    if (!_collider) {
        auto& collider = root.addComponent<engine::BoxCollider>();
        collider.setCenter({0, 0, -10});
        collider.setSize({10000, 10000, 1});
        _collider.reset(&collider);
    }
    _collider->setEnabled(_panel->IsVisible());
    if (_applicationSettings && _applicationSettings->Production) OnDev(false);
}

void DebugTools::OnDev(bool isDev) { _on = isDev; }

void DebugTools::onVisibilityChanged(bool visible) {
    if (_collider) _collider->setEnabled(visible);
    if (visible) DebugOptions::Instance().Fill();
}

void DebugTools::onDestroy() {
    if (DebugPanel* panel = DebugPanel::Existing(); panel == _panel && panel)
        panel->onVisibilityChanged.Remove(_visibilityHandle);
    DIBehaviour::onDestroy();
}

void DebugTools::lateUpdate() {
    if (!_on || !_panel) return;
    // A "v" typed into a text field is text.
    auto* canvas = world().system<engine::CanvasSystem>();
    if (engine::Input::keyDown(engine::Key::V) && !(canvas && canvas->events().wantsTextInput())) {
        if (!_panel->IsVisible() && !BugReporter::IsOpened())
            _panel->Show();
        else
            _panel->Hide();
        return;
    }
    if (engine::Input::fingers().size() < 2) return;
    const float pinch = engine::Input::pinchScale();
    if (pinch > 2.0f) {
        if (!_panel->IsVisible() && !BugReporter::IsOpened()) _panel->Show();
    } else if (pinch < 0.8f) {
        _panel->Hide();
    }
}

}  // namespace ui
