#pragma once

#include <filesystem>
#include <string>

namespace gamedb {

/// Reads gamedata/roster.yaml and gamedata/balance.yaml and writes "<out>/game_<version>.db" and "<out>/db_ver".
/// Throws std::runtime_error naming the file and the value that is wrong.
void BuildGameDatabase(const std::filesystem::path& gamedata, const std::filesystem::path& out);

}  // namespace gamedb
