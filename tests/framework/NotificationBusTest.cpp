/*
 * Pins down the delivery rules of the notification bus. A handler is known by its object and
 * operation, each type has its own ordered set of handlers, and a dispatch goes to the set as it
 * stood when that dispatch began, so a change made by a handler counts from the next one. Most bus
 * tests let the listeners write their names into one list and compare it whole, which checks order
 * and number together. The last tests go through behaviours, which use the shared bus and leave it
 * when they are destroyed.
 */
#include "engine/core/World.h"
#include "framework/core/App.h"
#include "framework/core/DIBehaviour.h"
#include "framework/core/NotificationDispatcher.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace framework {
namespace {

// A subscriber that writes its name into a list owned by the test, which must outlive it. The bus
// and the victim are read only by OnEventRemovingVictim, so the other listeners can be built from
// name and list alone.
struct Listener {
    std::string name;
    std::vector<std::string>* calls;
    NotificationDispatcher* bus = nullptr;
    Listener* victim = nullptr;

    void OnEvent(NotificationType, const NotificationParams&) { calls->push_back(name); }
    // Takes the victim's OnEvent handler off the type being delivered, while the delivery is still
    // running. If the victim is already gone, the call changes nothing.
    void OnEventRemovingVictim(NotificationType type, const NotificationParams&) {
        calls->push_back(name);
        bus->unsubscribe(type, NotificationHandler(victim, &Listener::OnEvent));
    }
    // Writes no name before it throws, so an empty list afterwards shows that no later handler ran
    // either.
    void OnThrow(NotificationType, const NotificationParams&) { throw std::runtime_error("handler failed"); }
};

TEST(NotificationBus, DeliversOncePerHandlerToTheSubscribersOfTheMoment) {
    NotificationDispatcher bus;
    std::vector<std::string> calls;
    Listener a{"a", &calls}, b{"b", &calls};
    bus.dispatch(NotificationType::ShowDialog);  // nobody subscribed: nothing happens
    bus.subscribe(NotificationType::ShowDialog, NotificationHandler(&a, &Listener::OnEvent));
    bus.subscribe(NotificationType::ShowDialog, NotificationHandler(&a, &Listener::OnEvent));
    bus.subscribe(NotificationType::ShowDialog, NotificationHandler(&b, &Listener::OnEvent));
    bus.dispatch(NotificationType::ShowDialog);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"})) << "one entry per (object, operation)";
    // A newly built handler matches the stored one, so a subscriber needs no token to leave. One
    // removal is enough although a subscribed twice, because the second call added no entry.
    bus.unsubscribe(NotificationType::ShowDialog, NotificationHandler(&a, &Listener::OnEvent));
    calls.clear();
    bus.dispatch(NotificationType::ShowDialog);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST(NotificationBus, EachTypeReachesItsOwnSubscribersAndANumberNamingNoneReachesNobody) {
    NotificationDispatcher bus;
    std::vector<std::string> calls;
    // The valid numbers end one below the count, so this is the upper edge of the range.
    const auto last = static_cast<NotificationType>(kNotificationTypeCount - 1);
    std::pair<NotificationType, Listener> subscribers[] = {
        {NotificationType::Null, {"first", &calls}},
        {NotificationType::UpdateSteerInput, {"steer", &calls}},
        {NotificationType::UpdateElevatorInput, {"elevator", &calls}},
        {last, {"last", &calls}},
    };
    // Bound by reference because the handler points at the listener itself; a copy would be gone
    // after its round of the loop.
    for (auto& [type, listener] : subscribers) bus.subscribe(type, NotificationHandler(&listener, &Listener::OnEvent));
    for (const auto& [type, listener] : subscribers) {
        calls.clear();
        bus.dispatch(type);
        EXPECT_EQ(calls, std::vector<std::string>{listener.name});
        EXPECT_EQ(bus.subscriberCount(type), 1u) << listener.name;
    }

    calls.clear();
    Listener stray{"stray", &calls};
    // These are the nearest numbers outside the range on either side. Subscribing to one throws,
    // while dispatching, unsubscribing and counting treat it as a type without subscribers.
    for (int number : {-1, kNotificationTypeCount}) {
        const auto none = static_cast<NotificationType>(number);
        EXPECT_THROW(bus.subscribe(none, NotificationHandler(&stray, &Listener::OnEvent)), std::out_of_range) << number;
        bus.dispatch(none);
        bus.unsubscribe(none, NotificationHandler(&stray, &Listener::OnEvent));
        EXPECT_EQ(bus.subscriberCount(none), 0u) << number;
    }
    EXPECT_TRUE(calls.empty());
}

TEST(NotificationBus, ARemovalDuringDeliveryTakesEffectFromTheNextOne) {
    NotificationDispatcher bus;
    std::vector<std::string> calls;
    Listener second{"second", &calls};
    Listener first{"first", &calls, &bus, &second};
    bus.subscribe(NotificationType::CloseDialog, NotificationHandler(&first, &Listener::OnEventRemovingVictim));
    bus.subscribe(NotificationType::CloseDialog, NotificationHandler(&second, &Listener::OnEvent));
    // The first dispatch removes second, which still hears it because it was subscribed when the
    // dispatch began. The second dispatch reaches first alone, and its repeated removal has no
    // effect.
    bus.dispatch(NotificationType::CloseDialog);
    bus.dispatch(NotificationType::CloseDialog);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

/// Swaps itself for a newcomer on the bus when it hears a notification.
struct Handover {
    std::vector<std::string>* calls;
    NotificationDispatcher* bus;
    Listener* newcomer;
    void OnEvent(NotificationType type, const NotificationParams&) {
        calls->push_back("handover");
        // Leaving comes before the newcomer's arrival, so that there is a freed place for it to
        // take. In the other order it would find none and would not stand ahead of last.
        bus->unsubscribe(type, NotificationHandler(this, &Handover::OnEvent));
        bus->subscribe(type, NotificationHandler(newcomer, &Listener::OnEvent));
    }
};

TEST(NotificationBus, ASubscriptionDuringDeliveryTakesEffectFromTheNextOne) {
    NotificationDispatcher bus;
    std::vector<std::string> calls;
    Listener newcomer{"newcomer", &calls}, last{"last", &calls};
    Handover handover{&calls, &bus, &newcomer};
    bus.subscribe(NotificationType::ShowDialog, NotificationHandler(&handover, &Handover::OnEvent));
    bus.subscribe(NotificationType::ShowDialog, NotificationHandler(&last, &Listener::OnEvent));
    bus.dispatch(NotificationType::ShowDialog);
    EXPECT_EQ(calls, (std::vector<std::string>{"handover", "last"})) << "the newcomer was not subscribed when it began";
    calls.clear();
    bus.dispatch(NotificationType::ShowDialog);
    EXPECT_EQ(calls, (std::vector<std::string>{"newcomer", "last"})) << "in the place the handover left";
}

TEST(NotificationBus, ANewSubscriberTakesThePlaceOfTheLatestRemoval) {
    NotificationDispatcher bus;
    std::vector<std::string> calls;
    Listener a{"a", &calls}, b{"b", &calls}, c{"c", &calls}, d{"d", &calls};
    for (Listener* l : {&a, &b, &c}) bus.subscribe(NotificationType::Null, NotificationHandler(l, &Listener::OnEvent));
    // Removing b leaves the order a, gap, c, and d fills the gap. The order of delivery is
    // therefore not always the order of subscription, and a handler must not rely on running after
    // the older ones.
    bus.unsubscribe(NotificationType::Null, NotificationHandler(&b, &Listener::OnEvent));
    bus.subscribe(NotificationType::Null, NotificationHandler(&d, &Listener::OnEvent));
    bus.dispatch(NotificationType::Null);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "d", "c"}));
}

