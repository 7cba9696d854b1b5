#pragma once

#include "data/services/PlayerDataService.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"

namespace ui::progression {

class RankItem;

/// The player's own badge and rating in the lobby, kept current with every data update.
class RatingHolder final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(RatingHolder)

    void describe(engine::Fields& fields) override;
    /// Redraws; the flag is not used.
    void Init(bool instant);

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    engine::Routine InitWhenStarted();

    engine::Ref<RankItem> _rankItem;
    engine::Ref<engine::Label> _ratingText;
    int _bindingHandle = 0;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
};

}  // namespace ui::progression
