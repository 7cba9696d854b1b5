/*
 * Loads the chosen tab's board from the back-end and builds its rows. The chosen tab lives in the
 * player data service, and SetupTabs reads it there, locks the tab buttons and starts the matching
 * load. A global or friends load makes two requests in turn, first the page and then the player's
 * own entry, and ends in DrawList, or in EndLoad when either fails. Each load takes a new
 * _loadNumber in StartLoad, and callbacks compare it before they touch the screen, so a late
 * answer can't overwrite a newer tab.
 */
#include "ui/progression/LeaderboardScreen.h"

#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserSmallTables.h"
#include "data/userdb/UserTable.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "services/backend/IBackendService.h"
#include "ui/progression/LeaderboardListItem.h"

#include <algorithm>

namespace ui::progression {

using data::LeaderboardTab;

TL_COMPONENT(LeaderboardScreen);

void LeaderboardScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_globalTabMenuButton", _globalTabMenuButton);
    fields.add("_globalTabMenuDisabled", _globalTabMenuDisabled);
    fields.add("_localTabMenuButton", _localTabMenuButton);
    fields.add("_localTabMenuDisabled", _localTabMenuDisabled);
    fields.add("_friendsTabMenuButton", _friendsTabMenuButton);
    fields.add("_friendsTabMenuDisabled", _friendsTabMenuDisabled);
    fields.add("_container", _container);
    fields.add("_rowTemplate", _rowTemplate);
    fields.add("_playerLeaderboardItem", _playerLeaderboardItem);
    fields.add("_loadingWheel", _loadingWheel);
    fields.add("_socialButton", _socialButton);
    fields.add("_closeButton", _closeButton);
}

// SetupTabs comes last because it starts a load at once. The tab it opens is the one left in the
// player data service.
void LeaderboardScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    auto bindTab = [this](engine::Ref<engine::Button>& button, LeaderboardTab tab) {
        if (button) button->onClick.add(*this, [this, tab] { OnTabButtonClick(tab); });
    };
    bindTab(_globalTabMenuButton, LeaderboardTab::Global);
    bindTab(_localTabMenuButton, LeaderboardTab::Local);
    bindTab(_friendsTabMenuButton, LeaderboardTab::Friends);
    if (_socialButton) _socialButton->onClick.add(*this, [this] { OnSocialButtonClick(); });
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
    SetupTabs();
}

// The wheel itself is the loading state; without a wheel this is false even while a request is
// under way.
bool LeaderboardScreen::Loading() const { return _loadingWheel && _loadingWheel->activeSelf(); }

void LeaderboardScreen::OnTabButtonClick(LeaderboardTab tab) {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    // Must be stored before SetupTabs, which takes the tab from the service and not from an
    // argument.
    _playerDataService->leaderboardTab = tab;
    SetupTabs();
}

void LeaderboardScreen::OnSocialButtonClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    services::IBackendService* backend = _backend.getOrNull();
    if (!backend) return;
    // The login may finish after the screen is gone, hence the Ref. The callback moves to the
    // friends tab whichever tab is open by then, and LoadFriends checks the sign-in again, so
    // without one the social button simply comes back.
    backend->SocialLogin([self = engine::Ref<LeaderboardScreen>(this)] {
        if (!self) return;
        self->_playerDataService->leaderboardTab = LeaderboardTab::Friends;
        self->SetupTabs();
    });
}

void LeaderboardScreen::OnCloseButtonClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    startRoutine(close(false), "close");
}

// The tab in except stays locked even when the others are freed: (true, Friends) leaves Global and
// Local clickable. An empty except differs from every tab, so all three follow the flag alone.
void LeaderboardScreen::SetTabsInteractable(bool interactable, std::optional<LeaderboardTab> except) {
    auto set = [&](engine::Ref<engine::Button>& button, LeaderboardTab tab) {
        if (button) button->setInteractable(interactable && except != tab);
    };
    set(_globalTabMenuButton, LeaderboardTab::Global);
    set(_localTabMenuButton, LeaderboardTab::Local);
    set(_friendsTabMenuButton, LeaderboardTab::Friends);
}

