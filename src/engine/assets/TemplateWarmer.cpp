/*
 * Walks template references depth first: each template is built while a request log listens, the
 * follow callback sees the copy, and the templates found in the log are then warmed in turn.
 */
#include "engine/assets/TemplateWarmer.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <typeindex>
#include <vector>

namespace engine {

void TemplateWarmer::warm(const std::string& path) {
    // Marking the path before the build ends the recursion when templates name each other, and
    // keeps a failed path from being tried again.
    if (path.empty() || !_warmed.insert(path).second) return;
    try {
        const auto made = _assets.load<Template>(path);
        if (!made) return;
        std::vector<Assets::Request> named;
        std::unique_ptr<GameObject> built;
        {
            const Assets::RequestLog log(_assets);
            built = made->build(_world);
            named = log.requests();
        }
        if (_follow) _follow(*built, *this);
        for (const Assets::Request& request : named)
            if (request.type == std::type_index(typeid(Template))) warm(request.path);
    } catch (const std::exception& error) {
        Log::warn("preload: {} did not build ({})", path, error.what());
    }
}

}  // namespace engine
