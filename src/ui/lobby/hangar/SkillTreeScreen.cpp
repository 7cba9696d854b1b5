/*
 * Shows the player's free skill points and plays an effect at a skill node when a notification
 * asks for it. After start-up everything is driven by notifications: one rewrites the points
 * label, and the other two carry the SkillItem whose position the effect takes. Both effect
 * handlers go through PlayFx; they differ in the effect object, and only the plain skill upgrade
 * also starts music.
 */
#include "ui/lobby/hangar/SkillTreeScreen.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/lobby/hangar/SkillItem.h"

#include <fmt/format.h>

namespace ui::hangar {

TL_COMPONENT(SkillTreeScreen);

using framework::NotificationType;

void SkillTreeScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("ScrollRectContent", _scrollRectContent);
    fields.add("_skillPointsText", _skillPointsText);
    fields.add("_upgradeFx", _upgradeFx);
    fields.add("_upgradeCommonFx", _upgradeCommonFx);
}

void SkillTreeScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    subscribe(NotificationType::ShowUpdateSkillFx, &SkillTreeScreen::OnShowUpdateSkillFx);
    subscribe(NotificationType::ShowUpdateCommonSkillFx, &SkillTreeScreen::OnShowUpdateCommonSkillFx);
    // The free points follow every purchase while the tab stays open.
    subscribe(NotificationType::UpdateSkills, &SkillTreeScreen::OnUpdateSkills);
    // The handlers are subscribed before this goes out, so an update raised in answer to it
    // already reaches them.
    dispatch(NotificationType::SwitchToMastery);
    WriteSkillPoints();
    if (_upgradeFx) _upgradeFx->setActive(false);
    if (_upgradeCommonFx) _upgradeCommonFx->setActive(false);
}

void SkillTreeScreen::WriteSkillPoints() {
    if (_skillPointsText && _playerDataService) _skillPointsText->setText(fmt::format("{}", _playerDataService->SkillPoints()));
}

void SkillTreeScreen::OnUpdateSkills(NotificationType, const framework::NotificationParams&) { WriteSkillPoints(); }

void SkillTreeScreen::PlayFx(engine::GameObject* fx, const framework::NotificationParams& params) {
    const auto* node = framework::ParamIf<engine::Ref<SkillItem>>(params);
    // A notification that carries no SkillItem, or an empty reference to one, shows nothing.
    if (!fx || !node || !*node) return;
    // Switching off first makes the later setActive(true) a real change even if the effect is
    // still showing from an earlier upgrade, and the move happens while it is hidden.
    fx->setActive(false);
    fx->transform().setPosition((*node)->transform().position());
    fx->setActive(true);
    if (auto* clips = fx->getComponent<engine::ClipPlayer>()) clips->play();
}

void SkillTreeScreen::OnShowUpdateSkillFx(NotificationType, const framework::NotificationParams& params) {
    if (_musicService) _musicService->PlayMusic("MusicFXMasteryUpgrade", false, false, 1);
    PlayFx(_upgradeFx.getOrNull(), params);
}

void SkillTreeScreen::OnShowUpdateCommonSkillFx(NotificationType, const framework::NotificationParams& params) {
    PlayFx(_upgradeCommonFx.getOrNull(), params);
}

}  // namespace ui::hangar
