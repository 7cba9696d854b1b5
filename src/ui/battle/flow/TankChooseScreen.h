#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"
#include "services/tutorial/ITutorialService.h"

#include <memory>
#include <vector>

namespace data {
class TankRecord;
}  // namespace data

namespace engine {
class Label;
class ScrollView;
class Template;
}  // namespace engine

namespace ui::battle {

class TankChooseCard;

/// Asks which tank goes into battle next: the player's tanks strongest first, those destroyed in this match greyed,
/// the crews left, and a countdown after which an alive tank is chosen at random. The choice is published as the
/// local player's relay property "ITUC".
class TankChooseScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(TankChooseScreen)

    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kFadedAlpha = 0.1f;

    void describe(engine::Fields& fields) override;

    void OnTankItemClick(const data::TankRecord& tank);
    const std::vector<engine::Ref<TankChooseCard>>& items() const { return _itemsList; }
    float secondsLeft() const { return firstWaitingTime; }
    bool clicked() const { return _clicked; }

protected:
    void onAppInitialized() override;
    void update() override;

private:
    void FillList();
    void AutoChoose();
    engine::Routine CloseWithoutEntry();
    engine::Routine ScrollToStart();
    engine::Routine PublishChoice(int idTankUpgrade);

    // Injection stops at the first service that is not registered: the ones a build may lack come last.
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<data::IDBDataService> _dbData{this};
    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<match::ITandemMultiplayerService> _multiplayer{this};
    framework::Inject<framework::ISoundService> _sound{this};
    framework::Inject<services::ITutorialService> _tutorial{this};

    float firstWaitingTime = 10;
    bool _clicked = false;
    std::vector<engine::Ref<TankChooseCard>> _itemsList;
    std::shared_ptr<engine::Template> _tanksListItemPrefab;
    engine::Ref<engine::GameObject> _tanksContainer;
    engine::Ref<engine::ScrollView> _tanksContainerScrollRect;
    engine::Ref<engine::Label> _timer;
    engine::Ref<engine::Label> _timeToText;
    engine::Ref<engine::Label> _crewsLeft;
};

}  // namespace ui::battle
