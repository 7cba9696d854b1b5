/*
 * Holds RayTriangle to Bullet's own ray test, bit for bit. Bullets and Ours run one ray through
 * each implementation and return the same Crossing type, and Difference turns the two answers into
 * a message that is empty when they agree. One test walks a table of hand-made edge cases that
 * also states the expected answer, and the other draws thousands of random rays close to corners
 * and edges. Both repeat every ray under the four combinations of the two flags.
 */
#include "engine/physics/RayTriangle.h"

#include "engine/physics/BulletMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// Where the ray meets the triangle: the fraction runs from 0 at its start to 1 at its end, and the
// normal is the one reported under the flags in use.
struct Crossing {
    btScalar fraction;
    btVector3 normal;
};

/// Bullet's own test of the ray against the triangle, the answer that the still meshes' casts gave before.
struct BulletsAnswer final : btTriangleRaycastCallback {
    std::optional<Crossing> crossing;
    BulletsAnswer(const btVector3& from, const btVector3& to, unsigned flags) : btTriangleRaycastCallback(from, to, flags) {}
    // Bullet calls this from processTriangle only for an accepted hit, so crossing stays empty on
    // a miss. The returned fraction becomes the new limit for later triangles.
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        crossing = Crossing{fraction, normal};
        return fraction;
    }
};

std::optional<Crossing> Bullets(const btVector3 (&corners)[3], const btVector3& from, const btVector3& to, btScalar reach,
                                unsigned flags) {
    BulletsAnswer answer(from, to, flags);
    // Stands for a nearer hit that is already known: only a crossing at a smaller fraction is
    // reported. It has to be set before processTriangle runs.
    answer.m_hitFraction = reach;
    // processTriangle takes a pointer to non-const corners, so it gets a copy.
    btVector3 copy[3] = {corners[0], corners[1], corners[2]};
    answer.processTriangle(copy, 0, 0);
    return answer.crossing;
}

std::optional<Crossing> Ours(const btVector3 (&corners)[3], const btVector3& from, const btVector3& to, btScalar reach,
                             unsigned flags) {
    using bullet::FromBt;
    const RayTriangle triangle(FromBt(corners[0]), FromBt(corners[1]), FromBt(corners[2]));
    // Both are left unset here and read only after cross has returned true.
    float fraction;
    vec3 normal;
    if (!triangle.cross(FromBt(from), FromBt(to), reach, flags, fraction, normal)) return std::nullopt;
    return Crossing{fraction, bullet::ToBt(normal)};
}

// Stricter than ==, which takes 0 and -0 as equal and never finds a NaN equal to itself.
bool SameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// Empty when both tests give the same answer to the last bit, else what differs.
std::string Difference(const btVector3 (&corners)[3], const btVector3& from, const btVector3& to, btScalar reach,
                       unsigned flags) {
    // The order of the checks matters: the values may be read only once both sides are known to
    // have hit. Two misses count as agreement.
    const auto bullets = Bullets(corners, from, to, reach, flags), ours = Ours(corners, from, to, reach, flags);
    if (bullets.has_value() != ours.has_value())
        return bullets ? "Bullet's test hits, ours misses" : "ours hits, Bullet's misses";
    if (!bullets) return {};
    for (int k = 0; k < 3; ++k)
        if (!SameBits(bullets->normal[k], ours->normal[k])) return "the normals differ";
    if (!SameBits(bullets->fraction, ours->fraction)) return "the fractions differ";
    return {};
}

const unsigned kEveryFlags[] = {
    0, btTriangleRaycastCallback::kF_FilterBackfaces, btTriangleRaycastCallback::kF_KeepUnflippedNormal,
    btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_KeepUnflippedNormal};