TEST(NotificationBus, AFailingHandlerStopsTheDeliveryAndReachesTheSender) {
    NotificationDispatcher bus;
    std::vector<std::string> calls;
    Listener thrower{"thrower", &calls}, after{"after", &calls};
    bus.subscribe(NotificationType::ShowAlert, NotificationHandler(&thrower, &Listener::OnThrow));
    bus.subscribe(NotificationType::ShowAlert, NotificationHandler(&after, &Listener::OnEvent));
    // The exception passes through dispatch to the caller, and after is not reached. Both handlers
    // stay subscribed, so a failure costs nobody a subscription.
    EXPECT_THROW(bus.dispatch(NotificationType::ShowAlert), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bus.subscriberCount(NotificationType::ShowAlert), 2u);
}

/// Dispatches another notification, and then the same one once, from inside its own delivery.
struct Relay {
    std::vector<std::string>* calls;
    NotificationDispatcher* bus;
    int depth = 0;
    void OnOuter(NotificationType, const NotificationParams&) {
        calls->push_back("outer");
        bus->dispatch(NotificationType::CloseDialog);
        // The first call sees depth 0 and sends the same type again; the call nested in it sees 1
        // and stops, which limits the recursion to one level.
        if (depth++ == 0) bus->dispatch(NotificationType::ShowDialog);
    }
};

