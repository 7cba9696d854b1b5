#pragma once

#include "engine/assets/SettingsAsset.h"
#include "engine/audio/AudioMixer.h"
#include "framework/core/App.h"

#include <memory>

namespace framework {

/// The audio mixer and the groups that the sound and music services route to.
class AudioSettings final : public engine::SettingsAsset, public ISettings {
public:
    TL_INJECTION_SELF(AudioSettings)

    void describe(engine::Fields& fields) override;

    std::shared_ptr<engine::AudioMixer> AudioMixer;
    engine::AudioMixerGroup Master;
    engine::AudioMixerGroup MusicChannel;
    engine::AudioMixerGroup SoundChannel;
    engine::AudioMixerGroup UIChannel;
    engine::AudioMixerGroup BattleChannel;
};

/// The names of the clips that code plays.
struct Sounds {
    static constexpr const char* MusicFXCapturePoint = "MusicFXCapturePoint";
    static constexpr const char* MusicFXLostPoint = "MusicFXLostPoint";
    static constexpr const char* MusicFXChestOpen1 = "MusicFXChestOpen1";
    static constexpr const char* MusicFXChestOpen2 = "MusicFXChestOpen2";
    static constexpr const char* MusicFXChestClose = "MusicFXChestClose";
    static constexpr const char* MusicFXChestOpenShowCards = "MusicFXChestOpenShowCards";
    static constexpr const char* MusicFXLevelUp = "MusicFXLevelUp";
    static constexpr const char* MusicFXLose = "MusicFXLose";
    static constexpr const char* MusicFXMasteryUpgrade = "MusicFXMasteryUpgrade";
    static constexpr const char* MusicFXRankUp = "MusicFXRankUp";
    static constexpr const char* MusicFXTankInstall = "MusicFXTankInstall";
    static constexpr const char* MusicFXTankUpgrade = "MusicFXTankUpgrade";
    static constexpr const char* MusicFXVersus = "MusicFXVersus";
    static constexpr const char* MusicFXVictory = "MusicFXVictory";
    static constexpr const char* MusicLoading = "MusicLoading";
    static constexpr const char* MusicLobby = "MusicLobby";
    static constexpr const char* PowerPlantMusic = "power_plant_music";
    static constexpr const char* Click = "common_click";
    static constexpr const char* SoundFXCount = "SoundFXCount";
    static constexpr const char* UIButton = "UIButton";
    static constexpr const char* UIBuy = "UIBuy";
    static constexpr const char* UICardFX = "UICardFX";
    static constexpr const char* UICoins = "UICoins";
    static constexpr const char* UIItemPickUp = "UIItemPickUp";
    static constexpr const char* UITap = "UITap";
    static constexpr const char* UILevelup = "UILevelup";
    static constexpr const char* UITankLevelup = "UITankLevelup";
    static constexpr const char* UIResultScreen = "UIResultScreen";
    static constexpr const char* UIStartFlyChest = "UIStartFlyChest";
    static constexpr const char* UIEndFlyChest = "UIEndFlyChest";
    static constexpr const char* UIStartChestUnlock = "UIStartChestUnlock";
    static constexpr const char* BulwarkTank_TankShot = "BulwarkTank_TankShot";
    static constexpr const char* ExplosionBulletDestroy = "ExplosionBulletDestroy";
    static constexpr const char* ExplosionTankDestroy = "ExplosionTankDestroy";
    static constexpr const char* ExplosionBuildDestroy = "ExplosionBuildDestroy";
    static constexpr const char* AlertMilitaryDrums = "AlertMilitaryDrums";
    static constexpr const char* Clock = "Clock";
    static constexpr const char* ImpactSFX02 = "ImpactSFX02";
    static constexpr const char* VictoryJingle = "VictoryJingle";
};

}  // namespace framework
