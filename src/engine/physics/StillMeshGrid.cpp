#include "engine/physics/StillMeshGrid.h"

#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

/// Side of a square, in metres, unless the meshes spread so wide that the squares would be too many.
constexpr btScalar kSquareSize = 4;
constexpr int kMostSquares = 1 << 20;
/// A triangle is bucketed in every square that its bounds, grown by this much, touch: a ray that meets it within
/// Bullet's edge tolerance, worked out in the mesh's space, still passes through one of them.
constexpr btScalar kBucketMargin = 0.01f;

/// Every triangle of a mesh shape, scaled, with Bullet's index of it.
struct AllTriangles final : btTriangleCallback {
    std::vector<std::pair<int, std::array<btVector3, 3>>> triangles;
    void processTriangle(btVector3* triangle, int, int index) override {
        triangles.push_back({index, {triangle[0], triangle[1], triangle[2]}});
    }
};

/// Reports a ray's crossing of a mesh's triangle to `result` as Bullet's cast at a mesh does.
void ReportHit(btCollisionWorld::RayResultCallback& result, const btCollisionObject& object, int index, vec3 normalLocal,
               btScalar fraction) {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = 0;
    info.m_triangleIndex = index;
    btCollisionWorld::LocalRayResult hit(&object, &info, object.getWorldTransform().getBasis() * bullet::ToBt(normalLocal),
                                         fraction);
    result.addSingleResult(hit, true);
}

}  // namespace

void StillMeshGrid::clear() {
    for (Held& held : _objects)
        if (held.object) held.object->setUserIndex2(-1);
    _objects.clear();
    _triangles.clear();
    _low.clear();
    _high.clear();
    _start.clear();
    _inSquare.clear();
    _byLow.clear();
    _byHigh.clear();
    _byLowBounds.clear();
    _byHighBounds.clear();
    _spans.clear();
    _splits.clear();
    _testedIn.clear();
    _rays.clear();
    _columns = _rows = 0;
}

void StillMeshGrid::drop(btCollisionObject& object) {
    if (!Holds(object)) return;
    const int at = object.getUserIndex3();
    if (at >= 0 && at < static_cast<int>(_objects.size()) && _objects[static_cast<std::size_t>(at)].object == &object)
        _objects[static_cast<std::size_t>(at)].object = nullptr;
    object.setUserIndex2(-1);
}

void StillMeshGrid::addTriangle(const btVector3 (&local)[3], const btTransform& pose, int held, int index) {
    Triangle triangle{RayTriangle(bullet::FromBt(local[0]), bullet::FromBt(local[1]), bullet::FromBt(local[2])), held, index};
    btVector3 low = pose * local[0], high = low;
    for (int k = 1; k < 3; ++k) {
        const btVector3 world = pose * local[k];
        low.setMin(world);
        high.setMax(world);
    }
    _triangles.push_back(triangle);
    _low.push_back(low);
    _high.push_back(high);
}

