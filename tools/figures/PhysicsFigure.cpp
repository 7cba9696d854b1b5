// physics_floor: simulated seconds per second of eight ten-wheeled 30 t bodies driving alone on rolling ground,
// stepped through the engine's world on one core; beside it the same scene stepped by bare Bullet, for comparison.
#include "Figure.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::vec3;

// One step is 0.02 s, so 50 steps make a simulated second. Both scenes take their step from here,
// which keeps their rates comparable.
constexpr float kStep = 0.02f;
constexpr double kSimulatedSeconds = 60;
constexpr int kBodies = 8;
constexpr float kMass = 30000;
constexpr float kTorque = 15000;
constexpr float kWheelRadius = 0.45f;
constexpr float kTopSpeed = 10;  // metres a second; the drive cuts the torque above it
// With cells of 2 the grid has 200 cells a side: 201 * 201 = 40,401 vertices and 80,000 triangles.
constexpr float kGroundSize = 400;
constexpr float kGroundCell = 2;

// The mesh and the start positions both take their heights from this function, so a body starts
// just above the ground under it. The result stays within 2.3 of zero, the sum of the two
// amplitudes.
float GroundHeight(float x, float z) { return 1.5f * std::sin(x / 15) * std::cos(z / 20) + 0.8f * std::sin(z / 9); }

/// The rolling ground as a grid of triangles wound outward (up).
void RollingGround(std::vector<vec3>& vertices, std::vector<std::uint32_t>& indices) {
    constexpr int n = static_cast<int>(kGroundSize / kGroundCell);
    const float half = kGroundSize / 2;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float x = -half + kGroundCell * static_cast<float>(i);
            const float z = -half + kGroundCell * static_cast<float>(j);
            vertices.push_back({x, GroundHeight(x, z), z});
        }
    // The loops above push a full row of n + 1 vertices in z for each x, so vertex (i, j) sits at
    // i * 201 + j; (1, 0) is index 201. Swapping the loops would break this formula.
    auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // (i, j) -> (i, j + 1) -> (i + 1, j + 1) runs clockwise seen from above.
            indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
}

// Lays the bodies out in two rows of four: x runs over -30, -10, 10, 30 and z over -15, 15. Index
// 5 gives x = 1 * 20 - 30 = -10 and z = 1 * 30 - 15 = 15. The height is the ground's at that one
// point plus 0.3.
vec3 StartOf(int index) {
    const float x = static_cast<float>(index % 4) * 20 - 30;
    const float z = static_cast<float>(index / 4) * 30 - 15;
    return {x, GroundHeight(x, z) + 0.3f, z};
}

/// Steer of each body: gentle circles, half of them each way, so that they stay on the ground.
float SteerOf(int index) { return index % 2 ? 0.25f : -0.25f; }

/// Drives one body as the tank drive does: torque below the top speed, yaw written each step.
class Driver final : public engine::Component {
public:
    // Borrowed pointers, filled in by BuildTank. fixedUpdate uses body without a check, so it must
    // be set before the world's first frame.
    engine::Rigidbody* body = nullptr;
    std::vector<engine::WheelCollider*> wheels;
    float steer = 0;

protected:
    void fixedUpdate() override {
        // The speed is the length of the whole velocity, vertical part included. Above the limit
        // the torque is zero and nothing brakes, so the body coasts until it is slower again.
        const float torque = glm::length(body->velocity()) < kTopSpeed ? kTorque : 0;
        for (auto* wheel : wheels) wheel->setMotorTorque(torque);
        // A steer of 0.25 gives 0.25 * 60 * 0.02 = 0.3 about the body's own up axis. The whole
        // vector is written, so pitch and roll rates from the step before are replaced as well.
        body->setAngularVelocity(transform().up() * (steer * 60 * kStep));
    }
};

