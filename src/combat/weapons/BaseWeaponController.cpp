/*
 * Builds a tank's weapons into its slots and passes fire orders to them on every client. The owner
 * sends a list of slots, templates and activation types, and other clients ask for that list when
 * they start. LoadWeaponRPC checks it, fills the slots and sets canControl and weaponLoadComplete,
 * which the firing methods test. A shot is fired locally first and then sent to the others.
 * Notices about this tank's speed, aiming and shots widen the spread of its primary weapons.
 */
#include "combat/weapons/BaseWeaponController.h"

#include "combat/aim/BaseTankAnimation.h"
#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/aim/Bulwark_TankGunController.h"
#include "combat/tank/IBattlePhase.h"
#include "combat/tank/PathTankController.h"
#include "combat/tank/PlayerPathTankController.h"
#include "combat/weapons/BaseWeaponMotor.h"
#include "data/gamedb/TankTables.h"
#include "data/services/DBDataService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "framework/util/CustomLayers.h"
#include "match/GameController.h"
#include "match/GameService.h"

#include <algorithm>
#include <any>

namespace combat {

TL_COMPONENT(BaseWeaponController);

using platform::relay::RpcInfo;
using platform::relay::RpcTarget;
using protocol::ValueList;

namespace {
constexpr float kMovingSpeed = 1.5f;  // km/h above which motion widens the spread
constexpr float kAimingTurn = 0.2f;   // degrees a frame above which aiming widens it

/// A template name that cannot leave the weapons' folder.
bool PlainName(const std::string& name) {
    // The name can come from another client's list, and WeaponSlot::Init puts it into an asset
    // path.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

engine::GameObject* FindByName(engine::GameObject& root, const std::string& name) {
    // An empty anchor name means the controller's own object.
    if (name.empty()) return &root;
    return root.findDeep(name);
}
}  // namespace

// ---- WeaponSlot ----

void WeaponSlot::Init(BaseWeaponController& controller) {
    // A failure is logged and returns before baseWeaponMotor is set here. A slot with no motor
    // reports itself as reloading, so it does not fire.
    engine::GameObject* at = FindByName(controller.gameObject(), anchor);
    if (!at) {
        engine::Log::error("Error load weapon: no anchor {} on {}", anchor, controller.gameObject().name());
        return;
    }
    // A motor already under the anchor is used as it is, and no template is loaded.
    BaseWeaponMotor* motor = at->getComponentInChildren<BaseWeaponMotor>(true);
    if (!motor) {
        engine::Assets* assets = engine::Assets::current();
        // The name is both folder and file: "Cannon" gives "Weapons/Cannon/Cannon".
        const std::string path = "Weapons/" + weaponPrefab + "/" + weaponPrefab;
        std::shared_ptr<engine::Template> made;
        try {
            if (assets) made = assets->load<engine::Template>(path);
        } catch (const std::exception& e) {
            engine::Log::error("Error load weapon: {} ({})", weaponPrefab, e.what());
        }
        // A load that threw, one that gave nothing and an absent Assets all end here.
        if (!made) {
            engine::Log::error("Error load weapon: {}", weaponPrefab);
            return;
        }
        std::unique_ptr<engine::GameObject> built = made->build(controller.world());
        // The weapon takes over the barrel's meshes, so that they pitch with it, and its muzzle stands at the
        // model's muzzle.
        engine::GameObject* ownMuzzle = built->find("muzzle");
        for (engine::GameObject* part : at->children()) {
            if (part->name() == "Muzzle") {
                if (ownMuzzle) ownMuzzle->transform().setLocalPosition(part->transform().localPosition());
                continue;
            }
            part->setParent(built.get());
        }
        // Joins the anchor only after the loop; adopted earlier, the weapon would be among the
        // children being moved into it.
        engine::GameObject& weapon = at->adoptChild(std::move(built));
        motor = weapon.getComponent<BaseWeaponMotor>();
        if (!motor) {
            engine::Log::error("Error load weapon: {} has no motor", weaponPrefab);
            return;
        }
    }
    engine::GameObject& weapon = motor->gameObject();
    // Clears the weapon's offset, turn and scale, so it sits exactly on its anchor.
    weapon.transform().setLocalPosition(engine::vec3(0));
    weapon.transform().setLocalRotation(engine::quat(1, 0, 0, 0));
    weapon.transform().setLocalScale(engine::vec3(1));
    framework::CustomLayers::SetLayer(&weapon, controller.gameObject().layer(), true);
    baseWeaponMotor = motor;
    // Only a primary weapon becomes the barrel that the gun controller aims.
    if (weaponActivationType == WeaponActivationTypes::Primary)
        if (auto* gun = weapon.getComponentInParent<Bulwark_TankGunController>()) gun->SetBarrel(&weapon, motor->GetMuzzle(true));
    // The record may be null: there is none without a valid upgrade id or the data service.
    motor->ApplySettings(controller, controller.WeaponRecord());
}

void WeaponSlot::SetSpecialBullet(const SpecialBulletParams& specialBullet) {
    if (baseWeaponMotor) baseWeaponMotor->SetSpecialBullet(specialBullet);
}

void WeaponSlot::Fire(BaseWeaponController& controller) {
    BaseWeaponMotor* motor = baseWeaponMotor.getOrNull();
    if (!motor) return;
    // Special rounds let the shot through during a reload: with a count of 2 it fires, with 0 it
    // waits for the reload.
    if (motor->SpecialBullet().count <= 0 && IsReloading()) return;
    motor->Fire();
    auto* player = controller.gameObject().getComponent<PlayerPathTankController>();
    // The camera shakes only for the client that owns the tank, although Fire runs on the others
    // too.
    if (player && controller.isMine())
        if (Bulwark_MainCamera* camera = controller.MainCamera()) camera->Shake(ShakeTypes::OnShot);
    if (engine::Rigidbody* body = controller.TankRigid())
        body->addForce(-motor->transform().forward() * motor->recoilForce, engine::ForceMode::Impulse);
    if (weaponActivationType == WeaponActivationTypes::Primary) {
        // The muzzle is asked for again after the shot, so the gun controller holds the one the
        // motor names now.
        if (auto* gun = motor->gameObject().getComponentInParent<Bulwark_TankGunController>())
            gun->SetBarrel(&motor->gameObject(), motor->GetMuzzle(true));
        else
            engine::Log::info("WeaponName = {}", motor->gameObject().name());
    }
}

// A slot without a motor counts as reloading but gives 0 for progress, time and ammunition.
bool WeaponSlot::IsReloading() const { return !baseWeaponMotor || baseWeaponMotor->Reloading(); }
float WeaponSlot::GetReloadingProgress() const { return baseWeaponMotor ? baseWeaponMotor->ReloadingProgress() : 0; }
float WeaponSlot::GetRemainedTime() const { return baseWeaponMotor ? baseWeaponMotor->RemainedTime() : 0; }
int WeaponSlot::GetAmmoCount() const { return baseWeaponMotor ? baseWeaponMotor->Capacity() : 0; }

// ---- BaseWeaponController ----

void BaseWeaponController::describe(engine::Fields& fields) { fields.add("weaponSlots", weaponSlots); }

void BaseWeaponController::onAppInitialized() {
    using framework::NotificationType;
    // One handler serves all four notices and tells them apart by type.
    for (NotificationType type : {NotificationType::UpdateActualTankSpeed, NotificationType::UpdateSteerInput,
                                  NotificationType::UpdateElevatorInput, NotificationType::PlayerFire})
        subscribeAbout(type, &BaseWeaponController::OnMovement);
    addRpc("FireRPC", [this](const ValueList& a, const RpcInfo& info) {
        const auto* type = a.size() == 1 ? a[0].get<std::int32_t>() : nullptr;
        // Accepts exactly one integer, 0 or 1, from the tank's controller; anything else is
        // dropped before the cast to the enum.
        if (!type || (*type != 0 && *type != 1) || !relayView()->fromController(info)) return;
        FireRPC(static_cast<WeaponActivationTypes>(*type));
    });
    addRpc("LoadWeaponRPC", [this](const ValueList& a, const RpcInfo& info) {
        if (!relayView()->fromController(info)) return;
        const auto* list = a.size() == 1 ? a[0].get<protocol::ObjectArray>() : nullptr;
        // Unpacks the single nested row. Any other shape becomes an empty list, which
        // LoadWeaponRPC logs and refuses.
        LoadWeaponRPC(list && list->size() == 1 ? list->front() : ValueList{});
    });
    addRpc("GetWeaponRPC", [this](const ValueList&, const RpcInfo& info) {
        // The request reaches every client, but only the owner answers, and only to the one who
        // asked.
        if (relayView() && relayView()->isMine()) LoadWeapon(info.sender);
    });
}

void BaseWeaponController::onRelayInstantiate() {
    const auto* data = instantiationData();
    // Spawn value 0 is the upgrade id; without it the slots keep their configured templates.
    const auto* upgrade = data && !data->empty() ? (*data)[0].get<std::int32_t>() : nullptr;
    if (!upgrade) return;
    tankUpgradeId = *upgrade;
    const data::WeaponRecord* record = WeaponRecord();
    if (!record) return;
    // Must happen before LoadWeapon, which copies these names into the list it sends.
    for (WeaponSlot& slot : weaponSlots)
        if (slot.weaponActivationType == WeaponActivationTypes::Primary) slot.weaponPrefab = record->weaponPrefab;
}

const data::WeaponRecord* BaseWeaponController::WeaponRecord() const {
    // An id of 0 or less means that none has been set.
    if (tankUpgradeId <= 0 || !dbDataService) return nullptr;
    return dbDataService->GetWeaponRecordByUpgradeId(tankUpgradeId);
}

void BaseWeaponController::start() {
    // A client that does not own the tank builds nothing by itself: it asks the owner and waits
    // for the list.
    if (platform::relay::RelayNetworkView::Online() && !isMine()) {
        GetWeapon();
        return;
    }
    tankRigid = gameObject().getComponent<engine::Rigidbody>();
    LoadWeapon();
}

void BaseWeaponController::onDestroy() {
    mainCamera = nullptr;
    DIRelayBehaviour::onDestroy();
}

void BaseWeaponController::GetWeapon() { rpc("GetWeaponRPC", RpcTarget::All); }

// Sends the slots as one flat list of triples, so two slots give 0, name, type, 1, name, type.
// With a player it goes to that player alone, otherwise to all.
void BaseWeaponController::LoadWeapon(std::optional<std::int32_t> player) {
    ValueList list;
    for (std::size_t i = 0; i < weaponSlots.size(); ++i) {
        list.emplace_back(static_cast<std::int32_t>(i));
        list.emplace_back(weaponSlots[i].weaponPrefab);
        list.emplace_back(static_cast<std::int32_t>(weaponSlots[i].weaponActivationType));
    }
    // Without a connection or a view the list is applied directly, along the same path as a
    // received one.
    if (!platform::relay::RelayNetworkView::Online() || !relayView()) {
        LoadWeaponRPC(list);
        return;
    }
    // A list travels as one nested row.
    const ValueList arguments{protocol::ObjectArray{list}};
    if (player)
        rpc("LoadWeaponRPC", RpcTarget::Player, arguments, *player);
    else
        rpc("LoadWeaponRPC", RpcTarget::All, arguments);
}

void BaseWeaponController::LoadWeaponRPC(const ValueList& list) {
    const auto fail = [] { engine::Log::error("Error LoadWeaponRPC"); };
    // Whole triples only, so the reads at i + 1 and i + 2 below stay inside the list.
    if (list.empty() || list.size() % ParamsInSlot != 0) return fail();
    // Weapons are built once. An owner that answers several requests may send a list again, and
    // the repeat is ignored.
    if (weaponLoadComplete) return;
    struct Entry {
        std::size_t slot;
        std::string name;
        WeaponActivationTypes type;
    };
    // Every entry is checked before a slot is touched, so one bad entry refuses the whole list and
    // leaves no half-loaded tank.
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < list.size(); i += ParamsInSlot) {
        const auto* slot = list[i].get<std::int32_t>();
        const auto* name = list[i + 1].get<std::string>();
        const auto* type = list[i + 2].get<std::int32_t>();
        if (!slot || !name || !type || *slot < 0 || static_cast<std::size_t>(*slot) >= weaponSlots.size() || !PlainName(*name) ||
            (*type != 0 && *type != 1))
            return fail();
        entries.push_back({static_cast<std::size_t>(*slot), *name, static_cast<WeaponActivationTypes>(*type)});
    }
    auto* animation = gameObject().getComponent<BaseTankAnimation>();
    for (const Entry& entry : entries) {
        WeaponSlot& slot = weaponSlots[entry.slot];
        slot.weaponPrefab = entry.name;
        slot.weaponActivationType = entry.type;
        slot.Init(*this);
        // Init may have failed, so a gun is registered only when the slot has a motor.
        if (animation && slot.baseWeaponMotor) animation->RegisterGun(slot.baseWeaponMotor->gameObject());
    }
    // Set even if a slot failed to build; such a slot counts as reloading and holds no other slot
    // back.
    canControl = true;
    weaponLoadComplete = true;
}

bool BaseWeaponController::InPlay() const {
    if (match::IGameService* game = _gameService.getOrNull())
        if (match::GameController* controller = game->gameController()) return controller->phase() == match::GamePhase::Playing;
    const IBattlePhase* phase = IBattlePhase::Current();
    // With neither a controller nor a phase, the tank counts as in play.
    return !phase || phase->IsPlaying();
}

void BaseWeaponController::Fire(WeaponActivationTypes type, bool ignoreReloading) {
    // ignoreReloading skips only this check; WeaponSlot::Fire still tests the reload unless
    // special rounds are loaded.
    if (!InPlay() || !canControl || (!ignoreReloading && IsReloading(type))) return;
    FireRPC(type);
    // Sent to the others only, because this client has already fired in the line above.
    if (platform::relay::RelayNetworkView::Online()) rpc("FireRPC", RpcTarget::Others, {static_cast<std::int32_t>(type)});
    // OnMovement subscribes to this notice and makes the spread jump. It is sent after FireRPC, so
    // the jump comes after this shot.
    dispatch(framework::NotificationType::PlayerFire, std::vector<std::any>{&gameObject(), std::any()});
}

void BaseWeaponController::FireRPC(WeaponActivationTypes type) {
    // A shot that arrives before the weapon list has nothing to fire and is dropped.
    if (!weaponLoadComplete) return;
    for (WeaponSlot& slot : weaponSlots)
        if (slot.weaponActivationType == type) slot.Fire(*this);
}

bool BaseWeaponController::FireSpecialBullet(const SpecialBulletParams& specialBullet) {
    if (!canControl) return false;
    SetSpecialBullet(specialBullet);
    // The rounds must be loaded first, since WeaponSlot::Fire checks their count. Without
    // useMainReload the reload check in Fire is skipped.
    Fire(WeaponActivationTypes::Primary, !specialBullet.useMainReload);
    // True says that the order was passed on; Fire may still decline it, for example outside play.
    return true;
}

void BaseWeaponController::SetSpecialBullet(const SpecialBulletParams& specialBullet) {
    for (WeaponSlot& slot : weaponSlots)
        if (slot.weaponActivationType == WeaponActivationTypes::Primary) slot.SetSpecialBullet(specialBullet);
}

// One ready slot of the type is enough to fire. A type with no slots at all counts as reloading.
bool BaseWeaponController::IsReloading(WeaponActivationTypes type) const {
    for (const WeaponSlot& slot : weaponSlots)
        if (slot.weaponActivationType == type && !slot.IsReloading()) return false;
    return true;
}

// Takes the furthest reload: slots at 0.3 and 0.7 give 0.7. Ready slots are left out, so the
// result is 0 when none is reloading.
float BaseWeaponController::GetReloadingProgress(WeaponActivationTypes type) const {
    float progress = 0;
    for (const WeaponSlot& slot : weaponSlots)
        if (slot.weaponActivationType == type && slot.IsReloading()) progress = std::max(progress, slot.GetReloadingProgress());
    return progress;
}

// Takes the longest wait: 1.2 s and 3 s give 3 s, although IsReloading already turns false when
// the first slot is ready.
float BaseWeaponController::GetRemainedTime(WeaponActivationTypes type) const {
    float remained = 0;
    for (const WeaponSlot& slot : weaponSlots)
        if (slot.weaponActivationType == type && slot.IsReloading()) remained = std::max(remained, slot.GetRemainedTime());
    return remained;
}

int BaseWeaponController::GetAmmoCount(WeaponActivationTypes type) const {
    int count = 0;
    for (const WeaponSlot& slot : weaponSlots)
        if (slot.weaponActivationType == type) count += slot.GetAmmoCount();
    return count;
}

// The first primary slot with a motor speaks for the tank. While zoomed its angle is scaled: 2
// degrees with a factor of 0.5 gives 1.
float BaseWeaponController::GetCurrentSpread() const {
    for (const WeaponSlot& slot : weaponSlots) {
        if (slot.weaponActivationType != WeaponActivationTypes::Primary || !slot.baseWeaponMotor) continue;
        const BaseWeaponMotor& motor = *slot.baseWeaponMotor;
        const Bulwark_MainCamera* camera = MainCamera();
        return motor.CurrentSpreadAngle() * (camera && camera->ZoomState() ? motor.accuracyZoomSpreadFactor : 1.0f);
    }
    return 0;
}

int BaseWeaponController::Team() const {
    // Once a side of 0 or more is found it is kept; until then each call looks again.
    if (_team >= 0) return _team;
    if (const auto* drive = gameObject().getComponent<PathTankController>()) {
        _team = drive->pathIndex;
    } else if (const protocol::ValueList* data = instantiationData(); data && data->size() > 1) {
        // A tank without a drive (an automatic turret) takes its side from its spawn data.
        if (const auto* side = (*data)[1].get<std::int32_t>()) _team = *side;
    }
    return _team;
}

Bulwark_MainCamera* BaseWeaponController::MainCamera() const {
    // Looked up at first use and again whenever the reference is empty.
    if (!mainCamera) mainCamera = Bulwark_MainCamera::Of(world());
    return mainCamera.getOrNull();
}

// Subscribers also hear of other tanks, so the first value must be a pointer to this very object.
// any_cast needs the exact type, so a notice of another form is simply not ours.
bool BaseWeaponController::IsAbout(const framework::NotificationParams& params) const {
    const auto* values = std::any_cast<std::vector<std::any>>(&params);
    if (!values || values->empty()) return false;
    const auto* object = std::any_cast<engine::GameObject*>(&values->front());
    return object && *object == &gameObject();
}

void BaseWeaponController::OnMovement(framework::NotificationType type, const framework::NotificationParams& params) {
    if (!IsAbout(params)) return;
    // This cast cannot throw, because IsAbout has already confirmed the type.
    const auto& values = std::any_cast<const std::vector<std::any>&>(params);
    // Stays null when the second value is missing or not a float, as in the PlayerFire notice sent
    // by Fire; every use below tests it first.
    const float* amount = values.size() > 1 ? std::any_cast<float>(&values[1]) : nullptr;
    using framework::NotificationType;
    bool widen = false;
    bool jump = false;
    if (type == NotificationType::UpdateActualTankSpeed)
        widen = amount && *amount > kMovingSpeed;
    else if (type == NotificationType::UpdateSteerInput || type == NotificationType::UpdateElevatorInput)
        widen = amount && *amount > kAimingTurn;
    else if (type == NotificationType::PlayerFire)
        jump = true;
    // Most notices report a turn or a speed too small to widen anything: the weapons are not read for those.
    if (!widen && !jump) return;
    for (WeaponSlot& slot : weaponSlots) {
        if (slot.weaponActivationType != WeaponActivationTypes::Primary || !slot.baseWeaponMotor) continue;
        if (widen) slot.baseWeaponMotor->SetMaxSpreadAngle();
        if (jump) slot.baseWeaponMotor->SetMaxSpreadAngleInstant();
    }
}

}  // namespace combat