TEST(NotificationBus, ADeliveryFromInsideAnotherLeavesTheOuterOneToFinishWithItsOwnSubscribers) {
    NotificationDispatcher bus;
    std::vector<std::string> calls;
    Relay relay{&calls, &bus};
    Listener after{"after", &calls}, inner{"inner", &calls}, thrower{"thrower", &calls};
    bus.subscribe(NotificationType::ShowDialog, NotificationHandler(&relay, &Relay::OnOuter));
    bus.subscribe(NotificationType::ShowDialog, NotificationHandler(&after, &Listener::OnEvent));
    bus.subscribe(NotificationType::CloseDialog, NotificationHandler(&inner, &Listener::OnEvent));
    bus.dispatch(NotificationType::ShowDialog);
    // The outer delivery calls the relay, which writes "outer", sets off "inner" and sends
    // ShowDialog again. That nested delivery runs to its end with "outer", "inner", "after", and
    // only then does the outer one go on to its own "after".
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "outer", "inner", "after", "after"}));

    // A delivery that fails part way leaves the bus as ready as before for the next one.
    bus.subscribe(NotificationType::ShowAlert, NotificationHandler(&thrower, &Listener::OnThrow));
    EXPECT_THROW(bus.dispatch(NotificationType::ShowAlert), std::runtime_error);
    calls.clear();
    // Goes to a type other than the one that failed, and its subscriber is called exactly once,
    // with nothing left over from the broken delivery.
    bus.dispatch(NotificationType::CloseDialog);
    EXPECT_EQ(calls, (std::vector<std::string>{"inner"}));
}

/// Hears a notification and, the first time, sends the same one again from inside its delivery.
struct Echo {
    std::vector<std::string>* calls;
    NotificationDispatcher* bus;
    bool echoed = false;
    void OnEvent(NotificationType type, const NotificationParams&) {
        calls->push_back("echo");
        // The flag is set before the nested dispatch starts, so the nested call finds it true and
        // does not send again.
        if (!std::exchange(echoed, true)) bus->dispatch(type);
    }
};

TEST(NotificationBus, ARemovalInsideANestedDeliveryOfTheSameTypeLeavesTheOuterOneItsSubscribers) {
    NotificationDispatcher bus;
    std::vector<std::string> calls;
    Echo echo{&calls, &bus};
    Listener last{"last", &calls};
    Listener remover{"remover", &calls, &bus, &last};
    bus.subscribe(NotificationType::ShowDialog, NotificationHandler(&echo, &Echo::OnEvent));
    bus.subscribe(NotificationType::ShowDialog, NotificationHandler(&remover, &Listener::OnEventRemovingVictim));
    bus.subscribe(NotificationType::ShowDialog, NotificationHandler(&last, &Listener::OnEvent));
    bus.dispatch(NotificationType::ShowDialog);
    // The outer delivery writes "echo", then the nested one runs through "echo", "remover" and
    // "last", although remover has just taken last off the bus. Back in the outer delivery,
    // remover and last are called once more, since both were subscribed when it began.
    EXPECT_EQ(calls, (std::vector<std::string>{"echo", "echo", "remover", "last", "remover", "last"}));
    calls.clear();
    bus.dispatch(NotificationType::ShowDialog);
    // Echo has used up its one repeat and last is no longer subscribed, so two names remain.
    EXPECT_EQ(calls, (std::vector<std::string>{"echo", "remover"}));
}

