/*
 * Gives the game its local storage: owner-only folders, a lock against a second instance, atomic
 * file replacement and a lasting device id; it also opens addresses and files in an outside
 * program. DataFolderLock and LoadOrMakeDeviceId need a folder that already exists, which
 * DataFolders::Resolve creates. Failed writes throw, whereas a file that cannot be opened for
 * reading gives an empty optional, and a refused or failed launch returns false.
 */
#include "platform/device/Files.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace platform {
namespace {

constexpr int kDeviceIdBytes = 16;

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        // One write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the
        // other 6. An interrupting signal is no failure.
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("cannot write " + path.string());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
    // Only an absolute path is taken from the variable. Otherwise the fallback is joined to HOME,
    // or to the current folder when HOME is unset or empty.
    if (const char* set = std::getenv(variable); set && *set == '/') return std::filesystem::path(set) / "treadline";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallback / "treadline";
}

void MakeOwnerOnlyFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // Also tightens a folder that already existed, since create_directories leaves its mode alone.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, bool ownerOnly) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // The temporary file sits beside the target because rename can replace a file in one step only
    // within one file system.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("cannot write beside " + path.string());
    try {
        // mkstemp makes the file owner-only, so only the other case needs a change, to let
        // everyone read it.
        if (!ownerOnly) ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
        WriteAll(fd, bytes, path);
        // The contents must be on disk before the rename; otherwise a power cut could leave the
        // final name on incomplete bytes.
        if (::fsync(fd) != 0) throw std::runtime_error("cannot flush " + path.string());
    } catch (...) {
        ::close(fd);
        ::unlink(pattern.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        ::unlink(pattern.c_str());
        throw std::runtime_error("cannot replace " + path.string());
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file gives an empty string, which callers can tell from nullopt.
    bytes << in.rdbuf();
    return bytes.str();
}

DataFolders DataFolders::Resolve(const std::filesystem::path& dataDir) {
    DataFolders folders;
    if (!dataDir.empty()) {
        folders.data = dataDir;
        folders.cache = dataDir / "cache";
    } else {
        folders.data = XdgFolder("XDG_DATA_HOME", ".local/share");
        folders.cache = XdgFolder("XDG_CACHE_HOME", ".cache");
    }
    try {
        MakeOwnerOnlyFolder(folders.data);
        MakeOwnerOnlyFolder(folders.cache);
    } catch (const std::filesystem::filesystem_error& error) {
        throw std::runtime_error("cannot use " + error.path1().string() + " for the player's data (" + error.code().message() +
                                 "); give the game a folder it may write with --data DIR");
    }
    return folders;
}

DataFolderLock::DataFolderLock(const std::filesystem::path& dataFolder) {
    const auto path = dataFolder / "game.lock";
    // Close-on-exec keeps a program started by Spawn from inheriting the descriptor, which would
    // hold the lock after the game ends.
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) throw std::runtime_error("cannot write to the data folder " + dataFolder.string());
    // LOCK_NB refuses at once instead of waiting. The destructor does not run when the constructor
    // throws, so the descriptor is closed here.
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(_fd);
        _fd = -1;
        throw std::runtime_error("another game is already running on the data folder " + dataFolder.string() +
                                 "; close it, or give this one its own folder with --data DIR");
    }
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

std::string LoadOrMakeDeviceId(const std::filesystem::path& dataFolder) {
    const auto path = dataFolder / "device-id";
    // Only the length is checked: 32 characters, two per byte. Another length, such as 33 with a
    // trailing newline, leads to a new id.
    if (auto kept = ReadWholeFile(path); kept && kept->size() == 2 * kDeviceIdBytes) return *kept;
    unsigned char bytes[kDeviceIdBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a device id");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // The high half comes first: 0xAF gives a, then f.
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    WriteFileAtomically(path, id, /*ownerOnly=*/true);
    return id;
}

namespace {
/// Starts `opener` with one argument, without a shell, and reaps it off the main thread.
bool Spawn(const std::string& opener, const std::string& argument) {
    std::string program = opener;
    std::string copy = argument;
    char* argv[] = {program.data(), copy.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener may take its time handing the address on.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    // True means that the opener was started; its exit status is not reported.
    return true;
}
}  // namespace

bool OpenAddress(const std::string& address, const std::string& opener) {
    const bool allowed =
        address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0 || address.rfind("mailto:", 0) == 0;
    if (!allowed || address.find_first_of("\r\n") != std::string::npos) return false;
    return Spawn(opener, address);
}

bool OpenFile(const std::filesystem::path& file, const std::string& opener) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    // An absolute path starts with a slash, so a file named like an option is not read as one.
    return Spawn(opener, std::filesystem::absolute(file, error).string());
}

}  // namespace platform
