#pragma once

#include <filesystem>

#include "protocol/Ticket.h"

namespace server::relay {

/// The ticket key kept in `folder`: read when there, else made, written readable by the owner only, and returned.
protocol::TicketKey LoadOrCreateTicketKey(const std::filesystem::path& folder);

/// The file that LoadOrCreateTicketKey keeps the key in.
std::filesystem::path TicketKeyPath(const std::filesystem::path& folder);

}  // namespace server::relay
