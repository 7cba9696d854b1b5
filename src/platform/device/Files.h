#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Replaces `path` with `bytes` so that a crash leaves either the old file or the new one, never a mixture:
/// the bytes go to a temporary file beside it, reach the disk, and are renamed over it.
/// `ownerOnly` makes the file readable by its owner alone. Throws std::runtime_error on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, bool ownerOnly = false);

/// The whole file, or none when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

/// Where the game keeps its files: `--data DIR` puts everything under DIR (two clients on one machine give two
/// folders); otherwise the XDG folders of the user.
struct DataFolders {
    std::filesystem::path data;   ///< Persistent: preferences, the player database, the device id.
    std::filesystem::path cache;  ///< May be deleted at any time.

    /// Makes the folders (owner-only) if needed. `dataDir` empty means the XDG folders.
    static DataFolders Resolve(const std::filesystem::path& dataDir = {});
};

/// Holds a data folder for one game at a time, for as long as it lives; the system lets go of it when the process
/// ends however it ends. Throws std::runtime_error naming the folder when another game holds it.
class DataFolderLock final {
public:
    explicit DataFolderLock(const std::filesystem::path& dataFolder);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    int _fd = -1;
};

/// This data folder's device id: random, made at first use, kept owner-only in the folder. It is the player's
/// only credential: never log it.
std::string LoadOrMakeDeviceId(const std::filesystem::path& dataFolder);

/// Opens an http, https or mailto address with the desktop's opener, without a shell, and returns at once. False
/// when the address is refused or the opener cannot be started.
bool OpenAddress(const std::string& address, const std::string& opener = "xdg-open");

}  // namespace platform
