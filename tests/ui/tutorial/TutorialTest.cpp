/*
 * Checks the order and timing of the tutorial's steps without a lobby, and the layout arithmetic
 * of its bubble. The service runs on a test scene's bus; posts go in, and a small recorder on the
 * same bus collects the dialogs and blocking operations that come out. A test calls start() before
 * it expects a step, because earlier posts are ignored. Shows are delayed by frames, so the tests
 * step the scene between a post and its check.
 */
#include "framework/ui/NotificationParams.h"
#include "services/ServicesFixture.h"
#include "services/tutorial/TutorialSettings.h"
#include "ui/tutorial/MainMenuTutorialDialog.h"
#include "ui/tutorial/TutorialService.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui::tutorial {
namespace {

using framework::NotificationType;
using services::TutorialType;

/// What the tutorial service asks of the dialogs: the steps shown and the blocking operations raised.
struct Dialogs {
    void onShow(NotificationType, const framework::NotificationParams& params) {
        // The pointer form of any_cast gives null for another type, which the assert reports. The
        // value form used for the data below throws instead.
        const auto* show = std::any_cast<framework::ShowDialogNotificationParams>(&params);
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->viewName, framework::ViewName::MainMenuTutorialDialog);
        EXPECT_TRUE(framework::HasFlag(show->options, framework::DialogCreationOptions::NoShroud));
        shown.push_back(std::any_cast<TutorialType>(show->data));
    }
    void onBlock(NotificationType, const framework::NotificationParams&) { ++blocking; }
    // Kept in order of arrival with repeats, so that a test can compare the whole walk.
    std::vector<TutorialType> shown;
    int blocking = 0;
};

/// The service on a bus of its own, with a bubble for every step and no player record.
class TutorialServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One entry for each step in list order, so the first belongs to GameStep1. One test
        // removes it to leave that step without a bubble.
        for (TutorialType type : services::TutorialList) settings.tutorialInfoList.push_back({.type = type});
        // Bound by address, so a change that a test makes to settings after SetUp still reaches
        // the service.
        scene.injections.bind<services::TutorialSettings>(&settings);
        service = &scene.object.addComponent<TutorialService>();
        service->injectFrom(scene.injections);
        service->initialize(&scene.bus);
        service->Run();
        scene.bus.subscribe(NotificationType::ShowDialog, framework::NotificationHandler(&dialogs, &Dialogs::onShow));
        scene.bus.subscribe(NotificationType::UIBlockingOperationStart,
                            framework::NotificationHandler(&dialogs, &Dialogs::onBlock));
    }
    void post(NotificationType type) { scene.bus.dispatch(type, {}); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) scene.frame();
    }
    /// A new player's start: the stored step is -1.
    void start() {
        post(NotificationType::StartMainMenuTutorial);
        // -1 lies just before the first index, so the next post moves the step to 0.
        service->setTutorialStep(-1);
    }

    services::testing::ServiceWorld scene;
    services::TutorialSettings settings;
    TutorialService* service = nullptr;
    Dialogs dialogs;
};

TEST_F(TutorialServiceTest, AStepIsShownThreeFramesAfterItsPostBehindOneBlockingOperation) {
    start();
    ASSERT_TRUE(service->IsTutorialRun());
    post(NotificationType::ShowNextStepMainMenuTutorial);
    // The step and the block change within the post itself, with no frame run; the dialog comes
    // later.
    EXPECT_EQ(service->TutorialStep(), 0);
    EXPECT_EQ(dialogs.blocking, 1);
    frames(2);
    EXPECT_TRUE(dialogs.shown.empty()) << "the dialog waits three frames";
    frames(1);
    EXPECT_EQ(dialogs.shown, std::vector{TutorialType::GameStep1});
}