void StillMeshGrid::build(const std::vector<btCollisionObject*>& objects) {
    clear();
    for (btCollisionObject* object : objects) {
        const auto* mesh = static_cast<const btBvhTriangleMeshShape*>(object->getCollisionShape());
        AllTriangles all;
        const btScalar far = std::numeric_limits<btScalar>::max() / 4;
        mesh->processAllTriangles(&all, btVector3(-far, -far, -far), btVector3(far, far, far));
        const int held = static_cast<int>(_objects.size());
        _objects.push_back({object, object->getWorldTransform().inverse()});
        object->setUserIndex2(kHeld);
        object->setUserIndex3(held);
        for (const auto& [index, corners] : all.triangles) {
            const btVector3 local[3] = {corners[0], corners[1], corners[2]};
            addTriangle(local, object->getWorldTransform(), held, index);
        }
    }
    if (_triangles.empty()) return;
    btVector3 low = _low.front(), high = _high.front();
    for (std::size_t i = 1; i < _triangles.size(); ++i) {
        low.setMin(_low[i]);
        high.setMax(_high[i]);
    }
    _minX = low.x() - kBucketMargin;
    _minZ = low.z() - kBucketMargin;
    const btScalar width = high.x() - low.x() + 2 * kBucketMargin, depth = high.z() - low.z() + 2 * kBucketMargin;
    _size = std::max(kSquareSize, std::sqrt(width * depth / static_cast<btScalar>(kMostSquares)));
    _columns = std::max(1, static_cast<int>(std::ceil(width / _size)));
    _rows = std::max(1, static_cast<int>(std::ceil(depth / _size)));

    // Two passes over the triangles' squares: count, then place.
    auto squaresOf = [&](std::size_t i, auto&& visit) {
        const int x0 = std::clamp(static_cast<int>((_low[i].x() - kBucketMargin - _minX) / _size), 0, _columns - 1);
        const int x1 = std::clamp(static_cast<int>((_high[i].x() + kBucketMargin - _minX) / _size), 0, _columns - 1);
        const int z0 = std::clamp(static_cast<int>((_low[i].z() - kBucketMargin - _minZ) / _size), 0, _rows - 1);
        const int z1 = std::clamp(static_cast<int>((_high[i].z() + kBucketMargin - _minZ) / _size), 0, _rows - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) visit(z * _columns + x);
    };
    _start.assign(static_cast<std::size_t>(_columns * _rows) + 1, 0);
    for (std::size_t i = 0; i < _triangles.size(); ++i) squaresOf(i, [&](int square) { ++_start[square + 1]; });
    for (std::size_t k = 1; k < _start.size(); ++k) _start[k] += _start[k - 1];
    _inSquare.resize(static_cast<std::size_t>(_start.back()));
    std::vector<int> next(_start.begin(), _start.end() - 1);
    const btScalar none = std::numeric_limits<btScalar>::infinity();
    _spans.assign(static_cast<std::size_t>(_columns * _rows), {none, -none});
    for (std::size_t i = 0; i < _triangles.size(); ++i)
        squaresOf(i, [&](int square) {
            _inSquare[static_cast<std::size_t>(next[square]++)] = static_cast<int>(i);
            Span& span = _spans[static_cast<std::size_t>(square)];
            span.low = std::min(span.low, _low[i].y() - kBucketMargin);
            span.high = std::max(span.high, _high[i].y() + kBucketMargin);
        });
    _testedIn.assign(_triangles.size(), 0);
    _rays.assign(_objects.size(), {});
    for (std::size_t i = 0; i < _triangles.size(); ++i) {
        _low[i] -= btVector3(kBucketMargin, kBucketMargin, kBucketMargin);
        _high[i] += btVector3(kBucketMargin, kBucketMargin, kBucketMargin);
    }
    _byLow.resize(_inSquare.size());
    _byHigh.resize(_inSquare.size());
    for (std::size_t k = 0; k < _inSquare.size(); ++k) {
        const int i = _inSquare[k];
        _byLow[k] = {_low[static_cast<std::size_t>(i)].y(), i};
        _byHigh[k] = {_high[static_cast<std::size_t>(i)].y(), i};
    }
    for (std::size_t square = 0; square + 1 < _start.size(); ++square) {
        std::stable_sort(_byLow.begin() + _start[square], _byLow.begin() + _start[square + 1],
                         [](const Height& a, const Height& b) { return a.y < b.y; });
        std::stable_sort(_byHigh.begin() + _start[square], _byHigh.begin() + _start[square + 1],
                         [](const Height& a, const Height& b) { return a.y > b.y; });
    }
    const auto boundsOf = [&](const Height& listed) {
        const btVector3& a = _low[static_cast<std::size_t>(listed.triangle)];
        const btVector3& b = _high[static_cast<std::size_t>(listed.triangle)];
        return Bounds{{a.x(), a.y(), a.z()}, {b.x(), b.y(), b.z()}};
    };
    _splits.resize(_spans.size());
    for (std::size_t square = 0; square < _splits.size(); ++square) _splits[square] = splitOf(static_cast<int>(square));
    _byLowBounds.resize(_byLow.size());
    _byHighBounds.resize(_byHigh.size());
    std::transform(_byLow.begin(), _byLow.end(), _byLowBounds.begin(), boundsOf);
    std::transform(_byHigh.begin(), _byHigh.end(), _byHighBounds.begin(), boundsOf);
}

btScalar StillMeshGrid::splitOf(int square) const {
    // The lowest of the low ends at which a level ray's walk by the low ends would read more of the square's
    // triangles than its walk by the high ends.
    const auto byLow = _byLow.begin() + _start[square], byLowEnd = _byLow.begin() + _start[square + 1];
    const auto byHigh = _byHigh.begin() + _start[square], byHighEnd = _byHigh.begin() + _start[square + 1];
    for (auto at = byLow; at != byLowEnd; ++at) {
        const btScalar y = at->y;
        const auto notAbove = std::partition_point(at, byLowEnd, [y](const Height& e) { return e.y <= y; }) - byLow;
        const auto notBelow = std::partition_point(byHigh, byHighEnd, [y](const Height& e) { return e.y >= y; }) - byHigh;
        if (notAbove > notBelow) return y;
    }
    return std::numeric_limits<btScalar>::infinity();
}