// A flat triangle facing up over the corner of the ground's first quarter, and rays down through it or beside it.
TEST(RayTriangle, MeetsWhatBulletsTestMeetsOnFacesEdgesCornersAndRaysEnds) {
    // The corners are wound so that the normal points up: (0, 0, 2) cross (2, 0, 0) is (0, 4, 0).
    // Rays from above therefore meet the front, and those from below the back.
    const btVector3 flat[3] = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}};
    const btVector3 tilted[3] = {{-1, -0.5f, -1}, {-1, 1.5f, 3}, {3, 0.25f, -1}};
    // A thousand long and 0.002 wide, to strain the edge checks with very uneven sides.
    const btVector3 sliver[3] = {{0, 0, 0}, {0, 0, 0.002f}, {1000, 0, 0.001f}};
    // The corners lie on one line, so the triangle has no area and its normal is zero; no ray may
    // meet it.
    const btVector3 line[3] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}};
    struct Case {
        const char* name;
        // Refers to the arrays above instead of copying them, so they have to outlive the table.
        const btVector3 (&corners)[3];
        btVector3 from, to;
        btScalar reach = 1;
        bool hitsFront;  ///< Whether a ray that skips back faces meets it.
    };
    // The table pins down three limits. A ray 1e-5 outside an edge still hits, but one 0.01
    // outside does not. A ray that merely starts or ends on the plane misses, as it has to pass
    // through. A crossing must lie strictly before reach: going from height 1 to -1 it is at 0.5,
    // so a reach of 0.5 rejects it and 0.5001 lets it in.
    const Case cases[] = {
        {"inside", flat, {0.5f, 1, 0.5f}, {0.5f, -1, 0.5f}, 1, true},
        {"on an edge", flat, {0, 1, 1}, {0, -1, 1}, 1, true},
        {"on the long edge", flat, {1, 1, 1}, {1, -1, 1}, 1, true},
        {"a hair outside an edge", flat, {-1e-5f, 1, 1}, {-1e-5f, -1, 1}, 1, true},
        {"a centimetre outside an edge", flat, {-0.01f, 1, 1}, {-0.01f, -1, 1}, 1, false},
        {"on a corner", flat, {0, 1, 0}, {0, -1, 0}, 1, true},
        {"on the far corner", flat, {2, 1, 0}, {2, -1, 0}, 1, true},
        {"beside a corner", flat, {2.01f, 1, 0}, {2.01f, -1, 0}, 1, false},
        {"slanting through", flat, {-1, 1, 0.5f}, {1.5f, -1, 0.5f}, 1, true},
        {"from behind", flat, {0.5f, -1, 0.5f}, {0.5f, 1, 0.5f}, 1, false},
        {"along the plane", flat, {-1, 0, 0.5f}, {3, 0, 0.5f}, 1, false},
        {"parallel above", flat, {-1, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, 1, false},
        {"starting on the face", flat, {0.5f, 0, 0.5f}, {0.5f, -1, 0.5f}, 1, false},
        {"ending on the face", flat, {0.5f, 1, 0.5f}, {0.5f, 0, 0.5f}, 1, false},
        {"just reaching the face", flat, {0.5f, 1, 0.5f}, {0.5f, -1e-6f, 0.5f}, 1, true},
        {"just leaving the face", flat, {0.5f, 1e-6f, 0.5f}, {0.5f, -1, 0.5f}, 1, true},
        {"stopping above the face", flat, {0.5f, 2, 0.5f}, {0.5f, 1, 0.5f}, 1, false},
        {"a nearer hit known at the crossing", flat, {0.5f, 1, 0.5f}, {0.5f, -1, 0.5f}, 0.5f, false},
        {"a nearer hit known just beyond it", flat, {0.5f, 1, 0.5f}, {0.5f, -1, 0.5f}, 0.5001f, true},
        {"tilted, inside", tilted, {0.5f, 5, 0.5f}, {0.5f, -5, 0.5f}, 1, true},
        {"tilted, on its corner", tilted, {3, 5, -1}, {3, -5, -1}, 1, true},
        {"tilted, sideways", tilted, {-3, 0.3f, 0}, {4, 0.3f, 0.2f}, 1, true},
        {"a sliver", sliver, {10, 1, 0.001f}, {10, -1, 0.001f}, 1, true},
        {"a line of corners", line, {1, 1, 1}, {1, -1, 1}, 1, false},
    };
    for (const Case& c : cases) {
        for (const unsigned flags : kEveryFlags)
            EXPECT_EQ(Difference(c.corners, c.from, c.to, c.reach, flags), "") << c.name << ", flags " << flags;
        // The table's own answer, so that a test which meets nothing, or everything, fails too.
        EXPECT_EQ(Ours(c.corners, c.from, c.to, c.reach, btTriangleRaycastCallback::kF_FilterBackfaces).has_value(), c.hitsFront)
            << c.name;
    }
    // With no flags the back face is hit too, and its normal is turned towards the ray. These
    // comparisons go by value, so the sign of a zero does not matter here.
    const auto back = Ours(flat, {0.5f, -1, 0.5f}, {0.5f, 1, 0.5f}, 1, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->normal, btVector3(0, -1, 0)) << "a back face's normal faces the ray";
    const auto unflipped = Ours(flat, {0.5f, -1, 0.5f}, {0.5f, 1, 0.5f}, 1, btTriangleRaycastCallback::kF_KeepUnflippedNormal);
    ASSERT_TRUE(unflipped);
    EXPECT_EQ(unflipped->normal, btVector3(0, 1, 0));
    EXPECT_EQ(back->fraction, 0.5f);
}

