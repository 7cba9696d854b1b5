#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

#include "data/DataContext.h"

#include <string>
#include <vector>

namespace ui::progression {

/// The rank badge: the rank's icon, its number line and its name, wherever a rank is shown.
class RankItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(RankItem)

    static constexpr const char* kIconPath = "Ranks/Rank";

    void describe(engine::Fields& fields) override;

    /// Shows rank `rank` once the badge has woken; a badge that is not active in the scene changes nothing.
    void SetRank(int rank);
    void ShowIcon(bool show);

    /// The rank's number line: "Rank N", or the unranked text for rank 0.
    static std::string RankNumberText(const framework::ILocaleService& locale, int rank);
    /// Whether the object is switched on together with every parent: active in the scene, also while the scene is
    /// still waking it.
    static bool SwitchedOn(const engine::GameObject& object);
    /// The colour of rank `rank` from the tuning; white for a rank past the table.
    static engine::Color RankColor(const data::DataContext& data, int rank);

protected:
    void onAppInitialized() override;

private:
    engine::Routine WaitForStart(int rank);
    void Show(int rank);

    /// A badge set while its screen is still waking it shows the rank once it wakes.
    std::vector<int> _pendingRanks;

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Label> _rankNumber;
    engine::Ref<engine::Label> _rankName;

    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::progression
