#include "ui/battle/hud/SpreadCrosshair.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>
#include <numbers>

namespace ui {

TL_COMPONENT(SpreadCrosshair);

namespace {
// How far, in canvas units, a dot may lag where the scale would put it: a twentieth of a unit is never seen.
constexpr float kUnseenMove = 0.05f;
}  // namespace

void SpreadCrosshair::describe(engine::Fields& fields) {
    fields.add("_pointsCount", _pointsCount);
    fields.add("_radius", _radius);
    fields.add("_pointsScaleMultiplier", _pointsScaleMultiplier);
    fields.add("_spreadPoint", _spreadPoint);
}

void SpreadCrosshair::CreatePoints() {
    for (engine::GameObject* child : gameObject().children()) child->destroy();
    _pointsList.emplace();
    _drawnScale.reset();
    if (!_spreadPoint || _pointsCount <= 0) return;
    // Made from the last to the first, so that the first lit dot sits one step clockwise of the top.
    for (int n = _pointsCount - 1; n >= 0; --n) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(n) / static_cast<float>(_pointsCount) +
                            std::numbers::pi_v<float> / 2;
        engine::GameObject& dot = _spreadPoint->instantiate(world(), &gameObject());
        dot.setActive(true);
        // A mark longer than it is wide lies along the ring, so that the marks draw a dashed circle.
        dot.transform().setLocalRotation(engine::RollRotation(angle * 180 / std::numbers::pi_v<float> + 90));
        _pointsList->push_back({engine::Ref<engine::GameObject>(&dot), {std::cos(angle) * _radius, std::sin(angle) * _radius}});
    }
}

void SpreadCrosshair::update() {
    if (!_pointsList) CreatePoints();
    // The dots follow the scale and the number of lit dots alone: while neither changes to be seen, they stay as drawn.
    int lit = 0;
    for (int k = 0; k < _pointsCount; ++k) lit += static_cast<float>(k) / static_cast<float>(_pointsCount) <= _fillAmount;
    if (_drawnScale && std::abs(*_drawnScale - _scale) * _radius <= kUnseenMove && lit == _drawnLit) return;
    _drawnScale = _scale;
    _drawnLit = lit;
    for (std::size_t k = 0; k < _pointsList->size(); ++k) {
        engine::GameObject* dot = (*_pointsList)[k].object.getOrNull();
        if (!dot) continue;
        if (auto* rect = dot->getComponent<engine::RectTransform>()) rect->setAnchoredPosition((*_pointsList)[k].offset * _scale);
        if (auto* image = dot->getComponent<engine::Image>()) {
            engine::Color colour = image->color();
            colour.a = static_cast<float>(k) / static_cast<float>(_pointsCount) <= _fillAmount ? 1.0f : 0.3f;
            image->setColor(colour);
        }
        dot->transform().setLocalScale(engine::vec3(_scale * _pointsScaleMultiplier + 0.8f));
    }
}

}  // namespace ui
