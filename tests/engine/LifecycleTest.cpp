/*
 * Records the calls that a World makes on its components and compares them with the exact sequence
 * expected, then checks the lookups, transforms and systems that the same World keeps. Recorder
 * components append to the global gSteps, which the Lifecycle fixture clears before each test.
 * Waking happens at once when a component is added or activated, whereas destroy() waits for
 * world.frame(), so the tests step a frame before they look at its effects. The transform tests
 * work out poses afresh from the local values and hold the engine's kept poses, versions and move
 * lists against them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// Shared by the recording components of all tests in order of call, so one vector shows how the
// steps of different components interleave.
std::vector<std::string> gSteps;

/// Writes every step it receives into gSteps as "name.step".
class Recorder final : public Component {
public:
    std::string tag;
    // Runs inside awake, after the step is recorded and before enable, which lets a test nest
    // further waking there.
    std::function<void(Recorder&)> onAwake;

protected:
    void awake() override {
        gSteps.push_back(tag + ".awake");
        if (onAwake) onAwake(*this);
    }
    void onEnable() override { gSteps.push_back(tag + ".enable"); }
    void start() override { gSteps.push_back(tag + ".start"); }
    void fixedUpdate() override { gSteps.push_back(tag + ".fixed"); }
    void update() override { gSteps.push_back(tag + ".update"); }
    void lateUpdate() override { gSteps.push_back(tag + ".late"); }
    void onDisable() override { gSteps.push_back(tag + ".disable"); }
    void onDestroy() override { gSteps.push_back(tag + ".destroy"); }
};

Recorder& AddRecorder(GameObject& o, std::string tag) {
    // The tag is set before the component is handed over because addComponent may call awake at
    // once; set later, the first steps would be recorded without a name.
    auto recorder = std::make_unique<Recorder>();
    recorder->tag = std::move(tag);
    return static_cast<Recorder&>(o.addComponent(std::move(recorder)));
}

/// Two interfaces that components take on in different orders, so that each sits at its own offset.
struct Named {
    virtual ~Named() = default;
    virtual std::string label() const = 0;
};
struct Sized {
    virtual ~Sized() = default;
    // A known value to read through a Sized pointer: a pointer to the wrong part of the object
    // would hardly yield 7.
    int size = 7;
};
class Plain final : public Component, public Named {
public:
    std::string label() const override { return "plain"; }
};
class Padded final : public Component, public Sized, public Named {
public:
    std::string label() const override { return "padded"; }
};

class Lifecycle : public ::testing::Test {
protected:
    // gtest builds a new fixture, and so a new World, for each test, but gSteps is global and
    // would otherwise carry over.
    void SetUp() override { gSteps.clear(); }
    World world;
};

TEST_F(Lifecycle, StepsComeInOrderAndWakingIsSynchronous) {
    // A fixed step as long as the frame gives exactly one fixed update per world.frame(0.02), so
    // the expected list has a single a.fixed.
    world.time().setFixedDeltaTime(0.02f);
    GameObject& o = world.createObject("o");
    AddRecorder(o, "a");
    EXPECT_EQ(gSteps, (std::vector<std::string>{"a.awake", "a.enable"})) << "awake runs inside addComponent";
    world.frame(0.02);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.fixed", "a.update", "a.late"}));
    gSteps.clear();
    o.destroy();
    EXPECT_TRUE(gSteps.empty()) << "destruction waits for the end of the frame";
    world.frame(0.02);
    // The doomed object still gets a whole frame of steps, and only then disable followed by
    // destroy.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"a.fixed", "a.update", "a.late", "a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
    GameObject& parent = world.createObject("parent");
    // The parent is switched off before the child exists, so the child is never active in the
    // hierarchy until the parent is switched on; awake waits for that moment.
    parent.setActive(false);
    GameObject& child = parent.createChild("child");
    AddRecorder(child, "c");
    EXPECT_TRUE(gSteps.empty());
    parent.setActive(true);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"c.awake", "c.enable"}));
    parent.setActive(false);
    EXPECT_EQ(gSteps.back(), "c.disable");
    // The child itself was never switched off; it counts as inactive because its parent is.
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(Lifecycle, NestedWakingRunsInsideTheOuterStep) {
    GameObject& o = world.createObject("o");
    auto outer = std::make_unique<Recorder>();
    outer->tag = "outer";
    outer->onAwake = [](Recorder& self) {
        GameObject& inner = self.gameObject().createChild("inner");
        AddRecorder(inner, "inner");
        gSteps.push_back("outer.after");
    };
    o.addComponent(std::move(outer));
    // The callback runs within outer's awake, so inner is fully awake and enabled before
    // outer.after is pushed, and outer is enabled only once its own awake has returned.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"outer.awake", "inner.awake", "inner.enable", "outer.after", "outer.enable"}));
}

/// Steps of its own, some through a base: the world visits each only in the steps that it has.
class LateBase : public Component {
protected:
    void lateUpdate() override { gSteps.push_back(tag + ".late"); }

public:
    std::string tag;
};
class UpdateOnly final : public Component {
public:
    // A component that carries this macro reports the steps it overrides, so the world can leave
    // it out of the others. Recorder goes without it and still receives all three.
    TL_OWN_FRAME_STEPS(UpdateOnly)
    std::string tag;

protected:
    void update() override { gSteps.push_back(tag + ".update"); }
};
class FixedAndLate final : public LateBase {
public:
    TL_OWN_FRAME_STEPS(FixedAndLate)

private:
    void fixedUpdate() override { gSteps.push_back(tag + ".fixed"); }
};
class NoSteps final : public Component {
public:
    TL_OWN_FRAME_STEPS(NoSteps)
};

TEST_F(Lifecycle, AComponentThatNamesItsOwnStepsGetsThoseAndOnlyThose) {
    // frameSteps() is a set of bits, one for each of the fixed, update and late steps; 0 means
    // that the world need not visit the component in any of them.
    EXPECT_EQ(UpdateOnly().frameSteps(), Component::kUpdateStep);
    EXPECT_EQ(FixedAndLate().frameSteps(), Component::kFixedStep | Component::kLateStep) << "the late step comes from its base";
    EXPECT_EQ(NoSteps().frameSteps(), 0);
    world.time().setFixedDeltaTime(0.02f);
    GameObject& o = world.createObject("o");
    o.addComponent<NoSteps>();
    AddRecorder(o, "r");
    o.addComponent<UpdateOnly>().tag = "u";
    o.addComponent<FixedAndLate>().tag = "f";
    world.frame(0.02);
    // The first frame also records waking and start, so it is thrown away and the second frame
    // shows the steady order.
    gSteps.clear();
    world.frame(0.02);
    // The order goes by step first and then by when the components were added: r before u before
    // f, each missing from the steps it lacks.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"r.fixed", "f.fixed", "r.update", "u.update", "r.late", "f.late"}));
}

/// Switches another component off in its update, as a screen hides a widget that comes after it.
class SwitchOff final : public Component {
public:
    TL_OWN_FRAME_STEPS(SwitchOff)
    Component* target = nullptr;

protected:
    // The target must be set before the first update, since there is no check for null here.
    void update() override { target->setEnabled(false); }
};

// Picks the entries of one step and keeps their order. The dot in front makes the whole step name
// match, so a tag that happens to end in the same letters is not taken for it.
std::vector<std::string> StepsOf(const std::string& step) {
    std::vector<std::string> steps;
    for (const std::string& s : gSteps)
        if (s.ends_with("." + step)) steps.push_back(s);
    return steps;
}

TEST_F(Lifecycle, AComponentSwitchedOffByAnEarlierOneMissesTheRestOfTheFrame) {
    GameObject& o = world.createObject("o");
    AddRecorder(o, "a");
    auto& switcher = o.addComponent<SwitchOff>();
    // Added after the switcher on the same object, so b's turn comes later in the same frame,
    // which is what lets it miss even its first update.
    switcher.target = &AddRecorder(o, "b");
    world.frame(0.016);
    EXPECT_EQ(StepsOf("update"), (std::vector<std::string>{"a.update"})) << "b was switched off before its turn";
    EXPECT_EQ(StepsOf("late"), (std::vector<std::string>{"a.late"}));
}

TEST_F(Lifecycle, StepsKeepTheirOrderAndWhoIsSwitchedOffWhenTheWorldClosesUpAfterDestructions) {
    // Equal to the frame time below, so each frame holds one fixed step and all three lists can be
    // compared alike.
    world.time().setFixedDeltaTime(0.016f);
    std::vector<Recorder*> recorders;
    std::vector<GameObject*> fillers;
    // Ten recorders, each followed by ten fillers, make 110 components, of which 100 are
    // destroyed. The survivors lie scattered between the holes, so closing up has to move nearly
    // all of them.
    for (int i = 0; i < 10; ++i) {
        recorders.push_back(&AddRecorder(world.createObject("r"), "r" + std::to_string(i)));
        // Enough to close up: every one of them leaves a hole in each step's list.
        for (int j = 0; j < 10; ++j) {
            GameObject& filler = world.createObject("filler");
            AddRecorder(filler, "filler");
            fillers.push_back(&filler);
        }
    }
    // These two are switched off before the world closes up, to show that being off travels with
    // the component and does not stay behind with its old place in the list.
    recorders[3]->setEnabled(false);
    recorders[7]->setEnabled(false);
    world.frame(0.016);
    for (GameObject* filler : fillers) filler->destroy();
    // The fillers still run in this frame and end with it; the frame measured comes after the log
    // is cleared.
    world.frame(0.016);
    const std::vector<std::string> running{"r0", "r1", "r2", "r4", "r5", "r6", "r8", "r9"};
    gSteps.clear();
    world.frame(0.016);
    for (const char* step : {"fixed", "update", "late"}) {
        std::vector<std::string> expected;
        for (const std::string& tag : running) expected.push_back(tag + "." + step);
        EXPECT_EQ(StepsOf(step), expected) << step;
    }
    // Once on again, r7 must return between r6 and r8 rather than at the end, while r3 stays out.
    recorders[7]->setEnabled(true);
    gSteps.clear();
    world.frame(0.016);
    EXPECT_EQ(StepsOf("update"), (std::vector<std::string>{"r0.update", "r1.update", "r2.update", "r4.update", "r5.update",
                                                           "r6.update", "r7.update", "r8.update", "r9.update"}));
}

/// Gives a lifted object back to where it came from when it is destroyed, as the tutorial's overlay does.
class HandBack final : public Component {
public:
    GameObject* lifted = nullptr;
    GameObject* home = nullptr;

protected:
    // Moves the object while its old tree is being taken down, so the set of children changes in
    // the middle of the destruction.
    void onDestroy() override {
        if (lifted && home) lifted->setParent(home);
    }
};

TEST_F(Lifecycle, AnObjectMovedIntoAnEndedPartOfADestroyedTreeStillEnds) {
    GameObject& screen = world.createObject("screen");
    GameObject& bar = screen.createChild("bar");  // ended before the overlay
    GameObject& overlay = screen.createChild("overlay");
    GameObject& button = overlay.createChild("button");
    AddRecorder(button, "button");
    // The overlay's onDestroy moves button under bar, whose own ending is already over. The walk
    // has then passed bar and no longer finds button under overlay, so button could be missed by
    // both.
    auto& handBack = overlay.addComponent<HandBack>();
    handBack.lifted = &button;
    handBack.home = &bar;
    world.frame(0.016);
    screen.destroy();
    world.frame(0.016);
    // Exactly one is needed: 0 would mean that button escaped its tree's end, 2 that it was ended
    // twice.
    EXPECT_EQ(std::count(gSteps.begin(), gSteps.end(), "button.destroy"), 1);
    // Stepping on would reach a freed component had it been left running.
    world.createObject("after");
    for (int i = 0; i < 70; ++i) world.createObject("filler").destroy();
    world.frame(0.016);
}

TEST_F(Lifecycle, ReferencesReadEmptyOnlyAfterTheFrameEnds) {
    GameObject& o = world.createObject("o");
    // A Ref empties itself once its target is gone, unlike a plain reference, which would dangle;
    // going through an empty one throws instead of reading freed memory.
    Ref<Recorder> ref = &AddRecorder(o, "r");
    Ref<GameObject> objectRef = &o;
    o.destroy();
    EXPECT_TRUE(ref) << "still usable until the end of the frame";
    world.frame(0.016);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    EXPECT_THROW((void)ref->tag, EmptyReference);
}

TEST_F(Lifecycle, AnExceptionEndsOnlyItsStep) {
    struct Thrower final : Component {
        int updates = 0;
        void update() override {
            // Counted before the throw, so the total tells how often the world called this
            // component, even though no call returns normally.
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    int exceptions = 0;
    // The comparison adds 1 for a message at the Exception level and 0 for any other, so unrelated
    // log lines do not disturb the count.
    const int listener = Log::addListener([&](LogLevel level, std::string_view) { exceptions += level == LogLevel::Exception; });
    GameObject& o = world.createObject("o");
    auto& thrower = o.addComponent<Thrower>();
    AddRecorder(o, "after");
    world.frame(0.016);
    // A second frame shows that a component that threw is not dropped: it is called, throws and is
    // logged again, and the recorder behind it gets its update both times.
    world.frame(0.016);
    Log::removeListener(listener);
    EXPECT_EQ(thrower.updates, 2);
    EXPECT_EQ(exceptions, 2);
    EXPECT_EQ(std::count(gSteps.begin(), gSteps.end(), "after.update"), 2);
}

TEST_F(Lifecycle, FindsByNameAndPathInHierarchyOrder) {
    GameObject& a = world.createObject("Screen");
    GameObject& button = a.createChild("Button");
    GameObject& b = world.createObject("Other");
    b.createChild("Button");
    // Both trees hold a Button; the plain name finds the one under Screen because that root was
    // created first.
    EXPECT_EQ(world.find("Button"), &button);
    // A path narrows the search by parent, which is the way to reach the second Button while the
    // first is active.
    EXPECT_EQ(world.find("Other/Button"), &b.child(0));
    EXPECT_EQ(a.find("Button"), &button);
    button.setActive(false);
    EXPECT_EQ(world.find("Button"), &b.child(0)) << "the world searches active objects only";
}

TEST_F(Lifecycle, ASearchByInterfaceGivesEachComponentsOwnPartAgainAndAgain) {
    GameObject& o = world.createObject("Mixed");
    Plain& plain = o.addComponent<Plain>();
    Padded& padded = o.addComponent<Padded>();
    AddRecorder(world.createObject("Other"), "other");
    // Repeated because a later search may take another way than the first, for example by reusing
    // what it learned about a type; each round must give the same pointers.
    for (int round = 0; round < 3; ++round) {
        const std::vector<Named*> named = world.findObjectsOfType<Named>();
        ASSERT_EQ(named.size(), 2u) << "round " << round;
        // The Named part lies at some distance from the start of the component, so the search must
        // hand back the adjusted pointer that static_cast gives. Calling label() through an
        // unadjusted one would go wrong.
        EXPECT_EQ(named[0], static_cast<Named*>(&plain));
        EXPECT_EQ(named[1], static_cast<Named*>(&padded));
        EXPECT_EQ(named[0]->label() + named[1]->label(), "plainpadded");
        ASSERT_EQ(o.getComponent<Sized>(), static_cast<Sized*>(&padded));
        EXPECT_EQ(o.getComponent<Sized>()->size, 7);
        // The only Recorder sits on the other object: getComponent looks at its own object and
        // gives null when it finds nothing, while the world-wide search finds one.
        EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
        EXPECT_EQ(world.findObjectsOfType<Recorder>().size(), 1u);
    }
}

TEST_F(Lifecycle, SceneUnloadDestroysAllButPersistentObjects) {
    // Objects created from here on belong to scene 1, so App would go with it if it were not
    // marked as persistent.
    world.setActiveScene(1);
    GameObject& keep = world.createObject("App");
    world.dontDestroyOnLoad(keep);
    AddRecorder(world.createObject("Scene"), "scene");
    Ref<GameObject> kept = &keep;
    // Unloading destroys at once: no frame is stepped here, and yet the scene object's destroy
    // step is already recorded.
    world.unloadScene(1);
    EXPECT_TRUE(kept);
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(gSteps.back(), "scene.destroy");
}

TEST_F(Lifecycle, ReparentingKeepsTheLocalPoseUnlessAskedOtherwise) {
    GameObject& parent = world.createObject("p");
    parent.transform().setPosition({10, 0, 0});
    GameObject& child = world.createObject("c");
    child.transform().setPosition({1, 0, 0});
    child.setParent(&parent);
    // The child keeps its local x of 1 under a parent at 10, so its world x becomes 11.
    EXPECT_FLOAT_EQ(child.transform().position().x, 11);
    // With true the world pose is kept instead: the child stays at 11, although its local x was 1
    // a moment ago.
    child.setParent(nullptr, true);
    EXPECT_FLOAT_EQ(child.transform().position().x, 11);
    EXPECT_EQ(child.parent(), nullptr);
}

/// The world pose worked out from the local poses up the chain, as a reader would without any kept pose.
mat4 ChainPose(const GameObject& object) {
    const Transform& t = object.transform();
    const mat4 local =
        glm::translate(mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) * glm::scale(mat4(1), t.localScale());
    return object.parent() ? ChainPose(*object.parent()) * local : local;
}

/// The world position worked out the same way: the parent's pose applied to the local position.
vec3 ChainPosition(const GameObject& object) {
    const vec3 local = object.transform().localPosition();
    return object.parent() ? vec3(ChainPose(*object.parent()) * vec4(local, 1)) : local;
}

TEST_F(Lifecycle, AWorldPoseReadOnceFollowsEveryLaterMoveAboveItAndEveryChangeOfParent) {
    GameObject& root = world.createObject("root");
    GameObject& middle = root.createChild("middle");
    GameObject& leaf = middle.createChild("leaf");
    GameObject& other = world.createObject("other");
    root.transform().setLocalScale({2, 2, 2});
    middle.transform().setLocalEulerAngles({0, 90, 0});
    middle.transform().setLocalPosition({1, 0, 0});
    leaf.transform().setLocalPosition({0, 0, 3});
    other.transform().setPosition({0, 5, 0});

    // Reads the leaf's pose each time, so it also leaves the pose fresh for the next move to make
    // stale. The inverse check turns the world position back into the leaf's own space, where it
    // must be the origin within rounding.
    const auto expectChain = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(leaf.transform().localToWorld(), ChainPose(leaf));
        EXPECT_EQ(leaf.transform().position(), ChainPosition(leaf));
        EXPECT_LT(glm::length(leaf.transform().inverseTransformPoint(leaf.transform().position())), 1e-5f);
    };
    expectChain("the first read");
    // The baseline for expectMoved, which captures it by reference and moves it on after each
    // change, so every change is compared with the one just before.
    std::uint64_t version = leaf.transform().version();
    EXPECT_EQ(leaf.transform().version(), version) << "reading changes nothing";

    const auto expectMoved = [&](const char* after) {
        expectChain(after);
        EXPECT_NE(leaf.transform().version(), version) << after;
        version = leaf.transform().version();
    };
    root.transform().setPosition({4, 0, 0});
    expectMoved("the root moved");
    // Only the root reads again; the leaf must still hear of the next move.
    EXPECT_EQ(root.transform().position(), vec3(4, 0, 0));
    root.transform().rotateAroundUp(30);
    expectMoved("the root turned");
    middle.transform().setLocalScale({1, 3, 1});
    expectMoved("the middle grew");
    // The local pose is kept here, so the leaf takes its height from other, which stands at y = 5.
    leaf.setParent(&other);
    expectMoved("the leaf went under another parent");
    EXPECT_FLOAT_EQ(leaf.transform().position().y, 5);
    // From here the chain is other, middle, leaf. The world places are kept, but the local poses
    // are rewritten, so a new version is expected all the same.
    middle.setParent(&other, true);
    leaf.setParent(&middle, true);
    expectMoved("both went under the other parent, keeping their places");
    other.transform().setPosition({0, 0, 0});
    expectMoved("the new parent moved");
    // Nothing above the leaf is under root any longer, so neither its pose nor its version may
    // change.
    root.transform().setPosition({9, 9, 9});
    expectChain("the old parent moved");
    EXPECT_EQ(leaf.transform().version(), version) << "a move elsewhere leaves the leaf as it was";
}

TEST_F(Lifecycle, AWorldPoseIsTheFullProductOfTheLocalPosesWhateverTheScales) {
    GameObject& root = world.createObject("root");
    GameObject& child = root.createChild("child");
    GameObject& leaf = child.createChild("leaf");
    root.transform().setPosition({3, -1, 2});
    root.transform().setEulerAngles({10, 200, -30});
    child.transform().setLocalPosition({0.5f, 2, -4});
    child.transform().setLocalEulerAngles({-45, 15, 100});
    leaf.transform().setLocalPosition({1, 1, 1});
    leaf.transform().setLocalEulerAngles({5, 5, 5});
    // Covers no scaling, a mirrored axis, uneven scales and a flat axis. Uneven scales under a
    // rotation shear the children, so a pose rebuilt from a position, a rotation and a scale would
    // differ from the full product.
    for (const vec3 scale : {vec3(1), vec3(-1, 1, 1), vec3(2, 0.5f, 3), vec3(1, 1, 0)}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale.x << " " << scale.y << " " << scale.z);
        for (GameObject* scaled : {&root, &child}) {
            scaled->transform().setLocalScale(scale);
            for (const GameObject* o : {&root, &child, &leaf}) {
                EXPECT_EQ(o->transform().localToWorld(), ChainPose(*o)) << o->name();
                EXPECT_EQ(o->transform().position(), ChainPosition(*o)) << o->name();
            }
            // Two ways to the same scale, one of them from the local values, must agree exactly,
            // the flat case included.
            EXPECT_EQ(leaf.transform().lossyScale(), leaf.transform().lossyScaleFromLocals());
            // Put back to 1 so that root and child are scaled one at a time.
            scaled->transform().setLocalScale(vec3(1));
        }
    }
}

TEST_F(Lifecycle, AVersionAskedForAfterAMoveIsNewEvenWhenThePoseWasReadAndMovedBackBetween) {
    GameObject& root = world.createObject("root");
    GameObject& leaf = root.createChild("leaf");
    leaf.transform().setLocalPosition({0, 0, 1});
    const std::uint64_t first = leaf.transform().version();
    EXPECT_EQ(leaf.transform().version(), first) << "asking again changes nothing";
    // Only reads of the position lie between the two versions asked for. The root ends where it
    // began, so comparing poses would miss the change, and the version has to tell of it.
    root.transform().setPosition({1, 0, 0});
    EXPECT_EQ(leaf.transform().position(), vec3(1, 0, 1));
    root.transform().setPosition({0, 0, 0});
    EXPECT_EQ(leaf.transform().position(), vec3(0, 0, 1));
    const std::uint64_t second = leaf.transform().version();
    EXPECT_GT(second, first) << "the same pose again, but worked out anew";
    // A transform's version and its local version are drawn from one growing count, so they can be
    // compared even across transforms of a world.
    EXPECT_GT(second, root.transform().localVersion()) << "later than the move that made it";
    EXPECT_EQ(leaf.transform().version(), second);
    EXPECT_NE(root.transform().version(), second) << "no two transforms share a version";
}

TEST(TransformStamps, EachWorldsStampsGrowAndNoOtherWorldHandsThemOut) {
    World a, b;
    GameObject& inA = a.createObject("a");
    GameObject& inB = b.createObject("b");
    std::uint64_t lastA = 0, lastB = 0;
    // Collects the local stamps and the versions of both worlds together: four new numbers a
    // round, so 200 different ones after 50 rounds.
    std::set<std::uint64_t> seen;
    for (int move = 0; move < 50; ++move) {
        // The worlds move in turns, as two rooms stepped by one thread would.
        inA.transform().setLocalPosition({static_cast<float>(move), 0, 0});
        inB.transform().setLocalPosition({0, static_cast<float>(move), 0});
        const std::uint64_t stampA = inA.transform().localVersion(), stampB = inB.transform().localVersion();
        EXPECT_GT(stampA, lastA);
        EXPECT_GT(stampB, lastB);
        // insert() reports false in second when the number is already there, so a stamp handed out
        // twice, by either world, fails here.
        EXPECT_TRUE(seen.insert(stampA).second && seen.insert(stampB).second) << "move " << move;
        EXPECT_TRUE(seen.insert(inA.transform().version()).second && seen.insert(inB.transform().version()).second);
        lastA = stampA;
        lastB = stampB;
    }
}

TEST_F(Lifecycle, AMoveReachesEveryChildThatReadItsPoseWhicheverSiblingsCameAndWent) {
    GameObject& root = world.createObject("root");
    std::vector<GameObject*> children;
    for (const char* name : {"a", "b", "c", "d"}) {
        GameObject& child = root.createChild(name);
        // Each child stands at its own height from 0 to 3, so a pose mixed up between siblings
        // would show.
        child.transform().setLocalPosition({0, static_cast<float>(children.size()), 0});
        child.createChild("below").transform().setLocalPosition({0, 0, 1});
        children.push_back(&child);
    }
    GameObject& other = world.createObject("other");
    // Raised before each move, so the root always lands on a new x and a pose left over from the
    // round before cannot pass by chance.
    float x = 0;
    const auto expectFollowing = [&](const char* after) {
        SCOPED_TRACE(after);
        root.transform().setPosition({++x, 0, 0});
        // Walks the root's present children, so those that left or were destroyed drop out without
        // any change here.
        for (GameObject* child : root.children()) {
            EXPECT_EQ(child->transform().position(), ChainPosition(*child)) << child->name();
            EXPECT_EQ(child->child(0).transform().position(), ChainPosition(child->child(0))) << child->name();
        }
    };
    expectFollowing("all read");
    expectFollowing("all read again");
    GameObject& d = *children[3];
    (void)d.transform().position();
    // Only d has been read since the last round's move, and this move makes it stale again before
    // a sibling leaves, so d changes its place in the list while its pose is out of date.
    root.transform().setPosition({0, 7, 0});
    children[0]->setParent(&other);  // the last child takes the first one's place
    expectFollowing("a sibling went under another parent");
    children[1]->destroy();
    // The destruction is carried out in this call; children[1] dangles afterwards and is not used
    // again.
    world.frame(0.02, false);
    expectFollowing("a sibling was destroyed");
    // d is stale by its own move while its parent is fresh, the reverse of the usual case. The
    // parent's next move must still reach d and the object below it.
    d.transform().setLocalPosition({0, 0, 5});
    (void)root.transform().position();
    expectFollowing("a child moved on its own before its parent did");
    children[0]->setParent(&root, true);
    expectFollowing("a child came back");
}

TEST_F(Lifecycle, AWatchedTransformIsListedOnceForEachMoveThatReachesItFromAFreshPose) {
    GameObject& root = world.createObject("root");
    GameObject& a = root.createChild("a");
    GameObject& b = root.createChild("b");
    GameObject& gone = root.createChild("gone");
    GameObject& c = a.createChild("c");
    // b is left unwatched to show that its moves go unlisted, and gone stops being watched before
    // it is destroyed.
    for (GameObject* o : {&a, &c, &gone}) o->transform().watchMoves();
    gone.transform().unwatchMoves();
    gone.destroy();
    world.frame(0.02, false);
    // Taking the list also empties it, so each call reports only what moved since the last one.
    // The names are sorted because the test does not rely on the order within the list.
    const auto listed = [&] {
        std::vector<Transform*> stale;
        world.takeStaleWatched(stale);
        std::vector<std::string> names;
        for (Transform* t : stale) names.push_back(t->gameObject().name());
        std::sort(names.begin(), names.end());
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(listed(), Names{});
    root.transform().setPosition({1, 0, 0});
    EXPECT_EQ(listed(), (Names{"a", "c"})) << "a move above both";
    root.transform().setPosition({2, 0, 0});
    EXPECT_EQ(listed(), (Names{"a", "c"})) << "taking them read their poses, so the next move lists them again";
    EXPECT_FLOAT_EQ(c.transform().position().x, 2);
    b.transform().setPosition({5, 0, 0});
    EXPECT_EQ(listed(), Names{}) << "a move beside them";
    c.transform().setLocalPosition({0, 1, 0});
    (void)c.transform().position();
    // The read in between makes the pose fresh, so this move reaches c anew while c is still
    // waiting in the list; it must not be entered a second time.
    c.transform().setLocalPosition({0, 2, 0});
    EXPECT_EQ(listed(), Names{"c"}) << "two moves, read in between, list it once";
    // c keeps its local position of (0, 2, 0) under b at (5, 0, 0), so its world y is still 2
    // further down.
    c.setParent(&b);
    EXPECT_EQ(listed(), Names{"c"}) << "a change of parent";
    a.transform().setPosition({9, 0, 0});
    EXPECT_EQ(listed(), Names{"a"}) << "its old parent no longer moves it";
    EXPECT_FLOAT_EQ(c.transform().position().y, 2);
    // This move puts c on the list, being its parent's, and unwatching has to take it off again
    // before the list is read.
    b.transform().setPosition({0, 0, 0});
    c.transform().unwatchMoves();
    EXPECT_EQ(listed(), Names{}) << "a transform no longer watched leaves the list";
}

struct FirstSystem : WorldSystem {};
struct SecondSystem : WorldSystem {};
// Derives from a system type that is also added by itself, to tell a lookup by exact type from one
// that would accept a derived system.
struct DerivedSystem : FirstSystem {};

TEST(WorldSystems, EachTypeFindsTheSystemLastAddedAsIt) {
    World world;
    // Asking for a type that was not added gives null, so callers have to check.
    EXPECT_EQ(world.system<FirstSystem>(), nullptr);
    FirstSystem& first = world.addSystem<FirstSystem>();
    SecondSystem& second = world.addSystem<SecondSystem>();
    DerivedSystem& derived = world.addSystem<DerivedSystem>();
    EXPECT_EQ(world.system<FirstSystem>(), &first);
    EXPECT_EQ(world.system<SecondSystem>(), &second);
    EXPECT_EQ(world.system<DerivedSystem>(), &derived) << "found by the type it was added as, not by its bases";
    // Adding a type again makes the newer system the one found, while the systems of other types
    // keep their places.
    FirstSystem& replacement = world.addSystem<FirstSystem>();
    EXPECT_EQ(world.system<FirstSystem>(), &replacement);
    EXPECT_EQ(world.system<SecondSystem>(), &second);
}

}  // namespace
}  // namespace engine
