/*
 * Gives a tank hit points and armour from its upgrade record and skills, then carries it through
 * death to its wreck. Init applies the record before the base set-up uses the result. Crossing 0
 * hit points runs Die, which stops the tank, credits kills and assists and starts the delayed
 * destruction; OnCustomDestroy later raises the explosion and throws off the wreck pieces. Side
 * and roster id are copied from the drive while it exists, because these later steps may run after
 * it is gone.
 */
#include "combat/damage/TankDamageHandler.h"

#include "combat/aim/Bulwark_TankGunController.h"
#include "combat/damage/BaseDamageZone.h"
#include "combat/damage/PlayerTankDamageHandler.h"
#include "combat/damage/WaitAndMoveDown.h"
#include "combat/effects/ManagerFX.h"
#include "combat/tank/PathTankController.h"

#include "data/DataContext.h"
#include "data/gamedb/TankTables.h"
#include "data/services/DBDataService.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "framework/audio/SoundService.h"
#include "framework/util/CustomLayers.h"
#include "framework/util/MyRandom.h"
#include "match/BaseGameMode.h"
#include "match/GameService.h"
#include "match/RelaySync.h"
#include "platform/relay/RelayClient.h"

#include <any>
#include <cmath>

namespace combat {

namespace {

using platform::relay::RelayNetworkView;

/// Spawn value 1 is a tank's side and 5 its roster id; a turret carries its tank's spawn data.
constexpr std::size_t kSideValue = 1;
constexpr std::size_t kRosterValue = 5;
// Spawn value 0 is the upgrade record's id and value 3 the skill parameters.
constexpr std::size_t kUpgradeValue = 0;
constexpr std::size_t kSkillsValue = 3;

// A missing value and one of another type both read as none, so callers choose their own fallback.
std::optional<std::int32_t> SpawnInt(const RelayNetworkView& view, std::size_t index) {
    const protocol::Value* value = view.data(index);
    const std::int32_t* number = value ? value->get<std::int32_t>() : nullptr;
    return number ? std::optional(*number) : std::nullopt;
}

/// The side of whatever a view stands for: a tank's drive, else its spawn data; none for neither.
std::optional<std::int32_t> SideOf(const RelayNetworkView& view) {
    if (const auto* drive = view.gameObject().getComponent<PathTankController>()) return drive->pathIndex;
    return SpawnInt(view, kSideValue);
}

std::optional<std::int32_t> RosterIdOf(const RelayNetworkView& view) {
    if (const auto* drive = view.gameObject().getComponent<PathTankController>()) return drive->playerGameInfoId;
    return SpawnInt(view, kRosterValue);
}

float ArmorOf(const data::TankUpgradeRecord& record, DamageZoneTypes type) {
    switch (type) {
        case DamageZoneTypes::Front: return record.armorFront;
        case DamageZoneTypes::Rear: return record.armorRear;
        case DamageZoneTypes::Side: return record.armorSide;
        case DamageZoneTypes::Tower: return record.armorTower;
    }
    // Reached only by a zone type outside the enum; 1 leaves the damage unchanged.
    return 1;
}

float Random(float min, float max) { return framework::URandom::gameplay().Range(min, max); }

}  // namespace

// ---- Rules ----

std::int32_t TankDamageHandler::StartHitPointsFor(std::int32_t recordHitPoints, const SkillSums& hitPointSkill) {
    // The multiplier applies before the flat bonus: a record of 1000 with mul 1.5 and add 50 gives
    // 1550.
    return static_cast<std::int32_t>(
        engine::RoundHalfEven(hitPointSkill.mul * static_cast<float>(recordHitPoints) + hitPointSkill.add));
}

float TankDamageHandler::ZoneArmorMod(float recordArmor, const SkillSums& armorSkill) {
    // Lower means stronger armour, so the skill subtracts and divides: 0.8 with add 0.1 and mul
    // 1.25 gives 0.56.
    return (recordArmor - armorSkill.add) / armorSkill.mul;
}

bool TankDamageHandler::QualifiesForAssist(const AssistDamage& assist, std::int32_t startHitPoints, double now) {
    // Either test is enough: a large enough total counts however old it is, and a recent hit
    // counts however small. `now` must come from the same clock as lastTime.
    return static_cast<float>(assist.value) > AssistDamageShare * static_cast<float>(startHitPoints) ||
           now - assist.lastTime <= AssistSeconds;
}

std::vector<std::int32_t> TankDamageHandler::AssistingSources(const std::map<std::int32_t, AssistDamage>& assists,
                                                              std::int32_t killer, std::int32_t startHitPoints, double now) {
    // The map yields its keys in ascending order, so a source appears at most once and the order
    // is the same for equal records.
    std::vector<std::int32_t> sources;
    for (const auto& [source, assist] : assists)
        if (source != killer && QualifiesForAssist(assist, startHitPoints, now)) sources.push_back(source);
    return sources;
}

// Reads the skills as one flat row of numbers, whichever of two array forms they arrive in. Groups
// {1, 2} and {3, 4} become 1, 2, 3, 4. One unusable value rejects the whole list, since dropping
// it alone would shift the numbers behind it; the tank then simply has no skills.
std::vector<SkillParam> TankDamageHandler::SkillsFromSpawnData(const protocol::ValueList* data) {
    if (!data || data->size() <= kSkillsValue) return {};
    const protocol::Value& value = (*data)[kSkillsValue];
    std::vector<float> flat;
    auto add = [&flat](const protocol::Value& item) {
        if (const float* f = item.get<float>(); f && std::isfinite(*f))
            flat.push_back(*f);
        else if (const std::int32_t* i = item.get<std::int32_t>())
            flat.push_back(static_cast<float>(*i));
        else
            return false;
        return true;
    };
    if (const auto* objects = value.get<protocol::ObjectArray>()) {
        for (const protocol::ValueList& group : *objects)
            for (const protocol::Value& item : group)
                if (!add(item)) return {};
    } else if (const auto* ints = value.get<std::vector<std::int32_t>>()) {
        for (std::int32_t i : *ints) flat.push_back(static_cast<float>(i));
    } else {
        return {};
    }
    return SkillParam::ConvertToParams(flat).value_or(std::vector<SkillParam>{});
}

// ---- The tank as the match knows it ----

PathTankController* TankDamageHandler::Drive() const {
    // Kept while it lasts: a search finds the same one, being the first, and components only ever join at the end.
    if (PathTankController* drive = _drive.getOrNull(); drive && !drive->ended()) return drive;
    _drive = gameObject().getComponent<PathTankController>();
    return _drive.getOrNull();
}

std::int32_t TankDamageHandler::pathIndex() const {
    const PathTankController* drive = Drive();
    // Once the drive is gone, the last copy made by KeepIdentity answers instead.
    return drive ? drive->pathIndex : _side;
}

std::int32_t TankDamageHandler::playerGameInfoId() const {
    const PathTankController* drive = Drive();
    return drive ? drive->playerGameInfoId : _rosterId;
}

// Without a drive the old copy stays as it is. That keeps the side and roster id available to the
// death code while components are being torn down.
void TankDamageHandler::KeepIdentity() {
    if (const PathTankController* drive = Drive()) {
        _side = drive->pathIndex;
        _rosterId = drive->playerGameInfoId;
    }
}

glm::vec3 TankDamageHandler::position() const { return transform().position(); }

void TankDamageHandler::setPointCapturing(bool capturing) {
    if (PathTankController* drive = Drive()) drive->SetPointCapturing(capturing);
}

// ---- Life ----

void TankDamageHandler::onAppInitialized() {
    BaseDamageHandler::onAppInitialized();
    // The tutorial's battles start without protection: its enemy is there to be hit at once.
    if (!IsMine() || (_tutorial && _tutorial->IsTutorialRun())) return;
    const float protection =
        _gameSettings ? _gameSettings->startInvulnerabilityTime : data::GameSettings{}.startInvulnerabilityTime;
    const auto now = static_cast<float>(RelayTime());
    // Only the owner gets here, since this one call sets the window on all clients. With 5 seconds
    // of protection at clock 100, the window runs from 100 to 105.
    SetInvulnerabilty(now, now + protection);
}

// The order matters: the record must set startHitPoints and the zones before the base Init, which
// hands out the hit points and announces the handler. TankCreated is sent after both.
void TankDamageHandler::Init() {
    KeepIdentity();
    match::BaseGameMode* mode = GameMode();
    if (mode) mode->RegisterDamageHandler(*this);
    if (const RelayNetworkView* view = relayView()) {
        // An absent or non-integer id becomes 0, which goes through the same record lookup as any
        // other id.
        tankUpgradeId = SpawnInt(*view, kUpgradeValue).value_or(0);
        _skills = SkillsFromSpawnData(view->instantiationData());
    }
    // A tank placed with no spawn data keeps its template's hit points and armour.
    const protocol::ValueList* data = relayView() ? relayView()->instantiationData() : nullptr;
    if (data && !data->empty()) ApplyRecord();
    BaseDamageHandler::Init();
    dispatch(framework::NotificationType::TankCreated, &gameObject());
}

bool TankDamageHandler::ApplyRecord() {
    const data::TankUpgradeRecord* record = _dbDataService ? _dbDataService->GetTankUpgradeRecordById(tankUpgradeId) : nullptr;
    // Returns before anything is changed, so the template's hit points and armour stay in force.
    if (!record) {
        engine::Log::error("No tank upgrade record {} for the tank's hit points", tankUpgradeId);
        return false;
    }
    startHitPoints = StartHitPointsFor(record->hitPoints, SkillParam::CalcValue(_skills, SkillType::IncHitPoints));
    // Must precede the loop below, so that the new wheel zones also get their side armour from the
    // record.
    AddWheelZones();
    const SkillSums armorSkill = SkillParam::CalcValue(_skills, SkillType::IncArmor);
    for (BaseDamageZone* zone : gameObject().getComponentsInChildren<BaseDamageZone>(true))
        zone->armorMod = ZoneArmorMod(ArmorOf(*record, zone->damageZoneType), armorSkill);
    return true;
}

void TankDamageHandler::AddWheelZones() {
    for (engine::WheelCollider* wheel : gameObject().getComponentsInChildren<engine::WheelCollider>(true)) {
        engine::GameObject& wheelObject = wheel->gameObject();
        // Wheels that already have a zone are skipped, so running this again adds no duplicates.
        if (wheelObject.getComponentInChildren<BaseDamageZone>(true)) continue;
        engine::GameObject& zoneObject = wheelObject.createChild(wheelObject.name() + "BDZ");
        zoneObject.setLayer(framework::CustomLayers::DamageZone);
        // The zone needs a collider of its own to be hit; a sphere of the wheel's radius covers
        // the wheel.
        zoneObject.addComponent<engine::SphereCollider>().setRadius(wheel->radius());
        zoneObject.addComponent<BaseDamageZone>().damageZoneType = DamageZoneTypes::Side;
    }
}

void TankDamageHandler::update() {
    // Refreshed each frame, so the copy is current whenever the drive disappears.
    KeepIdentity();
    if (isSelfDestroy || transform().position().y > FallHeight) return;
    // DestroySelf goes on by itself while the tank lives, so the fall must start it only once.
    isSelfDestroy = true;
    DestroySelf();
}

// ---- Death ----

void TankDamageHandler::Die() {
    // Only starts the countdown. The tank stays in place for destroyDelay seconds, and the
    // explosion and wreck pieces wait for OnCustomDestroy.
    WaitForDestroy();
    if (auto* drive = gameObject().getComponent<Bulwark_TankController>()) drive->SetCanControl(false);
    if (auto* gun = gameObject().getComponent<Bulwark_TankGunController>()) {
        gun->canControl = false;
        // Kept now: when the tank is destroyed, its other components may already be gone.
        _tower = gun->MainGun();
    }
    // A wreck stands where it died on every client: its pose no longer streams or follows the stream.
    if (auto* sync = gameObject().getComponent<match::RelayTankSync>()) sync->setEnabled(false);
    // These three run on whichever client sees the death, and each decides for itself whether that
    // client has anything to record.
    AddKillCount();
    AddAssistCount();
    SendKillMessage();
}

void TankDamageHandler::AddKillCount() {
    const RelayNetworkView* killer = RelayNetworkView::Find(originalSourceRelayViewId);
    // Only the client that owns the killer counts the kill; otherwise several clients would add
    // the same one.
    if (!killer || !killer->isMine()) return;
    // A tank that destroys itself or an ally earns nothing.
    if (SideOf(*killer) == std::optional(pathIndex())) return;
    // A killer with no known side passes the test above, as an empty optional never equals a
    // filled one. It is still dropped here unless a roster entry is found for it.
    match::BaseGameMode* mode = GameMode();
    const std::optional<std::int32_t> roster = RosterIdOf(*killer);
    match::PlayerGameInfo* entry = mode && roster ? mode->GetGameInfoById(*roster) : nullptr;
    if (!entry) return;
    entry->killCount += 1;
    // The new count is local until this call, so it must follow the increment.
    mode->SyncGameInfo(*entry);
}

void TankDamageHandler::AddAssistCount() {
    match::BaseGameMode* mode = GameMode();
    if (!mode) return;
    // The killer is already left out of this list, so nobody gets a kill and an assist for the
    // same tank. World time is the clock that lastTime was taken from.
    for (std::int32_t source : AssistingSources(assistDamage, originalSourceRelayViewId, startHitPoints, world().time().time())) {
        const RelayNetworkView* view = RelayNetworkView::Find(source);
        // Skips rather than returns: a later source in the list may still belong to this client.
        if (!view || !view->isMine() || SideOf(*view) == std::optional(pathIndex())) continue;
        const std::optional<std::int32_t> roster = RosterIdOf(*view);
        match::PlayerGameInfo* entry = roster ? mode->GetGameInfoById(*roster) : nullptr;
        if (!entry) continue;
        entry->assistKillCount += 1;
        mode->SyncGameInfo(*entry);
    }
}

void TankDamageHandler::SendKillMessage() {
    const RelayNetworkView* killer = RelayNetworkView::Find(originalSourceRelayViewId);
    // With the killer's view gone there is neither a message nor a record entry.
    if (!killer) return;
    // The player's own tank destroyed one of the other side: the record counts it, and only then.
    const bool enemy = SideOf(*killer).has_value() && SideOf(*killer) != std::optional(pathIndex());
    // Ownership alone is not enough, because a client may also own tanks that are not the
    // player's; the component check leaves those out.
    if (enemy && killer->isOwnerLocalPlayer() && killer->gameObject().getComponent<PlayerTankDamageHandler>() && _data &&
        _data->user && _data->user->user) {
        data::UserRecord& record = _data->user->user->Current();
        record.destroyEnemyTankCount += 1;
        record.Save();
    }
    // Sent for allied and self-inflicted deaths too. The killer's roster id comes first, 0 if
    // unknown, then the victim's.
    dispatch(framework::NotificationType::KillMessage,
             std::vector<std::int32_t>{RosterIdOf(*killer).value_or(0), playerGameInfoId()});
}

// Can be called twice for one tank, by the delayed destruction and again when the object goes. The
// `destroyed` flag lets the explosion, the wreck and the notifications happen once only.
void TankDamageHandler::OnCustomDestroy() {
    BaseDamageHandler::OnCustomDestroy();
    // A networked tank that goes because its room was left raises no explosion; a tank placed in a scene played
    // alone, with no room around it, is wrecked like any other.
    const auto* relay = RelayNetworkView::Client();
    const bool networked = relayView() && relayView()->instantiationData();
    if (destroyed || (networked && (!relay || !relay->isConnected() || !relay->room()))) return;
    destroyed = true;
    if (ManagerFX* effects = ManagerFX::Instance())
        effects->PlayEffect(EffectTypes::BigExplosion, transform().position(), transform().eulerAngles(), 0, true);
    if (_soundService) _soundService->PlaySound(gameObject(), "ExplosionTankDestroy", true);
    DestroyTower();
    DestroyBody();

    match::BaseGameMode* mode = GameMode();
    // The wreck above needs no game mode, but the notifications below compare sides through it.
    if (!mode) return;
    mode->UnRegisterDamageHandler(*this);
    const RelayNetworkView* killer = RelayNetworkView::Find(originalSourceRelayViewId);
    // A loss on our own side, or one with no known killer, is announced only by the tank's owner.
    // A destroyed enemy is announced on any client that gets here, with a flag telling whether the
    // local player owns the killer.
    if (!killer || pathIndex() == mode->OurPlayerPathIndex()) {
        if (IsMine())
            dispatch(framework::NotificationType::PlayerTankDestroyed, std::vector<std::int32_t>{pathIndex(), tankUpgradeId});
        return;
    }
    dispatch(framework::NotificationType::EnemyTankDestroyed,
             std::vector<std::any>{pathIndex(), tankUpgradeId, killer->isOwnerLocalPlayer()});
}

void TankDamageHandler::DestroyTower() {
    engine::GameObject* tower = _tower.getOrNull();
    // The tower is noted in Die, so a tank that goes without dying, or has no gun controller,
    // throws none.
    if (!tower) return;
    // As triggers, the colliders no longer push against the hull or anything else the tower flies
    // through.
    for (engine::Collider* collider : tower->getComponentsInChildren<engine::Collider>(true)) collider->setTrigger(true);
    // Detached from the tank, or it would be destroyed along with it.
    tower->setParent(nullptr, true);
    auto& body = tower->addComponent<engine::Rigidbody>();
    // Thrown mainly upwards, at 6 to 8, with at most 1 of sideways drift on either axis.
    body.setVelocity({Random(-1, 1), Random(6, 8), Random(-1, 1)});
    body.setAngularVelocity({Random(-1, 1), Random(-6, 6), Random(-1, 1)});
    // The timer belongs to the tower's own body, because this handler is about to disappear with
    // the tank. The reference is tested when it fires, as the tower may have been removed earlier.
    body.invoke(WreckLifetime, [tower = engine::Ref<engine::GameObject>(tower)] {
        if (tower) tower->destroy();
    });
}

void TankDamageHandler::DestroyBody() {
    engine::GameObject* mesh = gameObject().find("Mesh");
    // A tank without a child of this name leaves no hull behind.
    if (!mesh) return;
    mesh->setParent(nullptr, true);
    auto& sink = mesh->addComponent<WaitAndMoveDown>();
    // The removal timer sits on the detached mesh for the same reason as the tower's: it has to
    // outlast the tank.
    sink.invoke(WreckLifetime, [mesh = engine::Ref<engine::GameObject>(mesh)] {
        if (mesh) mesh->destroy();
    });
}

}  // namespace combat
