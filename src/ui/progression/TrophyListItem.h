#pragma once

#include "data/DataContext.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

namespace data {
class RaitingRewardRecord;
}
namespace ui::hangar {
class MoneyListItem;
}
namespace ui::lobby {
class TanksListItem;
}

namespace ui::progression {

/// What a rating reward pays: one kind, by the first amount that is set.
enum class TrophyRewardKind { None, Chest, TankCard, OtherItem, Coins, Gems, SkillPoints };

TrophyRewardKind RewardKindOf(const data::RaitingRewardRecord& reward, const data::DataContext& data);

/// One reward on a trophy road: its chest, card or amount, dimmed until reached, shining until taken.
class TrophyListItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(TrophyListItem)

    using State = data::UserRaitingRewardTable::RaitingRewardStates;

    void describe(engine::Fields& fields) override;

    void Init(const data::RaitingRewardRecord& reward);
    State GetState() const { return _state; }
    void SetState(State state);
    const data::RaitingRewardRecord* RaitingRewardRecord() const { return _reward; }
    /// The hint that a tap takes the reward; hidden in the result dialog.
    engine::GameObject* TapToTake() const { return _tapToTake.getOrNull(); }

private:
    engine::Ref<hangar::MoneyListItem> _coinsItem, _gemsItem, _skillPointsItem;
    engine::Ref<lobby::TanksListItem> _tankCard;
    engine::Ref<engine::GameObject> _chestItem;
    engine::Ref<engine::Image> _chestImage;
    engine::Ref<engine::Label> _chestName;
    engine::Ref<engine::Image> _pointer;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    float _notFoundAlpha = 0.5f;
    float _completeAlpha = 0.7f;
    engine::Ref<engine::GameObject> _shine, _checkMark, _tapToTake;

    const data::RaitingRewardRecord* _reward = nullptr;
    State _state = State::NotFound;

    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::progression
