#pragma once

#include "data/userdb/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace data {
struct DataContext;
class IPlayerDataService;
}  // namespace data

namespace platform {
class Preferences;
}  // namespace platform

namespace ui {

/// One line of the debug panel: a number to edit, or a button.
struct DebugEntry {
    enum class Kind { Number, Button };
    std::string category;
    int sort = 0;
    std::string name;
    Kind kind = Kind::Button;
    int min = 0, max = 0, step = 1;
    std::function<int()> get;
    std::function<void(int)> set;
    std::function<void()> press;
};

/// The testers' cheats and commands: the player's values to set, chests and cards to add, battle and interface
/// switches. One object for the run; the panel edits its numbers and presses its buttons.
class DebugOptions final {
public:
    /// The run's options, made on first use over the game's data.
    static DebugOptions& Instance();
    /// Where the options reach the player's data and preferences; any may be null.
    void attach(data::DataContext* context, data::IPlayerDataService* playerData, platform::Preferences* preferences);

    /// Every entry, ordered by category as the panel lists them and by sort number within each.
    const std::vector<DebugEntry>& entries() const { return _entries; }
    const DebugEntry* find(const std::string& name) const;
    /// Raised with the name of Coins, Gems, Exp, Level, Rank, Rating, SkillPoints or Keys when it is set.
    data::Event<const std::string&> onPropertyChanged;

    /// Takes the player's current values into the numbers, raising nothing.
    void Fill();

    int Coins = 0, Gems = 0, SkillPoints = 0, Keys = 0, Rating = 0, Rank = 0, Exp = 0, Level = 0;
    int CardItemId = 1, CardCount = 1;

    void SetCoins();
    void SetGems();
    void SetExp();
    void SetLevel();
    void SetRank();
    void SetRating();
    void SetSkillPoints();
    void SetKeys();
    void AddRandomChest();
    void AddRandomCards();
    void AddCards();
    void ClearFreeCaseAdsTimers();
    void ClearTankGenerateAdsTimers();
    void ClearCaseOpenSpeedUpCount();

private:
    DebugOptions();
    /// Writes one field of the player record, saves it and redraws the player's data at once.
    void writeRecord(const std::function<void()>& write);
    void saveAndRefresh();
    void number(std::string category, int sort, std::string name, int& value, int min, int max, int step, bool raises,
                int floor = 0);
    void button(std::string category, int sort, std::string name, std::function<void()> press);

    data::DataContext* _context = nullptr;
    data::IPlayerDataService* _playerData = nullptr;
    platform::Preferences* _preferences = nullptr;
    std::vector<DebugEntry> _entries;
};

}  // namespace ui
