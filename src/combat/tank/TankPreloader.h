#pragma once

#include "engine/assets/TemplateWarmer.h"

#include <string>
#include <vector>

namespace combat {

/// Reads ahead what making a tank reads from files: its template with all that its fields name, its model, its
/// weapons and the shells they fire, and the settings every tank reads on its first frames. The battle runs it
/// while the arena loads, where the player waits anyway, so that no spawn in the battle waits for a file.
class TankPreloader {
public:
    TankPreloader(engine::World& world, engine::Assets& assets);

    /// `templatePath` as a spawn names it ("Tanks/BasiliskTank/BotBasiliskTank"); `weapons` the weapon templates
    /// that the tank's record may put in its slots in place of those its template names.
    void preload(const std::string& templatePath, const std::vector<std::string>& weapons = {});

    /// The resource path of a weapon's template, as its slot names it.
    static std::string WeaponTemplatePath(const std::string& weaponPrefab);

private:
    /// A model is read when its view wakes, a weapon when its controller starts and a shell as it is fired: none
    /// of that happens to a copy that never joins the world.
    static void Follow(const engine::GameObject& built, engine::TemplateWarmer& warmer);
    /// The settings that every tank reads on its first frames, and the dust that they name.
    void preloadShared();

    engine::TemplateWarmer _warmer;
    bool _sharedDone = false;
};

}  // namespace combat
