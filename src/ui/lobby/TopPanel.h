#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/animation/Easing.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/UISystemSettings.h"
#include "services/offers/IOffersService.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Template;
}

namespace ui::lobby {

/// What a fly notification carries: where the icons start (none for the panel's own point), how much is granted
/// and, for cards, which card.
struct FlyResourcesVO {
    engine::Ref<engine::GameObject> StartPosition;
    int Count = 0;
    int CardId = 0;
};

/// The lobby's resource bar: coins, gems, keys, skill points, the level with its experience bar and the player's
/// name, with ways to the bank, the options and the profile. It is also where every grant of the lobby flies to:
/// an increase shows only as its icons arrive, a decrease runs down at once.
class TopPanel final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(TopPanel)

    /// Seconds after the panel opens before an offer's rewards fly in.
    static constexpr float kOfferFlyDelay = 0.3f;
    /// Seconds in which flying cards fade in, and that they show before they leave.
    static constexpr float kCardsFadeDuration = 0.5f;
    static constexpr float kCardsShowDuration = 1.0f;

    void describe(engine::Fields& fields) override;

    void UpdateValues(bool instant);
    void UpdateExpText();
    void GoToShop();
    void OnOptionsClick();
    void OnProfileClick();

    int shownCoins() const { return _currentCoins; }
    int shownGems() const { return _currentGems; }
    int shownKeys() const { return _currentKeys; }
    int shownSkillPoints() const { return _currentSkillPoints; }
    int shownExp() const { return _currentExp; }
    /// Icons still on their way.
    std::size_t flyingCount() const;

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    /// One counter of the panel: its shown value, the player's real one and how its label is written.
    struct Counter {
        int* shown;
        std::function<int()> real;
        std::function<void()> write;
    };
    /// One kind of flight: its icon, where it lands and the counter it raises.
    struct FlightKind {
        std::shared_ptr<engine::Template> icon;
        engine::Ref<engine::GameObject> target;
        int maxCount = 20;
        float scale = 1.5f;
    };
    enum Kind { kCoins, kGems, kSkillPoints, kExp, kKeys, kKindCount };

    void UpdateCounter(Kind kind, bool instant);
    void writeCount(engine::Ref<engine::Label>& label, int value);
    Counter counter(Kind kind);
    void OnMoveTopTopPanel(framework::NotificationType, const framework::NotificationParams&);
    void OnStartFly(framework::NotificationType type, const framework::NotificationParams& params);
    void OnDecrementCoinsInTopPanelForLevel(framework::NotificationType, const framework::NotificationParams&);
    engine::Routine StartFlyCo(Kind kind, engine::vec3 start, int amount);
    void OnStartFlyCards(framework::NotificationType, const framework::NotificationParams& params);
    /// Cards gather at the panel's point, show, then fly one after another to the hangar's tab button.
    engine::Routine StartFlyCardsCo(engine::vec3 start, int cardId, int count);
    /// Flies what an offer bought while the panel was closed granted, once it is back.
    engine::Routine TryShowOfferFlyResources();

    engine::Ref<engine::Label> _coinsText, _gemsText, _keysText, _skillPointsText;
    engine::Ref<engine::Label> _playerExpText, _playerLevelText, _playerNameText;
    engine::Ref<engine::Image> _expBar;
    engine::Ref<engine::Button> _addCoinsButton, _addGemsButton, _addKeysButton, _optionsButton, _profileButton;
    float _counterAnimationDuration = 0.7f;

    engine::Ref<engine::GameObject> _defaultStartPosition;
    std::shared_ptr<engine::Template> _coinsSprite, _gemsSprite, _spSprite, _xpSprite, _keysSprite;
    engine::Ref<engine::GameObject> _coinsIco, _gemsIco, _spIco, _xpIco, _keysIco;
    int _flyCoinsMaxCount = 20, _flyGemsMaxCount = 20, _flySPMaxCount = 20, _flyXPMaxCount = 20, _flyKeysMaxCount = 20;
    float _flyCoinsScale = 1.5f, _flyGemsScale = 1.5f, _flySPScale = 1.5f, _flyXPScale = 1.5f, _flyKeysScale = 1.5f;
    float _preFlyDuration = 0.5f;
    float _preFlyRadius = 70;
    float _flyDuration = 0.5f;
    float _flyPause = 0.05f;
    engine::Ease _xEasing = engine::Ease::OutCubic;
    engine::Ease _yEasing = engine::Ease::InCubic;
    std::shared_ptr<engine::Template> _tankItemPrefab;
    float _flyCardScale = 0.5f;
    float _cardsFlyAnimationDuration = 0.5f;
    int _maxCardsCount = 15;

    int _currentCoins = 0, _currentGems = 0, _currentSkillPoints = 0, _currentExp = 0, _currentKeys = 0;
    std::array<engine::TweenHandle, kKindCount> _counterTweens;
    /// The icons this panel has sent flying; only these go with it.
    std::vector<engine::Ref<engine::GameObject>> _flying;
    int _bindingHandle = 0;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::UISystemSettings> _uiSystemSettings{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<services::IOffersService> _offersService{this};
};

}  // namespace ui::lobby
