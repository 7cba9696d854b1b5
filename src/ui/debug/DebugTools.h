#pragma once

#include "data/services/PlayerDataService.h"
#include "engine/core/Ref.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/DIBehaviour.h"
#include "platform/device/Preferences.h"

namespace engine {
class BoxCollider;
}  // namespace engine

namespace data {
struct DataContext;
}  // namespace data

namespace ui {

class DebugPanel;

/// Opens and closes the debug panel with the V key or a quick pinch, and keeps touches from reaching the game
/// behind it. Off in a production build.
class DebugTools final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(DebugTools)

    /// Switches the tools off when given false.
    void OnDev(bool isDev);
    bool toolsOn() const { return _on; }

protected:
    void onAppInitialized() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void onVisibilityChanged(bool visible);

    framework::Inject<framework::ApplicationSettings> _applicationSettings{this};
    framework::Inject<data::IPlayerDataService> _playerData{this};
    framework::Inject<data::DataContext> _dataContext{this};
    framework::Inject<platform::Preferences> _preferences{this};
    DebugPanel* _panel = nullptr;
    engine::Ref<engine::BoxCollider> _collider;
    int _visibilityHandle = 0;
    bool _on = true;
};

}  // namespace ui
