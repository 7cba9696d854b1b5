#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Assets;
class GameObject;
class World;
}  // namespace engine

namespace combat {

/// Reads ahead what making a tank reads from files: its template and those it uses, every asset named in their
/// fields, its model, its weapons, and in turn all that the templates named there need to be built. The battle
/// runs it while the arena loads, where the player waits anyway, so that no spawn in the battle waits for a file.
///
/// It builds each template once outside the world, to let the fields load what they name, and drops the copy
/// unwoken: nothing of it joins the scene.
class TankPreloader {
public:
    TankPreloader(engine::World& world, engine::Assets& assets) : _world(world), _assets(assets) {}

    /// `templatePath` as a spawn names it ("Tanks/BasiliskTank/BotBasiliskTank"); `weapons` the weapon templates
    /// that the tank's record may put in its slots in place of those its template names.
    void preload(const std::string& templatePath, const std::vector<std::string>& weapons = {});

    /// The resource path of a weapon's template, as its slot names it.
    static std::string WeaponTemplatePath(const std::string& weaponPrefab);

private:
    /// Builds the template at `path` once and follows what it named.
    void warm(const std::string& path);
    void follow(const engine::GameObject& built);
    /// The settings that every tank reads on its first frames, and the dust that they name.
    void preloadShared();

    engine::World& _world;
    engine::Assets& _assets;
    std::set<std::string> _warmed;
    bool _sharedDone = false;
};

}  // namespace combat