TEST(NotificationBus, ANoticeAboutAnObjectPassesByOnlyTheHandlersThatHeedAnother) {
    NotificationDispatcher bus;
    std::vector<std::string> calls;
    // The integers serve only as two distinct addresses; objects are told apart by pointer, and
    // the values play no part.
    int tankA = 0, tankB = 0;
    Listener anyone{"anyone", &calls}, ofA{"ofA", &calls}, ofB{"ofB", &calls}, alsoOfA{"alsoOfA", &calls};
    const auto type = NotificationType::UpdateSteerInput;
    bus.subscribe(type, NotificationHandler(&ofB, &Listener::OnEvent).onlyAbout(&tankB));
    bus.subscribe(type, NotificationHandler(&ofA, &Listener::OnEvent).onlyAbout(&tankA));
    bus.subscribe(type, NotificationHandler(&anyone, &Listener::OnEvent));
    bus.subscribe(type, NotificationHandler(&alsoOfA, &Listener::OnEvent).onlyAbout(&tankA));
    // What a handler heeds is not part of its identity, so this call adds no entry and does not
    // lift the restriction to tankA. If it did, "alsoOfA" would also show up in the tankB case
    // below.
    bus.subscribe(type, NotificationHandler(&alsoOfA, &Listener::OnEvent));  // the same handler: changes nothing

    const std::vector<std::string> all{"ofB", "ofA", "anyone", "alsoOfA"};
    // A notice about an object reaches the handlers restricted to that object and those without a
    // restriction, in the order of the set. A null object switches the filter off, so all four are
    // called.
    const std::pair<const void*, std::vector<std::string>> cases[] = {
        {&tankA, {"ofA", "anyone", "alsoOfA"}},
        {&tankB, {"ofB", "anyone"}},
        {&calls, {"anyone"}},  // an object nobody heeds
        {nullptr, all},        // about no object named: as dispatch
    };
    for (const auto& [about, expected] : cases) {
        calls.clear();
        bus.dispatchAbout(type, about, {});
        EXPECT_EQ(calls, expected) << "in the set's order";
    }
    calls.clear();
    bus.dispatch(type);
    EXPECT_EQ(calls, all) << "a plain dispatch still reaches every handler";
    // Five subscribe calls were made, but the last one repeated a handler already there.
    EXPECT_EQ(bus.subscriberCount(type), 4u);

    // Removal compares object and operation alone, so a subscriber can leave without remembering
    // what it was restricted to.
    bus.unsubscribe(type, NotificationHandler(&ofA, &Listener::OnEvent));  // untagged, as it was subscribed tagged
    calls.clear();
    bus.dispatchAbout(type, &tankA, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"anyone", "alsoOfA"}));
}

