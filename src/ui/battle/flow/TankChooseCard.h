#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

#include <functional>

namespace data {
class TankRecord;
class IDBDataService;
}  // namespace data

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace ui::battle {

/// One tank on the tank choice screen: its picture, name and level; a destroyed tank is greyed and marked.
class TankChooseCard final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(TankChooseCard)

    using ClickHandler = std::function<void(const data::TankRecord&)>;

    void describe(engine::Fields& fields) override;

    /// Shows the tank at its current level.
    void InitData(const data::TankRecord& tank, int level);
    void SetClickHandler(ClickHandler handler) { _onClick = std::move(handler); }
    bool HasClickHandler() const { return static_cast<bool>(_onClick); }
    void SetGreyscale(bool grey);
    void SetDestroyed(bool destroyed);
    void SetInteractable(bool interactable);
    /// The choice, as a tap on the card makes it.
    void Click();

    const data::TankRecord* tank() const { return _tank; }
    engine::CanvasGroup* group() const { return _group.getOrNull(); }

protected:
    void awake() override;

private:
    framework::Inject<framework::ILocaleService> _locale{this};

    engine::Ref<engine::CanvasGroup> _group;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _picture;
    engine::Ref<engine::Label> _name;
    engine::Ref<engine::Label> _level;
    engine::Ref<engine::GameObject> _destroyedMark;
    const data::TankRecord* _tank = nullptr;
    ClickHandler _onClick;
};

}  // namespace ui::battle
