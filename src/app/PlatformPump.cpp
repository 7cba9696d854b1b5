/*
 * Runs the registered polls each frame, after HTTP's.
 */
#include "app/PlatformPump.h"

#include "platform/http/HttpClient.h"

namespace app {

void PlatformPump::beginFrame() {
    _http.poll();
    // A poll must not call `addClient`: growing the vector would invalidate this loop.
    for (const auto& poll : _clients) poll();
}

}  // namespace app
