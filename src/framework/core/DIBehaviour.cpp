#include "framework/core/DIBehaviour.h"

#include "framework/core/App.h"

#include <any>
#include <vector>

namespace framework {
namespace {

/// Sends through the application's own class where there is one, so that its bus is called directly instead of
/// looked up and then reached by a virtual call: the guns, the drives and the health bars send every frame.
void DeliverAbout(NotificationType type, const void* about, const NotificationParams& params) {
    if (App* app = App::Instance())
        app->dispatchAbout(type, about, params);
    else
        App::SharedNotificationDispatcher().dispatchAbout(type, about, params);
}

}  // namespace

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
    DeliverAbout(type, about, params);
}

void DIBehaviour::dispatchKept(NotificationType type, NotificationParams& kept, float value) {
    // The value is written over the one kept, where assigning a new boxed number called its box's manager twice.
    auto* list = std::any_cast<std::vector<std::any>>(&kept);
    float* amount = list && list->size() == 2 ? std::any_cast<float>(&(*list)[1]) : nullptr;
    if (amount)
        *amount = value;
    else
        kept = std::vector<std::any>{&gameObject(), value};
    DeliverAbout(type, &gameObject(), kept);
}

void DIBehaviour::onDestroy() {
    if (!_subscriptions) return;
    INotificationDispatcher& bus = App::SharedNotificationDispatcher();
    for (const auto& [type, handlers] : *_subscriptions)
        for (const NotificationHandler& handler : handlers.snapshot()) bus.unsubscribe(type, handler);
    _subscriptions.reset();
}

}  // namespace framework
