/*
 * Fills one board row from a back-end entry and, for friends, brings in the profile picture. Init
 * sets place, colours, arrows, name, value and rank, and may run again on the same row; it hands
 * friends that have an address to LoadAvatar. That either reuses a sprite the canvas already holds
 * or sends a request, whose answer ShowAvatar decodes, crops and stores under the account id.
 * _avatarUrl ties request and answer together: a picture is used only while the row still holds
 * the address it was requested for.
 */
#include "ui/progression/LeaderboardListItem.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/settings/GameSettings.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/core/App.h"
#include "platform/http/HttpClient.h"
#include "ui/progression/EnterNameDialog.h"
#include "ui/progression/RankItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace ui::progression {

TL_COMPONENT(LeaderboardListItem);

namespace {
// An empty text counts as blank too, since all_of holds for an empty range. The lambda takes
// unsigned char because isspace is undefined for negative values, which the bytes of a non-ASCII
// name can be.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

bool LeaderboardListItem::IsFetchableAddress(const std::string& address) {
    auto startsWith = [&address](std::string_view scheme) {
        if (address.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

void LeaderboardListItem::describe(engine::Fields& fields) {
    fields.add("_position", _position);
    fields.add("_playerName", _playerName);
    fields.add("_raiting", _raiting);
    fields.add("_rankItem", _rankItem);
    fields.add("_positionIcon", _positionIcon);
    fields.add("_bgImage", _bgImage);
    fields.add("_avatar", _avatar);
    fields.add("_upHolder", _upHolder);
    fields.add("_downHolder", _downHolder);
    fields.add("_upText", _upText);
    fields.add("_downText", _downText);
    fields.add("_firstPlaceColor", _firstPlaceColor);
    fields.add("_secondPlaceColor", _secondPlaceColor);
    fields.add("_thirdPlaceColor", _thirdPlaceColor);
    fields.add("_evenColor", _evenColor);
    fields.add("_oddColor", _oddColor);
    fields.add("_leaderColor", _leaderColor);
    fields.add("_nonLeaderColor", _nonLeaderColor);
}

void LeaderboardListItem::Init(const platform::LeaderboardEntry& entry, int deltaPosition, bool isFriend, bool isPlayer) {
    // A freshly made card is filled before it wakes.
    if (!started()) framework::App::inject(*this);
    // Positions count from 0: the first place has position 0, reads "1" and takes the even colour.
    // Positions 0 to 2 are the leaders with a medal.
    const int position = entry.position;
    if (_position) _position->setText(fmt::format("{}", position + 1));
    if (_bgImage) _bgImage->setColor(position % 2 != 0 ? _oddColor : _evenColor);
    const bool leader = position >= 0 && position <= 2;
    if (_positionIcon) {
        _positionIcon->gameObject().setActive(leader);
        if (leader)
            _positionIcon->setColor(position == 0 ? _firstPlaceColor : position == 1 ? _secondPlaceColor : _thirdPlaceColor);
    }
    if (_position) _position->setColor(leader ? _leaderColor : _nonLeaderColor);

    // A positive change shows the up holder, a negative one the down holder, and 0 hides both. The
    // number is written without its sign, so -3 reads "3" beside the down holder.
    if (_upHolder) _upHolder->setActive(deltaPosition > 0);
    if (_downHolder) _downHolder->setActive(deltaPosition < 0);
    if (_upText && deltaPosition > 0) _upText->setText(fmt::format("{}", deltaPosition));
    if (_downText && deltaPosition < 0) _downText->setText(fmt::format("{}", -deltaPosition));

    // Another player's name is shown as typed: never read as markup, never longer than a name may be.
    const std::string& shown = entry.profile.displayName.empty() ? entry.displayName : entry.profile.displayName;
    if (_playerName) {
        _playerName->setRichText(false);
        const int maxChars = _data->settings ? _data->settings->NameMaxChars : 15;
        _playerName->setText(Blank(shown) ? kNoName : EnterNameDialog::Truncate(shown, maxChars));
    }
    if (_raiting) _raiting->setText(fmt::format("{}", entry.value));

    if (_rankItem) {
        // The player's own rank comes from the player data, also when the row is an ordinary one
        // that carries the player's account id. Other ranks are looked up from the entry's value,
        // and stay 0 when the table has no record for it.
        int rank = 0;
        if (isPlayer || entry.accountId == _playerDataService->BackendId())
            rank = _playerDataService->Rank();
        else if (const data::PlayerRankRecord* record =
                     _data->game->playerRankTable->GetRecordByRaiting(static_cast<int>(entry.value)))
            rank = record->id;
        _rankItem->SetRank(rank);
    }

    if (_avatar) _avatar->gameObject().setActive(false);
    // Set on every call, friend or not, so that a picture still on its way for the row's former
    // entry no longer matches and is dropped.
    _avatarUrl = entry.profile.avatarUrl;
    if (isFriend && !_avatarUrl.empty() && _avatar) {
        _avatar->gameObject().setActive(true);
        LoadAvatar(entry.accountId);
    }
}

void LeaderboardListItem::LoadAvatar(const std::string& accountId) {
    if (!IsFetchableAddress(_avatarUrl)) return;
    engine::CanvasSystem* canvas = world().system<engine::CanvasSystem>();
    // The sprite is keyed by account, not by address, so a rebuilt list finds it without a new
    // request. It also means that a changed address is not fetched while the account's sprite is
    // still there.
    const std::string sprite = "Avatars/" + accountId;
    if (canvas && canvas->sprites().contains(sprite)) {
        _avatar->setSprite(sprite);
        return;
    }
    platform::HttpClient* http = _http.getOrNull();
    if (!http) return;
    platform::HttpRequest request;
    request.url = _avatarUrl;
    request.maxResponseBytes = kMaxAvatarBytes;
    // The row may be gone, or show another player, by the time the picture comes.
    http->send(std::move(request), [self = engine::Ref<LeaderboardListItem>(this), url = _avatarUrl,
                                    accountId](const platform::HttpResponse& answer) {
        if (!self || self->_avatarUrl != url || !answer.ok()) return;
        self->ShowAvatar(accountId, answer.body);
    });
}

void LeaderboardListItem::ShowAvatar(const std::string& accountId, const std::string& bytes) {
    std::optional<engine::DecodedPicture> picture = engine::DecodePicture(bytes);
    // Both sides must reach kAvatarSize: with a lower picture firstRow would be negative, and with
    // a narrower one each copy would run past the end of its row.
    if (!picture || picture->width < kAvatarSize || picture->height < kAvatarSize || !_avatar) return;
    engine::CanvasSystem* canvas = world().system<engine::CanvasSystem>();
    if (!canvas) return;
    // The lower-left square: the last rows of a picture stored from the top.
    std::vector<std::uint8_t> square(static_cast<std::size_t>(kAvatarSize) * kAvatarSize * 4);
    // A picture 300 rows high gives firstRow 100, so rows 100 to 299 are copied. Each copy takes
    // the first 200 pixels, 800 bytes, of a source row whose full width sets the step to the next.
    const int firstRow = picture->height - kAvatarSize;
    for (int row = 0; row < kAvatarSize; ++row)
        std::copy_n(&picture->rgba[(static_cast<std::size_t>(firstRow + row) * picture->width) * 4], kAvatarSize * 4,
                    &square[static_cast<std::size_t>(row) * kAvatarSize * 4]);
    const std::string sprite = "Avatars/" + accountId;
    // Another request for the same account may have stored the sprite in the meantime; then that
    // one is shown. If the atlas refuses the new sprite, the image stays as it was.
    if (!canvas->sprites().contains(sprite) && !canvas->sprites().add(sprite, kAvatarSize, kAvatarSize, square.data())) return;
    _avatar->setSprite(sprite);
}

}  // namespace ui::progression
