/*
 * Drives the battle's banners frame by frame and checks when they are visible. Widgets are built
 * from short scene texts, time passes only through Run(), and events arrive either as
 * notifications on the shared dispatcher or as messages sent to the object. The tests then read
 * the object's active flag, which is how these banners show and hide.
 */
#include "HudFixture.h"

#include "engine/animation/ClipPlayer.h"
#include "framework/core/App.h"
#include "ui/battle/hud/KillSeriesWidget.h"
#include "ui/battle/hud/PlayerAnimatedNotification.h"
#include "ui/battle/hud/UniversalNotification.h"

#include <any>
#include <vector>

namespace ui::testing {
namespace {

using framework::NotificationType;

class Banners : public HudFixture {
protected:
    // Goes through the shared dispatcher, so the widget hears of it only by its own subscription.
    // The values are wrapped with exact types, because std::any_cast does not convert between
    // integer types.
    static void Kill(bool byUs) {
        framework::App::SharedNotificationDispatcher().dispatch(NotificationType::EnemyTankDestroyed,
                                                                std::vector<std::any>{std::int32_t{1}, std::int32_t{7}, byUs});
    }
};

TEST_F(Banners, KillsCloseTogetherMakeASeriesThatALongPauseEnds) {
    engine::GameObject& widget = Make(R"(
name: Series
components:
  KillSeriesWidget: {_animation: $Banner}
children:
  - name: Banner
    components: {ClipPlayer: {clip: Show, clips: [{name: Show, length: 1}]}}
)");
    auto* series = widget.getComponent<KillSeriesWidget>();
    engine::GameObject* banner = widget.find("Banner");
    EXPECT_FALSE(banner->activeSelf());
    struct Step {
        double at;
        bool byUs;
        int count;
        bool banner;
    };
    double now = 0;
    // A window of 10 s: kills at 0, 6 and 12 s make a triple; a teammate's kill neither counts nor resets; 25 s
    // starts over.
    for (const Step& s : {Step{0.5, true, 1, false}, Step{6.5, true, 2, true}, Step{9, false, 2, false},
                          Step{12.5, true, 3, true}, Step{25.5, true, 1, false}}) {
        // Steps hold absolute times while Run() takes a duration, so the second step runs 6.5 -
        // 0.5 = 6 s.
        Run(s.at - now);
        now = s.at;
        // Hidden by hand before each kill, so an active banner afterwards was shown by this kill
        // and not by an earlier one. The kill at 12.5 s is 12 s after the first but 6 s after the
        // second, so the window counts from the latest own kill.
        banner->setActive(false);
        Kill(s.byUs);
        EXPECT_EQ(series->KillCount(), s.count) << "at " << s.at;
        EXPECT_EQ(banner->activeSelf(), s.banner) << "at " << s.at;
    }
}

TEST_F(Banners, SeriesNamesRunDoubleTripleRampage) {
    // Four is the highest name; longer series keep it.
    for (auto [count, id] : {std::pair{2, "ids_killsequence_double"},
                             {3, "ids_killsequence_triple"},
                             {4, "ids_killsequence_rampage"},
                             {5, "ids_killsequence_rampage"}})
        EXPECT_STREQ(KillSeriesTextId(count), id) << count;
}

TEST_F(Banners, EveryShowingOfAnAnimatedBannerReportsItsOwnEnd) {
    engine::GameObject& made = Make("name: Banner\ncomponents: {PlayerAnimatedNotification: {}}\n");
    auto* banner = made.getComponent<PlayerAnimatedNotification>();
    std::vector<int> ended;
    banner->Show("+50", [&ended](const std::any& data) { ended.push_back(std::any_cast<int>(data)); }, 1);
    // Shown while the first is still running: it has to wait its turn, and each callback must
    // receive the number given with its own showing.
    banner->Show("+50", [&ended](const std::any& data) { ended.push_back(std::any_cast<int>(data)); }, 2);
    EXPECT_TRUE(made.activeSelf());
    // Stands in for the end of the animation, so no time has to pass.
    made.sendMessage("OnAnimationEnd");
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_TRUE(made.activeSelf()) << "the second kill's banner follows";
    made.sendMessage("OnAnimationEnd");
    EXPECT_EQ(ended, (std::vector<int>{1, 2}));
    EXPECT_FALSE(made.activeSelf());
}

TEST_F(Banners, AMessageBannerStaysTwoFramesAndHidesWhenItsAnimationHasPlayed) {
    engine::GameObject& made = Make(R"(
name: Message
components:
  UniversalNotification: {anim: $}
  ClipPlayer: {clip: Show, clips: [{name: Show, length: 0.001}]}
)");
    // The clip lasts 0.001 s and is over within the first frame, so the banner's staying visible
    // for two frames is due to its own wait and not to the clip.
    Run(1.0 / 60);
    EXPECT_TRUE(made.activeSelf());
    Run(1.0 / 60);
    EXPECT_TRUE(made.activeSelf());
    Run(2.0 / 60);
    EXPECT_FALSE(made.activeSelf());
    // Activating the object again must restart the wait; a count left over from the first showing
    // would hide it too soon.
    made.setActive(true);
    Run(1.0 / 60);
    EXPECT_TRUE(made.activeSelf()) << "shown again, it waits its two frames again";
}

}  // namespace
}  // namespace ui::testing
