/*
 * Looks up a role in the shared theme and puts its colour on the graphic beside it. With no asset
 * system, graphic or theme, the graphic keeps the colour it has; a role the theme lacks throws.
 */
#include "framework/ui/ThemeColor.h"

#include "engine/assets/Assets.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <stdexcept>

namespace framework {

TL_SETTINGS(UITheme);
TL_COMPONENT(ThemeColor);

void ThemeColor::describe(engine::Fields& fields) {
    fields.add("role", _role);
    fields.add("alpha", _alpha);
}

void ThemeColor::apply() {
    engine::Assets* assets = engine::Assets::current();
    auto* graphic = gameObject().getComponent<engine::Graphic>();
    if (!assets || !graphic) return;
    const std::shared_ptr<UITheme> theme = assets->load<UITheme>(UITheme::kPath);
    if (!theme) return;
    auto it = theme->colours.find(_role);
    if (it == theme->colours.end())
        throw std::runtime_error("No colour '" + _role + "' in the theme, asked by " + gameObject().name());
    // A copy, so the shared theme stays as loaded and repeated calls do not compound: a theme
    // alpha of 0.8 with _alpha 0.5 gives 0.4 each time.
    engine::Color colour = it->second;
    colour.a *= _alpha;
    graphic->setColor(colour);
}

}  // namespace framework
