#pragma once

#include "framework/core/Service.h"
#include "match/MatchInterfaces.h"

#include <memory>

namespace platform::relay {
class RelayObjects;
}

namespace combat {

/// Makes the local copies of the networked objects of a battle (tanks, bullets, turrets) from their templates: the
/// mode's own tanks through SpawnTank, the other peers' through the relay's object factory. It binds the game's relay
/// client to the networked views once the game runs.
class TankSpawner final : public framework::Service, public match::ITankSpawner {
public:
    TL_OWN_FRAME_STEPS(TankSpawner)

    TL_INJECTION_ALIAS(match::ITankSpawner)

    TankSpawner();
    ~TankSpawner() override;

    void Run() override;

    void SpawnTank(std::int32_t viewId, const std::string& templatePath, glm::vec3 position, float heading,
                   const protocol::ValueList& spawnData) override;
    void DestroyTank(std::int32_t viewId) override;
    void PreloadTanks(const std::vector<PossibleTank>& tanks) override;

protected:
    void onDestroy() override;

private:
    void Bind();

    std::unique_ptr<platform::relay::RelayObjects> _objects;
};

}  // namespace combat
