#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ClipPlayer;
class Label;
}  // namespace engine

namespace ui {

/// The banner for general battle messages: shown by activating it after its text is set, it hides itself once its
/// animation has played, and stays at least two frames.
class UniversalNotification final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(UniversalNotification)

    void describe(engine::Fields& fields) override;

    engine::Label* text() const { return _text.getOrNull(); }

protected:
    void update() override;

private:
    engine::Ref<engine::Label> _text;
    engine::Ref<engine::ClipPlayer> anim;
    int _skipFrames = 2;
};

}  // namespace ui
