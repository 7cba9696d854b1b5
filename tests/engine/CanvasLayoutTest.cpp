/*
 * Changes a tree of interface elements and checks where they stand after the next layout, or at
 * once where no layout is called. The first tests share a bar whose row group places three cells;
 * some also count the elements a layout visits, read from lastLaidOut, so needless work shows as
 * well as wrong positions. The later ones use the plain canvas fixture and mix ways of placing an
 * element: its rectangle, its transform and an animation clip. Several repeat the layout, since a
 * second one must change nothing.
 */
#include "CanvasFixture.h"

#include "engine/animation/AnimationClip.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/LayoutGroup.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

/// A row of three 100-unit cells, 10 apart, from the left edge of a 600 x 100 bar at the centre of the screen.
class CanvasLayoutTest : public CanvasTest {
protected:
    CanvasLayoutTest() {
        bar = &element(*root, "Bar", {0, 0}, {600, 100});
        row = &bar->addComponent<HorizontalLayoutGroup>();
        row->setSpacing(10);
        for (const char* name : {"A", "B", "C"}) cells.push_back(&element(*bar, name, {0, 0}, {100, 100}));
        canvasSystem.layout();
    }

    /// The left edges of the cells on screen, after the interface is laid out as a frame lays it out.
    std::vector<float> lefts() {
        canvasSystem.layout();
        // Results follow the order in which the cells were made, A, B, C, whatever their order in
        // the row is now. A hidden cell, or one moved out of the bar, is still reported.
        std::vector<float> out;
        for (GameObject* cell : cells) out.push_back(RectOf(*cell)->screenRect().x);
        return out;
    }

    /// The shown elements below the canvas, as the drawing walks them.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        const std::string tree = canvasSystem.describeTree();
        // Each line of the tree must end in a newline. Without one, find gives npos, and npos + 1
        // wraps to 0, which starts over at the first line.
        for (std::size_t at = 0; at < tree.size();) {
            const std::size_t end = tree.find('\n', at);
            const std::string line = tree.substr(at, end - at);
            out.push_back(line.substr(0, line.find(' ')));
            at = end + 1;
        }
        return out;
    }

    GameObject* bar = nullptr;
    HorizontalLayoutGroup* row = nullptr;
    std::vector<GameObject*> cells;
};

constexpr float kLeft = 340;  // the bar's left edge on a 1280-pixel screen

