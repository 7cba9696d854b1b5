/*
 * Puts two copies of a player's progress side by side and hands the picked one back through a
 * callback. InitWithData unpacks the choice, builds one ProgressSide from the local tables and one
 * from the server's JSON, and writes them to the labels; "new" means this device and "old" the
 * server copy. A button click decides nothing yet: it opens a yes/no alert, whose answer travels
 * through SelectOldPeogress or SelectNewPeogress to Choose. Choose runs the stored callback at
 * most once and closes the dialog.
 */
#include "ui/progression/UserProfileScreen.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "data/services/PlayerDataService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <fmt/format.h>

namespace ui::progression {

using framework::NotificationType;

TL_COMPONENT(UserProfileScreen);

namespace {
// Stands in for an empty local name; an empty name in the server copy stays empty.
constexpr const char* kUnnamed = "Unnamed";

/// The tank of a tank-upgrade item, or 0 for any other item or one the game does not know.
int TankOfItem(const data::DataContext& data, int itemId) {
    // The item's type is tested before the upgrade table is asked. Callers use the result directly
    // as a condition, so 0 has to keep meaning "no tank".
    const data::ItemRecord* item = data.game->itemTable->GetRecordById(itemId);
    if (!item || item->Type() != data::ItemType::TankUpgrade) return 0;
    const data::TankUpgradeRecord* upgrade = data.game->tankUpgradeTable->GetRecordByItemId(itemId);
    return upgrade ? upgrade->idTank : 0;
}

/// A value of the server copy as the dialog writes it: numbers plainly, texts unquoted, nothing for a missing key.
std::string ValueText(const nlohmann::json& record, const char* key) {
    // at() throws on a missing key or a value that is not an object, so both are ruled out first.
    if (!record.is_object() || !record.contains(key)) return {};
    const nlohmann::json& value = record.at(key);
    if (value.is_string()) return value.get<std::string>();
    // is_number() is true for integers too, so this test has to come first; long long also keeps
    // the digits of large values that a double would round.
    if (value.is_number_integer()) return fmt::format("{0}", value.get<long long>());
    if (value.is_number()) return fmt::format("{0}", value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    // Null, arrays and nested objects end here and show as an empty text.
    return {};
}

// Reads an inventory row's item id whether it was stored as a number or as text: 17 and "17" both
// give 17. Nullopt makes ServerSide skip the row.
std::optional<int> ItemIdOf(const nlohmann::json& row) {
    if (!row.is_object() || !row.contains("itemId")) return std::nullopt;
    const nlohmann::json& id = row.at("itemId");
    if (id.is_number_integer()) return id.get<int>();
    if (id.is_string()) try {
            // stoi throws on text that does not start with a number and on values outside int;
            // both exceptions derive from std::exception, so one bad row cannot stop the dialog
            // from filling.
            return std::stoi(id.get<std::string>());
        } catch (const std::exception&) {
            return std::nullopt;
        }
    return std::nullopt;
}
}  // namespace

// Without the player's tables each text stays empty, the tank count included.
ProgressSide UserProfileScreen::LocalSide(const data::DataContext& data) {
    ProgressSide side;
    if (!data.user || !data.user->user) return side;
    const data::UserRecord& record = data.user->user->Current();
    side.name = record.playerName.empty() ? kUnnamed : record.playerName;
    side.level = fmt::format("{0}", record.playerLevel);
    side.rank = fmt::format("{0}", record.playerRank);
    side.rating = fmt::format("{0}", record.playerRating);
    side.coins = fmt::format("{0}", record.coins);
    side.gems = fmt::format("{0}", record.gems);
    // A set, because several upgrade items can belong to one tank: rows leading to tanks 3, 3 and
    // 5 show "2". Items that are not tank upgrades give 0 and are left out.
    std::set<int> tanks;
    if (data.user->userInventory)
        for (const data::UserInventoryRecord& row : data.user->userInventory->Rows())
            if (const int tank = TankOfItem(data, row.itemId)) tanks.insert(tank);
    side.tanks = fmt::format("{0}", tanks.size());
    return side;
}

ProgressSide UserProfileScreen::ServerSide(const data::DataContext& data, const data::UserProfileChoice& choice) {
    const nlohmann::json& user = choice.oldProgressUser;
    const nlohmann::json& inventory = choice.oldProgressInventory;
    ProgressSide side;
    side.name = ValueText(user, "playerName");
    side.level = ValueText(user, "playerLevel");
    side.rank = ValueText(user, "playerRank");
    side.rating = ValueText(user, "playerRaiting");
    side.coins = ValueText(user, "coins");
    side.gems = ValueText(user, "gems");
    // Without an inventory array the tank text stays empty, meaning unknown, whereas an empty
    // array shows "0".
    if (inventory.is_array()) {
        std::set<int> tanks;
        for (const nlohmann::json& row : inventory)
            if (const std::optional<int> item = ItemIdOf(row))
                if (const int tank = TankOfItem(data, *item)) tanks.insert(tank);
        side.tanks = fmt::format("{0}", tanks.size());
    }
    return side;
}

void UserProfileScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_newName", _newName);
    fields.add("_newLevel", _newLevel);
    fields.add("_newRank", _newRank);
    fields.add("_newRating", _newRating);
    fields.add("_newTanks", _newTanks);
    fields.add("_newCoins", _newCoins);
    fields.add("_newGems", _newGems);
    fields.add("_oldName", _oldName);
    fields.add("_oldLevel", _oldLevel);
    fields.add("_oldRank", _oldRank);
    fields.add("_oldRating", _oldRating);
    fields.add("_oldTanks", _oldTanks);
    fields.add("_oldCoins", _oldCoins);
    fields.add("_oldGems", _oldGems);
    fields.add("_selectNewButton", _selectNewButton);
    fields.add("_selectOldButton", _selectOldButton);
}

void UserProfileScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_selectNewButton) _selectNewButton->onClick.add(*this, [this] { OnSelectNewPeogress(); });
    if (_selectOldButton) _selectOldButton->onClick.add(*this, [this] { OnSelectOldPeogress(); });
}

