#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace ui {

/// A thing of the scene that the minimap shows: the minimap makes an icon for it from `iconTemplate` and lets the
/// item finish the icon.
class MiniMapItem : public engine::Component {
public:
    void describe(engine::Fields& fields) override;

    const std::shared_ptr<engine::Template>& iconTemplate() const { return _iconTemplate; }
    /// Called once the minimap has made and placed the item's icon.
    virtual void OnIconCreated(engine::GameObject& icon) { (void)icon; }

private:
    std::shared_ptr<engine::Template> _iconTemplate;
};

}  // namespace ui