TEST_F(CanvasLayoutTest, EveryChangeOfTheTreeReachesTheNextLayout) {
    EXPECT_EQ(lefts(), (std::vector<float>{kLeft, kLeft + 110, kLeft + 220}));
    // The cases build on one another, so their order matters. An empty shown list means that only
    // the positions are compared.
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<float> expected;
        std::vector<std::string> shown;
    };
    const std::vector<std::string> abc = {"Canvas", "Canvas/Bar", "Canvas/Bar/A", "Canvas/Bar/B", "Canvas/Bar/C"};
    const std::vector<std::string> moved = {"Canvas", "Canvas/Bar", "Canvas/Bar/C", "Canvas/Bar/A", "Canvas/B"};
    // Positions add up from the left edge in row order. With C, A, B, the widths 100, 150, 100 and
    // gaps of 10, C is at 340, A at 340 + 110 = 450 and B at 450 + 160 = 610. A hidden cell takes
    // no room and keeps its last place, so B and C both report 450 after the first case.
    const std::vector<Case> cases = {
        {"the middle cell hidden",
         [&] { cells[1]->setActive(false); },
         {kLeft, kLeft + 110, kLeft + 110},
         {"Canvas", "Canvas/Bar", "Canvas/Bar/A", "Canvas/Bar/C"}},
        {"and shown again", [&] { cells[1]->setActive(true); }, {kLeft, kLeft + 110, kLeft + 220}, abc},
        {"the first cell wider", [&] { RectOf(*cells[0])->setSizeDelta({150, 100}); }, {kLeft, kLeft + 160, kLeft + 270}, abc},
        {"the cells' order changed",
         [&] { cells[2]->setAsFirstSibling(); },
         {kLeft + 110, kLeft + 270, kLeft},
         {"Canvas", "Canvas/Bar", "Canvas/Bar/C", "Canvas/Bar/A", "Canvas/Bar/B"}},
        {"the spacing changed", [&] { row->setSpacing(0); }, {kLeft + 100, kLeft + 250, kLeft}, {}},
        {"the group disabled, the cells keep their places",
         [&] { row->setEnabled(false); },
         {kLeft + 100, kLeft + 250, kLeft},
         {}},
        {"a new cell at the front",
         [&] {
             // The group is still disabled while the cell is added and moved; enabling it last
             // must place all four. With no gaps, D takes 50, so C starts at 390, A at 490 and B
             // at 640.
             GameObject& extra = element(*bar, "D", {0, 0}, {50, 100});
             extra.setAsFirstSibling();
             row->setEnabled(true);
         },
         {kLeft + 150, kLeft + 300, kLeft + 50},
         {"Canvas", "Canvas/Bar", "Canvas/Bar/D", "Canvas/Bar/C", "Canvas/Bar/A", "Canvas/Bar/B"}},
        {"the last cell moved out of the row",
         [&] {
             cells[1]->setParent(root);
             // Centre anchors and no offset put the 100-unit cell at 640 - 50 = 590, whatever the
             // group wrote into its rectangle.
             RectOf(*cells[1])->setAnchors(vec2(0.5f), vec2(0.5f));
             RectOf(*cells[1])->setAnchoredPosition({0, 0});
         },
         {kLeft + 150, 590, kLeft + 50},
         {"Canvas", "Canvas/Bar", "Canvas/Bar/D", "Canvas/Bar/C", "Canvas/Bar/A", "Canvas/B"}},
        {"the new cell destroyed",
         [&] {
             GameObject* extra = bar->find("D");
             extra->destroy();
             world.frame(1.0 / 30, false);
         },
         {kLeft + 100, 590, kLeft},
         moved},
        {"the bar re-anchored to fill the screen",
         [&] {
             RectOf(*bar)->stretch();
             // The bar fills 1280 x 720 and then gives up 620 of its height, so it is 100 high
             // again and its left edge is at 0.
             RectOf(*bar)->setSizeDelta({0, -620});
         },
         {100, 590, 0},
         moved},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(lefts(), c.expected) << c.change;
        if (!c.shown.empty()) {
            EXPECT_EQ(shown(), c.shown) << c.change;
        }
    }
}

TEST_F(CanvasLayoutTest, ALabelsNewTextMovesTheCellsAfterIt) {
    // With the first flag on, the row sizes each cell by its preferred width, so the label's text
    // sets where the next cell starts: one label width and a gap of 10 past the bar's left edge.
    row->setControl(true, false, false, false);
    Label& label = cells[0]->addComponent<Label>();
    label.setText("I");
    const float narrow = lefts()[1];
    label.setText("A MUCH LONGER CAPTION");
    const float wide = lefts()[1];
    EXPECT_GT(wide, narrow + 50);
    EXPECT_EQ(wide, kLeft + label.preferredWidth() + 10);
}

TEST_F(CanvasLayoutTest, ObjectsWithoutRectanglesStillPassTheirChangesOn) {
    // Plain holders between the bar and two overlapping pictures: the later one is drawn over and takes taps.
    GameObject& holder = bar->createChild("Holder");
    GameObject& low = holder.createChild("Low");
    GameObject& high = holder.createChild("High");
    GameObject& lowPicture = element(low, "LowPicture", {0, 0}, {40, 40});
    GameObject& highPicture = element(high, "HighPicture", {0, 0}, {40, 40});
    lowPicture.addComponent<Image>();
    highPicture.addComponent<Image>();
    const vec2 centre{640, 360};
    // Hit tests and mesh building are asked straight after a change, with no layout call between,
    // so each must bring itself up to date.
    EXPECT_EQ(canvasSystem.events().objectAt(centre), &highPicture);
    high.setAsFirstSibling();
    EXPECT_EQ(canvasSystem.events().objectAt(centre), &lowPicture);
    const std::size_t drawn = canvasSystem.buildMesh().vertices.size();
    low.setActive(false);
    EXPECT_EQ(canvasSystem.events().objectAt(centre), &highPicture);
    EXPECT_LT(canvasSystem.buildMesh().vertices.size(), drawn);
    GameObject& deeper = element(highPicture, "Deeper", {0, 0}, {20, 20});
    deeper.addComponent<Image>();
    EXPECT_EQ(canvasSystem.events().objectAt(centre), &deeper);
}

