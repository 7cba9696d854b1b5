#pragma once

#include "engine/core/Component.h"
#include "framework/ui/IUILocker.h"

namespace framework {

/// The full-screen overlay shown while blocking operations are open.
class UILocker final : public engine::Component, public IUILocker {
public:
    TL_OWN_FRAME_STEPS(UILocker)

    /// Destroys the overlay once; a second call logs an error.
    void destroy() override;
    bool isDestroyed() const { return _isDestroyed; }

private:
    bool _isDestroyed = false;
};

}  // namespace framework
