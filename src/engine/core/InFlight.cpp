/*
 * Keeps a process-wide table of sources, built at first use and keyed by handles that count up
 * from 1 and are not reused after a removal. settle takes turns asking busy and pumping every
 * source.
 */
#include "engine/core/InFlight.h"

#include <chrono>
#include <map>
#include <thread>

namespace engine {
namespace {
struct Registry {
    std::map<int, InFlight::Source> sources;
    int next = 1;
};
Registry& Sources() {
    static Registry registry;
    return registry;
}
}  // namespace

int InFlight::add(Source source) {
    const int handle = Sources().next++;
    Sources().sources.emplace(handle, std::move(source));
    return handle;
}

void InFlight::remove(int handle) { Sources().sources.erase(handle); }

bool InFlight::busy() {
    for (const auto& [handle, source] : Sources().sources)
        if (source.busy && source.busy()) return true;
    return false;
}

bool InFlight::settle(double realSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // Idle is tested before the deadline: with 0 seconds an idle table gives true, a busy one
    // false without a single pump.
    while (busy()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Pumping walks a copy, so a pump may add or remove sources without invalidating the loop;
        // one added now is first pumped in the next round.
        const auto sources = Sources().sources;
        for (const auto& [handle, source] : sources)
            if (source.pump) source.pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace engine
