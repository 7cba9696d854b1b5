/*
 * Reads a key from a folder or, when no key file opens there, makes one and stores it, so later
 * calls with that folder return the same bytes.
 */
#include "server/relay/TicketKeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace server::relay {

std::filesystem::path TicketKeyPath(const std::filesystem::path& folder) { return folder / "ticket.key"; }

protocol::TicketKey LoadOrCreateTicketKey(const std::filesystem::path& folder) {
    const auto path = TicketKeyPath(folder);
    if (std::ifstream in{path, std::ios::binary}) {
        protocol::TicketKey key{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file of 31 bytes or fewer, even an empty one, stops the load with an exception instead
        // of being replaced by a new key.
        if (key.size() < 32) throw std::runtime_error("ticket key file " + path.string() + " is too short");
        return key;
    }
    std::filesystem::create_directories(folder);
    const protocol::TicketKey key = protocol::MakeTicketKey();
    // Written under a temporary name with owner-only rights, then moved into place whole.
    const auto temporary = path.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw std::runtime_error("cannot write " + temporary);
    // A short write counts as failure, and the flush to disk comes before the rename so that the
    // final name never refers to unsaved data.
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write " + temporary);
    std::filesystem::rename(temporary, path);
    return key;
}

}  // namespace server::relay
