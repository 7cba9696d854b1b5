/*
 * Turns two parallel lists of views and templates into a lookup map, and registers a template
 * shorthand during static initialisation.
 */
#include "framework/ui/UISystemSettings.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"

namespace framework {

TL_SETTINGS(UISystemSettingsAsset);

// Interface templates write their rectangles as `rect: {...}`.
[[maybe_unused]] static const bool kRectShorthand = [] {
    engine::Template::registerShorthand("rect", "RectTransform");
    return true;
}();

void UISystemSettings::describe(engine::Fields& fields) {
    fields.add("_names", _names);
    fields.add("_prefabs", _prefabs);
    fields.add("_shroudPrefab", _shroudPrefab);
    fields.add("_uiLockerPrefab", _uiLockerPrefab);
}

std::shared_ptr<engine::Template> UISystemSettings::getDialogPrefabForName(ViewName view) {
    // Built on the first lookup and then kept, so later changes to _names or _prefabs do not reach
    // it.
    if (!_prefabByName) {
        _prefabByName.emplace();
        // Stops at the shorter list: three names with two prefabs leave the third view without a
        // template.
        for (std::size_t i = 0; i < _names.size() && i < _prefabs.size(); ++i) (*_prefabByName)[_names[i]] = _prefabs[i];
    }
    auto it = _prefabByName->find(view);
    return it == _prefabByName->end() ? nullptr : it->second;
}

}  // namespace framework
