#pragma once

#include "data/gamedb/Economy.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

#include <string>

namespace ui::hangar {

/// A tank class's badge with the class's name in the current language.
class TankClassIcon final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(TankClassIcon)

    void describe(engine::Fields& fields) override;

    /// Shows the class; any other value (All) keeps what was shown.
    void SetClass(data::TankTypes tankType);

private:
    framework::Inject<framework::ILocaleService> _localeService{this};
    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::Label> _typeText;
    std::string _spriteMTB;
    std::string _spriteLight;
    std::string _spriteTankDestroyer;
};

/// A plain amount: a reward's coins or keys.
class MoneyListItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(MoneyListItem)

    void describe(engine::Fields& fields) override { fields.add("_countText", _countText); }
    void SetMoneyCount(int value);

private:
    engine::Ref<engine::Label> _countText;
};

/// One line of what a skill tree still needs.
class RequirementListItem final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(RequirementListItem)

    void describe(engine::Fields& fields) override { fields.add("_messageText", _messageText); }
    void SetMessageText(const std::string& text);

private:
    engine::Ref<engine::Label> _messageText;
};

}  // namespace ui::hangar
