/*
 * Runs the loading logo, the progress bars and the busy wheel in a world that is stepped by hand,
 * a thirtieth of a second at a time, and compares what they draw with values worked out from the
 * frame count. The logo and the wheel come from the game's own templates, the bars from YAML that
 * a helper writes for each test.
 */
#include "UIFixture.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "framework/startup/LoadingLogo.h"
#include "framework/ui/ProgressBar.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace framework {
namespace {

using StartupScreens = UITest;

engine::Image& FillOf(engine::GameObject& logo) { return *logo.find("Bottom/Bar/Fill")->getComponent<engine::Image>(); }

TEST_F(StartupScreens, TheLogosBarClimbsToTheTargetAndNoFurther) {
    engine::GameObject& logo = assets.load<engine::Template>("UI/LoadingLogo")->instantiate(world);
    LoadingLogo& loading = *logo.getComponent<LoadingLogo>();
    engine::Label& percentage = *logo.find("Bottom/Percentage")->getComponent<engine::Label>();
    EXPECT_FLOAT_EQ(FillOf(logo).fillAmount(), 0);

    loading.SetLoadingProgress(0.30f);
    // At a thirtieth a frame the bar needs 9 frames to reach 0.30; the other 21 show that it stops
    // there.
    frames(30);
    EXPECT_FLOAT_EQ(FillOf(logo).fillAmount(), 0.30f);
    loading.SetLoadingProgress(0.45f);
    frames(2);  // 100 % a second: a fifteenth in two frames of a thirtieth
    EXPECT_NEAR(FillOf(logo).fillAmount(), 0.30f + 1.0f / 15, 1e-4);
    // The remaining 0.0833 is worth 2.5 frames, so the last step has to be cut short at 0.45.
    frames(10);
    EXPECT_FLOAT_EQ(FillOf(logo).fillAmount(), 0.45f);
    EXPECT_EQ(percentage.text(), "45%");

    loading.SetLoadingProgress(0.2f);
    frames(1);
    EXPECT_FLOAT_EQ(FillOf(logo).fillAmount(), 0.2f) << "a lower target pulls the bar down at once";
    loading.SetLoadingProgress(7);
    EXPECT_FLOAT_EQ(loading.loadingProgress(), 1);
}

TEST_F(StartupScreens, WaitingForProgressEndsWhenTheBarHasCaughtUp) {
    engine::GameObject& logo = assets.load<engine::Template>("UI/LoadingLogo")->instantiate(world);
    LoadingLogo& loading = *logo.getComponent<LoadingLogo>();
    loading.SetLoadingProgress(0.8f);
    bool done = false;
    // The lambda captures nothing: a coroutine keeps its parameters in its own frame, while
    // captures would stay in the lambda object, which would then have to outlive the routine.
    auto waiting = [](LoadingLogo& l, bool& flag) -> engine::Routine {
        co_await l.WaitForProgress();
        flag = true;
    };
    loading.startRoutine(waiting(loading, done));
    frames(20);  // 0.67 s: 67 %
    EXPECT_FALSE(done);
    // 0.8 takes 24 frames; 26 in all leave two for the routine to wake.
    frames(6);
    EXPECT_TRUE(done);
}

TEST_F(StartupScreens, TheLogoFadesOutInAThirdOfASecond) {
    engine::GameObject& logo = assets.load<engine::Template>("UI/LoadingLogo")->instantiate(world);
    LoadingLogo& loading = *logo.getComponent<LoadingLogo>();
    bool faded = false;
    auto fading = [](LoadingLogo& l, bool& flag) -> engine::Routine {
        co_await l.FadeOut();
        flag = true;
    };
    loading.startRoutine(fading(loading, faded));
    // A third of a second is 10 frames, so after 9 the fade is still running.
    frames(9);
    EXPECT_FALSE(faded);
    frames(3);  // the wait ends in the frame after the fade's last step
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(logo.getComponent<engine::CanvasGroup>()->alpha(), 0);
    EXPECT_FALSE(logo.getComponent<engine::CanvasGroup>()->blocksRaycasts()) << "start-up's alerts take taps through it";
}

/// A bar with both fills, as battle widgets carry it.
class Bars : public UITest {
protected:
    // The fields go into a YAML flow mapping, where $Fore and $Line refer to the children written
    // below.
    ProgressBar& bar(const char* fields) {
        const std::string yaml = std::string("components: {ProgressBar: ") + fields +
                                 "}\nchildren:\n  - {name: Line, rect: {}, components: {Image: {type: Filled}}}\n"
                                 "  - {name: Fore, rect: {}, components: {Image: {type: Filled}}}\n";
        // Named after the running test, so tests with different names don't overwrite each other's
        // template.
        const std::filesystem::path file =
            std::filesystem::path(TREADLINE_BINARY_DIR) /
            (std::string("Bar") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".yaml");
        // The temporary stream closes at the end of this statement, so the whole text is written
        // out before the load.
        std::ofstream(file) << yaml;
        engine::Assets local(file.parent_path());
        engine::GameObject& o = local.load<engine::Template>(file.stem().string())->instantiate(world, container);
        frames(1);
        return *o.getComponent<ProgressBar>();
    }
    static float Fill(ProgressBar& bar, const char* child) {
        return bar.gameObject().find(child)->getComponent<engine::Image>()->fillAmount();
    }
};

TEST_F(Bars, GoingDownTheLineTrailsForItsDelayThenShrinks) {
    ProgressBar& b = bar("{foregroundImage: $Fore, tempLineImage: $Line, speed: 0.5, tempLineDelay: 1}");
    b.SetValue(0.8f);
    // 0.8 at 0.5 a second takes 48 frames.
    frames(60);
    EXPECT_FLOAT_EQ(Fill(b, "Fore"), 0.8f);
    EXPECT_FLOAT_EQ(Fill(b, "Line"), 0.8f) << "going up both move together";
    b.SetValue(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(Fill(b, "Fore"), 0.5f);
    EXPECT_FLOAT_EQ(Fill(b, "Line"), 0.8f);
    frames(27);
    EXPECT_FLOAT_EQ(Fill(b, "Line"), 0.8f) << "still within the delay";
    // Frame 36 since the drop: 30 went to the delay and 6 shrink the line by 0.1, from 0.8 to 0.7.
    // The tolerance is a little over two frames.
    frames(8);
    EXPECT_NEAR(Fill(b, "Line"), 0.7f, 0.04f);
    // The last 0.2 needs 12 frames.
    frames(30);
    EXPECT_FLOAT_EQ(Fill(b, "Line"), 0.5f);
}

TEST_F(Bars, ValuesAreClampedAndDrawnWithoutTheirSign) {
    ProgressBar& b = bar("{foregroundImage: $Fore, tempLineImage: $Line, instantFullFill: true}");
    b.SetValue(2);
    EXPECT_FLOAT_EQ(b.target(), 1);
    EXPECT_FLOAT_EQ(Fill(b, "Fore"), 1) << "full at once from empty";
    b.SetInstantValue();
    b.SetValue(-0.5f);
    frames(150);
    // The value keeps its sign while the image shows the magnitude, so -0.5 fills half.
    EXPECT_FLOAT_EQ(b.GetValue(), -0.5f);
    EXPECT_FLOAT_EQ(Fill(b, "Fore"), 0.5f);
}

TEST_F(StartupScreens, TheBusyWheelTurnsClockwiseOnceASecond) {
    engine::GameObject& wheel = assets.load<engine::Template>("Kit/Wheel")->instantiate(world, container);
    engine::GameObject& spinner = *wheel.find("Spinner");
    auto angle = [&] { return glm::degrees(glm::eulerAngles(spinner.transform().localRotation())).z; };
    frames(8);  // a quarter turn and a little: negative about z is clockwise on screen
    // 8 frames of 12 degrees make 96. The tolerance of 8 is less than one frame's turn, so a
    // single frame too many or too few fails.
    EXPECT_NEAR(angle(), -96, 8);
    frames(30);  // one second later, one more turn
    EXPECT_NEAR(angle(), -96, 8);
}

TEST_F(StartupScreens, EveryInterfaceTemplateMakesItsTreeWithoutError) {
    for (const char* path : {"Kit/Panel",           "Kit/Heading",     "Kit/Caption",      "Kit/Body",      "Kit/ButtonPrimary",
                             "Kit/ButtonSecondary", "Kit/ButtonQuiet", "Kit/Tab",          "Kit/Bar",       "Kit/Price",
                             "Kit/Counter",         "Kit/Card",        "Kit/Slider",       "Kit/Toggle",    "Kit/Dropdown",
                             "Kit/TextField",       "Kit/Wheel",       "UI/Shroud",        "UI/UILocker",   "UI/ViewsContainer",
                             "UI/LockerContainer",  "UI/Alert",        "UI/LoadingScreen", "UI/LoadingLogo"}) {
        // Names the template in a failure message, as the loop goes on to the others after one
        // throws.
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(assets.load<engine::Template>(path)->instantiate(world, container->find("BottomLayer")));
    }
    frames(1);
}

}  // namespace
}  // namespace framework
