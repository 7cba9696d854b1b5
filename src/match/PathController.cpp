#include "match/PathController.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace match {

TL_COMPONENT(PathController);

glm::vec3 PathController::pointPosition(int index) const {
    return pathPoints[static_cast<std::size_t>(index)]->transform().position();
}

engine::GameObject* PathController::GetFirstPoint() const {
    return pathPoints.empty() ? nullptr : pathPoints.front().getOrNull();
}

engine::GameObject* PathController::GetLastPoint() const { return pathPoints.empty() ? nullptr : pathPoints.back().getOrNull(); }

int PathController::GetIndexOfPoint(const engine::GameObject* point) const {
    for (std::size_t i = 0; i < pathPoints.size(); ++i)
        if (pathPoints[i].getOrNull() == point) return static_cast<int>(i);
    return 0;
}

engine::GameObject* PathController::GetNextPoint(engine::GameObject* point) const {
    for (std::size_t i = 0; i + 1 < pathPoints.size(); ++i)
        if (pathPoints[i].getOrNull() == point) return pathPoints[i + 1].getOrNull();
    return point;
}

engine::GameObject* PathController::GetPrevPoint(engine::GameObject* point) const {
    for (std::size_t i = 1; i < pathPoints.size(); ++i)
        if (pathPoints[i].getOrNull() == point) return pathPoints[i - 1].getOrNull();
    return GetFirstPoint();
}

glm::vec3 PathController::GetCatmullRomPosition(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f *
           (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 + (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

int PathController::usableCount() const {
    int n = 0;
    while (n < static_cast<int>(pathPoints.size()) && pathPoints[static_cast<std::size_t>(n)]) ++n;
    return n;
}

glm::vec3 PathController::GetPositionOnSpline(float u, int segment) const {
    // A missing point object ends the path: neighbours are taken among the points before it.
    const int n = usableCount();
    if (n == 0) return glm::vec3(0);
    auto at = [&](int i) { return pointPosition(std::clamp(i, 0, n - 1)); };
    return GetCatmullRomPosition(u, at(segment - 1), at(segment), at(segment + 1), at(segment + 2));
}

void PathController::CalcLength() {
    const int n = static_cast<int>(pathPoints.size());
    if (n == 0) return;
    length = 0;
    SegmentLength.assign(static_cast<std::size_t>(n), 0.0f);
    bool first = true;
    glm::vec3 previous{0};
    const int usable = usableCount();
    for (int i = 0; i < usable; ++i) {
        SegmentLength[static_cast<std::size_t>(i)] = length;
        if (i == usable - 1) break;
        for (int k = 0; k < kSubSegmentCount; ++k) {
            const glm::vec3 sample = GetPositionOnSpline(static_cast<float>(k) * 0.25f, i);
            if (first) previous = sample;
            first = false;
            length += glm::distance(previous, sample);
            previous = sample;
        }
    }
    SegmentLength[static_cast<std::size_t>(n - 1)] = length;
}

glm::vec3 PathController::GetPositionByPath(float progress) {
    if (SegmentLength.empty()) CalcLength();
    if (SegmentLength.empty()) return glm::vec3(0);
    progress = std::clamp(progress, 0.0f, SegmentLength.back());
    // Every step of every tank on a path asks for its target here, so each point's position is read once: the walk
    // hands the curve the ends of the chord that holds the progress and the point before them, exactly the points
    // GetPositionOnSpline would pick, and of the points further on only asks whether the next one is there.
    float a = 0;
    glm::vec3 before{0};  // point i - 2, or the first point
    glm::vec3 from{0};    // point i - 1
    for (std::size_t i = 1; i < pathPoints.size() && pathPoints[i]; ++i) {
        if (i == 1) before = from = pointPosition(0);
        const glm::vec3 to = pointPosition(static_cast<int>(i));
        const float b = a + glm::distance(from, to);
        // A chord of length 0 (two points in one place) holds no progress.
        if (b > a && progress <= b) {
            const bool nextThere = i + 1 < pathPoints.size() && pathPoints[i + 1];
            const glm::vec3 after = nextThere ? pointPosition(static_cast<int>(i) + 1) : to;
            return GetCatmullRomPosition((progress - a) / (b - a), before, from, to, after);
        }
        a = b;
        before = from;
        from = to;
    }
    engine::GameObject* last = GetLastPoint();
    return last ? last->transform().position() : glm::vec3(0);
}

void PathController::InitFromNavMeshPath(const std::vector<glm::vec3>& corners, engine::GameObject& parent) {
    for (auto& point : pathPoints)
        if (point) point->destroy();
    pathPoints.clear();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        engine::GameObject& point = parent.createChild("path_point_" + std::to_string(i) + "_for_" + gameObject().name());
        point.transform().setPosition(corners[i]);
        pathPoints.emplace_back(&point);
    }
}

}  // namespace match
