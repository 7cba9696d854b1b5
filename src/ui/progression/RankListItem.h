/*
 * Holds the state of one rank card: the scene parts bound through describe, the rank with its
 * record, the tank cards made for it, and one tween slot per animated part. InitData comes first,
 * since it sets the rank that the drawing methods read; the show and hide methods can then
 * alternate freely. FillUnlocks is static and works only on its arguments, which lets
 * RankUpItemAnim fill its own container the same way.
 */
#pragma once

#include "data/DataContext.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "framework/core/DIBehaviour.h"
#include "framework/ui/IDialogsService.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Template;
}
namespace data {
class PlayerRankRecord;
class TankRecord;
}  // namespace data
namespace ui::lobby {
class TanksListItem;
}

namespace ui::progression {

class RankItem;
class TrophyRoadView;

/// One rank on the ranks screen: its badge and threshold, the tanks and arenas it opens, and the trophy roads to
/// its neighbours. Only the centred card shows its information.
class RankListItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(RankListItem)

    void describe(engine::Fields& fields) override;

    // May be called before the card has started: it then injects the services itself.
    void InitData(int rank);
    void ShowInfo();
    void HideInfo();
    void HideInfoInstant();
    void ShowWithFade();
    void ShowTrophyWithFade();
    void KillAllTweens();
    void DrawUnlockedCards();
    void DrawUnlockedFeatures();
    void OnFingerDown(const engine::Finger& finger);

    int Rank() const { return _rank; }
    bool Shown() const { return _shown; }
    // Counts tank cards only; arena tiles are not kept in the list.
    std::size_t UnlockedCardCount() const { return _cards.size(); }

    /// The tank cards new at `rank`, rarest last, into `container` (tank cards and then arena tiles); the holder
    /// shows when there is any.
    static void FillUnlocks(engine::World& world, data::DataContext& data, int rank, engine::GameObject* holder,
                            engine::GameObject* container, const std::shared_ptr<engine::Template>& cardTemplate,
                            const std::shared_ptr<engine::Template>& mapTemplate,
                            std::vector<std::pair<engine::Ref<lobby::TanksListItem>, data::TankRecord*>>* cards);

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    // Indexes into _tweens, one for each part that ShowInfo and HideInfo animate. kTweenCount has
    // to stay last because it sizes the array.
    enum Tween {
        kFeatures,
        kCards,
        kMaps,
        kRating,
        kRankName,
        kRankIndex,
        kRankImage,
        kBackground,
        kPrevRoad,
        kNextRoad,
        kTweenCount
    };
    void DrawBadgeAndRoads();
    void FadeGroup(Tween slot, engine::Ref<engine::CanvasGroup>& group, float alpha, float duration, float delay);

    engine::Ref<engine::CanvasGroup> _featuresGroup, _cardsGroup, _mapsGroup;
    engine::Ref<engine::GameObject> _featuresHolder, _cardsHolder, _mapsHolder;
    engine::Ref<engine::RectTransform> _featuresContainer, _cardsContainer, _mapsContainer;
    std::shared_ptr<engine::Template> _tankCardTemplate, _mapItemTemplate;
    engine::Ref<RankItem> _rankItem;
    engine::Ref<engine::CanvasGroup> _ratingGroup;
    engine::Ref<engine::Label> _ratingText, _rankNameText, _rankIndexText;
    engine::Ref<engine::Image> _rankImage, _bgImage;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<TrophyRoadView> _prevRoad, _nextRoad;
    engine::Ref<engine::CanvasGroup> _prevRoadGroup, _nextRoadGroup;
    // The timings and scales here are defaults; describe registers them, so an asset can set its
    // own.
    float _showDuration = 0.2f;
    float _hideDuration = 0.2f;
    float _showDelay = 0.15f;
    float _selectedScale = 1.5f;
    float _unselectedScale = 1.f;

    int _rank = 0;
    // Borrowed from the rank table, and null when the table has no such rank.
    const data::PlayerRankRecord* _record = nullptr;
    // Each made card with the tank it shows, in display order. The Ref is tested before use, while
    // the tank is a plain pointer to a record owned elsewhere.
    std::vector<std::pair<engine::Ref<lobby::TanksListItem>, data::TankRecord*>> _cards;
    std::array<engine::TweenHandle, kTweenCount> _tweens;
    bool _shown = false;
    // 0 means no listener is registered.
    int _fingerHandle = 0;
    engine::vec2 _featuresHome{0};

    framework::Inject<framework::IDialogsService> _dialogsService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::progression
