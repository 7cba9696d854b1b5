#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace combat {

/// Builds a model from its glTF file under this object when it wakes, with its levels of detail. The parts named
/// in `solid` (and everything below them) also become mesh colliders: ground, cover and landmarks.
class ModelView final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(ModelView)

    void describe(engine::Fields& fields) override {
        fields.add("model", model);
        fields.add("solid", solid);
        fields.add("scenery", scenery);
        fields.add("shadowless", shadowless);
    }

    std::string model;  ///< resource path of the .glb, without the extension
    std::vector<std::string> solid;
    /// Parts (and everything below them) that are background scenery, which the lowest quality draws only near.
    std::vector<std::string> scenery;
    /// Parts (and everything below them) that take shadows but cast none: ground so gentle that it could shadow
    /// only itself, where the sun's own shading already darkens it.
    std::vector<std::string> shadowless;

    /// Reads the model at `path` into the cache that every copy shares, so that the first copy to wake does not
    /// read the file.
    static void Preload(const std::string& path);
    /// How many model files the shared cache has read so far.
    static std::size_t ModelsRead();

protected:
    void awake() override;

private:
    void MakeSolid(engine::GameObject& part);
};

}  // namespace combat