void StillMeshGrid::testSquare(int square, const btVector3& low, const btVector3& high, const btVector3& from,
                               const btVector3& to, btCollisionWorld::RayResultCallback& result) {
    std::vector<int> met;  // the kept buffer, taken for this call: a hit's callback may cast again
    met.swap(_met);
    met.clear();
    // One list is walked up to where the triangles that lie wholly above the ray here begin in it, or the other up to
    // where those wholly below it begin; the bounds leave out what the part walked holds of the other kind. Either
    // finds the same triangles.
    const int first = _start[square], count = _start[square + 1] - first;
    const auto walk = [&](const Height* listed, const Bounds* bounds, auto beyond) {
        for (int k = 0; k < count; ++k) {
            // The part of the ray over this square passes beside the triangle's bounds; it may still meet it in
            // another. The bounds, which lie in a row beside the list, come before the mark, which lies with the whole
            // grid's.
            const Bounds& b = bounds[k];
            if (beyond(b)) break;  // every triangle from here on lies wholly above or below the ray
            if (high.x() < b.low[0] || low.x() > b.high[0] || high.y() < b.low[1] || low.y() > b.high[1] || high.z() < b.low[2] ||
                low.z() > b.high[2])
                continue;
            const int i = listed[k].triangle;
            if (_testedIn[static_cast<std::size_t>(i)] == _cast) continue;
            _testedIn[static_cast<std::size_t>(i)] = _cast;
            met.push_back(i);
        }
    };
    if (high.y() < _splits[static_cast<std::size_t>(square)])
        walk(_byLow.data() + first, _byLowBounds.data() + first, [&](const Bounds& b) { return high.y() < b.low[1]; });
    else
        walk(_byHigh.data() + first, _byHighBounds.data() + first, [&](const Bounds& b) { return low.y() > b.high[1]; });
    // In the order of the triangles, which settles which of two equally near hits is kept.
    std::sort(met.begin(), met.end());
    for (const int i : met) testTriangle(i, from, to, result);
    _met.swap(met);
}

void StillMeshGrid::testTriangle(int i, const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result) {
    const Triangle& triangle = _triangles[static_cast<std::size_t>(i)];
    const Held& held = _objects[static_cast<std::size_t>(triangle.held)];
    if (!held.object) return;
    LocalRay& ray = _rays[static_cast<std::size_t>(triangle.held)];
    if (ray.cast != _cast) {
        ray.cast = _cast;
        ray.wanted = result.needsCollision(held.object->getBroadphaseHandle());
        // As Bullet's cast at a mesh: the ray in the mesh's space.
        ray.from = bullet::FromBt(held.toLocal * from);
        ray.to = bullet::FromBt(held.toLocal * to);
    }
    if (!ray.wanted) return;
    float fraction;
    vec3 normal;
    if (triangle.shape.cross(ray.from, ray.to, result.m_closestHitFraction, result.m_flags, fraction, normal))
        ReportHit(result, *held.object, triangle.index, normal, fraction);
}

void StillMeshGrid::nextCast() {
    if (++_cast == 0) {
        // The counter wrapped: forget every mark so that none is taken for this cast's.
        std::fill(_testedIn.begin(), _testedIn.end(), 0);
        for (LocalRay& ray : _rays) ray.cast = 0;
        _cast = 1;
    }
}

void StillMeshGrid::gather(const btVector3& low, const btVector3& high, std::vector<Gathered>& triangles) {
    triangles.clear();
    if (_triangles.empty()) return;
    nextCast();
    const int x0 = std::clamp(static_cast<int>(std::floor((low.x() - _minX) / _size)), 0, _columns - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((high.x() - _minX) / _size)), 0, _columns - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor((low.z() - _minZ) / _size)), 0, _rows - 1);
    const int z1 = std::clamp(static_cast<int>(std::floor((high.z() - _minZ) / _size)), 0, _rows - 1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const int square = z * _columns + x;
            const Span& span = _spans[static_cast<std::size_t>(square)];
            if (high.y() < span.low || low.y() > span.high) continue;
            for (int k = _start[square]; k < _start[square + 1]; ++k) {
                const int i = _inSquare[static_cast<std::size_t>(k)];
                if (_testedIn[static_cast<std::size_t>(i)] == _cast) continue;
                _testedIn[static_cast<std::size_t>(i)] = _cast;
                const btVector3& a = _low[static_cast<std::size_t>(i)];
                const btVector3& b = _high[static_cast<std::size_t>(i)];
                if (high.x() < a.x() || low.x() > b.x() || high.y() < a.y() || low.y() > b.y() || high.z() < a.z() ||
                    low.z() > b.z())
                    continue;
                triangles.push_back({{a.x(), a.y(), a.z()}, {b.x(), b.y(), b.z()}, i});
            }
        }
}