void BuildTank(engine::World& world, int index) {
    engine::GameObject& tank = world.createObject("tank");
    tank.setLayer(9);
    tank.transform().setPosition(StartOf(index));
    auto& body = tank.addComponent<engine::Rigidbody>();
    body.setMass(kMass);
    // The hull box below is centred at height 1.4, so it lies 0.8 above this centre of mass. The
    // Bullet scene relies on that difference, and changing one height means changing the other
    // scene too.
    body.setCenterOfMass({0, 0.6f, 0});
    body.setMaxAngularVelocity(6);
    engine::GameObject& hull = tank.createChild("hull");
    hull.setLayer(9);
    hull.transform().setLocalPosition({0, 1.4f, 0});
    hull.addComponent<engine::BoxCollider>().setSize({3.4f, 1.2f, 7});
    auto& driver = tank.addComponent<Driver>();
    driver.body = &body;
    driver.steer = SteerOf(index);
    for (int side : {-1, 1})
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& w = tank.createChild("wheel");
            w.setLayer(9);
            // Five wheels a side, 1.3 apart, from z = 2.6 at the front to -2.6 at the back,
            // symmetric about the body's origin.
            w.transform().setLocalPosition({1.4f * static_cast<float>(side), 0.8f, 2.6f - 1.3f * static_cast<float>(i)});
            auto& wheel = w.addComponent<engine::WheelCollider>();
            wheel.setRadius(kWheelRadius);
            wheel.setMass(kMass / 100);
            wheel.setSuspensionDistance(0.3f);
            wheel.setSpring(200000);
            wheel.setDamper(30000);
            driver.wheels.push_back(&wheel);
        }
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Returns simulated time over wall time, so higher is faster: 60 simulated seconds done in half a
// second give 120. Building the scene and settling are left out of the timing.
double EngineFloor() {
    engine::World world;
    world.time().setFixedDeltaTime(kStep);
    std::vector<vec3> vertices;
    std::vector<std::uint32_t> indices;
    RollingGround(vertices, indices);
    world.createObject("ground").addComponent<engine::MeshCollider>().setTriangles(vertices, indices);
    for (int i = 0; i < kBodies; ++i) BuildTank(world, i);
    for (int i = 0; i < 50; ++i) world.frame(kStep, false);  // settle
    const auto start = std::chrono::steady_clock::now();
    // 60 / 0.02 comes to 3,000 steps. Each frame lasts exactly the fixed step set above.
    const int steps = static_cast<int>(kSimulatedSeconds / kStep);
    for (int i = 0; i < steps; ++i) world.frame(kStep, false);
    return kSimulatedSeconds / Seconds(start);
}

