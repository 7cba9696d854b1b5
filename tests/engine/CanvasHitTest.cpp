/*
 * Sends finger presses, moves and releases to the canvas's event system and checks which element
 * takes them, through click counters and through the element found at a point. Other tests here
 * check what surrounds that: the order of canvases, the scaling to the window and which elements
 * count as shown. The fixture's window makes one canvas unit one pixel, with y upward, so an
 * element placed at an offset from the centre is tapped at kCentre plus the same offset.
 */
#include "CanvasFixture.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"

#include <string>
#include <vector>

namespace engine {
namespace {

constexpr vec2 kCentre{640, 360};

TEST_F(CanvasTest, TheTopMostGraphicTakesTheTap) {
    int below = 0, above = 0;
    // Below covers x 540 to 740 and Above covers 590 to 790, so a tap at 560 meets one button and
    // a tap at 660 meets both.
    button(*root, "Below", {0, 0}, {200, 80}, below);
    button(*root, "Above", {50, 0}, {200, 80}, above);

    tap(kCentre + vec2(-80, 0));  // Only the lower button is there.
    tap(kCentre + vec2(20, 0));   // Both: the later sibling is drawn over and hit first.
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);

    // A plain image laid over a button covers it: the button is not pressed.
    GameObject& cover = element(*root, "Cover", {0, 0}, {400, 200});
    cover.addComponent<Image>().setColor({0, 0, 0, 0.5f});
    // Half-clear or not, the image ends the search for a target; it has no button, so the sum of
    // clicks stays at 2.
    tap(kCentre);
    EXPECT_EQ(below + above, 2);
    EXPECT_EQ(canvasSystem.events().objectAt(kCentre), &cover);

