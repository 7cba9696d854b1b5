/*
 * Keeps an object's hit points in step between the clients of a relay room and sees the object
 * through its death. Damage and healing go to the master, which works out the amount from its own
 * state, changes its value and tells the others; a client that deals damage lowers its own copy
 * meanwhile. The owner answers newcomers who ask for the current value, and it alone sets armour
 * and invulnerability. When the points run out, a "Die" message starts the effects and the delayed
 * destruction. Offline, the same handlers are called directly.
 */
#include "combat/damage/BaseDamageHandler.h"

#include "combat/damage/BaseDamageZone.h"
#include "combat/damage/PlayerTankDamageHandler.h"
#include "combat/effects/ManagerFX.h"

#include "data/settings/GameSettings.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/audio/SoundService.h"
#include "framework/util/CustomLayers.h"
#include "match/GameController.h"
#include "match/GameService.h"
#include "platform/relay/RelayClient.h"
#include "platform/relay/RelayObjects.h"
#include "services/analytics/AnalyticState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace combat {

namespace {

using platform::relay::RelayNetworkView;
using platform::relay::RpcInfo;
using platform::relay::RpcTarget;
using protocol::ValueList;

constexpr std::int32_t kDefaultDamageFromObstacle = 100;
constexpr float kGroundRayLength = 100;
constexpr float kGroundMarkLift = 0.1f;
constexpr float kNoHitDistance = 10000;

platform::relay::RelayClient* Relay() { return RelayNetworkView::Client(); }

/// The integers of a remote call's arguments, or none when the count or a type is wrong.
template <std::size_t N>
std::optional<std::array<std::int32_t, N>> Ints(const ValueList& arguments) {
    if (arguments.size() != N) return std::nullopt;
    std::array<std::int32_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::int32_t* value = arguments[i].get<std::int32_t>();
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    return values;
}

/// A float argument; peers may send a whole-numbered float as an integer.
std::optional<float> FloatArgument(const protocol::Value& value) {
    // NaN and infinity are refused here, since a NaN time would make every later comparison with
    // the clock false.
    if (const float* f = value.get<float>()) return std::isfinite(*f) ? std::optional(*f) : std::nullopt;
    if (const std::int32_t* i = value.get<std::int32_t>()) return static_cast<float>(*i);
    return std::nullopt;
}

}  // namespace

// ---- Set-up ----

void BaseDamageHandler::describe(engine::Fields& fields) {
    fields.add("effectsOnDie", effectsOnDie);
    fields.add("startHitPoints", startHitPoints);
    fields.add("destroyDelay", destroyDelay);
    fields.add("instantiateOnDestroy", instantiateOnDestroy);
    fields.add("projectToGroundOnDestroy", projectToGroundOnDestroy);
}

void BaseDamageHandler::onAppInitialized() {
    // The calls are registered before the wait for the game mode, so that a request from another
    // client finds its handler while this object is still being set up.
    RegisterCalls();
    startRoutine(WaitForGameMode(), "WaitForGameMode");
}

void BaseDamageHandler::RegisterCalls() {
    addRpc("DamageToMasterClientRPC", [this](const ValueList& a, const RpcInfo& i) { DamageToMasterClientRPC(a, i); });
    addRpc("HealToMasterClientRPC", [this](const ValueList& a, const RpcInfo& i) { HealToMasterClientRPC(a, i); });
    addRpc("ApplyHelathRPC", [this](const ValueList& a, const RpcInfo& i) { ApplyHelathRPC(a, i); });
    addRpc("RequestHitPointsRPC", [this](const ValueList& a, const RpcInfo& i) { RequestHitPointsRPC(a, i); });
    addRpc("SetArmorModRPC", [this](const ValueList& a, const RpcInfo& i) { SetArmorModRPC(a, i); });
    addRpc("SetInvulnerabiltyRPC", [this](const ValueList& a, const RpcInfo& i) { SetInvulnerabiltyRPC(a, i); });
}

engine::Routine BaseDamageHandler::WaitForGameMode() {
    co_await engine::nextFrame();
    // A proving ground without a match has no game service; a match has one, and its mode comes a little later.
    while (_gameService && !GameMode()) co_await engine::nextFrame();
    Init();
}

void BaseDamageHandler::Init() {
    // The hit points come first, so that on the owner, or offline, listeners to the notice below
    // find them filled in. Elsewhere they arrive later, with the owner's answer.
    RequestHitPoints();
    CheckZones();
    dispatch(framework::NotificationType::DamageHandlerCreated, static_cast<BaseDamageHandler*>(this));
}

