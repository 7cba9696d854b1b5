/*
 * Exercises the dialog service mostly as the game would, by dispatching notifications and then
 * looking at the dialogs, shrouds and layers that result. The base fixture supplies the service,
 * its container and the frame stepping; this one adds short helpers to show, close and raise
 * alerts, and records the notifications that move the lobby panels. Creation takes effect within
 * the dispatch, so GetLastDialog right after it is the new dialog. Animated opening and closing
 * need frames, while an instant close ends in the call.
 */
#include "UIFixture.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "framework/ui/AlertDialog.h"
#include "framework/ui/DialogsRemover.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/Shroud.h"

#include <stdexcept>

namespace framework {
namespace {

class Dialogs : public UITest {
protected:
    void SetUp() override {
        // Creating a view with no template mapped is an error, so these views borrow the loading
        // screen's; the tests look at layers, names and order, not at the content.
        mapView(ViewName::ShopScreen, "UI/LoadingScreen");
        mapView(ViewName::LeaderboardScreen, "UI/LoadingScreen");
        mapView(ViewName::MainMenuPanel, "UI/LoadingScreen");
        mapView(ViewName::TopPanel, "UI/LoadingScreen");
        App::SharedNotificationDispatcher().subscribe(NotificationType::MoveTopMainMenuPanel,
                                                      NotificationHandler(this, &Dialogs::Record));
        App::SharedNotificationDispatcher().subscribe(NotificationType::MoveTopTopPanel,
                                                      NotificationHandler(this, &Dialogs::Record));
    }
    void TearDown() override {
        // The dispatcher belongs to the application, not to the fixture, so a handler left in it
        // could outlive the object it points to. The same object and method as in SetUp identify
        // the handler to remove.
        App::SharedNotificationDispatcher().unsubscribe(NotificationType::MoveTopMainMenuPanel,
                                                        NotificationHandler(this, &Dialogs::Record));
        App::SharedNotificationDispatcher().unsubscribe(NotificationType::MoveTopTopPanel,
                                                        NotificationHandler(this, &Dialogs::Record));
    }
    // The types are kept in order of arrival, since a test compares the whole list.
    void Record(NotificationType type, const NotificationParams&) { moved.push_back(type); }

    void show(ViewName view, DialogCreationOptions options = DialogCreationOptions::None) {
        dispatch(NotificationType::ShowDialog, ShowDialogNotificationParams::Get(view, options));
    }
    void close(ViewName view, bool instant = false) {
        dispatch(NotificationType::CloseDialog, CloseDialogNotificationParams::Get(view, instant));
    }
    // Raises an alert and returns it by taking the newest dialog, so nothing else may open during
    // the dispatch. The delegate keeps the pointer to answers, and that vector must live as long
    // as the alert can still answer.
    AlertDialog& alert(AlertDialogType type, std::vector<AlertCloseResult>* answers = nullptr, std::any payload = {}) {
        ShowAlertNotificationParams params;
        params.alertType = type;
        params.title = "Title";
        params.body = "Body";
        params.positiveButtonText = "Yes";
        params.negativeButtonText = "No";
        params.payload = std::move(payload);
        if (answers)
            params.closeDelegate = [this, answers](AlertCloseResult result, const std::any& p) {
                answers->push_back(result);
                // Overwritten by each answer, also by an empty payload, so a value from an earlier
                // alert does not linger.
                lastPayload = p;
            };
        dispatch(NotificationType::ShowAlert, params);
        return *dynamic_cast<AlertDialog*>(dialogs->GetLastDialog());
    }
    // The path must lead to an object with a Button; neither lookup is checked for null.
    engine::Button& button(AlertDialog& dialog, const char* path) {
        return *dialog.gameObject().find(path)->getComponent<engine::Button>();
    }

    std::vector<NotificationType> moved;
    std::any lastPayload;
};

TEST_F(Dialogs, TwoOfOneViewAreTwoDialogsAndACloseByNameTakesTheNewestNotYetClosing) {
    show(ViewName::LoadingScreen);
    BaseDialogController* first = dialogs->GetLastDialog();
    show(ViewName::LoadingScreen);
    BaseDialogController* second = dialogs->GetLastDialog();
    // The id is a running number that tells two dialogs of one view apart: the first is 0, the
    // next 1.
    EXPECT_EQ(first->gameObject().name(), "LoadingScreen_id:0");
    EXPECT_EQ(second->gameObject().name(), "LoadingScreen_id:1");
    EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::LoadingScreen), second);

