#pragma once

#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/ui/ViewName.h"

#include <array>
#include <functional>
#include <utility>

namespace data {

constexpr auto EnumTable(MainMenuTab) {
    using enum MainMenuTab;
    return std::array{std::pair{Lobby, "Lobby"}, std::pair{Hangar, "Hangar"}, std::pair{Mastery, "Mastery"},
                      std::pair{Shop, "Shop"}, std::pair{Missions, "Missions"}};
}

}  // namespace data

namespace ui::lobby {

/// One button of the lobby's tab bar. The current tab's button is not interactable and drawn black on the light
/// highlight; the others are white.
class MainMenuPanelItem final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(MainMenuPanelItem)

    using ClickAction = std::function<void(MainMenuPanelItem&, bool instant)>;

    void describe(engine::Fields& fields) override;

    framework::ViewName ViewName() const { return _viewName; }
    void setViewName(framework::ViewName view) { _viewName = view; }
    void setOnClickAction(ClickAction action) { _onClickAction = std::move(action); }

    void NotifyIconShow(bool show);
    bool NotifyIconShown() const;
    /// Bound to the button: the tab bar's press with instant false.
    void OnButtonClick();
    void EnableButton(float fadeDuration, bool instant);
    void DisableButton(float fadeDuration, bool instant);
    bool IsButtonEnabled() const;

protected:
    void awake() override;

private:
    void tint(engine::Color colour, float fadeDuration, bool instant);

    engine::Color BlackColor{0, 0, 0, 1};
    engine::Color WhiteColor{1, 1, 1, 1};
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Label> _text;
    engine::Ref<engine::GameObject> _notifyIcon;
    framework::ViewName _viewName = framework::ViewName::BattleScreen;
    ClickAction _onClickAction;
};

/// One entry of the tab bar's table: the button, the screen it opens and the tab it stands for.
struct MainMenuPanelData {
    engine::Ref<MainMenuPanelItem> Item;
    framework::ViewName ViewName = framework::ViewName::BattleScreen;
    data::MainMenuTab MainMenuTab = data::MainMenuTab::Lobby;

    void describe(engine::Fields& fields) {
        fields.add("Item", Item);
        fields.add("ViewName", ViewName);
        fields.add("MainMenuTab", MainMenuTab);
    }
};

}  // namespace ui::lobby
