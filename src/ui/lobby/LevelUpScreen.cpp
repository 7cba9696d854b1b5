/*
 * Fills in the levels and rewards once at start, then reacts to the animation's sound message and
 * the close button. The level record read at start also supplies the amounts that fly on closing,
 * so the two agree. A press during the opening clip does not close the screen.
 */
#include "ui/lobby/LevelUpScreen.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/lobby/TopPanel.h"

#include <fmt/format.h>

namespace ui::lobby {

using framework::NotificationType;

TL_COMPONENT(LevelUpScreen);

void LevelUpScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_oldLevel", _oldLevel);
    fields.add("_newLevel", _newLevel);
    fields.add("_coinsPointsHolder", _coinsPointsHolder);
    fields.add("_coinsPointsText", _coinsPointsText);
    fields.add("_gemsPointsHolder", _gemsPointsHolder);
    fields.add("_gemsPointsText", _gemsPointsText);
    fields.add("_skillPointsHolder", _skillPointsHolder);
    fields.add("_skillPointsText", _skillPointsText);
    fields.add("_animationClip", _animationClip);
    fields.add("_closeButton", _closeButton);
}

void LevelUpScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
    _musicService->PlayMusic(framework::Sounds::MusicFXLevelUp, /*loop=*/false, /*isMain=*/false, 1);
    const int level = _playerDataService->PlayerLevel();
    if (_newLevel) _newLevel->setText(fmt::format("{}", level));
    // The old level is derived, not stored: reaching level 5 shows 4 and 5.
    if (_oldLevel) _oldLevel->setText(fmt::format("{}", level - 1));
    // Stays null without game data; the rewards below then count as 0 and their holders are
    // hidden.
    _playerLevelRecord = _data && _data->game ? _data->game->playerLevelTable->GetRecordById(level) : nullptr;
    // A reward of 0 hides its holder and leaves the text untouched, as nobody sees it.
    auto reward = [](engine::Ref<engine::GameObject>& holder, engine::Ref<engine::Label>& text, int amount) {
        if (holder) holder->setActive(amount > 0);
        if (text && amount > 0) text->setText(fmt::format("{}", amount));
    };
    reward(_coinsPointsHolder, _coinsPointsText, _playerLevelRecord ? _playerLevelRecord->addCoins : 0);
    reward(_gemsPointsHolder, _gemsPointsText, _playerLevelRecord ? _playerLevelRecord->addGems : 0);
    reward(_skillPointsHolder, _skillPointsText, _playerLevelRecord ? _playerLevelRecord->addSkillPoints : 0);
}

void LevelUpScreen::onMessage(std::string_view message, const std::any& argument) {
    (void)argument;
    if (message == "PlayUILevelupSound") PlayUILevelupSound();
}

void LevelUpScreen::PlayUILevelupSound() { _soundService->PlaySound(framework::Sounds::UILevelup, false, true); }

void LevelUpScreen::OnCloseButtonClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    if (_rewardsSent) return;
    // A press while the opening clip runs switches to the end clip and keeps the rewards unsent; a
    // press after that gets past this test and closes.
    if (_animationClip && _animationClip->isPlaying(kOpeningClip)) {
        _animationClip->play(kEndClip);
        return;
    }
    // Set before anything is dispatched, so a further press cannot send the rewards again.
    _rewardsSent = true;
    auto fly = [this](NotificationType type, int amount) {
        if (amount > 0) dispatch(type, FlyResourcesVO{{}, amount, 0});
    };
    // Without a record nothing flies, but the screen still closes.
    if (_playerLevelRecord) {
        fly(NotificationType::StartFlyCoins, _playerLevelRecord->addCoins);
        fly(NotificationType::StartFlyGems, _playerLevelRecord->addGems);
        fly(NotificationType::StartFlySP, _playerLevelRecord->addSkillPoints);
    }
    startRoutine(close(false), "close");
}

}  // namespace ui::lobby
