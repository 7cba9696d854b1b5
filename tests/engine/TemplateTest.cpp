/*
 * Checks the object trees made from YAML templates: inherited and overridden values, links between
 * objects, wake order, error messages and clones. Tests load a template by path, instantiate or
 * build it, and inspect the result. Links are compared by address, because what matters is which
 * instance's object they reach. Wakes are read from TestWake's static journal, which set-up clears
 * since it lasts from test to test.
 */
#include "engine/TestComponents.h"
#include "engine/assets/Template.h"
#include "engine/assets/YamlFile.h"
#include "engine/core/Errors.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::FixtureFolder;
using testing::TestCountdown;
using testing::TestLabel;
using testing::TestWake;

class Templates : public ::testing::Test {
protected:
    void SetUp() override { TestWake::journal().clear(); }
    Assets assets{FixtureFolder()};
    World world;

    // Uses EXPECT because ASSERT's bare return does not compile in a function that returns a
    // value. A null result is therefore reported with its path and still handed to the caller.
    std::shared_ptr<Template> load(const std::string& path) {
        auto loaded = assets.load<Template>(path);
        EXPECT_NE(loaded, nullptr) << path;
        return loaded;
    }
};

TEST_F(Templates, UseStartsFromAnotherTemplateAndOverridesWhatDiffers) {
    GameObject& tile = load("FreeChestTile")->instantiate(world);
    EXPECT_EQ(tile.name(), "FreeChestTile");
    EXPECT_EQ(tile.layer(), 5) << "inherited";

    auto* countdown = tile.getComponent<TestCountdown>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->leadTextId, "ids_next_available_in") << "overridden";
    // TestCountdown's own default is 0, so 10 must have come from the base template.
    EXPECT_EQ(countdown->seconds, 10) << "a field the override leaves alone keeps the base's value";
    EXPECT_EQ(tile.getComponents<TestCountdown>().size(), 1u) << "an override changes the inherited component";

    GameObject* title = tile.find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getComponent<TestLabel>()->text, "Free chest") << "an entry named like an inherited child changes it";
    EXPECT_EQ(title->getComponent<TestLabel>()->size, 12);
    ASSERT_NE(tile.find("Icon"), nullptr);
    EXPECT_EQ(tile.find("Icon")->transform().localPosition(), vec3(1, 2, 3));

    GameObject* caption = tile.find("Countdown");
    ASSERT_NE(caption, nullptr) << "a new child, made from its own template";
    EXPECT_EQ(caption->getComponent<TestLabel>()->text, "caption");
    EXPECT_EQ(caption->transform().localPosition(), vec3(0, -1, 0));
    ASSERT_EQ(tile.childCount(), 5u);
    // These two are reached by index, since a lookup by name cannot tell apart children that share
    // one.
    EXPECT_EQ(tile.child(2).name(), "Stud");
    EXPECT_EQ(tile.child(3).transform().localPosition(), vec3(0, 0, 2)) << "one file's children may share a name";
}

TEST_F(Templates, LinksPointIntoTheirOwnInstance) {
    auto tile = load("FreeChestTile");
    GameObject& first = tile->instantiate(world);
    // A second instance of the same template: if links were resolved once and kept in the
    // template, one of the two trees would point into the other.
    GameObject& second = tile->instantiate(world);
    EXPECT_EQ(first.getComponent<TestCountdown>()->label.getOrNull(), first.find("Countdown")->getComponent<TestLabel>())
        << "the override's link replaced the base's $Title";
    EXPECT_EQ(second.getComponent<TestCountdown>()->label.getOrNull(), second.find("Countdown")->getComponent<TestLabel>());
}

TEST_F(Templates, AnOverrideCanClearAnInheritedLink) {
    GameObject& tile = load("Kit/Tile")->instantiate(world);
    // Shows that the base really fills the list, so the empty list below is the override's doing
    // and not just the default.
    EXPECT_EQ(tile.getComponent<TestCountdown>()->extras.size(), 3u);
    GameObject& cleared = load("Cleared")->instantiate(world);
    auto* countdown = cleared.getComponent<TestCountdown>();
    EXPECT_FALSE(countdown->label) << "the base's $Title does not come back";
    EXPECT_TRUE(countdown->extras.empty());
}

TEST_F(Templates, CanBeReadAndBuiltWithoutWaking) {
    auto tree = load("Tree");
    EXPECT_EQ(tree->root().name, "Root");
    ASSERT_EQ(tree->root().children.size(), 2u);
    // Reads the parsed tree before any object is made from it; a result other than null means that
    // this node lists the component.
    EXPECT_NE(tree->root().children[0].fieldsOf("TestWake"), nullptr);

    // Building sets the links without running awake, so they can be checked while the journal is
    // still empty.
    auto built = tree->build(world);
    EXPECT_TRUE(TestWake::journal().empty()) << "a built tree outside the world does not wake";
    EXPECT_TRUE(built->getComponent<TestWake>()->peer) << "but its links are set";
}