TEST(NotificationBus, ARemovalDuringANoticeAboutAnObjectTakesEffectFromTheNextOne) {
    NotificationDispatcher bus;
    std::vector<std::string> calls;
    int tank = 0, otherTank = 0;
    Listener second{"second", &calls}, elsewhere{"elsewhere", &calls};
    Listener first{"first", &calls, &bus, &second};
    const auto type = NotificationType::UpdateActualTankSpeed;
    bus.subscribe(type, NotificationHandler(&first, &Listener::OnEventRemovingVictim).onlyAbout(&tank));
    bus.subscribe(type, NotificationHandler(&elsewhere, &Listener::OnEvent).onlyAbout(&otherTank));
    bus.subscribe(type, NotificationHandler(&second, &Listener::OnEvent).onlyAbout(&tank));
    // In this notice first removes second, which is still called, while elsewhere is passed over
    // because it heeds the other tank. The next notice reaches first alone.
    bus.dispatchAbout(type, &tank, {});
    bus.dispatchAbout(type, &tank, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

/// A behaviour that counts the notifications it hears.
class Hearer final : public DIBehaviour {
public:
    int heard = 0;
    void OnHeard(NotificationType, const NotificationParams&) { ++heard; }
};

/// A behaviour that sends notices about its own object and notes the values of every one it is handed.
class Mover final : public DIBehaviour {
public:
    std::vector<float> heard;
    // Handed to each dispatchKept call of this mover. Every mover has its own, so the notices of
    // two objects never share one.
    NotificationParams kept;
    void OnMoved(NotificationType, const NotificationParams& params) {
        // The value given to dispatchKept arrives at index 1 of the list. The cast accepts nothing
        // but a stored float; a double would throw std::bad_any_cast.
        heard.push_back(std::any_cast<float>(ParamAs<std::vector<std::any>>(params)[1]));
    }
};

TEST(DIBehaviourSubscriptions, AKeptNoticeReachesTheHandlersAboutItsObjectAndThoseAboutNone) {
    engine::World world;
    const auto type = NotificationType::UpdateElevatorInput;
    Mover& a = world.createObject("a").addComponent<Mover>();
    Mover& b = world.createObject("b").addComponent<Mover>();
    Hearer& hud = world.createObject("hud").addComponent<Hearer>();
    // Restricts the handler to notices about the mover's own object, whereas the plain subscribe
    // used for hud hears those of both movers.
    a.subscribeAbout(type, &Mover::OnMoved);
    b.subscribeAbout(type, &Mover::OnMoved);
    hud.subscribe(type, &Hearer::OnHeard);
    a.dispatchKept(type, a.kept, 1.5f);
    b.dispatchKept(type, b.kept, 2.5f);
    a.dispatchKept(type, a.kept, 3.5f);
    // Of the three notices, a hears its own 1.5 and 3.5, b hears its own 2.5, and hud counts all
    // three.
    EXPECT_EQ(a.heard, (std::vector<float>{1.5f, 3.5f}));
    EXPECT_EQ(b.heard, (std::vector<float>{2.5f}));
    EXPECT_EQ(hud.heard, 3);

    // The destruction takes effect in the frame that follows. From then on the reference a must
    // not be used, and the checks below read only b and hud.
    a.gameObject().destroy();
    world.frame(0.016);
    b.dispatchKept(type, b.kept, 4.5f);
    EXPECT_EQ(b.heard, (std::vector<float>{2.5f, 4.5f}));
    EXPECT_EQ(hud.heard, 4);
    b.gameObject().destroy();
    hud.gameObject().destroy();
    world.frame(0.016);
}

TEST(DIBehaviourSubscriptions, LeaveTheBusWhenTheBehaviourIsDestroyed) {
    engine::World world;
    // One bus serves the whole process, so a subscription left behind here would still be on it in
    // later tests.
    auto& bus = App::SharedNotificationDispatcher();
    Hearer& hearer = world.createObject("hearer").addComponent<Hearer>();
    EXPECT_TRUE(hearer.started());
    for (auto type : {NotificationType::ShowUI, NotificationType::HideUI, NotificationType::TurnOnUI})
        hearer.subscribe(type, &Hearer::OnHeard);
    hearer.subscribe(NotificationType::ShowUI, &Hearer::OnHeard);
    bus.dispatch(NotificationType::ShowUI);
    EXPECT_EQ(hearer.heard, 1) << "subscribed twice, delivered once";
    // Ends only the ShowUI subscription; hearer stays on the bus for HideUI and TurnOnUI, which
    // the second half of the test depends on.
    hearer.unsubscribe(NotificationType::ShowUI, &Hearer::OnHeard);
    bus.dispatch(NotificationType::ShowUI);
    EXPECT_EQ(hearer.heard, 1);

    Hearer& other = world.createObject("other").addComponent<Hearer>();
    other.subscribe(NotificationType::HideUI, &Hearer::OnHeard);
    hearer.gameObject().destroy();
    world.frame(0.016);
    // The destroyed hearer was still subscribed to both of these types when it went. Had its
    // entries stayed, these dispatches would call into a dead object; as it is, only other hears
    // HideUI and nobody hears TurnOnUI.
    bus.dispatch(NotificationType::HideUI);
    bus.dispatch(NotificationType::TurnOnUI);
    EXPECT_EQ(other.heard, 1) << "other objects keep their subscriptions";
    other.gameObject().destroy();
    world.frame(0.016);
}

}  // namespace
}  // namespace framework
