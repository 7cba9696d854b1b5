/*
 * Runs the lobby's tab column. On start a coroutine hides tabs that have no screen, wires the
 * buttons and, one frame later, replays a click on the stored tab. A click makes one button
 * current, closes the tab screens and asks by notification for the one that belongs to it. The
 * marks are then worked out afresh from timers, inventory and two stored flags, and they go to
 * enabled buttons only, so the current tab gets none. Button state must therefore be settled
 * before the marks are.
 */
#include "ui/lobby/MainMenuPanel.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/SkillTables.h"
#include "data/gamedb/TankTables.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "engine/animation/Tween.h"
#include "engine/assets/Template.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/hangar/SkillItem.h"
#include "ui/lobby/hangar/SkillTreeScreen.h"

namespace ui::lobby {

using data::MainMenuTab;
using framework::NotificationParams;
using framework::NotificationType;
using framework::ViewName;

TL_COMPONENT(MainMenuPanel);

void MainMenuPanel::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("ItemsData", ItemsData);
    fields.add("_fadeDuration", _fadeDuration);
    fields.add("_hoverImage", _hoverImage);
    fields.add("_ticker", _ticker);
}

void MainMenuPanel::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    subscribe(NotificationType::MoveTopMainMenuPanel, &MainMenuPanel::OnMoveTop);
    subscribe(NotificationType::OpenBankShopMenu, &MainMenuPanel::OnOpenBankShopMenu);
    // Both notifications lead to the same full recomputation, so neither has to say what has
    // changed.
    subscribe(NotificationType::NewTankListUpdate, &MainMenuPanel::OnCheckNotifyIcons);
    subscribe(NotificationType::UpdateNotifyIcons, &MainMenuPanel::OnCheckNotifyIcons);
    subscribe(NotificationType::ShowNotifyForTankShopTab, &MainMenuPanel::OnShowNotifyForTankShopTab);
}

// The stored tab is read here and not at creation: the lobby sets it only after making the bar.
void MainMenuPanel::start() { startRoutine(Opening(), "Opening"); }

// Splits the tabs into those with a dialog prefab and those without, keeping the template position
// of both kinds in table order. It must run once per bar: a second run would find the hidden tabs
// again and shrink the bar once more.
void MainMenuPanel::HideTabsWithoutScreen() {
    std::vector<engine::vec2> places;
    std::vector<engine::RectTransform*> shown;
    engine::RectTransform* bar = nullptr;
    for (const MainMenuPanelData& entry : ItemsData) {
        auto* rect = entry.Item ? entry.Item->getComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        places.push_back(rect->anchoredPosition());
        // The parent of the last entry wins, so the buttons are taken to share one parent.
        bar = rect->parentRect();
        if (_uiSystemSettings->getDialogPrefabForName(entry.ViewName))
            shown.push_back(rect);
        else
            entry.Item->gameObject().setActive(false);
    }
    // With no tab lost there is nothing to close up, and with fewer than two places no row height
    // can be measured.
    if (shown.size() == places.size() || places.size() < 2 || !bar) return;
    // The tabs that stay close up in the places of the template, and the bar shrinks by the rows it lost.
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->setAnchoredPosition(places[i]);
    // The first two places give the height of a row, so the table must run from top to bottom with
    // even spacing. With tabs at y 0, -100, -200 and -300 and the third one hidden, the fourth
    // moves to -200, the row is 100 and the bar loses 100 in height.
    const float row = places[0].y - places[1].y;
    bar->setSizeDelta(bar->sizeDelta() - engine::vec2(0, row * static_cast<float>(places.size() - shown.size())));
}