    // Moved under the buttons by sibling order, it no longer covers them.
    cover.setAsFirstSibling();
    tap(kCentre + vec2(-80, 0));
    EXPECT_EQ(below, 2);
}

TEST_F(CanvasTest, DisabledButtonsAndGroupsDoNotClick) {
    int clicks = 0;
    Button& b = button(*root, "Play", {0, 0}, {200, 80}, clicks);
    b.setInteractable(false);
    tap(kCentre);
    EXPECT_EQ(clicks, 0) << "a disabled button is not pressed";
    EXPECT_EQ(canvasSystem.events().objectAt(kCentre), &b.gameObject()) << "but it still catches the tap";

    b.setInteractable(true);
    // The button itself is interactable again here, so only the group on the canvas can hold back
    // the click.
    CanvasGroup& group = root->addComponent<CanvasGroup>();
    group.setInteractable(false);
    tap(kCentre);
    EXPECT_EQ(clicks, 0) << "under a group that is not interactable";

    group.setInteractable(true);
    // Alpha 0 hides a group from isShown and the described tree, as a later test shows, yet its
    // elements stay targets for taps.
    group.setAlpha(0);
    tap(kCentre);
    EXPECT_EQ(clicks, 1) << "alpha 0 still takes taps";

    group.setBlocksRaycasts(false);
    // Unlike the disabled button above, which still caught the tap, this group leaves nothing
    // under the finger.
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(canvasSystem.events().isOverInterface(kCentre)) << "taps pass through a group that blocks none";

    group.setBlocksRaycasts(true);
    b.gameObject().setActive(false);
    tap(kCentre);
    EXPECT_EQ(clicks, 1) << "an inactive button is not there";
}

TEST_F(CanvasTest, AControlLooksDisabledJustWhileAnEnabledGroupAboveItTakesNoPresses) {
    int clicks = 0;
    GameObject& panel = element(*root, "Panel", {0, 0}, {400, 200});
    GameObject& elsewhere = element(*root, "Elsewhere", {0, 0}, {400, 200});
    Button& b = button(panel, "Play", {0, 0}, {200, 80}, clicks);
    // Runs a frame first, so the button can take up the change, then compares its drawn colour
    // with plain white, the colour it has when nothing disables it.
    const auto dimmed = [&] {
        world.frame(1.0 / 30, false);
        return b.targetGraphic()->drawnColor(1) != Color(1, 1, 1, 1);
    };
    EXPECT_FALSE(dimmed());
    CanvasGroup& group = panel.addComponent<CanvasGroup>();
    EXPECT_FALSE(dimmed()) << "an interactable group";
    group.setInteractable(false);
    EXPECT_TRUE(dimmed()) << "the group stops taking presses";
    group.setEnabled(false);
    EXPECT_FALSE(dimmed()) << "a disabled group counts for nothing";
    group.setEnabled(true);
    EXPECT_TRUE(dimmed());
    b.gameObject().setParent(&elsewhere);
    EXPECT_FALSE(dimmed()) << "moved out from under it";
    // The button keeps its parent; the group is now on its grandparent, so a change higher in the
    // tree has to reach it.
    elsewhere.setParent(&panel);
    EXPECT_TRUE(dimmed()) << "its new parent moved under it";
    group.destroy();
    world.frame(1.0 / 30, false);
    EXPECT_FALSE(dimmed()) << "the group gone";
}

TEST_F(CanvasTest, AClickNeedsTheReleaseOverTheSameButtonAndNoDrag) {
    int clicks = 0;
    button(*root, "Play", {0, 0}, {200, 80}, clicks);
    auto& events = canvasSystem.events();
    events.fingerDown(0, kCentre);
    events.fingerUp(0, kCentre + vec2(300, 0));
    EXPECT_EQ(clicks, 0) << "released outside";

    // Two fingers at once keep their own presses.
    events.fingerDown(1, kCentre);
    // Finger 2 presses and lifts at (1040, 560), off the button, while finger 1 still holds it;
    // the press of finger 1 must survive that.
    events.fingerDown(2, kCentre + vec2(400, 200));
    events.fingerUp(2, kCentre + vec2(400, 200));
    events.fingerUp(1, kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, ADragInAScrollViewIsNotAClickOnItsContent) {
    GameObject& view = element(*root, "List", {0, 0}, {400, 300});
    view.addComponent<Image>();
    ScrollView& scroll = view.addComponent<ScrollView>();
    GameObject& content = element(view, "Content", {0, 0}, {400, 900});
    RectTransform& contentRect = *RectOf(content);
    // Hung from the view's top edge and as wide as the view, the content is at its scroll start at
    // y 0, with 900 - 300 = 600 units left to scroll.
    contentRect.setAnchors({0, 1}, {1, 1});
    contentRect.setPivot({0.5f, 1});
    contentRect.setSizeDelta({0, 900});
    contentRect.setAnchoredPosition({0, 0});
    scroll.setContent(&contentRect);
    int clicks = 0;
    button(content, "Row", {0, -450}, {380, 80}, clicks);
    canvasSystem.layout();

    auto& events = canvasSystem.events();
    const vec2 row = RectOf(*content.find("Row"))->screenRect().center();
    events.fingerDown(0, row);
    // Ten steps of 10 move the content by 100, the same as the finger, so the row stays under it.
    // The release is therefore over the pressed button, and only the drag keeps it from clicking.
    for (int i = 1; i <= 10; ++i) events.fingerMove(0, row + vec2(0, 10.0f * i));
    events.fingerUp(0, row + vec2(0, 100));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(contentRect.anchoredPosition().y, 100, 0.01f);

    // The row's rectangle is read again, because the point in row is where it stood before the
    // drag.
    tap(RectOf(*content.find("Row"))->screenRect().center());
    EXPECT_EQ(clicks, 1) << "a still tap on the moved row clicks it";
}

TEST_F(CanvasTest, ScaleZeroAndReparentingKeepHitTestsSound) {
    int clicks = 0;
    Button& b = button(*root, "Dialog", {0, 0}, {300, 200}, clicks);
    b.transform().setLocalScale(vec3(0));
    tap(kCentre);
    EXPECT_EQ(clicks, 0) << "nothing to hit at scale 0, and no failure";
    b.transform().setLocalScale(vec3(1));

    // Moved under another parent, the element keeps its anchors and offsets.
    GameObject& layer = element(*root, "TopLayer", {200, 100}, {600, 400});
    RectTransform& r = *RectOf(b.gameObject());
    r.setAnchoredPosition({10, 20});
    b.gameObject().setParent(&layer);
    canvasSystem.layout();
    EXPECT_EQ(r.anchoredPosition(), vec2(10, 20));
    EXPECT_EQ(vec2(b.transform().position()), kCentre + vec2(210, 120)) << "scene positions are screen pixels";
    tap(kCentre + vec2(210, 120));
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, ShownRootCanvasesComeBySortingOrderThenSceneOrder) {
    // Made in one order, placed in another: scene order is where they stand, not when they woke.
    GameObject& holder = world.createObject("Holder");
    GameObject& late = holder.createChild("Late");
    GameObject& early = holder.createChild("Early");
    late.addComponent<Canvas>();
    early.addComponent<Canvas>();
    early.setSiblingIndex(0);
    GameObject& front = world.createObject("Front");
    front.addComponent<Canvas>().setSortingOrder(5);
    GameObject& back = world.createObject("Back");
    back.addComponent<Canvas>().setSortingOrder(-5);
    // A canvas under another canvas is no root and must not be listed, while Late and Early are
    // listed though they have a parent, since that parent has no canvas.
    element(*root, "Nested", {0, 0}, {10, 10}).addComponent<Canvas>();
    GameObject& hidden = world.createObject("Hidden");
    hidden.addComponent<Canvas>();
    hidden.setActive(false);
    GameObject& gone = world.createObject("Gone");
    gone.addComponent<Canvas>();
    gone.destroy();
    world.frame(1.0 / 30, false);

    std::vector<std::string> names;
    for (Canvas* canvas : canvasSystem.canvases()) names.push_back(canvas->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Canvas", "Early", "Late", "Front"}));
}

TEST_F(CanvasTest, TheCanvasScalesTheReferenceLayoutToTheWindow) {
    GameObject& corner = element(*root, "Corner", {0, 0}, {100, 56});
    RectTransform& r = *RectOf(corner);
    r.setAnchors({1, 1}, {1, 1});
    r.setPivot({1, 1});
    corner.addComponent<Image>();
    // Twice the reference; a wide 21:9 window shows more units across; a 4:3 one shrinks to keep the width.
    for (auto [screen, expected] :
         {std::pair{vec2(2560, 1440), Rect{2360, 1328, 200, 112}}, std::pair{vec2(1680, 720), Rect{1580, 664, 100, 56}},
          std::pair{vec2(960, 720), Rect{885, 678, 75, 42}}}) {
        // The scale is the smaller of width / 1280 and height / 720. For 960 x 720 that is 0.75,
        // so 100 x 56 units become 75 x 42 pixels, and the rectangle starts at 960 - 75 = 885 and
        // 720 - 42 = 678.
        canvasSystem.setScreenSize(screen);
        const Rect got = r.screenRect();
        EXPECT_NEAR(got.x, expected.x, 0.01f) << screen.x;
        EXPECT_NEAR(got.y, expected.y, 0.01f) << screen.x;
        EXPECT_NEAR(got.width, expected.width, 0.01f) << screen.x;
        EXPECT_NEAR(got.height, expected.height, 0.01f) << screen.x;
    }
}

TEST_F(CanvasTest, TheTreeListsShownElementsWithTextsAndRectangles) {
    GameObject& title = element(*root, "Title", {0, 300}, {400, 56});
    title.addComponent<Label>().setText("HANGAR");
    GameObject& hidden = element(*root, "Hidden", {0, 0}, {10, 10});
    hidden.setActive(false);
    GameObject& faded = element(*root, "Faded", {0, 0}, {10, 10});
    faded.addComponent<CanvasGroup>().setAlpha(0);
    GameObject& shrunk = element(*root, "Shrunk", {0, 0}, {10, 10});
    shrunk.transform().setLocalScale(vec3(0));
    const std::string tree = canvasSystem.describeTree();
    // The numbers are the lower left corner and the size: 640 - 400 / 2 = 440 and 360 + 300 - 56 /
    // 2 = 632.
    EXPECT_NE(tree.find("Canvas/Title \"HANGAR\" [440 632 400 56]"), std::string::npos) << tree;
    for (const char* name : {"Hidden", "Faded", "Shrunk"}) EXPECT_EQ(tree.find(name), std::string::npos) << tree;
    EXPECT_TRUE(canvasSystem.isShown(title));
    EXPECT_FALSE(canvasSystem.isShown(faded));
}

}  // namespace
}  // namespace engine
