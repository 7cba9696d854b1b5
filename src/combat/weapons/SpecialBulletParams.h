#pragma once

#include "engine/core/Fields.h"
#include "protocol/Value.h"

#include <optional>
#include <string>

namespace combat {

/// A special bullet that an ability loads into the primary weapon for `count` shots: its template, speed, damage
/// modifier, life, explosions and the data of its kind.
struct SpecialBulletParams {
    std::string bulletPrefab;
    int count = 0;  ///< shots left; 0 or less means none loaded
    float damageMod = 1;
    /// The values of the bullet's kind, in the order that kind reads them; none for a plain bullet.
    std::optional<protocol::ValueList> data;
    int explosionCount = 1;
    float lifeTime = 10;
    float speed = 200;
    bool useMainReload = false;

    void describe(engine::Fields& fields) {
        fields.add("bulletPrefab", bulletPrefab);
        fields.add("count", count);
        fields.add("damageMod", damageMod);
        fields.add("explosionCount", explosionCount);
        fields.add("lifeTime", lifeTime);
        fields.add("speed", speed);
        fields.add("useMainReload", useMainReload);
    }
};

}  // namespace combat