TEST_F(CanvasLayoutTest, AStillInterfaceStaysPutUntilTheWindowOrTheCanvasMoves) {
    const Transform& cell = cells[2]->transform();
    // The version tells whether the transform was written at all, which equal positions could not.
    const std::uint64_t still = cell.version();
    EXPECT_EQ(lefts(), (std::vector<float>{kLeft, kLeft + 110, kLeft + 220}));
    EXPECT_EQ(cell.version(), still) << "a layout that changes nothing moves nothing";
    // Twice the pixels: twice the scale, and the bar's left edge at 680 of 2560.
    canvasSystem.setScreenSize({2560, 1440});
    EXPECT_EQ(lefts(), (std::vector<float>{680, 680 + 220, 680 + 440}));
    // A canvas that hangs below a moved and scaled object is fitted back onto the screen.
    GameObject& holder = world.createObject("Holder");
    root->setParent(&holder);
    holder.transform().setPosition({100, 50, 0});
    holder.transform().setLocalScale(vec3(4));
    holder.transform().setRotation(EulerRotation({0, 0, 30}));
    canvasSystem.setScreenSize({1280, 720});
    // The holder's move, scale and turn must cancel out. The comparison allows a small error,
    // because undoing a rotation of 30 degrees rounds.
    const std::vector<float> fitted = lefts();
    for (std::size_t i = 0; i < fitted.size(); ++i)
        EXPECT_NEAR(fitted[i], kLeft + 110 * static_cast<float>(i), 1e-3f) << "cell " << i;
}

TEST_F(CanvasLayoutTest, TheLayoutVisitsOnlyWhatChanged) {
    // Beside the bar: a panel with an element on its left edge and one at its centre holding a dot, and a badge.
    GameObject& panel = element(*root, "Panel", {0, 200}, {400, 100});
    GameObject& left = element(panel, "Left", {0, 0}, {20, 20});
    RectOf(left)->setAnchors({0, 0.5f}, {0, 0.5f});
    GameObject& middle = element(panel, "Middle", {0, 0}, {20, 20});
    GameObject& dot = element(middle, "Dot", {0, 0}, {4, 4});
    GameObject& badge = element(*root, "Badge", {-300, 0}, {40, 40});
    canvasSystem.layout();
    // The bar's group, which writes its cells, is laid out every time; the canvas, fitted to the same screen each
    // time, is not.
    constexpr std::uint32_t kEveryTime = 1 + 3;
    const auto laidOut = [&] {
        canvasSystem.layout();
        return canvasSystem.lastLaidOut();
    };
    EXPECT_EQ(laidOut(), kEveryTime) << "the panel, what it holds and the badge stand still";

    // A move of the transform waits for the next layout, which visits the badge and turns the move
    // into an anchored position.
    badge.transform().setLocalPosition({-250, 10, 0});
    EXPECT_EQ(laidOut(), kEveryTime + 1) << "the moved badge";
    EXPECT_EQ(RectOf(badge)->anchoredPosition(), vec2(-250, 10));
    EXPECT_EQ(laidOut(), kEveryTime);
    // Setting the anchored position places the badge at once, at 640 - 260 = 380 and 360 + 20 =
    // 380, and leaves the layout nothing to do.
    RectOf(badge)->setAnchoredPosition({-260, 20});
    EXPECT_EQ(laidOut(), kEveryTime) << "the badge, placed as soon as it was given its position";
    EXPECT_EQ(vec2(badge.transform().position()), vec2(380, 380));
    badge.transform().setLocalRotation(EulerRotation({0, 0, 30}));
    badge.transform().setLocalScale(vec3(2));
    EXPECT_EQ(laidOut(), kEveryTime) << "the badge turned and scaled where it stands";
    EXPECT_EQ(RectOf(badge)->anchoredPosition(), vec2(-260, 20));

    // The panel's left edge goes to 640 - 300 = 340, where Left hangs. Middle is visited because
    // its parent changed size, but it keeps its own size, so the visit ends there and Dot is left
    // out.
    RectOf(panel)->setSizeDelta({600, 100});
    EXPECT_EQ(laidOut(), kEveryTime + 3) << "the panel and its children, not the dot, whose parent kept its rectangle";
    EXPECT_EQ(vec2(left.transform().position()), vec2(340, 560));
    EXPECT_EQ(vec2(middle.transform().position()), vec2(640, 560));
    EXPECT_EQ(vec2(dot.transform().position()), vec2(640, 560));
    EXPECT_EQ(laidOut(), kEveryTime);

    RectOf(*cells[0])->setSizeDelta({150, 100});
    EXPECT_EQ(laidOut(), kEveryTime);
    EXPECT_EQ(lefts(), (std::vector<float>{kLeft, kLeft + 160, kLeft + 270})) << "the group's cells";
    row->setSpacing(0);
    EXPECT_EQ(laidOut(), kEveryTime);
    EXPECT_EQ(lefts(), (std::vector<float>{kLeft, kLeft + 150, kLeft + 250}));

    canvasSystem.setScreenSize({2560, 1440});
    // No layout call stands before this: setting the screen size has run one already. The dot goes
    // from (640, 560) to (1280, 1120) by scale alone.
    EXPECT_EQ(canvasSystem.lastLaidOut(), kEveryTime + 1) << "the canvas keeps its size in its own units, only its scale";
    EXPECT_EQ(vec2(dot.transform().position()), vec2(1280, 1120));
    EXPECT_EQ(vec2(badge.transform().position()), vec2(760, 760));

    // A rectangle put in place of one destroyed hears the moves of its transform.
    RectOf(badge)->destroy();
    world.frame(1.0 / 30, false);
    badge.addComponent<RectTransform>().setSizeDelta({40, 40});
    // The ten are the canvas, the bar with its three cells, the panel, Left, Middle, Dot and the
    // badge.
    EXPECT_EQ(laidOut(), 10u) << "every element of the trees found anew";
    badge.transform().setLocalPosition({100, 0, 0});
    EXPECT_EQ(laidOut(), kEveryTime + 1) << "the badge, moved again";
}

