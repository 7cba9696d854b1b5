#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace engine {

class MeshRenderer;

/// Draws a line around the renderers of its object and its children. Two channels work independently:
/// channel 0 outlines what can be seen (the aimed-at tank), channel 1 also shows through walls (x-ray).
class Outline final : public Component {
public:
    TL_OWN_FRAME_STEPS(Outline)

    static constexpr int kChannels = 2;

    void describe(Fields& fields) override;

    std::array<Color, kChannels> colors{Color{1.0f, 0.32f, 0.27f, 1}, Color{1.0f, 0.75f, 0.2f, 1}};
    float width = 2.5f;  ///< Pixels.

    void show(int channel) { set(channel, true); }
    void hide(int channel) { set(channel, false); }
    void set(int channel, bool shown);
    bool shown(int channel) const { return channel >= 0 && channel < kChannels && _shown[static_cast<std::size_t>(channel)]; }

    /// The renderers it outlines, found again when one of them went.
    std::vector<MeshRenderer*> renderers();

    static const std::vector<Outline*>& all();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::array<bool, kChannels> _shown{};
};

}  // namespace engine
