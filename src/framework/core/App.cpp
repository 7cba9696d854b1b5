/*
 * Brings the framework up in fixed stages and gives the rest of the program one application object
 * to reach. Start-up waits for the subsystems, builds the injection map from subsystems, services,
 * settings and provided objects, fills the injected members, and then takes the subsystems through
 * initialize, start and run, waiting for each status before the next step. The game loader comes
 * last.
 */
#include "framework/core/App.h"

#include "engine/core/World.h"

namespace framework {

App& App::Create(engine::World& world) {
    engine::GameObject& object = world.createObject("App");
    world.dontDestroyOnLoad(object);
    App& app = object.addComponent<App>();
    _instance = &app;
    // Makes the pointers remembered by get() stale, so the next lookup searches again.
    ServiceRoster::changed();
    return app;
}

void App::onDestroy() {
    // An application that is no longer the current one must not clear its successor's pointer.
    if (_instance == this) _instance = nullptr;
    ServiceRoster::changed();
}

std::vector<IService*> App::GetAllServices() const {
    std::vector<IService*> all;
    for (const ISubsystem* s : _subsystems) {
        const auto& services = s->getAllServices();
        all.insert(all.end(), services.begin(), services.end());
    }
    return all;
}

INotificationDispatcher& App::SharedNotificationDispatcher() {
    if (_instance) return *_instance;
    // Handlers subscribed here stay on this bus; they are not moved when an application is
    // created.
    static NotificationDispatcher detached;
    return detached;
}

void App::inject(Injectable& target) {
    if (_instance) target.injectFrom(_instance->_injectionMap);
}

void App::start() {
    gameObject().world().dontDestroyOnLoad(gameObject());
    startRoutine(initializeSystem(), "initializeSystem");
}

void App::onApplicationPause(bool paused) {
    // Pause and resume run to their end in the frame in which they come.
    const auto subsystems = _subsystems;
    // Walks a copy, so a subsystem added during the loop cannot invalidate it.
    for (ISubsystem* s : subsystems) s->pause(paused);
}

engine::Routine App::waitForSubsystems(SubsystemStatus status) {
    const VerifySubsystemStatus reached(_subsystems, status);
    co_await reached;
}

ISettingsHolder* App::chooseSettingsHolder() {
    if (engine::GameObject* named = gameObject().world().find("Settings"))
        for (const auto& component : named->components())
            if (auto* holder = dynamic_cast<ISettingsHolder*>(component.get())) return holder;
    return _settingsFactory ? _settingsFactory(*this) : nullptr;
}

void App::generateInjectionsMap() {
    for (Injectable* s : _subsystemInjectables) s->registerInjection(_injectionMap);
    for (IService* service : GetAllServices())
        if (auto* injectable = dynamic_cast<Injectable*>(service)) injectable->registerInjection(_injectionMap);
    if (_settings)
        for (ISettings* settings : _settings->ActiveSettings()) settings->registerInjection(_injectionMap);
    for (const auto& [type, provided] : _provided) provided(_injectionMap);
}

engine::Routine App::initializeSystem() {
    co_await waitForSubsystems(SubsystemStatus::NotReady);

    _settings = chooseSettingsHolder();
    // Must precede the map, which registers the active settings chosen here.
    if (_settings) _settings->finalizeSettings();
    generateInjectionsMap();
    // Injection starts only after everything is registered, so two services can refer to each
    // other whatever their order.
    for (Injectable* s : _subsystemInjectables) s->injectFrom(_injectionMap);
    for (IService* service : GetAllServices())
        if (auto* injectable = dynamic_cast<Injectable*>(service)) injectable->injectFrom(_injectionMap);

    for (ISubsystem* s : _subsystems) s->initialize(this);
    co_await waitForSubsystems(SubsystemStatus::Ready);
    for (ISubsystem* s : _subsystems) s->startSubsystem();
    co_await waitForSubsystems(SubsystemStatus::Started);
    for (ISubsystem* s : _subsystems) s->run();
    co_await waitForSubsystems(SubsystemStatus::Running);

    if (!_settings) co_return;
    engine::GameObject* copy = _settings->instantiateLoader();
    // No loader template is a normal end, leaving the game root null; a copy without an
    // IGameLoader throws below.
    if (!copy) co_return;
    IGameLoader* loader = nullptr;
    for (const auto& component : copy->components())
        if ((loader = dynamic_cast<IGameLoader*>(component.get()))) break;
    if (!loader) throw std::runtime_error("Failed to find GameLoader");
    _gameRoot = loader->load();
}

}  // namespace framework