TEST_F(CanvasLayoutTest, AGroupWithNothingToPlaceIsLeftAloneUntilItHasAChildOrASettingChanges) {
    const auto laidOut = [&] {
        canvasSystem.layout();
        return canvasSystem.lastLaidOut();
    };
    const std::uint32_t bar = laidOut();
    GameObject& column = element(*root, "Column", {0, -200}, {100, 50});
    VerticalLayoutGroup& group = column.addComponent<VerticalLayoutGroup>();
    group.setPadding({0, 0, 5, 5});
    // A first layout takes in the change, and only the one after it is counted; the same pattern
    // repeats below.
    canvasSystem.layout();
    EXPECT_EQ(laidOut(), bar) << "an empty column";

    GameObject& cell = element(column, "Cell", {0, 0}, {100, 20});
    canvasSystem.layout();
    // The column's centre is at y 160 and its top at 185; less 5 of padding and the cell's height
    // of 20, the cell's lower edge is at 160.
    EXPECT_EQ(RectOf(cell)->screenRect().y, 360 - 200 + 25 - 5 - 20) << "placed below the column's top padding";
    EXPECT_EQ(laidOut(), bar + 2) << "the column and its cell";

    cell.setActive(false);
    canvasSystem.layout();
    EXPECT_EQ(laidOut(), bar) << "its only cell hidden";
    group.setFitContent(true);
    canvasSystem.layout();
    EXPECT_EQ(RectOf(column)->size().y, 10) << "told to fit its content, the empty column keeps its padding alone";
}