void BaseDamageHandler::RequestHitPoints() {
    // From here on RequestHitPointsRPC answers at once instead of putting the sender on the list.
    _hitPointsSetUp = true;
    if (IsOffline() || IsMine()) {
        SetHitPoints(startHitPoints);
        // A request that came before this moment would have been answered with none, and an owner that is not the
        // master tells nobody else of its first hit points.
        for (const std::int32_t actor : std::exchange(_earlyRequests, {})) AnswerHitPoints(actor);
        return;
    }
    // The flag has to stand before the request goes out: ApplyHelathRPC takes an owner's answer
    // only while it is set.
    _awaitingHitPoints = true;
    rpc("RequestHitPointsRPC", RpcTarget::Others);
}

void BaseDamageHandler::CheckZones() {
    // One zone anywhere in the object's hierarchy turns the automatic set-up off. Otherwise each
    // object with a collider receives a zone, and the inner check keeps an object with several
    // colliders from receiving more than one.
    if (gameObject().getComponentInChildren<BaseDamageZone>(true)) return;
    for (engine::Collider* collider : gameObject().getComponentsInChildren<engine::Collider>(true))
        if (!collider->gameObject().getComponent<BaseDamageZone>()) collider->gameObject().addComponent<BaseDamageZone>();
}

// ---- Relay ----

std::int32_t BaseDamageHandler::ViewId() const { return relayViewId(); }

bool BaseDamageHandler::IsMine() const { return isMine(); }

bool BaseDamageHandler::IsOffline() {
    const auto* relay = Relay();
    return !relay || relay->offlineMode() || !relay->room();
}

bool BaseDamageHandler::IsMasterClient() {
    const auto* relay = Relay();
    // IsOffline is already true without a relay, so the pointer is read only when there is one.
    // Offline, this client counts as the master.
    return IsOffline() || relay->isMasterClient();
}

double BaseDamageHandler::RelayTime() {
    // Online every peer shares the relay's clock. Offline there is nobody to share with, and game time is the clock
    // the match runs on: it stands while the game stands and runs as fast as a driven match runs.
    const auto* relay = Relay();
    if (relay && relay->room() && !relay->offlineMode()) return relay->time();
    const engine::World* world = engine::World::current();
    return world ? world->time().time() : 0;
}

match::BaseGameMode* BaseDamageHandler::GameMode() const { return _gameService ? _gameService->gameMode() : nullptr; }

bool BaseDamageHandler::IsPlaying() const {
    // Without a game service or a controller there is no phase to wait for, and damage is allowed.
    if (!_gameService) return true;
    const match::GameController* controller = _gameService->gameController();
    return !controller || controller->phase() == match::GamePhase::Playing;
}

// An offline room has senders too: the local player, who is its master.
bool BaseDamageHandler::SentByMaster(const RpcInfo& info) const { return RelayNetworkView::FromMaster(info); }

bool BaseDamageHandler::SentByOwner(const RpcInfo& info) const {
    const RelayNetworkView* view = relayView();
    // An object without a view has no owner to compare with, so every sender passes.
    return !view || view->fromController(info);
}

// ---- The damage rule ----

std::int32_t BaseDamageHandler::CalculateDamage(const DamageParams& params, const engine::GameObject* damaged, bool isDamage) {
    // Something without a handler of its own is reckoned with the default target state.
    DamageTargetState target;
    if (damaged) {
        if (const auto* handler = damaged->getComponent<BaseDamageHandler>()) {
            target.hitPoints = handler->hitPoints;
            target.startHitPoints = handler->startHitPoints;
            target.invulnerable = handler->IsInvulNerability();
            if (const std::optional<float> floor = handler->OwnTankDamageFloor()) {
                target.easeOwnTank = true;
                target.minPercentDamage = *floor;
            }
        }
    }
    return combat::CalculateDamage(params, target, isDamage);
}

void BaseDamageHandler::Damage(const DamageParams& params) {
    if (!IsPlaying()) return;
    // This amount only filters out hits that do nothing and feeds the prediction below. What is
    // sent are the raw parameters, from which the master works out its own amount.
    const std::int32_t amount = CalculateDamage(params, &gameObject(), true);
    if (amount <= 0) return;
    if (IsOffline()) {
        DamageToMasterClientRPC(params.Serialize(), RpcInfo{});
        return;
    }
    // The shooter sees the loss without waiting for the master. From 100 points a hit of 30 shows
    // 70 here at once; when the master then reports 70, the value is not above it and nothing is
    // taken off twice.
    if (!IsMasterClient()) {
        // The source must be set before the hit points change, because OnHealthChange charges the
        // loss to it.
        originalSourceRelayViewId = params.sourceRelayViewId;
        SetHitPoints(hitPoints - amount);
    }
    rpc("DamageToMasterClientRPC", RpcTarget::MasterClient, params.Serialize());
}

