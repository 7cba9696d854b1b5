/*
 * Drives the bot's sight node against a single placed tank, or none, and checks both its status
 * and the object it leaves behind. Each case places a tank by angle and distance, hands it to the
 * sight through a callback, sets the cone and range and ticks once. Success must come with a
 * pointer to that tank and any other result with null.
 */
#include "combat/aim/CanSeeTanks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace combat::testing {
namespace {

/// A tank of the match as the sight sees it: a place and a view id.
class PlacedTank final : public match::IMatchTank {
public:
    PlacedTank(glm::vec3 at, std::int32_t viewId) : _at(at), _viewId(viewId) {}
    std::int32_t pathIndex() const override { return 0; }
    std::int32_t playerGameInfoId() const override { return 0; }
    std::int32_t relayViewId() const override { return _viewId; }
    std::int32_t idTankUpgrade() const override { return 0; }
    glm::vec3 position() const override { return _at; }
    std::int32_t HitPoints() const override { return 100; }
    bool isBot() const override { return true; }
    bool isOurPlayer() const override { return false; }
    void setPointCapturing(bool) override {}

private:
    glm::vec3 _at;
    std::int32_t _viewId;
};

// Zero degrees is straight ahead along +z and positive degrees lean towards +x. Height stays at 3,
// so the straight distance is a little longer: 11 gives about 11.4, still inside a range of 12.
glm::vec3 At(float degreesRight, float distance) {
    return {distance * std::sin(glm::radians(degreesRight)), 3, distance * std::cos(glm::radians(degreesRight))};
}

TEST(BotSight, ATankInTheConeAndInRangeIsSeenAllyOrEnemy) {
    engine::World world;
    engine::GameObject& viewer = world.createObject("NavMeshAgentObject");
    engine::behaviour::Context context{viewer, 0};
    struct Case {
        float degrees, distance, cone, range;
        bool seen;
    };
    // The cone is the full angle, half to each side: 90 allows 45, so 40 and -40 are seen and 46
    // is not.
    for (const Case& c :
         {Case{40, 100, 90, 1000, true},  // the defaults: a 90 degree cone
          Case{46, 100, 90, 1000, false}, Case{-40, 100, 90, 1000, true}, Case{170, 5, 90, 1000, false},  // behind
          Case{20, 11, 60, 12, true},  // the bots' own: 60 degrees and 12 m
          Case{20, 13, 60, 12, false}, Case{35, 5, 60, 12, false}}) {
        PlacedTank tank(At(c.degrees, c.distance), 7);
        // A new sight for each case keeps a tank found earlier out of returnedObject.
        CanSeeTanks sight([&] { return std::vector<match::IMatchTank*>{&tank}; });
        sight.fieldOfViewAngle = c.cone;
        sight.viewDistance = c.range;
        const bool seen = sight.tick(context) == engine::behaviour::Status::Success;
        EXPECT_EQ(seen, c.seen) << c.degrees << " degrees, " << c.distance << " m";
        EXPECT_EQ(sight.returnedObject, c.seen ? &tank : nullptr);
    }
}

TEST(BotSight, NoTanksIsNothingSeen) {
    engine::World world;
    engine::GameObject& viewer = world.createObject("NavMeshAgentObject");
    engine::behaviour::Context context{viewer, 0};
    CanSeeTanks sight([] { return std::vector<match::IMatchTank*>{}; });
    EXPECT_EQ(sight.tick(context), engine::behaviour::Status::Failure);
}

}  // namespace
}  // namespace combat::testing