void StillMeshGrid::castAmong(const std::vector<Gathered>& triangles, const btVector3& from, const btVector3& to,
                              btCollisionWorld::RayResultCallback& result) {
    if (triangles.empty()) return;
    nextCast();
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    for (const Gathered& g : triangles) {
        if (high.x() < g.low[0] || low.x() > g.high[0] || high.y() < g.low[1] || low.y() > g.high[1] || high.z() < g.low[2] ||
            low.z() > g.high[2])
            continue;
        testTriangle(g.triangle, from, to, result);
    }
}

void StillMeshGrid::cast(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result) {
    if (_triangles.empty()) return;
    nextCast();
    const btScalar dx = to.x() - from.x(), dz = to.z() - from.z();
    // The part of the ray over the squares, as fractions of the whole ray.
    btScalar enter = 0, leave = 1;
    const btScalar lowEdge[2] = {_minX, _minZ};
    const btScalar highEdge[2] = {_minX + _size * static_cast<btScalar>(_columns), _minZ + _size * static_cast<btScalar>(_rows)};
    const btScalar start[2] = {from.x(), from.z()};
    const btScalar step[2] = {dx, dz};
    for (int k = 0; k < 2; ++k) {
        if (step[k] == 0) {
            if (start[k] < lowEdge[k] || start[k] > highEdge[k]) return;
            continue;
        }
        btScalar t0 = (lowEdge[k] - start[k]) / step[k], t1 = (highEdge[k] - start[k]) / step[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave) return;

    // Square by square along the ray.
    const btScalar atX = from.x() + dx * enter, atZ = from.z() + dz * enter;
    int x = std::clamp(static_cast<int>((atX - _minX) / _size), 0, _columns - 1);
    int z = std::clamp(static_cast<int>((atZ - _minZ) / _size), 0, _rows - 1);
    const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    const btScalar inf = std::numeric_limits<btScalar>::infinity();
    // The fraction at which the ray crosses the next column or row edge, and how far apart those crossings are.
    auto firstCrossing = [&](int cell, btScalar origin, btScalar minimum, btScalar delta, int direction) {
        if (delta == 0) return inf;
        const btScalar edge = minimum + _size * static_cast<btScalar>(cell + (direction > 0 ? 1 : 0));
        return (edge - origin) / delta;
    };
    btScalar nextX = firstCrossing(x, from.x(), _minX, dx, stepX);
    btScalar nextZ = firstCrossing(z, from.z(), _minZ, dz, stepZ);
    const btScalar everyX = dx == 0 ? inf : _size / std::abs(dx);
    const btScalar everyZ = dz == 0 ? inf : _size / std::abs(dz);
    const btScalar dy = to.y() - from.y();
    btScalar entry = enter;
    while (true) {
        const btScalar exit = std::min({nextX, nextZ, leave});
        // A ray that passes wholly above or below everything in the square meets nothing there.
        const btScalar inY = from.y() + dy * entry, outY = from.y() + dy * exit;
        const auto square = static_cast<std::size_t>(z * _columns + x);
        const Span& span = _spans[square];
        if (std::max(inY, outY) >= span.low && std::min(inY, outY) <= span.high) {
            const btVector3 in(from.x() + dx * entry, inY, from.z() + dz * entry);
            const btVector3 out(from.x() + dx * exit, outY, from.z() + dz * exit);
            btVector3 low = in, high = in;
            low.setMin(out);
            high.setMax(out);
            testSquare(static_cast<int>(square), low, high, from, to, result);
        }
        entry = exit;
        // Every triangle that the ray meets before leaving this square has been tested.
        if (result.m_closestHitFraction <= exit || exit >= leave) return;
        if (nextX < nextZ) {
            x += stepX;
            nextX += everyX;
            if (x < 0 || x >= _columns) return;
        } else {
            z += stepZ;
            nextZ += everyZ;
            if (z < 0 || z >= _rows) return;
        }
    }
}

}  // namespace engine