TEST_F(CanvasLayoutTest, ShellsAndEffectsOutsideTheInterfaceLeaveItsVersionAlone) {
    const std::uint64_t interface = world.interfaceVersion(), hierarchy = world.hierarchyVersion();
    GameObject& shell = world.createObject("Shell");
    shell.createChild("Trail").setActive(false);
    shell.destroy();
    world.frame(1.0 / 30, false);
    EXPECT_GT(world.hierarchyVersion(), hierarchy);
    EXPECT_EQ(world.interfaceVersion(), interface);
    // A plain object without a rectangle still counts as a change of the interface, because it
    // hangs below the canvas.
    cells[0]->createChild("Plain");
    EXPECT_GT(world.interfaceVersion(), interface);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(CanvasTest, AnAnchoredPositionSetAfterAMoveOfTheTransformIsWhereTheElementGoes) {
    struct Case {
        const char* set;
        std::function<void(RectTransform&)> apply;
        vec2 anchored, screen;
    };
    const std::vector<Case> cases = {
        {"an anchored position", [](RectTransform& r) { r.setAnchoredPosition({10, 20}); }, {10, 20}, {650, 380}},
        {"a stretch over the parent", [](RectTransform& r) { r.stretch(); }, {0, 0}, {640, 360}},
        // A new size alone keeps the element where the move put it.
        {"a size", [](RectTransform& r) { r.setSizeDelta({60, 60}); }, {50, 0}, {690, 360}},
    };
    for (const Case& c : cases) {
        GameObject& badge = element(*root, c.set, {0, 0}, {40, 40});
        RectTransform& r = *RectOf(badge);
        // Settles the new badge, so that the transform's move below is the one change still
        // waiting when the case writes to the rectangle.
        canvasSystem.layout();
        badge.transform().setLocalPosition({50, 0, 0});
        c.apply(r);
        // The first round checks before any layout has run since the write, the second after one.
        for (int layout = 0; layout < 2; ++layout) {
            EXPECT_EQ(r.anchoredPosition(), c.anchored) << c.set << ", layout " << layout;
            EXPECT_EQ(vec2(badge.transform().position()), c.screen) << c.set << ", layout " << layout;
            canvasSystem.layout();
        }
        badge.destroy();
    }
}

TEST_F(CanvasTest, EveryWriteThatPlacesAnElementReachesTheNextLayouts) {
    // A badge on the right edge of a 400 x 200 panel at the centre of the screen.
    GameObject& panel = element(*root, "Panel", {0, 0}, {400, 200});
    GameObject& badge = element(panel, "Badge", {-20, 0}, {40, 40});
    RectOf(badge)->setAnchors({1, 0.5f}, {1, 0.5f});
    // Writes one property by path, component and property name instead of through a setter. A
    // failed assertion ends this lambda alone, not the test.
    const auto clip = [](GameObject& at, const char* path, const char* property, float value) {
        ASSERT_TRUE((ClipTrack{path, "RectTransform", property, {}}.apply(at, value))) << property;
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        vec2 screen;
    };
    // The cases build on one another. The panel's right edge is at 840, so the badge starts at
    // 820. The transform's move to (650, 390) becomes an offset of -290 from the right edge at
    // 940, and that offset then holds: with the panel narrowed to 400 it gives 840 - 290 = 550, or
    // 1100 at twice the scale, and from the left edge 440 - 290 = 150, or 300.
    const std::vector<Case> cases = {
        {"none", [] {}, {820, 360}},
        {"a clip writes the anchored position", [&] { clip(panel, "Badge", "anchoredPosition.x", -50); }, {790, 360}},
        {"the panel widened", [&] { RectOf(panel)->setSizeDelta({600, 200}); }, {890, 360}},
        {"the badge's transform moved", [&] { badge.transform().setLocalPosition({10, 30, 0}); }, {650, 390}},
        {"the window twice as large", [&] { canvasSystem.setScreenSize({2560, 1440}); }, {1300, 780}},
        {"a clip narrows the panel", [&] { clip(panel, "", "sizeDelta.x", 400); }, {1100, 780}},
        {"the badge anchored to the panel's left edge", [&] { RectOf(badge)->setAnchors({0, 0.5f}, {0, 0.5f}); }, {300, 780}},
    };
    for (const Case& c : cases) {
        c.apply();
        for (int layout = 0; layout < 2; ++layout) {
            canvasSystem.layout();
            EXPECT_EQ(vec2(badge.transform().position()), c.screen) << c.change << ", layout " << layout;
        }
    }
}

TEST_F(CanvasTest, AnElementPlacedInTheFrameItsParentChangesIsLaidOutInTheParentsNewRectangle) {
    // A badge 20 units in from the right edge of a 400 x 200 panel at the centre of the screen, with a dot on its own
    // right edge, given its position before or after the panel is widened to 600, after a move of its transform, or
    // after a size of its own.
    struct Case {
        const char* order;
        std::function<void(RectTransform& panel, RectTransform& badge)> apply;
        float badgeX, dotX;
    };
    // Widened to 600, the panel ends at 940, so the badge is at 920 and the dot, half a badge of
    // 40 farther right, at 940. In the last case the panel still ends at 840: the badge is at 820
    // and its own width of 80 puts the dot at 860.
    const std::vector<Case> cases = {
        {"placed, then the panel widened",
         [](RectTransform& panel, RectTransform& badge) {
             badge.setAnchoredPosition({-20, 10});
             panel.setSizeDelta({600, 200});
         },
         920, 940},
        {"the panel widened, then placed",
         [](RectTransform& panel, RectTransform& badge) {
             panel.setSizeDelta({600, 200});
             badge.setAnchoredPosition({-20, 10});
         },
         920, 940},
        {"moved, the panel widened, then placed",
         [](RectTransform& panel, RectTransform& badge) {
             // This move is overwritten before a layout has read it, so no trace of it may appear
             // in the anchored position.
             badge.transform().setLocalPosition({5, 5, 0});
             panel.setSizeDelta({600, 200});
             badge.setAnchoredPosition({-20, 10});
         },
         920, 940},
        {"widened itself, then placed",
         [](RectTransform&, RectTransform& badge) {
             badge.setSizeDelta({80, 40});
             badge.setAnchoredPosition({-20, 10});
         },
         820, 860},
    };
    for (const Case& c : cases) {
        GameObject& panel = element(*root, "Panel", {0, 0}, {400, 200});
        GameObject& badge = element(panel, "Badge", {0, 0}, {40, 40});
        RectOf(badge)->setAnchors({1, 0.5f}, {1, 0.5f});
        GameObject& dot = element(badge, "Dot", {0, 0}, {4, 4});
        RectOf(dot)->setAnchors({1, 0.5f}, {1, 0.5f});
        canvasSystem.layout();
        c.apply(*RectOf(panel), *RectOf(badge));
        for (int layout = 0; layout < 2; ++layout) {
            canvasSystem.layout();
            EXPECT_EQ(vec2(badge.transform().position()), vec2(c.badgeX, 370)) << c.order << ", layout " << layout;
            EXPECT_EQ(RectOf(badge)->anchoredPosition(), vec2(-20, 10)) << c.order << ", layout " << layout;
            EXPECT_EQ(vec2(dot.transform().position()), vec2(c.dotX, 370)) << c.order << ", layout " << layout;
        }
        panel.destroy();
        world.frame(1.0 / 30, false);
    }
}

TEST_F(CanvasTest, AnElementPlacedByItsAnchoredPositionFollowsEveryChangeOfTheSizesAboveIt) {
    // A badge 20 units in from the right edge of a frame that fills a 400 x 200 panel at the centre of the screen,
    // placed again after each change without a layout in between.
    GameObject& panel = element(*root, "Panel", {0, 0}, {400, 200});
    GameObject& other = element(*root, "Other", {0, 0}, {200, 100});
    GameObject& frame = element(panel, "Frame", {0, 0}, {0, 0});
    RectOf(frame)->stretch();
    GameObject& badge = element(frame, "Badge", {0, 0}, {40, 40});
    RectOf(badge)->setAnchors({1, 0.5f}, {1, 0.5f});
    struct Case {
        const char* change;
        std::function<void()> apply;
        float x;
    };
    // The badge is at the frame's right edge less 20. For the clip's 300 that is 640 + 150 - 20 =
    // 770; in Other, 200 wide, 740 - 20 = 720; and with the frame on the left half of Other, 640 -
    // 20 = 620.
    const std::vector<Case> cases = {
        {"none", [] {}, 820},
        {"the panel widened", [&] { RectOf(panel)->setSizeDelta({600, 200}); }, 920},
        {"a clip narrows the panel", [&] { ASSERT_TRUE((ClipTrack{"", "RectTransform", "sizeDelta.x", {}}.apply(panel, 300))); },
         770},
        {"the panel stretched over the canvas", [&] { RectOf(panel)->stretch(); }, 1260},
        {"the frame moved into a smaller parent", [&] { frame.setParent(&other); }, 720},
        {"the frame's anchors narrowed", [&] { RectOf(frame)->setAnchors({0, 0}, {0.5f, 1}); }, 620},
    };
    for (const Case& c : cases) {
        c.apply();
        for (int placing = 0; placing < 2; ++placing) {
            RectOf(badge)->setAnchoredPosition({-20, 0});
            // Read with no layout since the change, so placing the badge must work out the sizes
            // above it by itself; placing it again with the same value must not shift it.
            EXPECT_EQ(badge.transform().position().x, c.x) << c.change << ", placing " << placing;
        }
    }
}

}  // namespace
}  // namespace engine
