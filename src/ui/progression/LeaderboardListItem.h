#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "platform/backend/BackendClient.h"
#include "platform/http/HttpClient.h"

#include <cstddef>
#include <optional>
#include <string>

namespace ui::progression {

class RankItem;

/// One row of the leaderboard: place with its medal, the change of place, the name, the rating with its badge and,
/// for friends, the profile picture.
class LeaderboardListItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(LeaderboardListItem)

    static constexpr const char* kNoName = "No Name";
    /// The avatar shows the picture's lower-left square of this many pixels.
    static constexpr int kAvatarSize = 200;
    /// A larger answer is no profile picture.
    static constexpr std::size_t kMaxAvatarBytes = 2u << 20;

    void describe(engine::Fields& fields) override;

    void Init(const platform::LeaderboardEntry& entry, int deltaPosition, bool isFriend, bool isPlayer);

    /// Whether an avatar address may be fetched: http or https only.
    static bool IsFetchableAddress(const std::string& address);
    const std::string& AvatarUrl() const { return _avatarUrl; }

private:
    void LoadAvatar(const std::string& accountId);
    void ShowAvatar(const std::string& accountId, const std::string& bytes);

    engine::Ref<engine::Label> _position, _playerName, _raiting;
    engine::Ref<RankItem> _rankItem;
    engine::Ref<engine::Image> _positionIcon, _bgImage, _avatar;
    engine::Ref<engine::GameObject> _upHolder, _downHolder;
    engine::Ref<engine::Label> _upText, _downText;
    engine::Color _firstPlaceColor, _secondPlaceColor, _thirdPlaceColor, _evenColor, _oddColor, _leaderColor, _nonLeaderColor;
    std::string _avatarUrl;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<platform::HttpClient> _http{this};
};

}  // namespace ui::progression
