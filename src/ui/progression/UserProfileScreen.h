#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/NotificationParams.h"

#include <functional>
#include <set>
#include <string>

namespace ui::progression {

/// One side of the progress choice, as its rows read.
struct ProgressSide {
    std::string name, level, rank, rating, tanks, coins, gems;
};

/// The choice between the progress on this device and the copy on the server, side by side, confirmed before it
/// is handed back.
class UserProfileScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(UserProfileScreen)

    void describe(engine::Fields& fields) override;
    void InitWithData(const std::any& data) override;

    void OnSelectOldPeogress();
    void OnSelectNewPeogress();
    void ShowConfirmAlert(framework::AlertCloseHandler alertCloseHandler);
    void SelectOldPeogress(framework::AlertCloseResult result, const std::any& payload);
    void SelectNewPeogress(framework::AlertCloseResult result, const std::any& payload);

    /// This device's side, from the player's tables.
    static ProgressSide LocalSide(const data::DataContext& data);
    /// The server copy's side: a missing key shows an empty text, an unknown item is skipped.
    static ProgressSide ServerSide(const data::DataContext& data, const data::UserProfileChoice& choice);

protected:
    void onAppInitialized() override;

private:
    void Choose(framework::AlertCloseResult result, const std::function<void()>& callback);
    static void Write(engine::Ref<engine::Label>& label, const std::string& text);

    engine::Ref<engine::Label> _newName, _newLevel, _newRank, _newRating, _newTanks, _newCoins, _newGems;
    engine::Ref<engine::Label> _oldName, _oldLevel, _oldRank, _oldRating, _oldTanks, _oldCoins, _oldGems;
    engine::Ref<engine::Button> _selectNewButton, _selectOldButton;
    std::function<void()> OnSelectNewProgress, OnSelectOldProgress;
    bool _chosen = false;

    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::progression