TEST_F(TutorialServiceTest, PostsBeforeTheStartAreIgnoredAndTwoInOneFrameBothShowTheLaterStep) {
    post(NotificationType::ShowNextStepMainMenuTutorial);
    frames(4);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.blocking, 0);
    start();
    // The two posts move the step to 0 and then to 1 at once. Each show reads the step when it
    // comes due, so GameStep2 appears twice and GameStep1 not at all.
    post(NotificationType::ShowNextStepMainMenuTutorial);
    post(NotificationType::ShowNextStepMainMenuTutorial);
    frames(4);
    EXPECT_EQ(dialogs.shown, (std::vector{TutorialType::GameStep2, TutorialType::GameStep2}));
}

TEST_F(TutorialServiceTest, TheWalkFollowsTheListAndThePostAfterTheLastStepEndsTheTutorial) {
    start();
    for (std::size_t i = 0; i < services::TutorialList.size(); ++i) {
        post(NotificationType::ShowNextStepMainMenuTutorial);
        // Lets each show come out before the next post moves the step on; otherwise a show would
        // name a later step.
        frames(3);
    }
    EXPECT_EQ(dialogs.shown, std::vector(services::TutorialList.begin(), services::TutorialList.end()));
    post(NotificationType::ShowNextStepMainMenuTutorial);
    frames(3);
    EXPECT_FALSE(service->IsTutorialRun());
    // The list has 24 steps, numbered from 0, so the extra post ends the run without moving the
    // step to 24 or showing anything.
    EXPECT_EQ(service->TutorialStep(), 23) << "the step stays at the last index";
    EXPECT_EQ(dialogs.shown.size(), services::TutorialList.size());
}

TEST_F(TutorialServiceTest, AStepWithoutABubbleIsNeitherReportedNorShown) {
    // Takes out the entry of GameStep1, the step that the first post leads to.
    settings.tutorialInfoList.erase(settings.tutorialInfoList.begin());
    start();
    post(NotificationType::ShowNextStepMainMenuTutorial);
    frames(3);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.blocking, 0) << "nothing stays blocked";
}

TEST(TutorialSteps, IndicesFollowTheWalkNotTheNumbers) {
    // An index is the place in the walk, counted from 0, and -1 means that the step is not in it.
    // GameStep4 comes at 2, ahead of GameStep3_1 at 4.
    for (auto [type, index] : {std::pair{TutorialType::MainMenuStep3, -1},
                               {TutorialType::MainMenuStep7, 16},
                               {TutorialType::GameStep3_1, 4},
                               {TutorialType::GameStep4, 2},
                               {TutorialType::MainMenuStep9, 23}})
        EXPECT_EQ(services::StepIndexOf(type), index) << engine::EnumName(type);
}

TEST(TutorialBubble, FitsItsTextAndSitsByItsAlignment) {
    // The height is the text plus the padding above and below, but at least the minimum: 40 + 2 *
    // 45 = 130 gives way to 220, while 200 + 90 = 290 stands.
    EXPECT_EQ(MainMenuTutorialDialog::BubbleHeight(40, 220, 45), 220) << "a short text";
    EXPECT_EQ(MainMenuTutorialDialog::BubbleHeight(200, 220, 45), 290);
    services::TutorialInfo info;
    info.descriptionAlign = 2;  // upper right
    // Positions are fractions of half the screen, with half the bubble's height added to y: 0.5 *
    // 960 = 480 and 0.5 * 540 + 110 = 380.
    EXPECT_EQ(MainMenuTutorialDialog::BubblePosition(info, {1920, 1080}, 220), engine::vec2(480, 380));
    info.isCustomDescriptionPosition = true;
    info.DescriptionPosition = {0.5f, -0.5f};
    // The custom position wins over the alignment still set to 2, by the same sum: -0.5 * 540 +
    // 110 = -160.
    EXPECT_EQ(MainMenuTutorialDialog::BubblePosition(info, {1920, 1080}, 220), engine::vec2(480, -160));
    // Clears the custom flag and the alignment of the cases above, so that the defaults are
    // measured: 0 on both axes, plus 220 / 2 = 110.
    info = {};
    EXPECT_EQ(MainMenuTutorialDialog::BubblePosition(info, {1920, 1080}, 220), engine::vec2(0, 110)) << "middle centre";
}

}  // namespace
}  // namespace ui::tutorial
