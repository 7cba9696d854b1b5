#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <any>
#include <deque>
#include <functional>
#include <string>

namespace engine {
class ClipPlayer;
class GameObject;
class Label;
}  // namespace engine

namespace ui {

/// An animated banner with a text that tells whoever started it when its animation has ended. A banner started
/// again while it plays queues the new showing, so that every start reports its own end.
class PlayerAnimatedNotification final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(PlayerAnimatedNotification)

    using Callback = std::function<void(const std::any&)>;

    void describe(engine::Fields& fields) override;

    /// Activates the banner and plays its animation with this text; `onEnd` is called with `data` at its end.
    void Show(std::string text, Callback onEnd = {}, std::any data = {});
    void SetMessageText(const std::string& text);
    /// Bound to the end of the banner's animation.
    void OnAnimationEnd();

    engine::GameObject* centerObject() const { return _centerObject.getOrNull(); }
    std::size_t queued() const { return _queue.size(); }

    void onMessage(std::string_view message, const std::any& argument) override;

private:
    struct Showing {
        std::string text;
        Callback onEnd;
        std::any data;
    };
    void Play(const Showing& showing);

    engine::Ref<engine::ClipPlayer> anim;
    engine::Ref<engine::Label> _notificationText;
    engine::Ref<engine::GameObject> _centerObject;
    std::deque<Showing> _queue;  ///< the showing on screen first
};

}  // namespace ui
