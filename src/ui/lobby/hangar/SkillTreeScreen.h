#pragma once

#include "data/services/PlayerDataService.h"
#include "engine/canvas/Label.h"
#include "framework/audio/MusicService.h"
#include "framework/ui/BaseDialogController.h"

namespace ui::hangar {

class SkillItem;

/// The mastery tab: the player's free skill points and the skill-tree nodes laid out in its template, with an
/// effect at a node whose level rises.
class SkillTreeScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(SkillTreeScreen)

    void describe(engine::Fields& fields) override;

    /// The parent of every node; the tab bar reads the nodes of the template through it.
    engine::GameObject* ScrollRectContent() const { return _scrollRectContent.getOrNull(); }
    const engine::Label* skillPointsLabel() const { return _skillPointsText.getOrNull(); }

protected:
    void onAppInitialized() override;

private:
    void OnShowUpdateSkillFx(framework::NotificationType type, const framework::NotificationParams& params);
    void OnShowUpdateCommonSkillFx(framework::NotificationType type, const framework::NotificationParams& params);
    void OnUpdateSkills(framework::NotificationType type, const framework::NotificationParams& params);
    void PlayFx(engine::GameObject* fx, const framework::NotificationParams& params);
    void WriteSkillPoints();

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::IMusicService> _musicService{this};

    engine::Ref<engine::GameObject> _scrollRectContent;
    engine::Ref<engine::Label> _skillPointsText;
    engine::Ref<engine::GameObject> _upgradeFx;
    engine::Ref<engine::GameObject> _upgradeCommonFx;
};

}  // namespace ui::hangar
