/*
 * Asks for the match's tanks anew at each update and keeps the first in list order that passes the
 * sight test, which need not be the nearest. The previous result is cleared first, so a failed
 * update leaves returnedObject null.
 */
#include "combat/aim/CanSeeTanks.h"

#include "combat/tank/BotPathTankController.h"
#include "engine/core/GameObject.h"
#include "framework/core/App.h"
#include "match/BaseGameMode.h"
#include "match/GameService.h"
#include "platform/relay/RelayNetworkView.h"

#include <cmath>

namespace combat {

using engine::behaviour::Status;

CanSeeTanks::CanSeeTanks(TankList tanks) : _tanks(std::move(tanks)) {
    if (_tanks) return;
    // The game mode is looked up at each call, so without a game or mode the list is empty and
    // update fails.
    _tanks = [] {
        auto* game = framework::App::get<match::IGameService>();
        match::BaseGameMode* mode = game ? game->gameMode() : nullptr;
        return mode ? mode->DamageHandlers() : std::vector<match::IMatchTank*>{};
    };
}

bool CanSeeTanks::WithinSight(const engine::GameObject& viewer, glm::vec3 position) const {
    glm::vec3 v = position - viewer.transform().position();
    v.y = 0;
    const float length = glm::length(v);
    // Zero length is refused before the division below.
    if (length <= 0 || length >= viewDistance) return false;
    const glm::vec3 forward = viewer.transform().forward();
    const float cosine = glm::dot(v / length, glm::normalize(forward));
    // With 90 degrees, a tank under 45 to either side passes. The clamp stops rounding past 1 from
    // making acos return NaN, which would fail the comparison.
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))) < fieldOfViewAngle / 2;
}

Status CanSeeTanks::update(engine::behaviour::Context& context) {
    returnedObject = nullptr;
    const std::vector<match::IMatchTank*> tanks = _tanks();
    if (tanks.empty()) return Status::Failure;
    // The runner sits on a child of the bot's tank.
    const engine::GameObject* own = context.owner.parent();
    const auto* ownView = own ? platform::relay::RelayNetworkView::Of(*own) : nullptr;
    for (match::IMatchTank* tank : tanks) {
        // Without a view on the parent, no tank is skipped as the bot's own.
        if (!tank || (ownView && tank->relayViewId() == ownView->viewId())) continue;
        if (!WithinSight(context.owner, tank->position())) continue;
        returnedObject = tank;
        break;
    }
    if (!returnedObject) return Status::Failure;
    if (own)
        if (auto* bot = own->getComponent<BotPathTankController>()) bot->ReInitPathController();
    return Status::Success;
}

}  // namespace combat
