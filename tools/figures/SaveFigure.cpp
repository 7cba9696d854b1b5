// save_ms: how long one save of the player's record takes, as the game makes it after a change inside a frame.
#include "Figure.h"

#include "data/core/AssetSource.h"
#include "data/core/RandomStream.h"
#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::vector<figures::Reading> MeasureSave() {
    // The process id keeps runs going at the same time apart, and the removal below clears what an
    // earlier process with that id may have left.
    const fs::path folder = fs::temp_directory_path() / ("treadline-save-figure-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    data::ManualClock clock(data::DateTime::FromCivil(2026, 1, 1));
    data::RandomStreams random;
    data::FolderAssetSource assets(fs::path(TREADLINE_SOURCE_DIR) / "assets");
    const data::GameSettings settings = data::GameSettings::Load(assets);
    // The context holds bare pointers to the locals above, so they are declared first and outlive
    // both managers.
    data::DataContext context;
    context.settings = &settings;
    context.clock = &clock;
    context.random = &random;
    context.assets = &assets;
    std::vector<double> ms;
    {
        // The inner scope ends before the folder is removed, so user and then game are destroyed
        // while their folder is still there.
        data::DBManager game(context, {fs::path(TREADLINE_BINARY_DIR) / "data", folder / "cache", folder / "persistent"});
        game.LoadNow();
        data::UserDBManager user(context, folder / "persistent", [] { return "figure-device"; });
        user.LoadNow();
        constexpr int kSaves = 2000;
        for (int i = 0; i < kSaves; ++i) {
            const auto begin = std::chrono::steady_clock::now();
            // A coin reward: the balance, the running total and their two check rows, in one transaction.
            user.user->AddCoins(1, data::IncomeMoneyReasons::MatchEnd);
            const auto end = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        }
    }
    fs::remove_all(folder);
    // Sorting serves the two positional figures: of 2000 times, the median is index 1000 and the
    // p99 index 1980, with 19 values after it. The mean takes in every slow save, so a few long
    // ones raise save_ms while save_ms_median hardly moves.
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    return {{"save_ms", sum / static_cast<double>(ms.size()), "ms"},
            {"save_ms_median", ms[ms.size() / 2], "ms"},
            {"save_ms_p99", ms[ms.size() * 99 / 100], "ms"}};
}

}  // namespace

TL_FIGURE("save", "one save of the player's record after a change (fully synchronous write-ahead log)", MeasureSave);
