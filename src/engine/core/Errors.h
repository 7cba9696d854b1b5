#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Thrown when an empty or destroyed reference is followed.
class EmptyReference final : public std::runtime_error {
public:
    explicit EmptyReference(const std::string& what) : std::runtime_error(what) {}
};

/// A file that cannot be read as what it should be; the message names the file and the line.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