    close(ViewName::LoadingScreen);
    EXPECT_TRUE(second->isClosing());
    // The second dialog is still in the list while it fades out, so the search by name has to skip
    // closing ones to reach the first.
    close(ViewName::LoadingScreen);
    EXPECT_TRUE(first->isClosing()) << "a second close by name reaches the older dialog";
    frames(30);
    EXPECT_EQ(dialogs->openDialogCount(), 0u);
    EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::LoadingScreen), nullptr);
}

TEST_F(Dialogs, AlertsAndTheLoadingScreenLieOnTheTopLayerAndEveryOtherViewBelow) {
    engine::GameObject* top = container->find("TopLayer");
    engine::GameObject* bottom = container->find("BottomLayer");
    for (auto [view, layer] : {std::pair{ViewName::ShopScreen, bottom},
                               {ViewName::LoadingScreen, top},
                               {ViewName::LeaderboardScreen, bottom},
                               {ViewName::Alert, top}}) {
        show(view);
        EXPECT_EQ(dialogs->GetLastDialog()->gameObject().parent(), layer) << engine::EnumName(view);
    }
    // The shroud lies on the same layer, just below its dialog.
    BaseDialogController* shown = dialogs->GetLastDialog();
    Shroud* shroud = dialogs->shroudOf(*shown);
    ASSERT_NE(shroud, nullptr);
    // Ids count on across views, so the alert, fourth to be shown, gets 3. The shroud's name is
    // its dialog's name with a prefix.
    EXPECT_EQ(shroud->gameObject().name(), "Shroud_Alert_id:3");
    EXPECT_EQ(shroud->gameObject().siblingIndex() + 1, shown->gameObject().siblingIndex());
}

TEST_F(Dialogs, ANewBottomLayerTakesOverTheOpenDialogsInTheirOrder) {
    show(ViewName::ShopScreen);
    // Without a shroud this dialog adds one child. The layer then holds the shop's shroud, the
    // shop and the leaderboard at 0, 1 and 2, which the indices below rely on.
    show(ViewName::LeaderboardScreen, DialogCreationOptions::NoShroud);
    engine::GameObject& old = *container->find("BottomLayer");
    const std::size_t children = old.childCount();
    engine::GameObject& layer = container->createChild("NewBottom");
    dialogs->setBottomDialogsRootTransform(&layer);
    EXPECT_EQ(old.childCount(), 0u);
    // Shrouds are children of the layer like the dialogs, so the count covers both, and none may
    // be left behind.
    ASSERT_EQ(layer.childCount(), children);
    EXPECT_EQ(layer.child(0).name(), "Shroud_ShopScreen_id:0") << "the shroud stays below its dialog";
    EXPECT_EQ(layer.child(2).name(), "LeaderboardScreen_id:1");
    EXPECT_NE(layer.getComponent<engine::CanvasGroup>(), nullptr) << "so that the interface can be hidden";
    EXPECT_EQ(dialogs->getBottomDialogsRootTransform(), &layer);
}

TEST_F(Dialogs, OnlyTheFourMainScreensMoveTheLobbyPanelsUp) {
    // The leaderboard also lies on the bottom layer, so the layer alone does not decide whether
    // the panels move.
    show(ViewName::LeaderboardScreen);
    EXPECT_TRUE(moved.empty());
    show(ViewName::ShopScreen);
    EXPECT_EQ(moved, (std::vector{NotificationType::MoveTopMainMenuPanel, NotificationType::MoveTopTopPanel}));
}

TEST_F(Dialogs, ADialogWithoutShroudOpensAtOnceWhenAskedAndClosesWithoutFade) {
    // The options are bit flags and combine with the | operator.
    show(ViewName::ShopScreen, DialogCreationOptions::DisplayWithoutAnimation | DialogCreationOptions::NoShroud);
    BaseDialogController& dialog = *dialogs->GetLastDialog();
    EXPECT_EQ(dialogs->shroudOf(dialog), nullptr);
    EXPECT_FLOAT_EQ(dialog.group()->alpha(), 1) << "shown in the creating call";
    EXPECT_TRUE(dialog.group()->interactable());
    // No frames are stepped after this, so the count below shows that the closing did not wait for
    // an animation.
    close(ViewName::ShopScreen, true);
    EXPECT_EQ(dialogs->openDialogCount(), 0u) << "an instant close ends within the call";
}