engine::Routine MainMenuPanel::Opening() {
    HideTabsWithoutScreen();
    for (MainMenuPanelData& entry : ItemsData) {
        if (!entry.Item) continue;
        // OnClickAction asks the item for its view, and an item that was never told answers
        // BattleScreen, so this has to be set before a click can arrive.
        entry.Item->setViewName(entry.ViewName);
        // The item keeps this callback and may outlive the panel, so it captures a Ref and checks
        // it, not a bare this.
        entry.Item->setOnClickAction([self = engine::Ref<MainMenuPanel>(this)](MainMenuPanelItem& item, bool instant) {
            if (self) self->OnClickAction(item, instant);
        });
    }
    MainMenuPanelItem* stored = GetMainMenuPanelItemByTab(_playerDataService->mainMenuTab);
    // A stored tab that the game cannot show yet gives way to the first one it can.
    if (stored && !stored->gameObject().activeSelf()) {
        // The scan follows table order and takes the first active button. If no tab is active,
        // stored stays null and the error below is logged.
        stored = nullptr;
        for (const MainMenuPanelData& entry : ItemsData)
            if (!stored && entry.Item && entry.Item->gameObject().activeSelf()) stored = entry.Item.getOrNull();
    }
    if (!stored) {
        engine::Log::error("[MainMenuPanel] the tab bar has no entry for the tab {}",
                           static_cast<int>(_playerDataService->mainMenuTab));
        co_return;
    }
    // The button may be destroyed while the coroutine waits for the next frame. The Ref can be
    // tested afterwards, where the raw pointer could dangle.
    engine::Ref<MainMenuPanelItem> item(stored);
    co_await engine::nextFrame();
    // Instant, so the first tab appears without a fade, a sliding highlight or a tap sound.
    if (item) OnClickAction(*item, true);
}

void MainMenuPanel::OnClickAction(MainMenuPanelItem& item, bool instant) {
    // Restoring all buttons comes first and disabling the pressed one second. The other way round
    // the current tab would end up enabled, and could be pressed again and receive marks.
    EnableAllButtons(instant);
    item.DisableButton(_fadeDuration, instant);
    if (_hoverImage) {
        auto* hover = _hoverImage->getComponent<engine::RectTransform>();
        auto* target = item.getComponent<engine::RectTransform>();
        if (instant) {
            if (hover && target) hover->gameObject().transform().setPosition(target->gameObject().transform().position());
            // The highlight is made opaque on this path only. The opening click takes it, so later
            // presses just have to move the highlight.
            engine::Color colour = _hoverImage->color();
            colour.a = 1;
            _hoverImage->setColor(colour);
        } else {
            // Only y is animated: the tabs stand in one column, and the instant placement has
            // already set x.
            if (hover && target)
                engine::tweens::MoveY(hover->gameObject(), target->gameObject().transform().position().y, _fadeDuration);
            _soundService->PlaySound(framework::Sounds::UITap, false, true);
        }
    }
    const ViewName view = item.ViewName();
    // The ticker is hidden by its alpha, so its object stays active.
    if (_ticker) _ticker->setAlpha(view == ViewName::HangarScreen || view == ViewName::BattleScreen ? 1.0f : 0.0f);
    // Closing has to come before showing, because the close requests cover the clicked tab's own
    // view too and would otherwise shut the screen just asked for.
    CloseAllScreens();
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(view, framework::DialogCreationOptions::NoShroud));
    // Left to the end because marks skip the disabled button, which is now the new current tab.
    CheckNotifyIcons();
}

MainMenuPanelItem* MainMenuPanel::GetMainMenuPanelItemByTab(MainMenuTab tab) const {
    for (const MainMenuPanelData& entry : ItemsData)
        if (entry.MainMenuTab == tab) return entry.Item.getOrNull();
    return nullptr;
}

void MainMenuPanel::EnableAllButtons(bool instant) {
    for (const MainMenuPanelData& entry : ItemsData)
        if (entry.Item && entry.Item->gameObject().activeSelf()) entry.Item->EnableButton(_fadeDuration, instant);
}

// A request goes out for each entry whether its screen is open or not, as the bar keeps no record
// of what is showing.
void MainMenuPanel::CloseAllScreens() {
    for (const MainMenuPanelData& entry : ItemsData)
        dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(entry.ViewName, true));
}

