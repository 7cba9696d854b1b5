#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/IDialogsService.h"

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace engine {
class Template;
}
namespace data {
class RaitingRewardRecord;
}

namespace ui::progression {

class ResultProgressItem;
class TrophyListItem;

/// Where the result dialog's bars stand, as fractions of the road, and where its income label sits.
struct ResultRoadBars {
    float lose = 0, current = 0, win = 0;
    /// The fraction at the lower end of the coloured stretch.
    float labelAt = 0;
    /// The rating before the match.
    int before = 0;
};
ResultRoadBars ComputeResultRoadBars(bool win, int rating, int income, int minimum, int maximum);

/// The rating rewards between two rank thresholds on a bar, each claimable once it is reached: twice on every card
/// of the ranks screen, and once in the match result, where it shows the rating before and after.
class TrophyRoadView final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(TrophyRoadView)

    static constexpr float kLabelMin = 0.02f;
    static constexpr float kLabelMax = 0.91f;

    void describe(engine::Fields& fields) override;

    /// The road between two ranks of the ranks screen, reaching `itemSize` towards the neighbouring card.
    void SetRankInfoByRank(int prevRank, int nextRank, float itemSize, bool isPrev);
    /// The result dialog's road, once the match's rating is settled.
    void SetRankInfo(bool win, int incomingRatingPoints);
    void DrawTrophies();
    void SetPrevSize(float sizeDeltaX);
    void SetNextSize(float sizeDeltaX);
    void SetProgressBarSize(float delta);
    void OnFingerDown(const engine::Finger& finger);
    void OnGetButtonClick(TrophyListItem& item);

    const std::vector<engine::Ref<TrophyListItem>>& Trophies() const { return _trophies; }
    int MinRating() const { return _minRating; }
    int MaxRating() const { return _maxRating; }

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    void ApplyRanks(int prevRank, int nextRank, float itemSize, bool isPrev);
    void DrawRankBlock(int rank, engine::Image* icon, engine::Label* name, engine::Label* index);
    bool AcceptsTaps() const;

    engine::Ref<engine::RectTransform> _bgRect, _fillRect;
    engine::Ref<ResultProgressItem> _loseBar, _winBar, _currentBar;
    engine::Ref<engine::RectTransform> _nextRankRect;
    engine::Ref<engine::Image> _nextRankIcon;
    engine::Ref<engine::Label> _nextRankName, _nextRankIndex;
    engine::Ref<engine::RectTransform> _incomeScaleRect;
    engine::Ref<engine::Label> _currentRatingText, _toNextRankText, _incomeText;
    engine::Ref<engine::RectTransform> _prevRankRect;
    engine::Ref<engine::Image> _prevRankIcon;
    engine::Ref<engine::Label> _prevRankName, _prevRankIndex;
    std::shared_ptr<engine::Template> _trophyTemplate;
    float _resultScale = 0.5f;

    std::vector<engine::Ref<TrophyListItem>> _trophies;
    int _minRating = 0, _maxRating = 1;
    float _barWidth = 0;
    int _checkRating = 0;
    bool _isResult = false;
    std::optional<std::vector<data::RaitingRewardRecord*>> _rewards;
    int _fingerHandle = 0;
    /// A road set while its card is still waking is laid out once it wakes.
    std::optional<std::tuple<int, int, float, bool>> _pendingRanks;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<framework::IDialogsService> _dialogsService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::progression
