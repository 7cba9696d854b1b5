#pragma once

#include "engine/render/Picture.h"

#include <string>

struct SDL_Window;

namespace engine {

class World;

struct DisplayOptions {
    std::string title = "Treadline";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    /// Multisampling of the window's pixels; 0 for none. Falls back to none when the driver has no such mode. The
    /// game's window has none: the 3D scene smooths its own edges at medium and high quality, and the interface's
    /// shapes are smooth by themselves.
    int samples = 0;
    bool vsync = false;
};

/// The game's window with its OpenGL ES 3.0 context. With SDL_VIDEODRIVER=offscreen it has no screen but draws
/// all the same, which is how tests and the driver take pictures.
class Display final {
public:
    /// Opens the window; throws std::runtime_error when there is no video device or no GLES 3 context.
    explicit Display(const DisplayOptions& options = {});
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    /// The open window, or null.
    static Display* current();
    /// Counts the GL contexts made so far: GL names from an older one mean nothing in the current one.
    static unsigned contextGeneration();

    /// Hands the waiting events to Input. Minimising pauses `world` and restoring resumes it; losing the focus only
    /// releases the held keys. Returns false once the window was asked to close.
    bool pollEvents(World* world);
    bool closeRequested() const { return _closeRequested; }
    bool minimised() const { return _minimised; }
    bool focused() const { return _focused; }

    /// The drawable size in pixels.
    int width() const { return _width; }
    int height() const { return _height; }
    void resize(int width, int height);

    /// Shows what was drawn since the last present.
    void present();
    /// What has been drawn into the frame so far: the 3D pass and everything drawn after it.
    Picture capture() const;
    /// The OpenGL ES version and renderer, as the driver names them.
    const std::string& glVersion() const { return _glVersion; }
    const std::string& glRenderer() const { return _glRenderer; }
    /// Whether the renderer is a software one, which some effects avoid.
    bool softwareRenderer() const { return _software; }

private:
    void refreshSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width = 0;
    int _height = 0;
    bool _closeRequested = false;
    bool _minimised = false;
    bool _focused = true;
    bool _software = false;
    std::string _glVersion, _glRenderer;
};

}  // namespace engine
