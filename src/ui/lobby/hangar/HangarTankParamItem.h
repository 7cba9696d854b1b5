#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace ui::hangar {

/// One stat row of a tank view: an icon of the stat's kind, its name, its value and, when the player's skills add
/// to it, a bonus.
class HangarTankParamItem final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(HangarTankParamItem)

    void describe(engine::Fields& fields) override;

    /// Shows the name, the value and icon `iconIndex`; hides a bonus shown before.
    void InitData(const std::string& paramName, const std::string& paramValue, int iconIndex);
    /// Shows the bonus; a row without bonus objects ignores it.
    void InitBonusData(const std::string& bonusValue);
    void SetUpgradeColor();
    void SetNormalColor();
    void HideAllIcons();

    const engine::Label* valueLabel() const { return _paramValueText.getOrNull(); }
    const engine::Label* bonusLabel() const { return _bonusText.getOrNull(); }
    bool bonusShown() const;

protected:
    /// A row filled before it woke keeps the colour it was given over the one its template starts with.
    void awake() override;

private:
    void ApplyColour();

    std::vector<engine::Ref<engine::Image>> _icons;
    engine::Ref<engine::Label> _paramNameText;
    engine::Ref<engine::Label> _paramValueText;
    engine::Ref<engine::Label> _bonusText;
    engine::Ref<engine::GameObject> _bonusHolder;
    engine::Ref<engine::Image> _bgImage;
    engine::Color _bgUpgradeColor{0.36f, 0.8f, 0.42f, 0.25f};
    engine::Color _bgNormalColor{0.18f, 0.24f, 0.32f, 1};
    /// The colour asked for last: upgrade or normal; none while nobody asked.
    std::optional<bool> _upgradeColour;
};

}  // namespace ui::hangar