// Puts all tabs into the locked, unmarked state first and then marks just the chosen one. The
// buttons stay locked until the load reaches EndLoad or DrawList, so every new way out of a load
// must pass through one of them.
void LeaderboardScreen::SetupTabs() {
    SetTabsInteractable(false);
    for (engine::GameObject* marker :
         {_globalTabMenuDisabled.getOrNull(), _localTabMenuDisabled.getOrNull(), _friendsTabMenuDisabled.getOrNull()})
        if (marker) marker->setActive(false);
    // Hidden for every tab; LoadFriends shows it again when there is no sign-in.
    if (_socialButton) _socialButton->gameObject().setActive(false);
    const LeaderboardTab tab = _playerDataService->leaderboardTab;
    switch (tab) {
        case LeaderboardTab::Global:
            if (_globalTabMenuDisabled) _globalTabMenuDisabled->setActive(true);
            LoadGlobal();
            break;
        case LeaderboardTab::Friends:
            if (_friendsTabMenuDisabled) _friendsTabMenuDisabled->setActive(true);
            LoadFriends();
            break;
        case LeaderboardTab::Local:
            if (_localTabMenuDisabled) _localTabMenuDisabled->setActive(true);
            // No request is made for this tab, yet StartLoad is needed: it clears the former tab's
            // rows and makes answers still under way out of date. EndLoad then frees the other
            // tabs.
            StartLoad();
            EndLoad();
            break;
    }
}

void LeaderboardScreen::StartLoad() {
    // From here on the callbacks of earlier loads see a different number and return. A load must
    // therefore read _loadNumber after calling StartLoad, not before.
    ++_loadNumber;
    if (_container)
        for (engine::GameObject* child : _container->gameObject().children()) child->destroy();
    if (_playerLeaderboardItem) _playerLeaderboardItem->gameObject().setActive(false);
    if (_loadingWheel) _loadingWheel->setActive(true);
}

// A failed load frees the tabs again, so that the player can try once more or go elsewhere.
void LeaderboardScreen::EndLoad() {
    // The player's own row stays hidden, as StartLoad left it, and the list stays empty.
    if (_loadingWheel) _loadingWheel->setActive(false);
    SetTabsInteractable(true, _playerDataService->leaderboardTab);
}

void LeaderboardScreen::LoadGlobal() {
    StartLoad();
    services::IBackendService* backend = _backend.getOrNull();
    if (!backend) {
        EndLoad();
        return;
    }
    const int load = _loadNumber;
    backend->GetGlobalLeaderBoard(
        [self = engine::Ref<LeaderboardScreen>(this), load](const std::optional<platform::LeaderboardPage>& page) {
            // An outdated answer returns without EndLoad, because the wheel and the tab buttons
            // now belong to the newer load.
            if (!self || self->_loadNumber != load) return;
            if (!page) {
                self->EndLoad();
                return;
            }
            self->_leaderboard = *page;
            // Asked for only once the page is there, since DrawList needs both. The number is
            // checked again in the inner callback, as the tab may change between the two answers.
            self->_backend->GetGlobalLeaderBoardPlayerPosition([self, load](const std::optional<platform::LeaderboardPage>& own) {
                if (!self || self->_loadNumber != load) return;
                if (!own) {
                    self->EndLoad();
                    return;
                }
                // An answer without a value is a failure, but an empty page is a valid one: it
                // clears the own entry left by an earlier load, and DrawList goes on.
                self->_playerLeaderboardInfo = own->empty() ? std::nullopt : std::optional(own->front());
                self->DrawList(false);
            });
        },
        0, 0);
}

void LeaderboardScreen::LoadFriends() {
    services::IBackendService* backend = _backend.getOrNull();
    // Without a back-end or a sign-in the tab offers the social button over an empty list.
    // StartLoad and EndLoad run as a pair here to clear the old rows and unlock the tabs.
    if (!backend || !backend->IsLoggedInSocial()) {
        if (_socialButton) _socialButton->gameObject().setActive(true);
        StartLoad();
        EndLoad();
        return;
    }
    if (_socialButton) _socialButton->gameObject().setActive(false);
    StartLoad();
    const int load = _loadNumber;
    backend->GetFriendsLeaderboard([self = engine::Ref<LeaderboardScreen>(this),
                                    load](const std::optional<platform::LeaderboardPage>& page) {
        if (!self || self->_loadNumber != load) return;
        if (!page) {
            self->EndLoad();
            return;
        }
        self->_leaderboard = *page;
        self->_backend->GetFriendsLeaderboardPlayerPosition([self, load](const std::optional<platform::LeaderboardPage>& own) {
            if (!self || self->_loadNumber != load) return;
            if (!own) {
                self->EndLoad();
                return;
            }
            self->_playerLeaderboardInfo = own->empty() ? std::nullopt : std::optional(own->front());
            self->DrawList(true);
        });
    });
}

