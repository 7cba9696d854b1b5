#include "framework/core/DIBehaviour.h"

#include "framework/core/App.h"

#include <any>
#include <vector>

namespace framework {

void DIBehaviour::awake() {
    App::inject(*this);
    onAppInitialized();
    _started = true;
}

engine::Routine DIBehaviour::waitForStarted() {
    while (!_started) co_await engine::nextFrame();
}

void DIBehaviour::subscribe(NotificationType type, const NotificationHandler& handler) {
    if (!_subscriptions) _subscriptions = std::make_unique<std::unordered_map<NotificationType, HandlerSet>>();
    if ((*_subscriptions)[type].add(handler)) App::SharedNotificationDispatcher().subscribe(type, handler);
}

void DIBehaviour::unsubscribe(NotificationType type, const NotificationHandler& handler) {
    if (!_subscriptions) return;
    auto it = _subscriptions->find(type);
    if (it != _subscriptions->end() && it->second.remove(handler)) App::SharedNotificationDispatcher().unsubscribe(type, handler);
}

void DIBehaviour::dispatch(NotificationType type, const NotificationParams& params) {
    App::SharedNotificationDispatcher().dispatch(type, params);
}

void DIBehaviour::dispatchAbout(NotificationType type, const void* about, const NotificationParams& params) {
    App::SharedNotificationDispatcher().dispatchAbout(type, about, params);
}

void DIBehaviour::dispatchKept(NotificationType type, NotificationParams& kept, float value) {
    if (auto* list = std::any_cast<std::vector<std::any>>(&kept))
        (*list)[1] = value;
    else
        kept = std::vector<std::any>{&gameObject(), value};
    App::SharedNotificationDispatcher().dispatchAbout(type, &gameObject(), kept);
}

void DIBehaviour::onDestroy() {
    if (!_subscriptions) return;
    INotificationDispatcher& bus = App::SharedNotificationDispatcher();
    for (const auto& [type, handlers] : *_subscriptions)
        for (const NotificationHandler& handler : handlers.snapshot()) bus.unsubscribe(type, handler);
    _subscriptions.reset();
}

}  // namespace framework
