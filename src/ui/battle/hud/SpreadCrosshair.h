#pragma once

#include "combat/aim/ISpreadCrosshair.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Image;
class Template;
}  // namespace engine

namespace ui {

/// The ring of dots round the barrel's aim: its radius shows the gun's spread, and the dots light one after
/// another as the gun reloads.
class SpreadCrosshair final : public engine::Component, public combat::ISpreadCrosshair {
public:
    TL_OWN_FRAME_STEPS(SpreadCrosshair)

    void describe(engine::Fields& fields) override;

    float Scale() const override { return _scale; }
    void SetScale(float scale) override { _scale = scale; }
    float FillAmount() const override { return _fillAmount; }
    void SetFillAmount(float fill) override { _fillAmount = fill; }

    struct Point {
        engine::Ref<engine::GameObject> object;
        engine::vec2 offset;  ///< canvas units at scale 1
    };
    const std::vector<Point>& Points() const { return *_pointsList; }

protected:
    void update() override;

private:
    void CreatePoints();

    int _pointsCount = 20;
    float _radius = 50;
    float _pointsScaleMultiplier = 0.2f;
    std::shared_ptr<engine::Template> _spreadPoint;
    std::optional<std::vector<Point>> _pointsList;
    float _scale = 1;
    float _fillAmount = 1;
    /// The scale the dots were last drawn at, and how many of them were lit.
    std::optional<float> _drawnScale;
    int _drawnLit = 0;
};

}  // namespace ui