// Runs when both answers are in. The page goes into the stored ratings first and the changes of
// place are read back afterwards; then come the rows and last the player's own row. Both ways out
// turn the wheel off.
void LeaderboardScreen::DrawList(bool isFriends) {
    const data::PlayerRaitingRecordTypes kind =
        isFriends ? data::PlayerRaitingRecordTypes::Friends : data::PlayerRaitingRecordTypes::All;
    data::UserPlayersRaitingTable* cache = _data->user ? _data->user->userPlayersRaiting.get() : nullptr;
    std::vector<data::LeaderboardInfo> infos;
    for (const platform::LeaderboardEntry& entry : _leaderboard)
        infos.push_back({0, static_cast<int>(entry.value), entry.position, 0, {}, entry.accountId, isFriends});
    // Must come before GetAllRecords below, so that the deltas are read after this page has been
    // applied. The kind keeps the friends' records apart from the global ones.
    if (cache) cache->ApplyRaitings(infos, kind);

    SetTabsInteractable(true, _playerDataService->leaderboardTab);
    if (_container)
        for (engine::GameObject* child : _container->gameObject().children()) child->destroy();
    const std::vector<data::UserPlayersRaitingRecord*> cached =
        cache ? cache->GetAllRecords(kind) : std::vector<data::UserPlayersRaitingRecord*>{};
    // A player without a stored record gets 0, which shows neither arrow on the row.
    auto deltaOf = [&cached](const std::string& playerId) {
        const auto found = std::find_if(cached.begin(), cached.end(), [&](const auto* row) { return row->playerId == playerId; });
        return found == cached.end() ? 0 : (*found)->deltaPosition;
    };
    if (_container && _rowTemplate) {
        for (const platform::LeaderboardEntry& entry : _leaderboard) {
            engine::GameObject& made = _rowTemplate->instantiate(world(), &_container->gameObject());
            if (auto* row = made.getComponent<LeaderboardListItem>())
                row->Init(entry, deltaOf(entry.accountId), isFriends, false);
        }
        // Sized from the entry count, so 10 entries give 1100 and an empty page gives 0.
        _container->setSize(1, kRowHeight * static_cast<float>(_leaderboard.size()));
    }

    const std::string me = _playerDataService->BackendId();
    const auto onPage =
        std::find_if(_leaderboard.begin(), _leaderboard.end(), [&](const auto& entry) { return entry.accountId == me; });
    // An empty answer for the player's own entry is no own row, unless the page itself holds the player.
    if (!_playerLeaderboardInfo && onPage != _leaderboard.end()) _playerLeaderboardInfo = *onPage;
    // The own row needs no hiding here, as StartLoad has already done it.
    if (!_playerLeaderboardInfo) {
        if (_loadingWheel) _loadingWheel->setActive(false);
        return;
    }
    platform::LeaderboardEntry own = *_playerLeaderboardInfo;
    // The page and the own entry come from separate requests and may disagree on the place. The
    // page's position wins, so that the own row matches the list above it.
    if (onPage != _leaderboard.end()) {
        own.position = onPage->position;
        // Only the global board says where the player stands among everyone.
        if (!isFriends && _data->user && _data->user->user) {
            data::UserRecord& record = _data->user->user->Current();
            // A smaller position is a better one, so the minimum keeps the best: a stored 12
            // becomes 7 when the player stands at 7, and a later 12 leaves the 7 alone.
            record.maxLeaderBoardPosition = std::min(record.maxLeaderBoardPosition, own.position);
            record.Save();
        }
    }
    if (_playerLeaderboardItem) {
        _playerLeaderboardItem->gameObject().setActive(true);
        // Passed as no friend, so the own row shows no picture, and as the player, so its rank
        // comes from the player data.
        _playerLeaderboardItem->Init(own, deltaOf(me), false, true);
    }
    if (_loadingWheel) _loadingWheel->setActive(false);
}

}  // namespace ui::progression
