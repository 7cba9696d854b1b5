#pragma once

namespace data {

class DBManager;
class UserDBManager;
class IAssetSource;
class IClock;
struct RandomStreams;
struct GameSettings;

/// What the tables of both databases reach besides their own rows: each other, the tuning asset, the clock, the
/// random streams and the assets. Everything here comes in from outside, so one seed and one clock give one outcome.
struct DataContext {
    DBManager* game = nullptr;
    UserDBManager* user = nullptr;
    const GameSettings* settings = nullptr;
    IClock* clock = nullptr;
    RandomStreams* random = nullptr;
    const IAssetSource* assets = nullptr;
};

}  // namespace data
