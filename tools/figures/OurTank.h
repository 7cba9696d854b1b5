#pragma once

#include "combat/damage/BaseDamageHandler.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/core/App.h"
#include "match/BaseGameMode.h"
#include "match/GameService.h"

namespace figures {

/// Presses the first tank that the battle's tank choice offers, as a player does at the start and after losing a
/// tank; true when the choice was shown.
inline bool PressTankChoice(engine::World& world) {
    for (engine::Button* button : world.findObjectsOfType<engine::Button>())
        for (const engine::GameObject* o = &button->gameObject(); o; o = o->parent())
            if (o->name().starts_with("TankChooseScreen") && button->gameObject().activeInHierarchy()) {
                button->press();
                return true;
            }
    return false;
}

/// Whether the player has a tank in the battle that still stands: while it has, there is no tank choice to answer.
inline bool HasOurTank() {
    auto* service = framework::App::get<match::IGameService>();
    const match::BaseGameMode* mode = service ? service->gameMode() : nullptr;
    const match::IMatchTank* ours = mode ? mode->OurPlayerDamageHandler() : nullptr;
    return ours && ours->HitPoints() > 0;
}

/// Keeps the player's tank in the battle, as the tutorial keeps its first enemy: its hit points stop at 1. The
/// figures' player stands by its base while the bots fight, and the bots of a battle of eight tanks reach it; without
/// its tank a figure would time the tank choice's panel and a HUD of nobody instead of the battle.
inline void KeepOurTank() {
    auto* service = framework::App::get<match::IGameService>();
    match::BaseGameMode* mode = service ? service->gameMode() : nullptr;
    if (auto* ours = mode ? dynamic_cast<combat::BaseDamageHandler*>(mode->OurPlayerDamageHandler()) : nullptr)
        ours->SetHitPointsFloor(1);
}

}  // namespace figures
