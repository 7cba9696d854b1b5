#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Camera;
class MeshRenderer;

/// Shows one of several versions of a model by how tall it stands on the screen. Level i is shown while the
/// model's height on screen, as a share of the screen's height, is at least its threshold and below the one
/// before; below the last threshold nothing is shown (a last threshold of 0 never hides the model).
class LodGroup final : public Component {
public:
    TL_OWN_FRAME_STEPS(LodGroup)

    struct Level {
        float screenRelativeHeight = 0;
        std::vector<Ref<GameObject>> objects;  ///< Every renderer under these belongs to the level.
        void describe(Fields& fields);
    };

    void describe(Fields& fields) override;

    std::vector<Level> levels;
    /// The model's size in scene units; 0 measures it from its renderers.
    float size = 0;

    std::size_t levelCount() const { return levels.size(); }
    void setThreshold(std::size_t level, float screenRelativeHeight);
    float threshold(std::size_t level) const { return levels.at(level).screenRelativeHeight; }

    /// The level shown for a share of the screen's height; levelCount() when none is.
    std::size_t levelFor(float screenRelativeHeight) const;
    /// The share of the screen's height that the model takes in `camera`.
    float screenRelativeHeight(const Camera& camera) const;
    /// Marks the renderers of every level but the one `camera` shows as hidden. A `bias` below 1 takes the model
    /// for that much smaller on the screen, so that coarser levels come sooner.
    void apply(const Camera& camera, float bias = 1.0f);

    static const std::vector<LodGroup*>& all();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<MeshRenderer*> renderersOf(std::size_t level) const;
};

}  // namespace engine
