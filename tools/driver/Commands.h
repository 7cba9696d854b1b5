#pragma once

#include "Driver.h"

namespace app {
class Game;
}

namespace driver {

/// The commands that act on the running game: real input through hit testing, what the interface shows, pictures.
void AddGameCommands(Driver& driver, app::Game& game);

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