void MainMenuPanel::OnMoveTop(NotificationType, const NotificationParams&) { gameObject().setAsLastSibling(); }

void MainMenuPanel::OnOpenBankShopMenu(NotificationType, const NotificationParams&) {
    MainMenuPanelItem* shop = GetMainMenuPanelItemByTab(MainMenuTab::Shop);
    if (!shop || !shop->gameObject().activeSelf()) return;
    // Set before the click, so that the value is already in place when the shop screen is asked
    // for. If the shop tab is hidden, the return above leaves the stored shop tab as it was.
    _playerDataService->shopTab = data::ShopTab::Bank;
    OnClickAction(*shop, true);
}

void MainMenuPanel::OnCheckNotifyIcons(NotificationType, const NotificationParams&) { CheckNotifyIcons(); }

// The flag is stored only while the shop button is enabled. A notification that arrives when the
// shop is the current tab is dropped and leaves no mark for later.
void MainMenuPanel::OnShowNotifyForTankShopTab(NotificationType, const NotificationParams&) {
    for (const MainMenuPanelData& entry : ItemsData) {
        if (entry.ViewName != ViewName::ShopScreen || !entry.Item || !entry.Item->IsButtonEnabled()) continue;
        setPreference(kNewShopTankNotifyIcon);
        entry.Item->NotifyIconShow(true);
        return;
    }
}

MainMenuPanelItem* MainMenuPanel::notifyTarget(ViewName view) const {
    for (const MainMenuPanelData& entry : ItemsData)
        if (entry.ViewName == view && entry.Item && entry.Item->IsButtonEnabled()) return entry.Item.getOrNull();
    return nullptr;
}

void MainMenuPanel::showNotify(ViewName view) const {
    if (MainMenuPanelItem* item = notifyTarget(view)) item->NotifyIconShow(true);
}

// Only the exact text 1 counts as set. A missing preference store, a missing key and any other
// value all read as not set.
bool MainMenuPanel::preferenceIsSet(const char* key) const {
    if (!_preferences) return false;
    const std::optional<std::string> value = _preferences->GetString(key);
    return value && *value == "1";
}

// The panel raises these flags and does not lower them, so a mark backed by one returns on every
// check for as long as the value stays 1.
void MainMenuPanel::setPreference(const char* key) const {
    if (!_preferences) return;
    _preferences->SetString(key, "1");
    _preferences->Save();
}

bool MainMenuPanel::anyTankUpgradable() const {
    for (const data::TankRecord* tank : _dbDataService->GetTankList()) {
        const data::TankUpgradeRecord* current = _dbDataService->GetCurrentTankUpgradeByTankId(tank->id);
        const data::TankUpgradeRecord* next = _dbDataService->GetNextTankUpgradeByTankId(tank->id);
        // A tank at its highest level has no next upgrade and cannot raise the mark. For the rest
        // the next level's cards must reach its cost, so 20 held for a cost of 20 is enough, and
        // the current level must be owned: cards for a locked tank do not count.
        if (!current || !next) continue;
        // Coins do not count: the mark says that the cards are there.
        if (_dbDataService->GetCardsCountByUpgradeId(next->id) >= _dbDataService->GetUpgradeCardCostByIdItem(next->idItem) &&
            _dbDataService->IsTankUpgradeInInventoryByItemId(current->idItem))
            return true;
    }
    return false;
}

