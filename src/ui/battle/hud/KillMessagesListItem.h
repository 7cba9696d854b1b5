#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class CanvasGroup;
class Label;
}  // namespace engine

namespace ui {

/// One line of the kill feed: killer and victim (or a player and a series) in their sides' colours; it fades out
/// after a while and removes itself.
class KillMessagesListItem final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(KillMessagesListItem)

    void describe(engine::Fields& fields) override;

    /// Player names are shown as typed, never as mark-up.
    void SetData(const std::string& killerName, const std::string& victimName, engine::Color killerColor,
                 engine::Color victimColor);

private:
    engine::Routine Fade();

    engine::Ref<engine::Label> _killerText;
    engine::Ref<engine::Label> _victimText;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    float _hideDelay = 5;
    float _hideDuration = 1;
};

}  // namespace ui
