/*
 * Checks the minimap by placing objects in the world, stepping frames and reading where the
 * picture, its rotator and the icons end up. The map moves its picture opposite to the followed
 * object, so that this object stays in the middle, and turns the rotator around it. Icons are
 * children of the picture, so they move and turn with it, and need only their own place on the
 * map. The picture has one unit per metre here, which lets the expected numbers be read straight
 * from the world positions.
 */
#include "HudFixture.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Transform.h"
#include "framework/core/App.h"
#include "ui/battle/hud/MiniMap.h"
#include "ui/battle/hud/MiniMapIcon.h"
#include "ui/battle/hud/MiniMapPointCaptureElement.h"

#include "engine/canvas/Label.h"

#include <cmath>

namespace ui::testing {
namespace {

/// A map picture of 200 units for 200 m, centred on the arena's middle.
class MiniMapTest : public HudFixture {
protected:
    // The picture and the ground are both children of Rotator, so one turn carries both, while
    // Self stays outside it and does not turn with the map. The icon patterns sit under an
    // inactive parent, so they are not shown themselves; the copies go to Icons.
    MiniMapTest() {
        engine::GameObject& made = Make(R"(
name: MiniMapUI
rect: {sizeDelta: [100, 100]}
components:
  MiniMap:
    rotator: $Rotator
    map: $Rotator/Map
    ground: $Rotator/Ground
    self: $Self
    iconsRoot: $Rotator/Map/Icons
    enemyIcon: $Templates/Enemy
    gunIcon: $Templates/View
    worldSize: 200
children:
  - name: Rotator
    rect: {sizeDelta: [0, 0]}
    children:
      - {name: Ground, rect: {sizeDelta: [600, 600]}}
      - name: Map
        rect: {sizeDelta: [200, 200]}
        children:
          - {name: Icons, rect: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}}
  - name: Templates
    active: false
    children:
      - {name: Enemy, rect: {sizeDelta: [8, 8]}, components: {MiniMapIcon: {turnsWithTarget: true}}}
      - {name: View, rect: {sizeDelta: [8, 8]}, components: {MiniMapIcon: {turnsWithTarget: true}}}
  - {name: Self, rect: {sizeDelta: [8, 8]}}
)");
        map = made.getComponent<MiniMap>();
        rotator = made.find("Rotator");
        picture = made.find("Rotator/Map")->getComponent<engine::RectTransform>();
    }
    MiniMap* map = nullptr;
    engine::GameObject* rotator = nullptr;
    engine::RectTransform* picture = nullptr;
};

TEST_F(MiniMapTest, CentresOnItsTargetAndTurnsSoThatItDrivesUp) {
    engine::GameObject& tank = world.createObject("Tank");
    tank.transform().setPosition({30, 0, 40});
    tank.transform().setEulerAngles({0, 90, 0});  // towards +x, which the picture draws to the right
    map->SetTarget(&tank);
    Run(1.0 / 60);
    // +x is right and +z down on the picture.
    EXPECT_NEAR(picture->anchoredPosition().x, -30, 1e-3);
    // The tank at x 30, z 40 lies at (30, -40) on the picture, so the picture moves by (-30, 40)
    // to bring it to the middle.
    EXPECT_NEAR(picture->anchoredPosition().y, 40, 1e-3);
    // A quarter turn anticlockwise brings the right of the picture up.
    EXPECT_NEAR(rotator->transform().localEulerAngles().z, 90, 1e-3);
}

TEST_F(MiniMapTest, OnceItsTankIsGoneItFollowsTheViewWithTheGroundUnderThePicture) {
    engine::GameObject& tank = world.createObject("Tank");
    tank.transform().setPosition({30, 0, 90});
    engine::GameObject& view = world.createObject("View");
    view.transform().setPosition({-20, 0, 10});
    view.transform().setEulerAngles({0, 270, 0});
    map->SetTarget(&tank);
    // The Gun item supplies the view that the map falls back on once the tank is gone; until then
    // the tank stays in the middle.
    ASSERT_NE(map->AddItem(MiniMap::ItemKind::Gun, {&view, 15, {1, 1, 1, 1}}), nullptr);
    engine::GameObject* self = map->gameObject().find("Self");
    auto* ground = map->gameObject().find("Rotator/Ground")->getComponent<engine::RectTransform>();
    Run(1.0 / 60);
    EXPECT_TRUE(self->activeSelf());
    EXPECT_NEAR(picture->anchoredPosition().y, 90, 1e-3);
    // Near the arena's edge the ground goes on where the picture ends.
    EXPECT_EQ(ground->anchoredPosition(), picture->anchoredPosition());

    tank.destroy();
    Run(2.0 / 60);
    EXPECT_FALSE(self->activeSelf());
    // The view at x -20, z 10 lies at (-20, -10) on the picture, hence the move of (20, 10).
    EXPECT_NEAR(picture->anchoredPosition().x, 20, 1e-3);
    EXPECT_NEAR(picture->anchoredPosition().y, 10, 1e-3);
    // The turn is 180 minus the heading: 180 - 270 = -90, which may be read back as 270. The
    // remainder makes both count as equal.
    EXPECT_NEAR(std::remainder(rotator->transform().localEulerAngles().z - (180 - 270), 360.0f), 0, 1e-3);
    EXPECT_EQ(ground->anchoredPosition(), picture->anchoredPosition());
}

TEST_F(MiniMapTest, AnItemFollowsItsTankAndGoesWithIt) {
    engine::GameObject& enemy = world.createObject("Enemy");
    enemy.transform().setPosition({-50, 0, 10});
    MiniMapIcon* icon = map->AddItem(MiniMap::ItemKind::Enemy, {&enemy, 15, {1, 1, 1, 1}});
    ASSERT_NE(icon, nullptr);
    Run(1.0 / 60);
    EXPECT_TRUE(icon->gameObject().activeSelf());
    EXPECT_NEAR(icon->gameObject().getComponent<engine::RectTransform>()->anchoredPosition().x, -50, 1e-3);
    // z is turned over on the picture, so the enemy's 10 becomes -10. The map's own target plays
    // no part: none is set in this test.
    EXPECT_NEAR(icon->gameObject().getComponent<engine::RectTransform>()->anchoredPosition().y, -10, 1e-3);
    // The reference turns false once the icon is gone, so it can be asked after the destroy, when
    // the plain pointer may no longer be used.
    engine::Ref<MiniMapIcon> kept(icon);
    enemy.destroy();
    Run(2.0 / 60);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(map->Icons().empty());
}

TEST_F(MiniMapTest, AnEnemyIconFadesWithItsOwnTanksBarAlone) {
    // This map names no ground, self or gunIcon, so it also has to work with those left out. Its
    // enemy pattern carries a hider and starts at alpha 0, unlike the fixture's.
    engine::GameObject& made = Make(R"(
name: EnemyMap
rect: {sizeDelta: [100, 100]}
components:
  MiniMap: {rotator: $Rotator, map: $Rotator/Map, iconsRoot: $Rotator/Map, enemyIcon: $Templates/Enemy, worldSize: 200}
children:
  - name: Rotator
    rect: {sizeDelta: [0, 0]}
    children:
      - {name: Map, rect: {sizeDelta: [200, 200]}}
  - name: Templates
    active: false
    children:
      - name: Enemy
        rect: {sizeDelta: [8, 8]}
        components:
          CanvasGroup: {alpha: 0}
          MiniMapIcon: {}
          MiniMapIconHider: {_iconCanvasGroup: $Templates/Enemy, _isEnemy: true}
)");
    auto* enemies = made.getComponent<MiniMap>();
    engine::GameObject& seen = world.createObject("Seen");
    engine::GameObject& unseen = world.createObject("Unseen");
    MiniMapIcon* seenIcon = enemies->AddItem(MiniMap::ItemKind::Enemy, {&seen, 15, {1, 1, 1, 1}});
    MiniMapIcon* unseenIcon = enemies->AddItem(MiniMap::ItemKind::Enemy, {&unseen, 15, {1, 1, 1, 1}});
    ASSERT_TRUE(seenIcon && unseenIcon);
    const auto alpha = [](MiniMapIcon* icon) { return icon->gameObject().getComponent<engine::CanvasGroup>()->alpha(); };
    EXPECT_EQ(alpha(seenIcon), 0) << "clear until its tank's bar first shows";

    // The bars tell every frame, each about its own tank.
    framework::INotificationDispatcher& bus = framework::App::SharedNotificationDispatcher();
    // The frame runs first and the two messages follow it, so each call gives each icon one
    // message. The other tank's bar reports hidden every time, which must not pull the seen icon
    // down.
    const auto frame = [&](framework::NotificationType seenBar) {
        Run(1.0 / 60);
        bus.dispatchAbout(seenBar, &seen, &seen);
        bus.dispatchAbout(framework::NotificationType::HideEnemyHealthWidget, &unseen, &unseen);
    };
    for (int i = 0; i < 30; ++i) frame(framework::NotificationType::ShowEnemyHealthWidget);
    // 30 messages at 1/60 s each raise the alpha by 0.5, a rate of 1 a second; the 15 hide
    // messages below take 0.25 off again.
    EXPECT_NEAR(alpha(seenIcon), 0.5f, 1e-4) << "half a second of its bar shown";
    EXPECT_EQ(alpha(unseenIcon), 0) << "another tank's bar shown leaves it clear";
    for (int i = 0; i < 15; ++i) frame(framework::NotificationType::HideEnemyHealthWidget);
    EXPECT_TRUE(seenIcon->gameObject().activeSelf()) << "it stays active as it fades";
    EXPECT_NEAR(alpha(seenIcon), 0.25f, 1e-4);
    EXPECT_EQ(alpha(unseenIcon), 0);
}

TEST_F(MiniMapTest, PointIconsAreLetteredFromTheirIndex) {
    engine::GameObject& icon = Make(R"(
name: Point
components:
  MiniMapPointCaptureElement: {Label: $Letter}
children:
  - {name: Letter, components: {Label: {}}}
)");
    auto* element = icon.getComponent<MiniMapPointCaptureElement>();
    // The letters run backwards from C: 0 is C, 1 is B and 2 is A. One element is relabelled each
    // time with no frame between, so SetIndex must write the text at once.
    for (auto [index, letter] : {std::pair{0, "C"}, {1, "B"}, {2, "A"}}) {
        element->SetIndex(index);
        EXPECT_EQ(icon.find("Letter")->getComponent<engine::Label>()->text(), letter) << index;
    }
}

TEST_F(MiniMapTest, PointLettersStayLevelWhicheverWayTheMapTurns) {
    // Nothing here calls AddItem: the point's own component puts its icon on the fixture's map.
    // The count of one, checked at each heading, shows that it does so once and not every frame.
    Make(R"(
name: PointB
components:
  MiniMapCapturePointItem: {iconTemplate: UI/Battle/Hud/MiniMapPoint, Index: 1}
)");
    engine::GameObject& tank = world.createObject("Tank");
    map->SetTarget(&tank);
    for (float heading : {0.0f, 90.0f, 200.0f}) {
        tank.transform().setEulerAngles({0, heading, 0});
        Run(1.0 / 60);
        ASSERT_EQ(map->Icons().size(), 1u);
        engine::GameObject& icon = map->Icons()[0]->gameObject();
        EXPECT_EQ(icon.find("Point/Letter")->getComponent<engine::Label>()->text(), "B");
        // This is the turn in the world, with the parents' turns included. At heading 200 the map
        // stands at 180 - 200 = -20, so the letter has to be turned back by 20 to read level.
        const float letterTurn = icon.find("Point/Letter")->transform().eulerAngles().z;
        EXPECT_NEAR(std::remainder(letterTurn, 360.0f), 0, 1e-2) << "heading " << heading;
        EXPECT_NEAR(std::remainder(rotator->transform().eulerAngles().z - (180 - heading), 360.0f), 0, 1e-2)
            << "the map itself still turns";
    }
}

}  // namespace
}  // namespace ui::testing
