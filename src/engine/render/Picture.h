#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Pixels in memory: 8-bit RGBA, rows from the top down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }

    /// Reads a PNG or JPEG file; throws AssetError naming the file when it cannot.
    static Picture Load(const std::filesystem::path& path);
    /// Decodes a PNG or JPEG held in memory; `name` is for the error message.
    static Picture Decode(const void* data, std::size_t size, const std::string& name);
    /// Rasterises an SVG file to fit the given size in pixels, keeping its proportions.
    static Picture LoadSvg(const std::filesystem::path& path, int width, int height);
    /// Writes a PNG; throws std::runtime_error when it cannot.
    void savePng(const std::filesystem::path& path) const;
    /// The bytes of the PNG that savePng would write.
    std::vector<std::uint8_t> encodePng() const;
};

}  // namespace engine