// Rays aimed at the corners and edges of random triangles, a hair to either side, where rounding decides.
TEST(RayTriangle, MeetsWhatBulletsTestMeetsAtRandomEdgesToTheLastBit) {
    // The fixed seed makes the same build draw the same cases on every run, so a reported case
    // number can be found again.
    std::mt19937 random(2026);
    std::uniform_real_distribution<float> spread(-20, 20), unit(0, 1), hair(-1e-4f, 1e-4f);
    // Heights are squeezed to between -2 and 2 against 20 sideways, which keeps most triangles
    // flat enough for the steep rays below to cross.
    auto point = [&] { return btVector3(spread(random), spread(random) * 0.1f, spread(random)); };
    int hits = 0, cases = 0;
    for (int n = 0; n < 4000; ++n) {
        const btVector3 corners[3] = {point(), point(), point()};
        // A point of the triangle: a corner, a point of an edge, or one inside.
        const float u = unit(random), v = unit(random) * (1 - u);
        const int kind = n % 3;
        // Weights of the first two corners; the third gets the rest. With u 0.25 and v 0.5, kind 0
        // gives the first corner, kind 1 gives 0.25, 0.75 and 0 on an edge, and kind 2 gives 0.25,
        // 0.25 and 0.5 inside.
        const float a = kind == 0 ? 1 : kind == 1 ? u : 1 - u - v, b = kind == 0 ? 0 : kind == 1 ? 1 - u : u;
        const btVector3 aim =
            corners[0] * a + corners[1] * b + corners[2] * (1 - a - b) + btVector3(hair(random), 0, hair(random));
        const btVector3 from = aim + btVector3(spread(random) * 0.05f, 2 + unit(random), spread(random) * 0.05f);
        // Continues the line from the start through the aim by 0 to 2 times the distance already
        // covered. A factor of 1 puts the aim at fraction 0.5, and a factor near 0 ends the ray
        // almost on the triangle.
        const btVector3 to = aim + (aim - from) * unit(random) * 2;
        // Every fifth ray gets a random limit, so some crossings are refused for lying too far
        // along.
        const btScalar reach = n % 5 == 0 ? unit(random) : 1;
        for (const unsigned flags : kEveryFlags) {
            ++cases;
            EXPECT_EQ(Difference(corners, from, to, reach, flags), "") << "case " << n << ", flags " << flags;
            hits += Bullets(corners, from, to, reach, flags).has_value();
        }
    }
    // Both answers are met often enough for the comparison to mean something.
    EXPECT_GT(hits, cases / 4);
    EXPECT_LT(hits, cases * 3 / 4);
}

}  // namespace
}  // namespace engine
