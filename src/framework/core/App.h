#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RememberedCast.h"
#include "framework/core/Injection.h"
#include "framework/core/NotificationDispatcher.h"
#include "framework/core/Subsystem.h"

#include <fmt/format.h>

#include <string>
#include <typeindex>
#include <vector>

namespace framework {

/// Marker of the nine settings objects; each is registered for injection under its own class. A settings object
/// has no injected members of its own, so copies of it (tools read their own) are plain copies of its values.
class ISettings : public Injectable {
public:
    ISettings() = default;
    ISettings(const ISettings&) : Injectable() {}
    ISettings& operator=(const ISettings&) { return *this; }
};

/// Runs the start-up sequence of the game once the framework is up; found on the copy of the loader template.
class IGameLoader {
public:
    virtual ~IGameLoader() = default;
    /// Starts loading and returns the persistent game container.
    virtual engine::GameObject* load() = 0;
};

/// The holder of the active settings objects; see the application's Settings component.
class ISettingsHolder {
public:
    virtual ~ISettingsHolder() = default;
    /// Chooses one object of each settings type, making defaults for missing ones.
    virtual void finalizeSettings() = 0;
    virtual const std::vector<ISettings*>& ActiveSettings() const = 0;
    /// A copy of the game loader template, or null when the game settings name none.
    virtual engine::GameObject* instantiateLoader() = 0;
};

/// The application object: owns the seven subsystems, the settings holder, the injection map and the one
/// notification bus, and brings everything up with its start routine.
class App final : public engine::Component, public INotificationDispatcher {
public:
    TL_OWN_FRAME_STEPS(App)

    /// Makes the persistent object "App" with this component; the game's entry then adds the subsystems.
    static App& Create(engine::World& world);
    static App* Instance() { return _instance; }

    template <class T>
    T& addSubsystem() {
        T& subsystem = gameObject().addComponent<T>();
        _subsystems.push_back(&subsystem);
        _subsystemInjectables.push_back(&subsystem);
        ServiceRoster::changed();
        return subsystem;
    }

    /// The first subsystem, then service, then active settings object that is a T; null when none is.
    template <class T>
    static T* get() {
        if (!_instance) return nullptr;
        // Some ask many times a frame, and what the subsystems and services answer changes only when one of them
        // comes or the application goes. The settings are searched last and may be chosen again: not kept.
        thread_local Kept<T> kept;
        if (kept.roster == ServiceRoster::version()) return kept.found;
        if (T* found = findServing<T>()) {
            kept = {ServiceRoster::version(), found};
            return found;
        }
        if (_instance->_settings)
            for (ISettings* s : _instance->_settings->ActiveSettings())
                if (T* found = engine::RememberedCast<T>(s)) return found;
        return nullptr;
    }
    /// The same search, matching only objects whose class is exactly T.
    template <class T>
    static T* getExact() {
        if (!_instance) return nullptr;
        auto exact = [](auto* candidate) -> T* {
            return candidate && typeid(*candidate) == typeid(T) ? dynamic_cast<T*>(candidate) : nullptr;
        };
        for (ISubsystem* s : _instance->_subsystems)
            if (T* found = exact(s)) return found;
        for (const ISubsystem* s : _instance->_subsystems)
            for (IService* service : s->getAllServices())
                if (T* found = exact(service)) return found;
        if (_instance->_settings)
            for (ISettings* s : _instance->_settings->ActiveSettings())
                if (T* found = exact(s)) return found;
        return nullptr;
    }
    /// Every subsystem that is a T.
    template <class T>
    static std::vector<T*> getAll() {
        std::vector<T*> found;
        if (!_instance) return found;
        for (ISubsystem* s : _instance->_subsystems)
            if (T* typed = dynamic_cast<T*>(s)) found.push_back(typed);
        return found;
    }