void BaseDamageHandler::Heal(const DamageParams& params) {
    // Healing does not bring back an object whose points have run out. Unlike damage it is not
    // predicted: the value rises only once the master has decided.
    if (!IsPlaying() || hitPoints <= 0) return;
    if (CalculateDamage(params, &gameObject(), false) <= 0) return;
    if (IsOffline()) {
        HealToMasterClientRPC(params.Serialize(), RpcInfo{});
        return;
    }
    rpc("HealToMasterClientRPC", RpcTarget::MasterClient, params.Serialize());
}

void BaseDamageHandler::DamageToMasterClientRPC(const ValueList& arguments, const RpcInfo&) {
    // Mastership may have passed on while the call was under way, and only the current master may
    // change the points.
    if (!IsMasterClient()) return;
    const DamageParams params(arguments);
    // The points are checked again here, as several hits may arrive after the one that destroyed
    // the object.
    if (hitPoints <= 0 || params.damage <= 0) return;
    const std::int32_t amount = CalculateDamage(params, &gameObject(), true);
    if (amount <= 0) return;
    originalSourceRelayViewId = params.sourceRelayViewId;
    SetHitPoints(hitPoints - amount);
}

void BaseDamageHandler::HealToMasterClientRPC(const ValueList& arguments, const RpcInfo&) {
    if (!IsMasterClient()) return;
    const DamageParams params(arguments);
    if (hitPoints <= 0 || params.damage <= 0) return;
    const std::int32_t amount = CalculateDamage(params, &gameObject(), false);
    if (amount <= 0) return;
    originalSourceRelayViewId = params.sourceRelayViewId;
    SetHitPoints(hitPoints + amount);
}

// ---- Hit points ----

void BaseDamageHandler::SetHitPoints(std::int32_t value) {
    // The floor stops a loss but never lifts the value by itself. With a floor of 50, a drop from
    // 80 to 20 ends at 50, while an object already at 30 stays at 30.
    if (hitPointsFloor > 0) value = std::max(value, std::min(hitPointsFloor, hitPoints));
    if (value == hitPoints) return;
    // The message goes out only on the step from above zero to zero or below, so further losses do
    // not send it again. It is sent before the field changes, so a handler called at this point
    // still reads the old points.
    if (value <= 0 && hitPoints > 0) gameObject().sendMessage("Die");
    const std::int32_t previous = hitPoints;
    // The value is capped at the top only. A loss of 50 from 30 points leaves -20, which is why
    // the checks elsewhere ask for zero or less.
    hitPoints = std::min(value, startHitPoints);
    OnHealthChange(value - previous);
    // A prediction on another client stays local; the master alone passes its changes on.
    if (!IsOffline() && IsMasterClient())
        rpc("ApplyHelathRPC", RpcTarget::Others, {hitPoints, originalSourceRelayViewId, value - previous});
}

void BaseDamageHandler::ApplyHelathRPC(const ValueList& arguments, const RpcInfo& info) {
    const auto values = Ints<3>(arguments);
    if (!values) {
        engine::Log::error("ApplyHelathRPC: malformed arguments");
        return;
    }
    // The third value is the change that led to the first. In an owner's answer the two are equal,
    // such as 80 and 80, and that is how an answer is told from an ordinary change.
    const auto [newHitPoints, source, change] = *values;
    // The master decides every change; the owner may only answer this client's own request for the first value.
    const bool answer = _awaitingHitPoints && SentByOwner(info) && change == newHitPoints;
    if (!SentByMaster(info) && !answer) {
        engine::Log::warn("ApplyHelathRPC from {} ignored: not the master, nor the owner's answer", info.sender);
        return;
    }
    // One answer is enough: after it, the owner's word on hit points no longer counts unless the
    // owner is the master.
    if (answer) _awaitingHitPoints = false;
    originalSourceRelayViewId = source;
    // A decrease that this client already predicted is not applied twice, and a lower local value stays.
    if (change > 0 || (change < 0 && hitPoints > newHitPoints)) SetHitPoints(newHitPoints);
    // A client that arrives after a scene obstacle was destroyed learns it from the owner's answer, and removes it too.
    if (IsSceneObject() && newHitPoints <= 0 && change == newHitPoints) WaitForDestroy();
}

