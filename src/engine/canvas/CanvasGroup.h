#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {

/// Fades and switches off a whole branch of the interface. Alpha multiplies down the tree; it does not by itself
/// stop taps: an element at alpha 0 still takes them, only `blocksRaycasts` and `interactable` do.
class CanvasGroup final : public Component {
public:
    TL_OWN_FRAME_STEPS(CanvasGroup)

    void describe(Fields& fields) override;

    float alpha() const { return _alpha; }
    void setAlpha(float alpha) { _alpha = alpha; }
    bool interactable() const { return _interactable; }
    void setInteractable(bool interactable) { _interactable = interactable; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void setBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    /// The product of the alphas of the enabled groups on `object` and its ancestors.
    static float AlphaOf(const GameObject& object);
    /// False when an enabled group on `object` or above is not interactable.
    static bool InteractableAt(const GameObject& object);
    /// Every group on `object` and above it, nearest first, enabled or not: a list that stays right while the
    /// world's tree keeps its shape, for a control that asks every frame.
    static std::vector<const CanvasGroup*> GroupsAt(const GameObject& object);
    /// InteractableAt, read from the groups that GroupsAt gave.
    static bool InteractableAmong(const std::vector<const CanvasGroup*>& groups);
    /// False when an enabled group on `object` or above lets taps through.
    static bool BlocksAt(const GameObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
