#pragma once

#include <string>

namespace services {

/// The fields of the player record that the back-end keeps in step with the server. Each setter saves the record.
class IBackendAccountData {
public:
    virtual ~IBackendAccountData() = default;
    virtual std::string BackendId() const = 0;
    virtual void setBackendId(const std::string& id) = 0;
    virtual std::string AvatarUrl() const = 0;
    virtual void setAvatarUrl(const std::string& url) = 0;
    /// The best place ever reached on the global board, 0-based; the largest integer before the first.
    virtual int maxLeaderBoardPosition() const = 0;
    virtual void setMaxLeaderBoardPosition(int position) = 0;
};

}  // namespace services