TEST_F(Dialogs, AnAnimatedDialogOpensAndClosesOverItsCurvesWithItsShroud) {
    AlertDialog& dialog = alert(AlertDialogType::Ok);
    Shroud& shroud = *dialogs->shroudOf(dialog);
    EXPECT_FLOAT_EQ(dialog.group()->alpha(), 0) << "hidden in its first frame";
    EXPECT_FALSE(shroud.isInteractable());
    // Three frames are 0.1 s, inside the 0.25 s opening, so the alpha must lie strictly between
    // its ends.
    frames(3);
    EXPECT_GT(dialog.group()->alpha(), 0);
    EXPECT_LT(dialog.group()->alpha(), 1);
    frames(6);  // 0.3 s, past the 0.25 s opening
    EXPECT_FLOAT_EQ(dialog.group()->alpha(), 1);
    EXPECT_FLOAT_EQ(dialog.transform().localScale().x, 1);
    EXPECT_TRUE(shroud.isInteractable());
    EXPECT_FLOAT_EQ(shroud.gameObject().getComponent<engine::Image>()->color().a, 0.85f);

    // Taken before closing, because the dialog and its shroud are destroyed at the end and the
    // plain references must not be used after that.
    engine::Ref<engine::GameObject> dialogObject(dialog.gameObject());
    engine::Ref<Shroud> shroudRef(shroud);
    close(ViewName::Alert);
    // Two frames fall within the closing animation. The dialog counts as open until that ends, not
    // from the moment the close was asked for.
    frames(2);
    EXPECT_EQ(dialogs->openDialogCount(), 1u) << "still open while it closes";
    frames(10);
    EXPECT_FALSE(dialogObject);
    EXPECT_FALSE(shroudRef);
    EXPECT_EQ(dialogs->openDialogCount(), 0u);
}

TEST_F(Dialogs, AShroudHiddenDuringItsFadeInOrTwiceStaysDownAndGoesOnce) {
    AlertDialog& dialog = alert(AlertDialogType::Ok);
    engine::Ref<Shroud> shroud(dialogs->shroudOf(dialog));
    int closed = 0;
    // Counts the callback itself, since a shroud that closed twice would look the same from
    // outside once it is gone.
    shroud->onClosed.push_back([&closed](Shroud&) { ++closed; });
    frames(2);
    // Two closes at once, early in the opening: one fade-out, and the fade-in does not come back.
    dialog.startRoutine(dialog.close(false));
    // Started as a second routine beside the first, so both run in the same frames and compete for
    // the one shroud.
    dialog.startRoutine(dialog.close(false));
    // The loop ends early once the shroud is gone. The inner test is needed because the stepped
    // frame may be the one that destroys it.
    for (int i = 0; i < 12 && shroud; ++i) {
        frames(1);
        if (shroud) {
            EXPECT_FALSE(shroud->isInteractable()) << "frame " << i;
        }
    }
    frames(2);
    EXPECT_FALSE(shroud);
    EXPECT_EQ(closed, 1);
}

TEST_F(Dialogs, AnOkAlertAnswersOnceWithItsButtonOrNegativeFromTheShroud) {
    std::vector<AlertCloseResult> answers;
    AlertDialog& ok = alert(AlertDialogType::Ok, &answers, 42);
    EXPECT_TRUE(ok.gameObject().find("Panel/Buttons/Ok")->activeSelf());
    EXPECT_FALSE(ok.gameObject().find("Panel/Buttons/Positive")->activeSelf());
    EXPECT_FALSE(ok.gameObject().find("Panel/Buttons/Wheel")->activeSelf());
    button(ok, "Panel/Buttons/Ok/Button").press();
    // The first press has already begun the closing, so this one and the tap on the shroud below
    // must leave the answers at a single entry.
    button(ok, "Panel/Buttons/Ok/Button").press();
    frames(1);
    dialogs->shroudOf(ok)->OnClick();
    EXPECT_EQ(answers, (std::vector{AlertCloseResult::Positive})) << "taps on a closing alert are not answers";
    EXPECT_EQ(std::any_cast<int>(lastPayload), 42);

    answers.clear();
    // Raised without a payload while lastPayload still holds 42, so the last check proves that the
    // empty value reached the delegate.
    AlertDialog& again = alert(AlertDialogType::Ok, &answers);
    // Ten frames are a third of a second, so the opening is over before the shroud is tapped.
    frames(10);
    dialogs->shroudOf(again)->OnClick();
    EXPECT_EQ(answers, (std::vector{AlertCloseResult::Negative}));
    EXPECT_FALSE(lastPayload.has_value()) << "no payload reaches the handler as none";
}

