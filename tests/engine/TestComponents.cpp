/*
 * Registers the test types under their names, so that fixtures can mention them, and records wakes
 * and destructions.
 */
#include "engine/TestComponents.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine::testing {

TL_COMPONENT(TestLabel);
TL_COMPONENT(TestCountdown);
TL_COMPONENT(TestWake);
TL_SETTINGS(TestSettings);

std::vector<std::string>& TestWake::journal() {
    // Created on first use and kept until the program ends, so entries stay until a test clears
    // them.
    static std::vector<std::string> entries;
    return entries;
}

void TestWake::awake() {
    peerSetAtAwake = static_cast<bool>(peer);
    activeSceneAtAwake = world().activeScene();
    journal().push_back(name() + ".awake");
}

void TestWake::onDestroy() { journal().push_back(name() + ".destroy"); }

}  // namespace engine::testing
