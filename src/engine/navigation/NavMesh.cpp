/*
 * Turns loose triangles into a one-tile Detour navigation mesh and answers nearest-point and route
 * queries on it. Build runs the Recast stages in Builder, from voxels through regions and contours
 * to polygons, packs the result into Detour's data block, then sets up the query, its filter and
 * the snapping box. Queries snap their points to the mesh with that box; findPath then searches
 * for a corridor of polygons and pulls it straight into corners.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Set on walkable polygons and required by the query filter, so a polygon with flags 0 is passed
// over.
constexpr unsigned short kWalkable = 1;
constexpr int kMaxPolys = 1024;
constexpr int kMaxCorners = 512;
constexpr int kQueryNodes = 4096;

// Recast and Detour objects have to go back through their own free functions; the overloads let
// one deleter serve them all.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

template <class T>
using Owned = std::unique_ptr<T, RecastFree>;

}  // namespace

// The query points into the mesh, so it is declared after it and thus destroyed first. A search
// writes to the query's node pool, so even const route queries on one NavMesh must not overlap
// between threads.
struct NavMesh::Detour {
    Owned<dtNavMesh> mesh;
    Owned<dtNavMeshQuery> query;
    dtQueryFilter filter;
    float extents[3] = {0, 0, 0};
};

NavMesh::NavMesh() : _detour(std::make_unique<Detour>()) {}
// Defined here because unique_ptr needs the complete Detour to delete it.
NavMesh::~NavMesh() = default;

namespace {

/// Recast's build from triangles to a polygon mesh with detail, for one tile covering everything.
struct Builder {
    const NavMeshSettings& settings;
    rcContext context{false};
    rcConfig config{};
    Owned<rcPolyMesh> polys;
    Owned<rcPolyMeshDetail> detail;

    // Stops with false at the first stage that fails, or when no polygon comes out. The list must
    // not be empty, since its first point is read straight away.
    bool run(const std::vector<vec3>& triangles) {
        const int vertexCount = static_cast<int>(triangles.size());
        const int triangleCount = vertexCount / 3;
        // Reads the points as one run of floats, which needs vec3 to be three floats without
        // padding.
        const float* vertices = &triangles[0].x;
        std::vector<int> indices(static_cast<std::size_t>(triangleCount) * 3);
        // No points are shared: triangle 2 uses points 6, 7 and 8.
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);

        config.cs = settings.cellSize;
        config.ch = settings.cellHeight;
        config.walkableSlopeAngle = settings.maxSlope;
        // Height and radius round up and climb rounds down, so the cells never flatter the agent.
        // By default the height is 3 / 0.2 = 15 cells, the radius 5 / 0.5 = 10, and the climb 0.9
        // / 0.2 = 4.5 becomes 4.
        config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
        config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
        config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
        config.maxEdgeLen = static_cast<int>(12 / config.cs);
        config.maxSimplificationError = 1.3f;
        // Counted in cells: at a cell size of 0.5, 64 cells are 16 square units. Smaller islands
        // are dropped, and regions under the merge size join a neighbour where they can.
        config.minRegionArea = 8 * 8;
        config.mergeRegionArea = 20 * 20;
        config.maxVertsPerPoly = 6;
        config.detailSampleDist = 6 * config.cs;
        config.detailSampleMaxError = config.ch;
        rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
        rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

        Owned<rcHeightfield> solid(rcAllocHeightfield());
        if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs, config.ch))
            return false;
        // Triangles start unwalkable, and marking sets those whose normal points up within the
        // slope limit. A floor wound the wrong way therefore stays unwalkable.
        std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
        rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, indices.data(), triangleCount,
                                areas.data());
        if (!rcRasterizeTriangles(&context, vertices, vertexCount, indices.data(), areas.data(), triangleCount, *solid,
                                  config.walkableClimb))
            return false;
        // Low obstacles become walkable first, then ledges and places without headroom are
        // cleared. In another order the first filter could bring cleared spans back.
        rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
        rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

        Owned<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
        if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) return false;
        // Shrinking the walkable area by the agent's radius is what keeps routes clear of walls.
        if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return false;
        // The regions are grown from this distance field, so it has to be built first, and after
        // the erosion that changes the area.
        if (!rcBuildDistanceField(&context, *compact)) return false;
        if (!rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) return false;

        Owned<rcContourSet> contours(rcAllocContourSet());
        if (!rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) return false;
        polys.reset(rcAllocPolyMesh());
        if (!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys)) return false;
        detail.reset(rcAllocPolyMeshDetail());
        if (!rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist, config.detailSampleMaxError, *detail))
            return false;
        // Recast leaves the flags for its caller to fill; left at zero, the query filter would
        // reject every polygon.
        for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;
        return polys->npolys > 0;
    }
};

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<vec3>& triangles, const NavMeshSettings& settings,
                                        std::string* failure) {
    if (triangles.size() < 3) return nullptr;
    Builder builder{settings};
    if (!builder.run(triangles)) return nullptr;

    // These parameters borrow the builder's arrays. dtCreateNavMeshData copies them, so the
    // builder has to live only until that call returns.
    dtNavMeshCreateParams params{};
    const rcPolyMesh& polys = *builder.polys;
    const rcPolyMeshDetail& detail = *builder.detail;
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // World units here, unlike the cell counts in the builder's config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.cs = builder.config.cs;
    params.ch = builder.config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // Among other checks, Detour refuses 65535 vertices or more, as polygons index them with 16
    // bits.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        constexpr const char* kTooLarge = "The navigation mesh is too large for one tile";
        if (failure)
            *failure = kTooLarge;
        else
            Log::error("{}", kTooLarge);
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->_settings = settings;
    Detour& d = *mesh->_detour;
    d.mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds; after a failure it is
    // still ours to free.
    if (dtStatusFailed(d.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    d.query.reset(dtAllocNavMeshQuery());
    if (dtStatusFailed(d.query->init(d.mesh.get(), kQueryNodes))) return nullptr;
    d.filter.setIncludeFlags(kWalkable);
    d.filter.setExcludeFlags(0);
    // Ends are snapped within a few agent radii across and two heights up and down.
    d.extents[0] = d.extents[2] = settings.agentRadius * 3;
    // Half sizes of the search box: by default 15 to each side and 6 up and down.
    d.extents[1] = settings.agentHeight * 2;
    return mesh;
}

std::optional<vec3> NavMesh::nearestPoint(vec3 point) const {
    dtPolyRef ref = 0;
    vec3 snapped;
    const Detour& d = *_detour;
    // Detour can succeed with a zero reference when the box holds no polygon, so both are checked.
    if (dtStatusFailed(d.query->findNearestPoly(&point.x, d.extents, &d.filter, &ref, &snapped.x)) || !ref) return std::nullopt;
    return snapped;
}

NavPath NavMesh::findPath(vec3 from, vec3 to) const {
    NavPath path;
    const Detour& d = *_detour;
    dtPolyRef startRef = 0, endRef = 0;
    vec3 start, end;
    if (dtStatusFailed(d.query->findNearestPoly(&from.x, d.extents, &d.filter, &startRef, &start.x)) || !startRef) return path;
    if (dtStatusFailed(d.query->findNearestPoly(&to.x, d.extents, &d.filter, &endRef, &end.x)) || !endRef) return path;

    std::vector<dtPolyRef> polys(kMaxPolys);
    int polyCount = 0;
    if (dtStatusFailed(d.query->findPath(startRef, endRef, &start.x, &end.x, &d.filter, polys.data(), &polyCount, kMaxPolys)) ||
        polyCount == 0)
        return path;
    path.status = NavPath::Status::Complete;
    // The corridor also ends early when it outgrows kMaxPolys or the search runs out of nodes, and
    // the route is then Partial too.
    if (polys[static_cast<std::size_t>(polyCount - 1)] != endRef) {
        // The destination is cut off: go as near as the last reachable polygon allows.
        vec3 nearest;
        d.query->closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], &end.x, &nearest.x, nullptr);
        end = nearest;
        path.status = NavPath::Status::Partial;
    }
    std::vector<vec3> corners(kMaxCorners);
    std::vector<unsigned char> flags(kMaxCorners);
    std::vector<dtPolyRef> refs(kMaxCorners);
    int cornerCount = 0;
    // Pulls the route tight through the corridor, leaving corners where it bends, plus both ends.
    if (dtStatusFailed(d.query->findStraightPath(&start.x, &end.x, polys.data(), polyCount, &corners[0].x, flags.data(),
                                                 refs.data(), &cornerCount, kMaxCorners))) {
        // The status was already set above, so it has to go back to Invalid.
        path.clear();
        return path;
    }
    path.corners.assign(corners.begin(), corners.begin() + cornerCount);
    return path;
}

}  // namespace engine