TEST_F(Dialogs, AYesNoAlertShowsItsPairAndABusyAlertOnlyItsWheel) {
    std::vector<AlertCloseResult> answers;
    AlertDialog& yesNo = alert(AlertDialogType::YesNo, &answers);
    EXPECT_TRUE(yesNo.gameObject().find("Panel/Buttons/Negative")->activeSelf());
    EXPECT_FALSE(yesNo.gameObject().find("Panel/Buttons/Ok")->activeSelf());
    // Button texts fill every label, shown or not.
    for (auto [path, text] : {std::pair{"Panel/Buttons/Ok/Button/Label", "Yes"},
                              {"Panel/Buttons/Positive/Button/Label", "Yes"},
                              {"Panel/Buttons/Negative/Button/Label", "No"}})
        EXPECT_EQ(yesNo.gameObject().find(path)->getComponent<engine::Label>()->text(), text) << path;
    // Answers come within the press, so no frame is needed before the check.
    button(yesNo, "Panel/Buttons/Negative/Button").press();
    EXPECT_EQ(answers, (std::vector{AlertCloseResult::Negative}));

    answers.clear();
    AlertDialog& busy = alert(AlertDialogType::None, &answers);
    EXPECT_TRUE(busy.gameObject().find("Panel/Buttons/Wheel")->activeSelf());
    EXPECT_FALSE(busy.gameObject().find("Panel/Buttons/Ok")->activeSelf());
    frames(10);
    // An alert of type None has nothing to answer with, so a tap on its shroud must neither call
    // the delegate nor close it. It has to be closed from code.
    dialogs->shroudOf(busy)->OnClick();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(busy.isClosing());
}

TEST_F(Dialogs, TheLockerShowsFromTheFirstBlockingOperationToTheLast) {
    // The locker works on a count: three starts need three ends, and two ends leave it up.
    for (int i = 0; i < 3; ++i) dispatch(NotificationType::UIBlockingOperationStart, UIBlockingNotificationParams{"buy"});
    dispatch(NotificationType::UIBlockingOperationEnd);
    dispatch(NotificationType::UIBlockingOperationEnd);
    EXPECT_TRUE(dialogs->lockerShown());
    dispatch(NotificationType::UIBlockingOperationEnd);
    EXPECT_FALSE(dialogs->lockerShown());
    // One end more than there were starts. The count stays at 0; were it to go below, the next
    // start would not bring it to one and the locker would stay away.
    dispatch(NotificationType::UIBlockingOperationEnd);
    EXPECT_EQ(dialogs->blockingOperationsCount(), 0u);
    dispatch(NotificationType::UIBlockingOperationStart);
    EXPECT_TRUE(dialogs->lockerShown()) << "a new operation after the surplus end locks again";
}

TEST_F(Dialogs, HidingKeepsTheLayersActiveAndTurningOffDeactivatesThem) {
    engine::GameObject* top = container->find("TopLayer");
    engine::GameObject* bottom = container->find("BottomLayer");
    // Hiding sets the alpha of each layer's group to 0 and leaves the objects active, while
    // turning off deactivates them.
    dispatch(NotificationType::HideUI);
    EXPECT_FLOAT_EQ(top->getComponent<engine::CanvasGroup>()->alpha(), 0);
    EXPECT_FLOAT_EQ(bottom->getComponent<engine::CanvasGroup>()->alpha(), 0);
    EXPECT_TRUE(top->activeSelf() && bottom->activeSelf());
    // Brings the alpha back to 1 before the second case, so the last check can tell that turning
    // off does not touch the alpha.
    dispatch(NotificationType::ShowUI);
    dispatch(NotificationType::TurnOffUI);
    EXPECT_FALSE(top->activeSelf() || bottom->activeSelf());
    EXPECT_FLOAT_EQ(top->getComponent<engine::CanvasGroup>()->alpha(), 1);
}

