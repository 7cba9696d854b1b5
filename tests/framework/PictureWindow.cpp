/*
 * Opens one engine display and saves what it shows as PNG files; a failed opening is kept as text,
 * so failure() must be empty before save() is called.
 */
#include "PictureWindow.h"
#include "PictureOptions.h"

#include "engine/render/Display.h"

namespace framework {

struct PictureWindow::Window {
    engine::Display display{
        engine::DisplayOptions{.width = testing::PictureSize().x, .height = testing::PictureSize().y, .samples = 0}};
};

PictureWindow::PictureWindow() {
    try {
        _window = std::make_unique<Window>();
    } catch (const std::exception& error) {
        _failure = error.what();
    }
}

// Defaulted here because unique_ptr can only delete Window where the type is complete.
PictureWindow::~PictureWindow() = default;

void PictureWindow::save(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    _window->display.capture().savePng(file);
}

}  // namespace framework