void BaseDamageHandler::RequestHitPointsRPC(const ValueList&, const RpcInfo& info) {
    // The request reaches every other client, but only the owner replies, so the newcomer is not
    // answered several times over.
    if (!IsMine()) return;
    if (!_hitPointsSetUp) {
        // A sender who asks twice before set-up is listed once and gets one answer.
        if (std::ranges::find(_earlyRequests, info.sender) == _earlyRequests.end()) _earlyRequests.push_back(info.sender);
        return;
    }
    AnswerHitPoints(info.sender);
}

void BaseDamageHandler::AnswerHitPoints(std::int32_t actor) {
    // The points are sent as the change too, which marks the call as an answer. A destroyed scene
    // obstacle at 0 sends 0 and 0: the receiver has no change to apply but still begins its
    // removal.
    rpc("ApplyHelathRPC", RpcTarget::Player, {hitPoints, originalSourceRelayViewId, hitPoints}, actor);
    // The shield was announced only to those already there. A newcomer that did not know of it would take its own hits
    // on the shielded object at once, and keep the lowered copy, as the master changes nothing to tell it otherwise.
    if (RelayTime() < endInvulnerabilityTime)
        rpc("SetInvulnerabiltyRPC", RpcTarget::Player, {startInvulnerabilityTime, endInvulnerabilityTime}, actor);
}

void BaseDamageHandler::OnHealthChange(std::int32_t change) {
    dispatch(framework::NotificationType::HealthPointsChange, static_cast<BaseDamageHandler*>(this));
    // Healing ends here: what follows counts losses only.
    if (change >= 0) return;
    const std::int32_t lost = -change;
    // Only a positive view id names an attacker. Losses add up per attacker, along with the time
    // of the latest one.
    if (originalSourceRelayViewId > 0) {
        AssistDamage& assist = assistDamage[originalSourceRelayViewId];
        assist.value += lost;
        assist.lastTime = world().time().time();
    }
    RelayNetworkView* sourceView = RelayNetworkView::Find(originalSourceRelayViewId);
    engine::GameObject* source = sourceView ? &sourceView->gameObject() : nullptr;
    // The list holds the source, the damaged object and the loss, in that order. The source is
    // null when its view cannot be found, so listeners have to check it.
    dispatch(framework::NotificationType::DamageTarget, std::vector<std::any>{source, &gameObject(), lost});

    using Game = services::AnalyticState::GameAnalyticState;
    using Tank = services::AnalyticState::TankAnalyticState;
    // Every client runs this for the same loss, so each counts only what its own player's tank
    // dealt. A loss counts as one hit, however large it is.
    if (sourceView && sourceView->isMine() && sourceView->gameObject().getComponent<PlayerTankDamageHandler>()) {
        Game::damage += lost;
        Tank::damage += lost;
        Tank::shotsHit += 1;
    }
    if (dynamic_cast<PlayerTankDamageHandler*>(this) && IsMine()) {
        Game::incomingDamage += lost;
        Tank::incomingDamage += lost;
    }
}

// ---- Armour and invulnerability ----

bool BaseDamageHandler::IsInvulNerability() const {
    const double now = RelayTime();
    // The start belongs to the span and the end does not: from 10 to 15, a hit at 10 is blocked
    // and one at 15 goes through.
    return now >= startInvulnerabilityTime && now < endInvulnerabilityTime;
}

void BaseDamageHandler::SetArmorMod(float value) {
    // An object that is going keeps its armour to itself: a call now would reach a view already gone.
    if (gameObject().destroyRequested()) {
        armorMod = value;
        return;
    }
    // Nothing is stored here. The owner takes its new value from the same call as everyone else.
    rpc("SetArmorModRPC", RpcTarget::All, {value});
}

void BaseDamageHandler::SetArmorModRPC(const ValueList& arguments, const RpcInfo& info) {
    const std::optional<float> value = arguments.size() == 1 ? FloatArgument(arguments[0]) : std::nullopt;
    if (!SentByOwner(info) || !value) {
        engine::Log::warn("SetArmorModRPC from {} ignored", info.sender);
        return;
    }
    armorMod = *value;
}

void BaseDamageHandler::SetInvulnerabilty(float start, float end) { rpc("SetInvulnerabiltyRPC", RpcTarget::All, {start, end}); }

