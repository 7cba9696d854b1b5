#include "combat/tank/IBattlePhase.h"

namespace combat {

namespace {
IBattlePhase* gCurrent = nullptr;
}

IBattlePhase* IBattlePhase::Current() { return gCurrent; }
void IBattlePhase::SetCurrent(IBattlePhase* phase) { gCurrent = phase; }

}  // namespace combat
