#pragma once

#include <functional>
#include <set>
#include <string>

namespace engine {

class Assets;
class GameObject;
class World;

/// Reads ahead what building a template reads from files: the template and those it uses, every asset named in
/// its fields, and in turn all that the templates named there need to be built. A loading screen runs it, so that
/// what is made later waits for no file.
///
/// Each template is built once outside the world, to let its fields load what they name, and the copy is dropped
/// unwoken: nothing of it joins the scene.
class TemplateWarmer {
public:
    /// What a built copy names in other ways than its asset fields, for `warm` to follow: models read as a part
    /// wakes, templates made by name.
    using Follow = std::function<void(const GameObject& built, TemplateWarmer& warmer)>;

    TemplateWarmer(World& world, Assets& assets, Follow follow = {})
        : _world(world), _assets(assets), _follow(std::move(follow)) {}

    /// Builds the template at `path` once, then what it named. A template that does not build is skipped: it
    /// fails the same way where it is made for real, which reports it there.
    void warm(const std::string& path);

    Assets& assets() const { return _assets; }

private:
    World& _world;
    Assets& _assets;
    Follow _follow;
    std::set<std::string> _warmed;
};

}  // namespace engine
