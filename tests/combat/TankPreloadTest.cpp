#include "TankFixture.h"

#include "combat/tank/ModelView.h"
#include "combat/tank/TankPreloader.h"
#include "combat/weapons/BaseWeaponController.h"

namespace combat::testing {
namespace {

/// The player's tank and a bot's 30 m ahead of it on the plain, made once the files are read ahead or without.
class TankPreload : public TankFixture {
protected:
    static constexpr const char* kPlayer = "Tanks/BulwarkTank/PlayerBulwarkTank";
    static constexpr const char* kBot = "Tanks/PikeTank/BotPikeTank";

    void SetUp() override { BuildGround(); }

    /// Files read by the asset cache and the models' cache together.
    std::size_t FilesRead() const { return assets.filesRead() + ModelView::ModelsRead(); }

    /// Both tanks made, wheeled about and firing once after their spawn protection.
    void SpawnAndFire() {
        engine::GameObject& player = Spawn(kPlayer);
        Spawn(kBot, {0, 0, 30});
        Run(16);
        player.getComponent<BaseWeaponController>()->Fire(WeaponActivationTypes::Primary);
        Run(1);
    }
};

TEST_F(TankPreload, TanksReadAheadAreMadeAndFireWithoutReadingAFile) {
    TankPreloader preloader(world, assets);
    preloader.preload(kPlayer);
    preloader.preload(kBot, {"PikeTankGun"});
    const std::size_t before = FilesRead();
    SpawnAndFire();
    EXPECT_EQ(FilesRead(), before) << "the battle read files the preload left out";
}

TEST_F(TankPreload, TanksNotReadAheadReadTheirFilesAsTheyAreMade) {
    const std::size_t before = FilesRead();
    SpawnAndFire();
    EXPECT_GT(FilesRead(), before);
}

TEST_F(TankPreload, AWeaponThatTheTemplateDoesNotNameIsReadAheadAsWell) {
    TankPreloader(world, assets).preload(kBot, {"WraithTankGun"});
    const std::size_t before = assets.filesRead();
    EXPECT_TRUE(assets.load<engine::Template>(TankPreloader::WeaponTemplatePath("WraithTankGun")));
    EXPECT_EQ(assets.filesRead(), before);
}

}  // namespace
}  // namespace combat::testing
