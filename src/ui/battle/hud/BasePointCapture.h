#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "match/GameService.h"

namespace engine {
class Image;
class GameObject;
struct Color;
}  // namespace engine

namespace ui {

/// A capture point's fill: it follows a target value at a computed speed and reports when it empties, fills,
/// starts to drain and changes side. The image shows the value's magnitude in the capturing side's colour.
class BasePointCapture : public framework::DIBehaviour {
public:
    void describe(engine::Fields& fields) override;

    void Init() { _lastValue = 0; }
    void SetTargetValue(float target, engine::Color colour, float maxProgress);
    void SetTargetValue(float target, float maxProgress);

    float Value() const { return _value; }
    float TargetValue() const { return _targetValue; }
    engine::Image* FillImage() const { return Image.getOrNull(); }

protected:
    void update() override;

    virtual void OnStartResetProgress() {}
    virtual void OnFillProgress() {}
    virtual void OnResetProgress() {}
    virtual void OnChangeProgressSide() {}

    /// Swells `target` by up to `ScaleDelta` and back over `ScaleTime`.
    void Pop(engine::GameObject& target);

    float ScaleDelta = 0.5f;
    float ScaleTime = 0.5f;
    engine::Ref<engine::Image> Image;
    framework::Inject<match::IGameService> _gameService{this};

private:
    engine::Routine PopRoutine(engine::Ref<engine::GameObject> target);
    void SetSpeed(float target, float maxProgress);

    float _value = 0;
    float _targetValue = 0;
    float _speed = 0;
    float _lastValue = 0;
};

}  // namespace ui
