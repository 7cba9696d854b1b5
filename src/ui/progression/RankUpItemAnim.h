/*
 * Keeps the scene parts and services of the promotion display. ShowRankUp is the entry point; the
 * two private handlers carry the sequence on as notifications arrive, and DrawRanksInfo and
 * DrawUnlockedCards fill in the result for the player's current rank. No rank is stored here, so
 * the player data has to stay unchanged while the sequence runs.
 */
#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

#include <memory>

namespace engine {
class Template;
}

namespace ui::progression {

class RankItem;

/// The promotion: the old badge turns into the new one under a light of the rank's colour, then the new rank's
/// threshold and what it opens fade in.
class RankUpItemAnim final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(RankUpItemAnim)

    static constexpr const char* kPlayTrigger = "play";

    void describe(engine::Fields& fields) override;

    void ShowRankUp();
    void DrawRanksInfo();
    // Replaces whatever the container held before, so repeated calls do not pile up cards.
    void DrawUnlockedCards();

protected:
    void onAppInitialized() override;

private:
    void OnShowNextRank(framework::NotificationType, const framework::NotificationParams&);
    void OnRankUpAnimationPreEnd(framework::NotificationType, const framework::NotificationParams&);
    // Ranks outside the colour table are accepted and give the default colour.
    void SetLight(int rank);

    engine::Ref<engine::Image> _bgLight;
    engine::Ref<engine::GameObject> _featuresContainer;
    engine::Ref<engine::Label> _featuresText;
    engine::Ref<engine::Label> _oldRankText, _newRankText;
    engine::Ref<engine::CanvasGroup> _rankField, _rankNameField, _rankRatingField;
    engine::Ref<RankItem> _rankItem;
    engine::Ref<engine::Label> _rankRatingText;
    engine::Ref<engine::Animator> _animator;
    // Serves both as the fade target and as the object switched on or off with the unlocks.
    engine::Ref<engine::CanvasGroup> _unlockedCardsGroup;
    engine::Ref<engine::GameObject> _unlockedCardsContainer;
    std::shared_ptr<engine::Template> _tankCardTemplate;
    engine::Ref<engine::CanvasGroup> _unlockedFeaturesGroup, _unlockedMapsGroup;
    engine::Ref<engine::GameObject> _unlockedMapsContainer;
    std::shared_ptr<engine::Template> _mapItemTemplate;
    // Shared by the fades after the clip, so it also sets how long RankUpAnimationEnd is held
    // back.
    float _unlockFadeInDuration = 0.8f;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::progression