void BaseDamageHandler::SetInvulnerabiltyRPC(const ValueList& arguments, const RpcInfo& info) {
    const std::optional<float> start = arguments.size() == 2 ? FloatArgument(arguments[0]) : std::nullopt;
    // The end is read only when the count and the start were right, so a missing end stands for
    // every kind of bad argument in the check below.
    const std::optional<float> end = start ? FloatArgument(arguments[1]) : std::nullopt;
    if (!SentByOwner(info) || !end) {
        engine::Log::warn("SetInvulnerabiltyRPC from {} ignored", info.sender);
        return;
    }
    // The times are stored even while a shield is showing. A second call then only moves the end,
    // which the running WatchInvulnerability reads again each frame. The id of -1 means that no
    // shield is showing.
    startInvulnerabilityTime = *start;
    endInvulnerabilityTime = *end;
    if (RelayTime() >= endInvulnerabilityTime || idEffectInvulnerability != -1) return;
    ManagerFX* effects = ManagerFX::Instance();
    if (!effects) return;
    idEffectInvulnerability = effects->PlayEffect(EffectTypes::InvulnerabilityShield, transform().position(), engine::vec3(0),
                                                  ViewId(), true, false, 0, false);
    startRoutine(WatchInvulnerability(), "WatchInvulnerability");
}

engine::Routine BaseDamageHandler::WatchInvulnerability() {
    while (RelayTime() < endInvulnerabilityTime) co_await engine::nextFrame();
    StopInvulnerabilityEffect();
}

void BaseDamageHandler::StopInvulnerabilityEffect() {
    // Expiry, the farewell and the object's destruction all lead here, so repeated calls must be
    // harmless: resetting the id makes the later ones do nothing.
    if (idEffectInvulnerability == -1) return;
    if (ManagerFX* effects = ManagerFX::Instance()) effects->StopEffect(idEffectInvulnerability, 0);
    idEffectInvulnerability = -1;
}

// ---- Contacts ----

void BaseDamageHandler::onTriggerEnter(engine::Collider& other) { OnContact(other.gameObject()); }

void BaseDamageHandler::onCollisionEnter(const engine::Collision& collision) {
    // A collision may come without an object on the other side.
    if (engine::GameObject* other = collision.gameObject()) OnContact(*other);
}

void BaseDamageHandler::OnContact(engine::GameObject& other) {
    if (other.layer() == framework::CustomLayers::DeathZone)
        DestroySelf();
    else if (other.layer() == framework::CustomLayers::Obstacle)
        RamObstacle(other);
}

void BaseDamageHandler::DestroySelf() {
    // An object can touch the death zone more than once, and one routine is enough. The flag is
    // never cleared.
    if (_selfDestroying) return;
    _selfDestroying = true;
    startRoutine(SelfDestroy(), "SelfDestroy");
}

engine::Routine BaseDamageHandler::SelfDestroy() {
    // Damage does nothing while the match is not in play, so the blow is repeated each frame until
    // the points are gone. The amount is read afresh each time, as the points may change in
    // between.
    while (hitPoints > 0) {
        DamageParams params;
        params.damage = hitPoints;
        params.ignoreArmor = 1;
        params.sourceRelayViewId = ViewId();
        Damage(params);
        co_await engine::nextFrame();
    }
}

void BaseDamageHandler::RamObstacle(engine::GameObject& other) {
    const double now = world().time().time();
    // A time of zero means that nothing was rammed yet, so the first contact is not held back by
    // the pause.
    if (_lastTimeDamageFromObstacle > 0 && now - _lastTimeDamageFromObstacle < ObstacleRamPause) return;
    // An obstacle without a view or a handler is scenery: it takes no damage and starts no pause.
    BaseDamageHandler* obstacle = other.getComponentInParent<BaseDamageHandler>();
    const RelayNetworkView* view = RelayNetworkView::Of(other);
    if (!obstacle || !view) return;
    _lastTimeDamageFromObstacle = now;
    DamageParams params;
    // Without settings the obstacle takes the default of 100.
    params.damage = _gameSettings ? _gameSettings->damageFromObstacle : kDefaultDamageFromObstacle;
    params.ignoreArmor = 1;
    params.sourceRelayViewId = view->viewId();
    obstacle->Damage(params);
}

// ---- Death ----

void BaseDamageHandler::onMessage(std::string_view message, const std::any& argument) {
    // The base class sees each message first, including the one that starts the death.
    DIRelayBehaviour::onMessage(message, argument);
    if (message == "Die") Die();
}

