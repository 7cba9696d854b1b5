/*
 * Aims and fires a bot's gun through two marker objects in the world: the located target is where
 * the gun should point, the directed target is where its barrel points now. Each update picks an
 * enemy, moves the first marker, tries to fire, and only then moves the second marker along the
 * barrel. The distance between the two decides whether a shot goes off. The turning of the turret
 * and the firing itself are left to the base class.
 */
#include "combat/aim/BotPathTankGunController.h"

#include "combat/aim/ITankWeapons.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/BotPathTankController.h"
#include "combat/tank/IBattlePhase.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/util/CustomLayers.h"
#include "framework/util/MyRandom.h"
#include "match/GameController.h"

#include <cmath>

namespace combat {

TL_COMPONENT(BotPathTankGunController);

namespace {
constexpr float kAimAbove = 1;      // metres over the target's origin
constexpr float kSwaySpeed = 0.5f;  // radians of the sway a second
// Metres up and down about the aim height. Our tanks' origins lie on the ground and their hulls begin 0.45 m over
// it: a sway of a whole metre spent a third of the time under the hull and put those shells into the ground.
constexpr float kSwayHeight = 0.5f;
// Share of the remaining gap closed in a second's rate: a 0.02 s frame closes 0.2 of it.
constexpr float kDirectedSmoothing = 10;
// With a spread of 2 degrees a shot strays by at most 1.4.
constexpr float kScatterShare = 0.7f;  // of the weapon's spread
constexpr int kTutorialMisses = 3;
constexpr float kTutorialMissLow = 1;     // metres under the aim point
constexpr float kTutorialMissBeside = 3;  // metres ahead of or behind the target
}  // namespace

void BotPathTankGunController::onAppInitialized() {
    PathTankGunController::onAppInitialized();
    _botPathTankController = gameObject().getComponent<BotPathTankController>();
    locatedTarget = &world().createObject("Bot Located Target");
    directedTarget = &world().createObject("Bot Directed Target");
}

// Both markers are objects of the world, not children of the tank, so they would outlive the bot
// if they were not destroyed here.
void BotPathTankGunController::onDestroy() {
    if (locatedTarget) locatedTarget->destroy();
    if (directedTarget) directedTarget->destroy();
    PathTankGunController::onDestroy();
}

bool BotPathTankGunController::InPlay() const { return IBattlePhase::Playing(_gameService.getOrNull(), true); }

// InputAI comes before UpdateTargets, so its fire test compares this frame's aim point with the
// barrel point left by the frame before.
void BotPathTankGunController::update() {
    if (!isMine() || !tank || !tank->canControl || !canControl || !InPlay()) return;
    InputAI();
    UpdateTargets();
    Inputs();
    UpdateTowerRotation(world().time().deltaTime());
}

void BotPathTankGunController::InputAI() {
    const double now = world().time().time();
    // The start value of -1e9 makes the first call search. While no enemy is found the reference
    // stays empty and the search runs again every frame. Hit points are read only in the search,
    // so a choice stands between searches.
    if (!_targetTrackerTransform || now - _lastTargetFindTime > RetargetSeconds) {
        _targetTrackerTransform = FindNewTarget();
        _lastTargetFindTime = now;
    }
    // A bot stands while it waits, and also while it holds for want of a route.
    const bool waiting = _botPathTankController && (_botPathTankController->SimpleTankAiState() == SimpleTankAiStates::Waiting ||
                                                    !_botPathTankController->HasRoute());
    if (_targetTrackerTransform && locatedTarget && directedTarget) {
        const bool tutorial = _tutorialService && _tutorialService->IsTutorialRun();
        const engine::vec3 aim = AimPoint(_targetTrackerTransform->transform(), now, tutorial, _missOrder);
        locatedTarget->transform().setPosition(aim);
        const float d = glm::distance(directedTarget->transform().position(), aim);
        // The order of the tests matters: Fire is called only when the barrel is near enough and
        // the bot may shoot, and the stock shrinks only when Fire reports a shot. With
        // shotsOnMoving at 2, a bot that drives off shoots twice and then holds its fire until it
        // next waits, when the stock is refilled below.
        if (d <= FireDistance && (waiting || fireCountOnMoving > 0) && Fire() && fireCountOnMoving > 0) {
            --fireCountOnMoving;
            _missOrder = (_missOrder + 1) % kTutorialMisses;
        }
    }
    if (waiting && gameSettings && _playerData)
        if (const data::BotDifficultSetting* bot = gameSettings->BotDifficultSettingFor(_playerData->Rank()))
            fireCountOnMoving = bot->shotsOnMoving;
}

engine::vec3 BotPathTankGunController::AimPoint(const engine::Transform& target, double now, bool tutorial, int missOrder) {
    // The height runs from 0.5 to 1.5 m over the target's origin, and one full sway takes about
    // 12.6 s. The low tutorial miss takes a metre off, giving -0.5 to 0.5 m.
    const engine::vec3 aim =
        target.position() + engine::kUp * (kAimAbove + kSwayHeight * std::sin(static_cast<float>(now) * kSwaySpeed));
    if (!tutorial) return aim;
    switch (missOrder) {
        case 0: return aim - engine::kUp * kTutorialMissLow;
        case 1: return aim + target.forward() * kTutorialMissBeside;
        default: return aim - target.forward() * kTutorialMissBeside;
    }
}

engine::GameObject* BotPathTankGunController::FindNewTarget() const {
    const auto* own = gameObject().getComponent<PathTankController>();
    // Leaving out its own side also keeps the bot from choosing itself.
    const int side = own ? own->pathIndex : -1;
    engine::GameObject* best = nullptr;
    float bestDistance = 0;
    for (PathTankController* other : PathTankController::InScene(world())) {
        if (other->pathIndex == side) continue;
        const auto* handler = other->gameObject().getComponent<TankDamageHandler>();
        if (!handler || handler->HitPoints() <= 0) continue;
        const engine::vec3 d = other->transform().position() - transform().position();
        // Squares order the same way as distances and save the root: 30 m against 40 m is 900
        // against 1600. On a tie the tank found first stays.
        const float squared = glm::dot(d, d);
        if (best && squared >= bestDistance) continue;
        best = &other->gameObject();
        bestDistance = squared;
    }
    return best;
}

// The ray ends at the aim point's distance, so things behind the target don't count, while a wall
// before it draws the point back to itself. With a clear line and an aim point 50 m off, a barrel
// about 17 degrees astray still lies within the 15 m of FireDistance.
void BotPathTankGunController::UpdateTargets() {
    if (!barrelOut || !locatedTarget || !directedTarget || !isMine()) return;
    const engine::Transform& muzzle = barrelOut->transform();
    const float range = glm::distance(muzzle.position(), locatedTarget->transform().position());
    const auto hit = engine::PhysicsWorld::Of(world()).raycast(muzzle.position(), muzzle.forward(), range,
                                                               framework::CustomLayers::Mask::Bullet);
    const engine::vec3 p = hit ? hit->point : muzzle.position() + muzzle.forward() * range;
    directedDistance = hit ? hit->distance : range;
    engine::Transform& directed = directedTarget->transform();
    // A marker at exactly the world's origin counts as not yet placed and takes its first point at
    // once instead of gliding there.
    if (directed.position() == engine::vec3(0)) directed.setPosition(p);
    // The clamp keeps frames of 0.1 s and longer from overshooting the point.
    const float t = std::clamp(world().time().deltaTime() * kDirectedSmoothing, 0.0f, 1.0f);
    directed.setPosition(directed.position() + (p - directed.position()) * t);
}

void BotPathTankGunController::GetRandomTargetPoint() {
    if (!barrelOut) return;
    const float spread = weaponController ? weaponController->CurrentSpread() : 0;
    framework::MyRandom& random = framework::URandom::weapon();
    const float a = random.Range(0.0f, kScatterShare * spread);
    const int r = random.Range(0, 360);
    const engine::quat around = glm::angleAxis(glm::radians(static_cast<float>(r)), engine::kForward);
    const engine::quat off = glm::angleAxis(glm::radians(a), engine::kUp);
    // Read from the right: the shot is tilted off the barrel's line by a, then that tilt is rolled
    // about the line by r. The angle to the barrel is therefore a whatever r is; r only picks the
    // side.
    dispatch(framework::NotificationType::SetTargetSpreadRandomRotation, barrelOut->transform().rotation() * around * off);
}

}  // namespace combat
