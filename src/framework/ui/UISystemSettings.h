#pragma once

#include "engine/assets/SettingsAsset.h"
#include "framework/core/App.h"
#include "framework/ui/ViewName.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Template;
}

namespace framework {

/// The templates of the views, the shroud and the input locker.
class UISystemSettings final : public ISettings {
public:
    TL_INJECTION_SELF(UISystemSettings)

    void describe(engine::Fields& fields);

    /// The template of `view`, or null when it has none; a later entry of one view wins over an earlier one.
    std::shared_ptr<engine::Template> getDialogPrefabForName(ViewName view);
    const std::shared_ptr<engine::Template>& ShroudPrefab() const { return _shroudPrefab; }
    const std::shared_ptr<engine::Template>& UILockerPrefab() const { return _uiLockerPrefab; }

    std::vector<ViewName> _names;
    /// Parallel to _names.
    std::vector<std::shared_ptr<engine::Template>> _prefabs;
    std::shared_ptr<engine::Template> _shroudPrefab;
    std::shared_ptr<engine::Template> _uiLockerPrefab;

private:
    std::optional<std::map<ViewName, std::shared_ptr<engine::Template>>> _prefabByName;
};

/// The file that holds the UI settings.
class UISystemSettingsAsset final : public engine::SettingsAsset {
public:
    void describe(engine::Fields& fields) override { fields.add("Data", Data); }
    UISystemSettings Data;
};

}  // namespace framework
