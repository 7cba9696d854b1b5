#pragma once

namespace framework {

/// Scene changes after start-up: through the loader scene, which shows the versus screen before an arena.
class ILevelLoaderService {
public:
    virtual ~ILevelLoaderService() = default;
    /// The scene being loaded through the loader scene, or loaded last.
    virtual int LevelForLoad() const = 0;
    virtual void setLevelForLoad(int level) = 0;
    /// The scene to return to.
    virtual int LastSavedLevel() const = 0;
    virtual void setLastSavedLevel(int level) = 0;
    /// Loads `level` through the loader scene, unless it is the one recorded and `forceLoad` is false.
    virtual void LoadLevel(int level, bool forceLoad) = 0;
};

/// Scene build indexes that have a meaning of their own; every other index is an arena.
struct Scenes {
    static constexpr int Boot = 0;
    static constexpr int MainMenu = 1;
    static constexpr int Loader = 2;
    static constexpr int Tutorial = 4;
};

}  // namespace framework
