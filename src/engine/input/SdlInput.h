#pragma once

union SDL_Event;

namespace engine {

/// Passes one window event to Input: keys, mouse, touch and text. `windowHeight` (pixels) turns the window's
/// downward y into the game's upward y. Returns false for events that are not input.
bool FeedSdlInputEvent(const SDL_Event& event, int windowWidth, int windowHeight);

}  // namespace engine
