#include "engine/core/World.h"
#include "framework/core/App.h"
#include "framework/core/DIBehaviour.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual int greetings() const = 0;
};

class GreeterService final : public Service, public IGreeter {
public:
    TL_INJECTION_ALIAS(IGreeter)
    int greetings() const override { return 3; }
};

/// A service that only becomes ready when told.
class SlowService final : public Service {
public:
    TL_INJECTION_ALIAS(SlowService)
    bool allowReady = true;
    void initialize(INotificationDispatcher* dispatcher) override {
        if (allowReady) Service::initialize(dispatcher);
    }
};

struct GameSettingsLike final : ISettings {
    TL_INJECTION_SELF(GameSettingsLike)
    int winScore = 300;
};

class FirstSubsystem final : public Subsystem {
    void awake() override { addService<GreeterService>(); }
};
class SecondSubsystem final : public Subsystem {
public:
    SlowService* slow = nullptr;
    void awake() override { slow = &addService<SlowService>(); }
};

/// A subsystem that greets by itself, found before any service that does.
class GreetingSubsystem final : public Subsystem, public IGreeter {
public:
    int greetings() const override { return 5; }
};

class Holder final : public ISettingsHolder {
public:
    GameSettingsLike game;
    std::vector<ISettings*> active{&game};
    std::function<engine::GameObject*()> loader;
    void finalizeSettings() override {}
    const std::vector<ISettings*>& ActiveSettings() const override { return active; }
    engine::GameObject* instantiateLoader() override { return loader ? loader() : nullptr; }
};

/// Receives a service by interface and a settings object by class; the third member has no binding.
class Client final : public DIBehaviour {
public:
    Inject<IGreeter> greeter{this};
    Inject<GameSettingsLike> settings{this};
};
class StopsAtTheFirstUnbound final : public Injectable {
public:
    Inject<IGreeter> first{this};
    Inject<Client> unbound{this};
    Inject<GameSettingsLike> third{this};
};

class LoaderComponent final : public engine::Component, public IGameLoader {
public:
    static inline int loads = 0;
    engine::GameObject* load() override {
        ++loads;
        return &gameObject();
    }
};

class AppStart : public ::testing::Test {
protected:
    void SetUp() override {
        App::setSettingsHolderFactory([this](App&) { return &holder; });
        app = &App::Create(world);
        first = &app->addSubsystem<FirstSubsystem>();
        second = &app->addSubsystem<SecondSubsystem>();
    }
    void TearDown() override { App::setSettingsHolderFactory(nullptr); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.033);
    }
    engine::World world;
    Holder holder;
    App* app = nullptr;
    FirstSubsystem* first = nullptr;
    SecondSubsystem* second = nullptr;
};

TEST_F(AppStart, BringsEverySubsystemToRunningAndStartsTheLoader) {
    LoaderComponent::loads = 0;
    holder.loader = [this] {
        engine::GameObject& copy = world.createObject("GameLoader");
        copy.addComponent<LoaderComponent>();
        return &copy;
    };
    frames(12);
    EXPECT_EQ(first->getStatus(), SubsystemStatus::Running);
    EXPECT_EQ(second->getStatus(), SubsystemStatus::Running);
    EXPECT_EQ(LoaderComponent::loads, 1);
    ASSERT_NE(app->gameRoot(), nullptr);

    Client& client = world.createObject("client").addComponent<Client>();
    EXPECT_EQ(client.greeter->greetings(), 3) << "behaviours are injected when they wake";
    EXPECT_EQ(client.settings->winScore, 300);

    EXPECT_NE(App::get<IGreeter>(), nullptr);
    EXPECT_EQ(App::getExact<IGreeter>(), nullptr) << "an interface never matches exactly";
    EXPECT_NE(App::getExact<GreeterService>(), nullptr);
    EXPECT_TRUE(App::getAll<IGreeter>().empty()) << "getAll searches subsystems only";
}

TEST_F(AppStart, FindsWhatCameSinceTheLastSearch) {
    ASSERT_NE(App::get<IGreeter>(), nullptr);
    EXPECT_EQ(App::get<IGreeter>()->greetings(), 3);
    EXPECT_EQ(App::get<GreetingSubsystem>(), nullptr);

    GreetingSubsystem& greeting = app->addSubsystem<GreetingSubsystem>();
    EXPECT_EQ(App::get<IGreeter>(), &greeting) << "subsystems are searched before services";
    EXPECT_EQ(App::get<GreetingSubsystem>(), &greeting);

    // Another application, whose service may take the place of the last one's.
    app->gameObject().destroy();
    world.frame(0.033);
    EXPECT_EQ(App::get<IGreeter>(), nullptr);
    engine::World other;
    App& next = App::Create(other);
    EXPECT_EQ(App::get<IGreeter>(), nullptr);
    next.addSubsystem<FirstSubsystem>();
    ASSERT_NE(App::get<IGreeter>(), nullptr);
    EXPECT_EQ(&dynamic_cast<engine::Component*>(App::get<IGreeter>())->gameObject(), &next.gameObject());
}

TEST_F(AppStart, WaitsForEveryServiceToBeReady) {
    second->slow->allowReady = false;
    frames(10);
    EXPECT_EQ(first->getStatus(), SubsystemStatus::Ready);
    EXPECT_EQ(second->getStatus(), SubsystemStatus::NotReady);
}

TEST_F(AppStart, ALoaderWithoutGameLoaderStopsStartUp) {
    int exceptions = 0;
    const int listener = engine::Log::addListener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Exception && text.find("Failed to find GameLoader") != std::string_view::npos)
            ++exceptions;
    });
    holder.loader = [this] { return &world.createObject("NotALoader"); };
    frames(12);
    engine::Log::removeListener(listener);
    EXPECT_EQ(exceptions, 1);
}

TEST_F(AppStart, FieldInjectionStopsAtTheFirstUnboundMember) {
    frames(12);
    StopsAtTheFirstUnbound target;
    App::inject(target);
    EXPECT_TRUE(target.first);
    EXPECT_FALSE(target.unbound);
    EXPECT_FALSE(target.third) << "members after an unbound one are left as they are";
}

TEST(InjectionMap, RefusesTwoObjectsUnderOneAlias) {
    InjectionMap map;
    GreeterService* a = nullptr;
    struct OtherGreeter final : IGreeter {
        int greetings() const override { return 0; }
    } other;
    map.bind<IGreeter>(&other);
    (void)a;
    try {
        map.bind<IGreeter>(&other);
        FAIL() << "expected a duplicate alias error";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Alias type 'framework.(anonymous namespace).IGreeter' is duplicated"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace framework
