#pragma once

#include "Driver.h"

#include "engine/core/Math.h"

#include <vector>

namespace app {
class Game;
}

namespace engine {
class Button;
}

namespace driver {

/// The commands that act on the running game: real input through hit testing, what the interface shows, pictures.
void AddGameCommands(Driver& driver, app::Game& game);
/// `career MATCHES`: plays match after match from the lobby as a steady player would, and ends on the battle tab once
/// the last one is over and the lobby's chores are done (`career 0` does only the chores).
void AddCareerCommand(Driver& driver, app::Game& game);

/// A tap at a point of the screen: pressed in one frame, let go in the next.
void Press(Driver& d, engine::vec2 at);
/// Whether `inner` is `outer` or lies inside it.
bool IsInside(const engine::GameObject* inner, const engine::GameObject& outer);
/// Whether a tap at the middle of the interface object `object` would reach it rather than what covers it.
bool Reaches(app::Game& game, const engine::GameObject& object);

/// A button that a tap at its middle would reach: shown, pressable and not covered by anything else.
struct ReachableButton {
    engine::Button* button = nullptr;
    engine::vec2 centre{0};
};
std::vector<ReachableButton> ReachableButtons(app::Game& game);

/// Puts the driver's player in charge of the battles (it chooses a tank, drives, aims and fires), or takes it off.
void SetAutopilot(app::Game& game, bool on);

/// Runs the game's frames for the driver, with or without real time.
class GameHost final : public DriverHost {
public:
    explicit GameHost(app::Game& game) : _game(game) {}
    engine::World& world() override;
    void frame(double seconds, bool draw) override;

private:
    app::Game& _game;
};

}  // namespace driver
