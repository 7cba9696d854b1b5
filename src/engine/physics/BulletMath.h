#pragma once

#include "engine/core/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

/// Our vectors and Bullet's. Bullet's maths is handedness-neutral, so the numbers pass through unchanged.
namespace engine::bullet {

inline btVector3 ToBt(vec3 v) { return {v.x, v.y, v.z}; }
inline vec3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const quat& q) { return {q.x, q.y, q.z, q.w}; }
inline quat FromBt(const btQuaternion& q) {
    return quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()));
}
inline btTransform Pose(vec3 position, const quat& rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

}  // namespace engine::bullet