    const std::vector<ISubsystem*>& subsystems() const { return _subsystems; }
    std::vector<IService*> GetAllServices() const;
    ISettingsHolder* getSettings() const { return _settings; }
    engine::GameObject* gameRoot() const { return _gameRoot; }

    void subscribe(NotificationType type, const NotificationHandler& handler) override { _dispatcher.subscribe(type, handler); }
    void unsubscribe(NotificationType type, const NotificationHandler& handler) override {
        _dispatcher.unsubscribe(type, handler);
    }
    void dispatch(NotificationType type, const NotificationParams& params = {}) override { _dispatcher.dispatch(type, params); }
    void dispatchAbout(NotificationType type, const void* about, const NotificationParams& params) override {
        _dispatcher.dispatchAbout(type, about, params);
    }
    /// How many handlers a kind of notification has: whether anything would answer it.
    std::size_t subscriberCount(NotificationType type) const { return _dispatcher.subscriberCount(type); }

    /// The bus every behaviour uses. Before the application exists (tests of single parts) a bus of its own.
    static INotificationDispatcher& SharedNotificationDispatcher();

    /// Fills the injected members of `target` from the injection map (nothing before the map is built).
    static void inject(Injectable& target);
    const InjectionMap& injectionMap() const { return _injectionMap; }

    template <class... Args>
    static void log(fmt::format_string<Args...> format, Args&&... args) {
        engine::Log::info("{}", fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void warn(fmt::format_string<Args...> format, Args&&... args) {
        engine::Log::warn("{}", fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void error(fmt::format_string<Args...> format, Args&&... args) {
        engine::Log::error("{}", fmt::format(format, std::forward<Args>(args)...));
    }

    /// Offers an object from outside the framework (a platform client, the player's folders) for injection under
    /// its class. Call it before the start routine builds the injection map; `object` must outlive the application.
    /// A later offer under the same class replaces an earlier one (tests put their own clients in place this way).
    template <class T>
    void provide(T* object) {
        const std::type_index key(typeid(T));
        for (auto& [type, bind] : _provided)
            if (type == key) {
                bind = [object](InjectionMap& map) { map.bind<T>(object); };
                return;
            }
        _provided.emplace_back(key, [object](InjectionMap& map) { map.bind<T>(object); });
    }

    /// Where the settings holder comes from when no scene object "Settings" carries one.
    using SettingsHolderFactory = std::function<ISettingsHolder*(App&)>;
    static void setSettingsHolderFactory(SettingsHolderFactory factory) { _settingsFactory = std::move(factory); }

protected:
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

private:
    engine::Routine initializeSystem();
    engine::Routine waitForSubsystems(SubsystemStatus status);
    ISettingsHolder* chooseSettingsHolder();
    void generateInjectionsMap();

    /// The first subsystem, then service, that is a T.
    template <class T>
    static T* findServing() {
        for (ISubsystem* s : _instance->_subsystems)
            if (T* found = engine::RememberedCast<T>(s)) return found;
        // Every subsystem's services in turn, as GetAllServices lists them, without making the list.
        for (const ISubsystem* s : _instance->_subsystems)
            for (IService* service : s->getAllServices())
                if (T* found = engine::RememberedCast<T>(service)) return found;
        return nullptr;
    }
    /// A subsystem or service that a search found, and the roster it was found in.
    template <class T>
    struct Kept {
        std::uint64_t roster = 0;
        T* found = nullptr;
    };

    static inline App* _instance = nullptr;
    static inline SettingsHolderFactory _settingsFactory;

    NotificationDispatcher _dispatcher;
    InjectionMap _injectionMap;
    std::vector<ISubsystem*> _subsystems;
    std::vector<Injectable*> _subsystemInjectables;
    std::vector<std::pair<std::type_index, std::function<void(InjectionMap&)>>> _provided;
    ISettingsHolder* _settings = nullptr;
    engine::GameObject* _gameRoot = nullptr;
};

}  // namespace framework