TEST_F(Dialogs, MissingTemplatesAndUnknownIdsAreErrorsThatNameThem) {
    try {
        dialogs->createDialog(ViewName::MasteryScreen, DialogCreationOptions::None);
        // Reached when nothing was thrown; it ends the test there, as a fatal failure does.
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The view MasteryScreen does not have prefab linked");
    }
    // An id names one particular dialog, so an unknown one throws. A name that matches no open
    // dialog is tolerated.
    EXPECT_THROW(dialogs->closeDialog("7"), std::runtime_error);
    close(ViewName::MasteryScreen);  // only logged
    EXPECT_EQ(dialogs->openDialogCount(), 0u);
}

TEST_F(Dialogs, TheOfferScreenComesFromTheOffersOwnTemplates) {
    // A minimal offers service. It returns its options by reference, so the test can change the
    // purchase flag between cases.
    struct Offers final : IOffersService {
        OffersOptions options;
        OffersOptions& OffersOptionsObject() override { return options; }
        void InitOfferOptions() override {}
    } offers;
    dialogs->setOffersService(&offers);
    mapView(ViewName::OfferScreen, "UI/LoadingScreen");
    // The alert's template yields an AlertDialog and the loading screen's does not, so the type of
    // the new dialog tells which template was used.
    auto alternative = assets.load<engine::Template>("UI/Alert");
    auto own = assets.load<engine::Template>("UI/LoadingScreen");
    struct Case {
        bool hasAlternative, hasOwn, bought;
        bool alertExpected;
    };
    // The alternative is used when it exists and the pack is not bought: case one. Bought, or
    // without an alternative, the offer's own template is used: cases two and three. In case four
    // the pack is bought and the offer has no own template, yet the alternative is still passed
    // over.
    for (Case c :
         {Case{true, true, false, true}, {true, true, true, false}, {false, true, false, false}, {true, false, true, false}}) {
        auto offer = std::make_shared<OfferInfo>();
        if (c.hasAlternative) offer->AlternativeScreenPrefab = alternative;
        if (c.hasOwn) offer->ScreenPrefab = own;
        offers.options.superStarterPackBuyed = c.bought;
        dispatch(NotificationType::ShowDialog,
                 ShowDialogNotificationParams::Get(ViewName::OfferScreen, DialogCreationOptions::None,
                                                   std::shared_ptr<const OfferInfo>(offer)));
        BaseDialogController* dialog = dialogs->GetLastDialog();
        EXPECT_EQ(dynamic_cast<AlertDialog*>(dialog) != nullptr, c.alertExpected) << c.hasAlternative << c.hasOwn << c.bought;
        // Whatever the template, the dialog keeps the name of the view asked for, so closing by
        // name still finds it.
        EXPECT_EQ(dialog->DialogName(), ViewName::OfferScreen);
    }
}

TEST_F(Dialogs, TheRemoverClosesItsScenesDialogsButSparesThePermanentOnes) {
    engine::GameObject& scene = world.createObject("Scene");
    DialogsRemover& remover = scene.addComponent<DialogsRemover>();
    for (ViewName view : {ViewName::MainMenuPanel, ViewName::TopPanel, ViewName::LoadingScreen, ViewName::ShopScreen}) show(view);
    show(ViewName::LeaderboardScreen, DialogCreationOptions::DontRemoveOnSceneChange);
    // Five dialogs are open, but the one marked to survive a scene change is not tracked by the
    // remover.
    EXPECT_EQ(remover.openedDialogs().size(), 4u);

    dispatch(NotificationType::CloseAllDialogsInMainMenu);
    // Left are the main menu, the top panel, the loading screen and the leaderboard. The count
    // drops without a frame, so the shop closed at once.
    EXPECT_EQ(dialogs->openDialogCount(), 4u) << "only the shop closed";
    EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::ShopScreen), nullptr);

    // With its scene object gone, the remover closes the two lobby panels it tracked. The loading
    // screen is spared although it was tracked, the leaderboard because it never was. The frame
    // lets the destruction take effect.
    scene.destroy();
    frames(1);
    EXPECT_NE(dialogs->GetOpenedDialogByName(ViewName::LoadingScreen), nullptr);
    EXPECT_NE(dialogs->GetOpenedDialogByName(ViewName::LeaderboardScreen), nullptr);
    EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::MainMenuPanel), nullptr);
    EXPECT_EQ(dialogs->openDialogCount(), 2u);
}

}  // namespace
}  // namespace framework