TEST_F(Templates, AnInstanceWakesAllAtOnceWithEveryLinkSet) {
    GameObject& root = load("Tree")->instantiate(world);
    // Parents wake before their children, yet Root's link points down to Branch/Leaf. For it to be
    // set when Root wakes, the whole tree must be made and linked before the first awake.
    EXPECT_EQ(TestWake::journal(), (std::vector<std::string>{"Root.awake", "Branch.awake", "Leaf.awake"}))
        << "depth first, inside the call; the inactive child waits";
    for (auto* wake : root.getComponentsInChildren<TestWake>())
        EXPECT_TRUE(wake->peerSetAtAwake) << wake->name() << " woke before its link was set";
    EXPECT_EQ(root.getComponent<TestWake>()->peer.getOrNull(), root.find("Branch/Leaf"));
    EXPECT_EQ(root.find("Branch")->getComponent<TestWake>()->peer.getOrNull(), &root) << "$ alone is the root";

    // Activating the child wakes it inside the call; no frame is run.
    root.find("Sleeper")->setActive(true);
    EXPECT_EQ(TestWake::journal().back(), "Sleeper.awake");
}

TEST_F(Templates, ErrorsNameTheFileAndTheLine) {
    // Pairs a template path with the start of the expected message. Bad/UsesBroken expects the
    // name of the other file, because an error must point to where the mistake is written and not
    // to the template that was asked for.
    const std::pair<const char*, const char*> cases[] = {
        {"Bad/UnknownField", "Bad/UnknownField.yaml:5: unknown field 'colour' of TestLabel"},
        {"Bad/BadValue", "Bad/BadValue.yaml:7: size: expected a whole number, not 'large'"},
        {"Bad/DeadLink", "Bad/DeadLink.yaml:5: dead link '$Missing/Label': no such object"},
        {"Bad/WrongLinkType", "Bad/WrongLinkType.yaml:3: dead link '$Plain': 'Plain' has no"},
        {"Bad/UnknownComponent", "Bad/UnknownComponent.yaml:4: unknown component 'NoSuchComponent'"},
        {"Bad/UsesBroken", "Bad/UnknownField.yaml:5: unknown field 'colour'"},
    };
    for (const auto& [path, expected] : cases) {
        // The error may come from loading or from instantiating, and both are inside the try, so
        // either one satisfies the case. An exception of another type is not caught here and fails
        // the test.
        try {
            auto broken = assets.load<Template>(path);
            ASSERT_NE(broken, nullptr) << path;
            broken->instantiate(world);
            ADD_FAILURE() << path << " instantiated";
        } catch (const AssetError& error) {
            // Searching backwards from position 0 can match only there, so this is a prefix test:
            // 0 for a match and npos otherwise. That lets the table leave out the end of a long
            // message.
            EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
        }
    }
    EXPECT_TRUE(world.roots().empty()) << "a broken template leaves nothing behind";
}

TEST_F(Templates, ACloneLinksIntoItselfAndKeepsOutsideLinks) {
    GameObject& outside = world.createObject("Outside");
    auto& outsideLabel = outside.addComponent<TestLabel>();
    GameObject& original = load("FreeChestTile")->instantiate(world);
    original.transform().setLocalPosition({4, 0, 0});
    GameObject& title = *original.find("Title");
    // Gives the tree a link that leads out of it. The clone must keep this one as it is, while the
    // link from the root to its own Countdown label has to be turned towards the copy.
    auto& pointer = title.addComponent<TestCountdown>();
    pointer.label = &outsideLabel;
    // Differs from the template's text, so a copy made from the template and not from the live
    // object would be noticed.
    original.getComponent<TestLabel>()->text = "changed at run time";

    GameObject& copy = Clone(original);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.name(), "FreeChestTile");
    EXPECT_EQ(copy.transform().position(), vec3(4, 0, 0));
    EXPECT_EQ(copy.getComponent<TestLabel>()->text, "changed at run time") << "live values are copied";
    EXPECT_EQ(copy.getComponent<TestCountdown>()->label.getOrNull(), copy.find("Countdown")->getComponent<TestLabel>());
    EXPECT_EQ(copy.find("Title")->getComponent<TestCountdown>()->label.getOrNull(), &outsideLabel);
    EXPECT_EQ(original.getComponent<TestCountdown>()->label.getOrNull(), original.find("Countdown")->getComponent<TestLabel>())
        << "the original is untouched";

    GameObject& child = Clone(*original.find("Countdown"), &copy);
    EXPECT_EQ(child.parent(), &copy);
    // Five children copied with the tile and the one just cloned under it make six.
    EXPECT_EQ(copy.childCount(), 6u);
}

TEST_F(Templates, ShorthandKeysNameAComponent) {
    // Registered before parsing, which then has to take the top-level key label in the text below
    // for a TestLabel component.
    Template::registerShorthand("label", "TestLabel");
    const std::string text = "name: Short\nlabel: {text: short}\n";
    auto parsed = Template::Parse(ReadYamlText(text, "Short.yaml"), "Short.yaml", assets);
    GameObject& made = parsed->instantiate(world);
    ASSERT_NE(made.getComponent<TestLabel>(), nullptr);
    EXPECT_EQ(made.getComponent<TestLabel>()->text, "short");
}

}  // namespace
}  // namespace engine
