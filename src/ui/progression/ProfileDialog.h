#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/ui/BaseDialogController.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}
namespace data {
class TankRecord;
}
namespace ui::lobby {
class TanksListItem;
}

namespace ui::progression {

class RankItem;

/// The player's profile: name, level, rank and rating, the records, the collection's power with its strongest
/// tank, and the tanks most recently taken into battle. The name can be changed from here.
class ProfileDialog final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(ProfileDialog)

    static constexpr int kRecentTanks = 5;

    void describe(engine::Fields& fields) override;

    void Init();
    std::vector<data::TankRecord*> GetFounded(const std::vector<data::TankRecord*>& tankList) const;
    void OnChangeNameClick();
    void OnNameChanged();
    void CloseWindow();

    /// The best place as the player counts it, or "-" while no place is known.
    static std::string BestPlaceText(int maxLeaderBoardPosition);
    /// The share of the level done; full at the last level.
    static float LevelFill(int exp, int levelExp, int nextLevelExp, bool hasNextLevel);

protected:
    void onAppInitialized() override;

private:
    int PowerOf(const data::TankRecord& tank) const;

    engine::Ref<engine::Image> _expBar;
    engine::Ref<engine::Label> _levelText, _expText, _nameText, _ratingText, _bestRatingText, _winsText, _destroyedText,
        _bestPlaceText, _powerText;
    engine::Ref<RankItem> _rankItem;
    engine::Ref<lobby::TanksListItem> _bestTank;
    std::shared_ptr<engine::Template> _tankCardTemplate;
    engine::Ref<engine::GameObject> _recentContainer;
    engine::Ref<engine::Button> _changeNameButton, _closeButton;
    int _expShown = 0;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbData{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::progression
