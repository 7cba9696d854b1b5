#pragma once

#include <string>

namespace server {

/// A PNG picture of `size` by `size` pixels for a user id: a two-tone badge whose colours come from the id, so
/// that each sandboxed social user has a recognisable picture.
std::string AvatarPicturePng(const std::string& userId, int size);

}  // namespace server
