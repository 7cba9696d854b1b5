#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace match {

/// An ordered list of points with a uniform Catmull-Rom curve through them. Each side of a battle has one: tanks
/// spawn on it and drive along it; a bot builds a private one from a navigation route. "Progress" is a distance
/// along the path from its first point.
class PathController final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(PathController)

    void describe(engine::Fields& fields) override { fields.add("pathPoints", pathPoints); }

    std::vector<engine::Ref<engine::GameObject>> pathPoints;
    /// Entry i: the curve's length from the first point to point i, measured on samples; the last is the whole.
    std::vector<float> SegmentLength;
    float length = 0;

    engine::GameObject* GetFirstPoint() const;
    engine::GameObject* GetLastPoint() const;
    /// 0 when the point is not on the path.
    int GetIndexOfPoint(const engine::GameObject* point) const;
    /// The point itself when it is the last or not on the path.
    engine::GameObject* GetNextPoint(engine::GameObject* point) const;
    /// The first point when it is the first or not on the path.
    engine::GameObject* GetPrevPoint(engine::GameObject* point) const;

    /// The curve between point `segment` and the next, u from 0 to 1; the origin for a path without points.
    glm::vec3 GetPositionOnSpline(float u, int segment) const;
    static glm::vec3 GetCatmullRomPosition(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);

    void CalcLength();
    /// The position at `progress`, which picks the curve parameter along straight chords between the points.
    glm::vec3 GetPositionByPath(float progress);

    /// Replaces the points with one new object per corner of a route, under `parent`. The caller measures.
    void InitFromNavMeshPath(const std::vector<glm::vec3>& corners, engine::GameObject& parent);

protected:
    void start() override { CalcLength(); }

private:
    static constexpr int kSubSegmentCount = 5;
    glm::vec3 pointPosition(int index) const;
    /// The points before the first missing one.
    int usableCount() const;
};

}  // namespace match
