#pragma once

#include "data/settings/GameSettings.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/UISystemSettings.h"
#include "match/GameTypes.h"
#include "match/MatchContext.h"
#include "match/TandemMultiplayerService.h"
#include "services/tutorial/ITutorialService.h"
#include "services/tutorial/TutorialSettings.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}

namespace match {

class BaseGameMode;
class CapturePointAnimation;
class CapturePointController;
class GameController;
class GameModeManager;
class PathController;
class ZonePoles;

/// The match of an arena scene. It makes the match controller and the mode manager when the scene wakes and
/// registers them with the game service; the room's mode, with the capture points beneath `capturePoints` and
/// their zone poles, is made when the manager switches it on. It builds the bots' navigation mesh from the arena's
/// solid parts and runs the whole match once a frame.
class MatchArena final : public framework::DIBehaviour, private IBattleScreens {
public:
    TL_OWN_FRAME_STEPS(MatchArena)

    MatchArena();
    ~MatchArena() override;

    void describe(engine::Fields& fields) override;

    /// The two sides' paths, index = side; point 0 is the side's base.
    std::vector<engine::Ref<PathController>> pathControllers;
    /// The points in the order that names them C, B, A. A point's first child marks its centre and holds the
    /// trigger sphere somewhere below; every direct child gets a zone pole.
    engine::Ref<engine::GameObject> capturePoints;
    std::shared_ptr<engine::Template> zonePolePrefab;
    /// The part of a pole that takes the owner's colour, with everything below it; the whole pole without one.
    std::string zonePoleTintedPart = "Flag";
    /// In the tutorial the first bots wait for the tutorial to allow them.
    bool canSpawnTutorialBots = false;
    /// The layers whose solid, unmoving colliders the bots' navigation mesh is cut from.
    std::int32_t navigationLayers = 1;

    GameController* controller() const { return _controller.get(); }
    GameModeManager* manager() const { return _manager.get(); }
    BaseGameMode* mode() const { return _mode.get(); }
    CapturePointController* points() const { return _points.get(); }
    MatchContext& context() { return _context; }

protected:
    void onAppInitialized() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    BaseGameMode* makeMode(GameMode gameMode);
    /// The tutorial's places for the tanks of its battles.
    void PlaceTutorial();
    void makeCapturePoints();
    /// Reads ahead the screens that the battle opens once it has begun, with all that they show.
    void PreloadBattleScreens();
    void ShowTankChooseScreen(std::optional<float> startTimer) override;

    framework::Inject<IGameService> _gameService{this};
    framework::Inject<ITandemMultiplayerService> _multiplayer{this};
    framework::Inject<data::GameSettings> _settings{this};
    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<services::ITutorialService> _tutorial{this};
    framework::Inject<services::TutorialSettings> _tutorialSettings{this};
    framework::Inject<framework::UISystemSettings> _uiSettings{this};

    PointCaptureSettings _capture;
    MatchContext _context;
    std::unique_ptr<GameController> _controller;
    std::unique_ptr<BaseGameMode> _mode;
    std::unique_ptr<CapturePointController> _points;
    std::vector<std::unique_ptr<ZonePoles>> _poles;
    std::vector<std::unique_ptr<CapturePointAnimation>> _animations;
    std::unique_ptr<GameModeManager> _manager;
};

}  // namespace match
