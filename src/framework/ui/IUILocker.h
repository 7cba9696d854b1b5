#pragma once

namespace framework {

/// The overlay that keeps taps from the interface while blocking operations are open.
class IUILocker {
public:
    virtual ~IUILocker() = default;
    virtual void destroy() = 0;
};

}  // namespace framework