void BaseDamageHandler::Die() {
    const engine::vec3 position = transform().position();
    const engine::vec3 angles = transform().eulerAngles();
    for (EffectTypes effect : effectsOnDie) {
        if (ManagerFX* effects = ManagerFX::Instance()) effects->PlayEffect(effect, position, angles, 0, true, false, 0, false);
        if (_soundService) _soundService->PlaySound(gameObject(), "ExplosionBuildDestroy", true);
    }
    WaitForDestroy();
}

void BaseDamageHandler::WaitForDestroy() {
    // Both Die and an owner's late answer about a destroyed obstacle lead here. The flag keeps the
    // second from leaving another wreck.
    if (_destroyStarted) return;
    _destroyStarted = true;
    startRoutine(DestroyAfterDelay(), "WaitForDestroy");
}

engine::Routine BaseDamageHandler::DestroyAfterDelay() {
    co_await engine::seconds(destroyDelay);
    InstantiateOnDestroy();
    // The wreck and the farewell come while the object is still whole, on the owner as on every other client: once
    // its destruction begins, the components it asks who it was may already be gone.
    OnCustomDestroy();
    if (IsSceneObject()) {
        // The relay neither makes nor removes a scene's own objects: every client removes its copy.
        gameObject().destroy();
    } else if (IsMine()) {
        auto* objects = platform::relay::RelayObjects::Current();
        // When the relay has no object list or does not take the request, the owner removes its
        // own copy directly.
        if (!objects || !objects->Destroy(ViewId())) gameObject().destroy();
    }
    // Another client's object waits for its owner to remove it.
}

bool BaseDamageHandler::IsSceneObject() const {
    const RelayNetworkView* view = relayView();
    // Objects that the relay created carry instantiation data. One without it, or without a view,
    // belongs to the scene, and each client removes it for itself.
    return !view || !view->instantiationData();
}

void BaseDamageHandler::InstantiateOnDestroy() {
    const engine::vec3 position = transform().position();
    const engine::quat rotation = transform().rotation();
    for (const auto& piece : instantiateOnDestroy)
        if (piece) piece->instantiate(world(), position, rotation);
    if (projectToGroundOnDestroy.empty()) return;
    // The ray starts one unit up, so that an object resting on the ground or slightly sunk into it
    // still finds the surface below. Only if nothing lies below is the ray sent upwards.
    const engine::vec3 origin = position + engine::vec3(0, 1, 0);
    if (!ProjectToGround(origin, engine::vec3(0, -1, 0))) ProjectToGround(origin, engine::vec3(0, 1, 0));
}

bool BaseDamageHandler::ProjectToGround(engine::vec3 origin, engine::vec3 direction) {
    auto& physics = engine::PhysicsWorld::Of(world());
    // This points into the list of hits below, so that list has to live until the marks are
    // placed.
    const engine::RaycastHit* nearest = nullptr;
    // The start value lies well beyond the ray's length of 100, so the first hit that is not the
    // object itself is taken. The loop compares distances and does not rely on the order of the
    // hits.
    float nearestDistance = kNoHitDistance;
    const auto hits = physics.raycastAll(origin, direction, kGroundRayLength, framework::CustomLayers::Mask::Bullet);
    for (const engine::RaycastHit& hit : hits)
        if (hit.transform != &gameObject() && hit.distance < nearestDistance) {
            nearest = &hit;
            nearestDistance = hit.distance;
        }
    if (!nearest) return false;
    // The rotation turns the forward axis onto the surface normal, so the mark faces away from
    // whatever it lies on, slopes included.
    const engine::quat facing(engine::kForward, nearest->normal);
    for (const auto& mark : projectToGroundOnDestroy)
        if (mark) {
            // The small lift along the normal keeps the mark from lying exactly in the surface.
            engine::GameObject& placed = mark->instantiate(world(), nearest->point + kGroundMarkLift * nearest->normal, facing);
            // The mark is attached to what was hit, so that it follows a surface that moves.
            placed.setParent(nearest->transform, true);
        }
    return true;
}

void BaseDamageHandler::onDestroy() {
    // An object can be removed without going through DestroyAfterDelay, so the clean-up is called
    // here too. After a normal death it runs a second time, which an override has to allow for.
    OnCustomDestroy();
    DIRelayBehaviour::onDestroy();
}

void BaseDamageHandler::OnCustomDestroy() { StopInvulnerabilityEffect(); }

}  // namespace combat