void MainMenuPanel::CheckNotifyIcons() {
    // Clearing comes before the guard, so while there is no user data the bar shows no marks
    // instead of outdated ones. Each test below can then only add a mark.
    for (const MainMenuPanelData& entry : ItemsData)
        if (entry.Item) entry.Item->NotifyIconShow(false);
    if (!_data || !_data->user || !_data->user->WasInited() || !_data->settings) return;
    const data::UserRecord& user = _data->user->user->Current();
    const data::DateTime now = _data->user->UtcNow();
    const data::GameSettings& settings = *_data->settings;

    // The comparison is strict: with a wait of 3600 seconds, 3600 elapsed shows nothing yet and
    // 3601 shows the mark.
    if (data::SecondsBetween(user.shopFreeChestOpenDate, now) > settings.shopChestFreeTimeInSeconds)
        showNotify(ViewName::ShopScreen);

    // The list of new tanks is reached through the concrete service. With another implementation
    // behind the interface this step is skipped, while a flag stored earlier still shows its mark
    // below.
    if (auto* player = dynamic_cast<data::PlayerDataService*>(_playerDataService.get());
        player && !player->NewTanksList().empty())
        setPreference(kNewTankNotifyIcon);
    if (preferenceIsSet(kNewTankNotifyIcon)) showNotify(ViewName::HangarScreen);

    if (anyTankUpgradable()) showNotify(ViewName::HangarScreen);

    // An elapsed timer goes through the stored flag and not straight to the mark, so the mark
    // stays even after a new generation date makes this test false.
    if (data::SecondsBetween(user.shopTankSlotsGenerationDate, now) > settings.shopTankSlotUpdateTimeInSeconds)
        setPreference(kNewShopTankNotifyIcon);
    if (preferenceIsSet(kNewShopTankNotifyIcon)) showNotify(ViewName::ShopScreen);

    // This dereferences the user data without checks of its own, so it has to stay behind the
    // guard at the top.
    if (anySkillAffordable()) showNotify(ViewName::SkillTreeScreen);
}

void MainMenuPanel::collectSkillCodes() {
    // The list in the player data service doubles as the cache. Empty means not collected yet, so
    // a tree that yields no codes is built again on the next check.
    if (!_playerDataService->AvailableSkillsList.empty()) return;
    const std::shared_ptr<engine::Template> screen = _uiSystemSettings->getDialogPrefabForName(ViewName::SkillTreeScreen);
    if (!screen) return;
    // Read from the template, built outside the world: nothing of it wakes.
    const std::unique_ptr<engine::GameObject> tree = screen->build(world());
    const auto* skills = tree->getComponent<hangar::SkillTreeScreen>();
    const engine::GameObject* content = skills ? skills->ScrollRectContent() : nullptr;
    if (!content) return;
    // The codes are copied out as strings because the nodes they come from die with the temporary
    // tree when this function returns.
    std::vector<std::string> codes;
    for (const hangar::SkillItem* item : content->getComponentsInChildren<hangar::SkillItem>(true))
        if (!item->IsCommon()) codes.push_back(item->SkillCode());
    _playerDataService->AvailableSkillsList = std::move(codes);
}

// True as soon as one node meets all its conditions: player level, points spent in each of the
// three branches, room for another level, and both skill points and coins for the price.
bool MainMenuPanel::anySkillAffordable() {
    collectSkillCodes();
    const data::UserInventoryTable& inventory = *_data->user->userInventory;
    const data::SkillTreeTable& skills = *_data->game->skillTreeTable;
    data::IPlayerDataService& player = *_playerDataService;
    for (const std::string& code : player.AvailableSkillsList) {
        // Decorative nodes have no record of their own.
        const data::SkillTreeRecord* skill = skills.GetRecordByCode(code);
        if (!skill) continue;
        // The number held serves as the node's level. With 2 held of a maximum of 3, both costs
        // are asked for with 2. With 3 held, the level test fails first and no cost is looked up
        // past the last level.
        const int owned = inventory.GetItemCount(skill->idItem);
        if (player.PlayerLevel() >= skill->playerLevel && inventory.GetSkillCount(data::TankTypes::Light) >= skill->spentLight &&
            inventory.GetSkillCount(data::TankTypes::MBT) >= skill->spentMBT &&
            inventory.GetSkillCount(data::TankTypes::TankDestroyer) >= skill->spentDestroyer && owned < skill->maxSkillLevel &&
            player.SkillPoints() >= skill->GetSkillPointCost(owned) && player.Coins() >= skill->GetMoneyCost(owned))
            return true;
    }
    return false;
}

}  // namespace ui::lobby
