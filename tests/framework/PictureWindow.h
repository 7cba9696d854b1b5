#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace framework {

/// A hidden window of 1280 x 720 (or the size that the picture options ask for) with the game's drawing context; its own file
/// keeps the window's headers away from the interface's, which share class names.
class PictureWindow {
public:
    PictureWindow();
    ~PictureWindow();
    /// Why there is no window, or empty when there is one.
    const std::string& failure() const { return _failure; }
    void save(const std::filesystem::path& file) const;

private:
    struct Window;
    std::unique_ptr<Window> _window;
    std::string _failure;
};

}  // namespace framework
