#pragma once

#include "engine/ai/BehaviourTree.h"
#include "match/MatchInterfaces.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace combat {

/// The bots' sight, a condition of their behaviour tree: it succeeds, and sends its bot on a new route, when any
/// tank of the match, ally or enemy, stands within the cone in front of the runner's object and nearer than the view
/// distance. Nothing blocks the view.
class CanSeeTanks final : public engine::behaviour::Node {
public:
    using TankList = std::function<std::vector<match::IMatchTank*>()>;

    /// `tanks` lists the match's tanks; none means the running game mode's.
    explicit CanSeeTanks(TankList tanks = {});

    /// The tank at `position`, or none, as the runner's object sees it.
    bool WithinSight(const engine::GameObject& viewer, glm::vec3 position) const;

    float fieldOfViewAngle = 90;  ///< degrees, the whole cone
    float viewDistance = 1000;
    match::IMatchTank* returnedObject = nullptr;

protected:
    engine::behaviour::Status update(engine::behaviour::Context& context) override;

private:
    TankList _tanks;
};

}  // namespace combat