// Rich text is switched off before the text is set, so markup characters in a player's name appear
// as typed instead of being interpreted.
void UserProfileScreen::Write(engine::Ref<engine::Label>& label, const std::string& text) {
    if (!label) return;
    label->setRichText(false);
    label->setText(text);
}

void UserProfileScreen::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    // The pointer form of any_cast returns null for another type or an empty value instead of
    // throwing; the labels and callbacks are then left untouched.
    const auto* choice = std::any_cast<data::UserProfileChoice>(&data);
    if (!choice) return;
    // The callbacks are copied into the screen because they run later, once the alert is answered,
    // while `choice` merely points into the caller's data.
    OnSelectNewProgress = choice->OnSelectNewProgress;
    OnSelectOldProgress = choice->OnSelectOldProgress;
    const ProgressSide mine = LocalSide(*_data);
    const ProgressSide server = ServerSide(*_data, *choice);
    Write(_newName, mine.name);
    Write(_newLevel, mine.level);
    Write(_newRank, mine.rank);
    Write(_newRating, mine.rating);
    Write(_newTanks, mine.tanks);
    Write(_newCoins, mine.coins);
    Write(_newGems, mine.gems);
    Write(_oldName, server.name);
    Write(_oldLevel, server.level);
    Write(_oldRank, server.rank);
    Write(_oldRating, server.rating);
    Write(_oldTanks, server.tanks);
    Write(_oldCoins, server.coins);
    Write(_oldGems, server.gems);
}

// The answer arrives after this method has returned, so the handler keeps a Ref and tests it
// before calling into the screen.
void UserProfileScreen::OnSelectOldPeogress() {
    ShowConfirmAlert([self = engine::Ref<UserProfileScreen>(this)](framework::AlertCloseResult result, const std::any& payload) {
        if (self) self->SelectOldPeogress(result, payload);
    });
}

void UserProfileScreen::OnSelectNewPeogress() {
    ShowConfirmAlert([self = engine::Ref<UserProfileScreen>(this)](framework::AlertCloseResult result, const std::any& payload) {
        if (self) self->SelectNewPeogress(result, payload);
    });
}

// Both choices ask the same question; what differs is the handler, which is moved into the alert.
// The parameters must be complete before dispatch, the last step.
void UserProfileScreen::ShowConfirmAlert(framework::AlertCloseHandler alertCloseHandler) {
    framework::ShowAlertNotificationParams alert;
    alert.alertType = framework::AlertDialogType::YesNo;
    alert.title = _locale->GetString("ids_are_you_sure");
    alert.titleAlignment = framework::kAlignCentred;
    alert.body = _locale->GetString("ids_the_other_progress");
    alert.bodyAlignment = framework::kAlignCentred;
    alert.positiveButtonText = _locale->GetString("ids_yes");
    alert.negativeButtonText = _locale->GetString("ids_no");
    alert.closeDelegate = std::move(alertCloseHandler);
    dispatch(NotificationType::ShowAlert, alert);
}

// Any answer but Positive leaves `_chosen` false, so the player can go back and pick either side
// again. After one confirmed choice, later answers do nothing.
void UserProfileScreen::Choose(framework::AlertCloseResult result, const std::function<void()>& callback) {
    if (result != framework::AlertCloseResult::Positive || _chosen) return;
    // Set before the callback runs, so that an answer arriving during it cannot start a second
    // choice.
    _chosen = true;
    // An unset callback is skipped, but the dialog still closes.
    if (callback) callback();
    startRoutine(close(false), "close");
}

void UserProfileScreen::SelectOldPeogress(framework::AlertCloseResult result, const std::any& payload) {
    (void)payload;
    Choose(result, OnSelectOldProgress);
}

void UserProfileScreen::SelectNewPeogress(framework::AlertCloseResult result, const std::any& payload) {
    (void)payload;
    Choose(result, OnSelectNewProgress);
}

}  // namespace ui::progression