/// The same scene on Bullet alone: one compound body and a ray-cast vehicle of ten wheels per tank.
double BareBulletFloor() {
    // The dynamics world keeps raw pointers to these four objects, so they are declared before it
    // and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &configuration);
    dynamics.setGravity(btVector3(0, -9.81f, 0));

    std::vector<vec3> vertices;
    std::vector<std::uint32_t> indices;
    RollingGround(vertices, indices);
    btTriangleMesh mesh;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        auto v = [&](std::size_t k) {
            const vec3 p = vertices[indices[i + k]];
            return btVector3(p.x, p.y, p.z);
        };
        mesh.addTriangle(v(0), v(1), v(2));
    }
    // The shape refers to the triangle mesh instead of copying it, so mesh must outlive it.
    btBvhTriangleMeshShape groundShape(&mesh, true);
    // A mass of zero makes the body static in Bullet.
    btRigidBody ground(0, nullptr, &groundShape);
    dynamics.addRigidBody(&ground);

    // Bullet takes half extents: this is the 3.4 by 1.2 by 7 box of the engine's scene.
    btBoxShape hullShape(btVector3(1.7f, 0.6f, 3.5f));
    btCompoundShape tankShape;
    // A Bullet body's origin is its centre of mass, so heights here are measured from 0.6 above
    // the tank's origin: the hull's 1.4 becomes 0.8.
    tankShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)), &hullShape);
    btVehicleRaycaster* raycaster = new btDefaultVehicleRaycaster(&dynamics);
    std::unique_ptr<btVehicleRaycaster> raycasterOwner(raycaster);
    struct Tank {
        // The vehicle holds a raw pointer to the body. Declared second, it is destroyed first.
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btRaycastVehicle> vehicle;
        float steer;
    };
    std::vector<Tank> tanks;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 200000 / (kMass / 10);
    tuning.m_suspensionDamping = 30000 / (kMass / 10) / 2;
    tuning.m_suspensionCompression = tuning.m_suspensionDamping;
    // This one is in centimetres and equals the 0.3 suspension distance of the engine's wheels.
    tuning.m_maxSuspensionTravelCm = 30;
    // At rest each wheel carries about 29 kN (30,000 * 9.81 / 10). A cap below that could not hold
    // the hull up.
    tuning.m_maxSuspensionForce = 1e6f;
    tuning.m_frictionSlip = 1;
    for (int i = 0; i < kBodies; ++i) {
        btVector3 inertia;
        tankShape.calculateLocalInertia(kMass, inertia);
        // Raised by 0.6 because the origin is the centre of mass, which puts the tank at the same
        // height as in the engine's scene.
        const vec3 start = StartOf(i) + vec3(0, 0.6f, 0);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &tankShape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(start.x, start.y, start.z));
        Tank tank{std::make_unique<btRigidBody>(info), nullptr, SteerOf(i)};
        // A sleeping body would drop out of the simulation and make the steps cheaper than the
        // load meant to be timed.
        tank.body->setActivationState(DISABLE_DEACTIVATION);
        dynamics.addRigidBody(tank.body.get());
        tank.vehicle = std::make_unique<btRaycastVehicle>(tuning, tank.body.get(), raycaster);
        tank.vehicle->setCoordinateSystem(0, 1, 2);
        // The wheel mounts are at 0.8 - 0.6 = 0.2 above the centre of mass, at the same x and z as
        // in BuildTank.
        for (int side : {-1, 1})
            for (int w = 0; w < 5; ++w)
                tank.vehicle->addWheel(btVector3(1.4f * static_cast<float>(side), 0.2f, 2.6f - 1.3f * static_cast<float>(w)),
                                       btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, kWheelRadius, tuning, false);
        // As an action, the vehicle is updated inside stepSimulation, with its suspension and
        // wheel forces.
        dynamics.addAction(tank.vehicle.get());
        // Moving a Tank moves only the owning pointers. The body and the vehicle keep their
        // addresses, so the world's pointers stay valid when the vector grows.
        tanks.push_back(std::move(tank));
    }
    auto step = [&] {
        for (Tank& tank : tanks) {
            // Bullet takes a force at the wheel where the engine takes a torque: 15,000 / 0.45 is
            // about 33,333 N.
            const float force = tank.body->getLinearVelocity().length() < kTopSpeed ? kTorque / kWheelRadius : 0;
            for (int w = 0; w < tank.vehicle->getNumWheels(); ++w) tank.vehicle->applyEngineForce(force, w);
            const btVector3 up = tank.body->getWorldTransform().getBasis().getColumn(1);
            tank.body->setAngularVelocity(up * (tank.steer * 60 * kStep));
        }
        // With zero substeps Bullet advances once by exactly the given time, without its
        // accumulator or interpolation, so each call is one step.
        dynamics.stepSimulation(kStep, 0, kStep);
    };
    // The drive acts in these steps too, so the bodies are already moving when the clock starts.
    for (int i = 0; i < 50; ++i) step();
    const auto start = std::chrono::steady_clock::now();
    const int steps = static_cast<int>(kSimulatedSeconds / kStep);
    for (int i = 0; i < steps; ++i) step();
    const double rate = kSimulatedSeconds / Seconds(start);
    // The tanks are destroyed before the world, so their actions and bodies must leave it first,
    // or it would keep dangling pointers.
    for (Tank& tank : tanks) {
        dynamics.removeAction(tank.vehicle.get());
        dynamics.removeRigidBody(tank.body.get());
    }
    dynamics.removeRigidBody(&ground);
    return rate;
}

// The braced list evaluates in order, so the two scenes run one after the other and do not compete
// for the core.
TL_FIGURE("physics_floor", "simulated seconds per second of eight ten-wheeled 30 t bodies on rolling ground", [] {
    return std::vector<figures::Reading>{{"physics_floor", EngineFloor(), "sim_s_per_s"},
                                         {"physics_floor_bare_bullet", BareBulletFloor(), "sim_s_per_s"}};
});

}  // namespace
