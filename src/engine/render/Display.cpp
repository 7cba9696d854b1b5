/*
 * Opens an SDL window with an OpenGL ES 3.0 context, turns SDL's events into window state and
 * input, and reads the drawn picture back. The constructor makes the window and context first,
 * then hands Input and Screen small switches that call SDL; the destructor takes those back before
 * it shuts video down. The drawable size in pixels is kept in one place and used three ways: it is
 * passed on to Screen, it scales mouse positions, and it sizes the captured picture.
 */
#include "engine/render/Display.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Gl.h"
#include "engine/render/Screen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace engine {
namespace {
// Both are changed only at the end of a constructor that succeeded, so a Display that failed to
// open is never seen as current and does not count as a generation.
Display* gCurrent = nullptr;
unsigned gGeneration = 0;

// SDL reads these attributes when it creates the window, so they must be set before that call.
// Returns null on failure; the caller destroys the window.
SDL_Window* OpenWindow(const DisplayOptions& options, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Set even for 0 samples: attributes outlast a call, and the second try must undo those of the
    // first.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                            flags);
}
bool IsScreenless(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

/// Whether SDL_VIDEODRIVER names `driver`, alone or in its list.
bool Asked(std::string_view driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked) return false;
    std::string_view list(asked);
    // Compares whole names and ignores case: "x11,Offscreen" is tried as "x11", then as
    // "Offscreen", which matches "offscreen".
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        // The sizes are compared first because a piece of the list has no terminating null of its
        // own.
        if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}
}  // namespace

Display::Display(const DisplayOptions& options) {
    // Under X11, ask for an EGL context, as on every other platform we draw on.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Keeps SDL from making touches out of the mouse and mouse events out of touches, so that one
    // press does not arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    // With no screen to reach, video falls back to drawing where nobody sees it; that is taken only when asked for.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && IsScreenless(driver) && !Asked(driver)) {
        // A constructor that throws gets no destructor call, so each failing path from here on
        // undoes its own steps.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(
            "no display to open the window on: start the game from a desktop session, where DISPLAY or "
            "WAYLAND_DISPLAY names one");
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    _window = OpenWindow(options, options.samples);
    if (_window) _context = SDL_GL_CreateContext(_window);
    // Either the window or the context may have failed. The window goes too, because multisampling
    // is part of the pixel format it was created with. With 0 samples asked for there is no second
    // try.
    if (!_context && options.samples > 0) {
        if (_window) SDL_DestroyWindow(_window);
        _window = OpenWindow(options, 0);
        if (_window) _context = SDL_GL_CreateContext(_window);
    }
    if (!_window || !_context) {
        // Copied before the cleanup, whose SDL calls may replace the error text.
        const std::string reason = SDL_GetError();
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no OpenGL ES 3.0 window: " + reason);
    }
    // The swap interval and the GL strings below need a current context.
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    _glRenderer = renderer ? renderer : "";
    _glVersion = version ? version : "";
    _software =
        renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") || std::strstr(renderer, "Software"));
    Log::info("Display: {} on {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)), renderer ? renderer : "?",
              SDL_GetCurrentVideoDriver());
    refreshSize();
    Input::setTextInputSwitch([](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); });
    // SDL may start with text input on; from here it is on only when the switch asks for it.
    SDL_StopTextInput();
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &dpi, nullptr, nullptr) == 0) Screen::setDpi(dpi);
    Screen::setSleepSwitch(
        [](SleepTimeout timeout) { timeout == SleepTimeout::NeverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
    // Sets the timeout Screen already holds once more, now that there is a switch to carry it to
    // SDL.
    Screen::setSleepTimeout(Screen::sleepTimeout());
    ++gGeneration;
    gCurrent = this;
}

Display::~Display() {
    if (gCurrent == this) gCurrent = nullptr;
    Input::setTextInputSwitch({});
    Screen::setSleepSwitch({});
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Display* Display::current() { return gCurrent; }
unsigned Display::contextGeneration() { return gGeneration; }

// The drawable size can be larger than the window's: a window of 1280 points on a screen of double
// density gives a width of 2560.
void Display::refreshSize() {
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
    Screen::setSize(_width, _height);
}

void Display::resize(int width, int height) {
    SDL_SetWindowSize(_window, width, height);
    refreshSize();
}

// Empties the whole queue even after a close request, so later events are still handled. The
// request is never taken back: once it is made, each further call returns false. `world` may be
// null; then only the window's own state changes.
bool Display::pollEvents(World* world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            _closeRequested = true;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: _closeRequested = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: refreshSize(); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimised = true;
                    if (world) world->setPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    // A window that is shown or maximised without having been minimised leaves the
                    // world's pause as it is.
                    if (_minimised && world) world->setPaused(false);
                    _minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Not a pause: the game goes on, but no key stays stuck down.
                    _focused = false;
                    Input::releaseAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
                default: break;
            }
            continue;
        }
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
        // Mouse events come in window points; the drawable may have more pixels on a dense screen.
        if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
            // For a window 1280 points wide with 2560 pixels, sx is 2 and x = 100 becomes 200. A
            // window of size 0 keeps the position unscaled instead of dividing by zero.
            const float sx = windowWidth > 0 ? static_cast<float>(_width) / static_cast<float>(windowWidth) : 1.0f;
            const float sy = windowHeight > 0 ? static_cast<float>(_height) / static_cast<float>(windowHeight) : 1.0f;
            if (event.type == SDL_MOUSEMOTION) {
                event.motion.x = static_cast<Sint32>(static_cast<float>(event.motion.x) * sx);
                event.motion.y = static_cast<Sint32>(static_cast<float>(event.motion.y) * sy);
            } else {
                event.button.x = static_cast<Sint32>(static_cast<float>(event.button.x) * sx);
                event.button.y = static_cast<Sint32>(static_cast<float>(event.button.y) * sy);
            }
        }
        FeedSdlInputEvent(event, _width, _height);
    }
    return !_closeRequested;
}

void Display::present() { SDL_GL_SwapWindow(_window); }

// Call it before present(): after the swap the contents of the back buffer are undefined. It
// leaves the window's framebuffer bound.
Picture Display::capture() const {
    Picture image;
    image.width = _width;
    image.height = _height;
    image.rgba.resize(static_cast<std::size_t>(_width) * _height * 4);
    std::vector<std::uint8_t> rows(image.rgba.size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row up; pictures go from the top down.
    const std::size_t stride = static_cast<std::size_t>(_width) * 4;
    // With a height of 720, picture row 0 comes from GL row 719.
    for (int y = 0; y < _height; ++y)
        std::memcpy(&image.rgba[static_cast<std::size_t>(y) * stride], &rows[static_cast<std::size_t>(_height - 1 - y) * stride],
                    stride);
    // Blending can leave any alpha in the framebuffer; the picture is made opaque whatever was
    // drawn.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace engine
