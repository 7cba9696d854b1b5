/*
 * Destroys the overlay's object at most once, guarded by a flag.
 */
#include "framework/ui/UILocker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace framework {

TL_COMPONENT(UILocker);

void UILocker::destroy() {
    if (_isDestroyed) {
        engine::Log::error("Trying to destroy already destroyed object");
        return;
    }
    // Set first, so a nested call during the object's destruction stops at the check above.
    _isDestroyed = true;
    gameObject().destroy();
}

}  // namespace framework
