/*
 * Draws alerts, the loading logo, the loading screen and the interface kit in a hidden window,
 * saves pictures of them and checks that their labels fit. Most tests follow one path: set the
 * language, build the interface, step frames until it is settled, check the fit, then save. Texts
 * come from the locale service under string ids, and the kit test alone uses fixed ones. The
 * service must have its language set before a text is fetched, because the alert helper resolves
 * the ids at the time of the call.
 */
#include "PictureOptions.h"
#include "PictureWindow.h"
#include "UIFixture.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Toggle.h"
#include "framework/locale/LocaleItem.h"
#include "framework/locale/LocaleService.h"
#include "framework/startup/LoadingLogo.h"
#include "framework/ui/AlertDialog.h"
#include "framework/ui/NotificationParams.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace framework {
namespace {

/// The interface's dialogs and the loading logo in every language, drawn in a hidden window: each picture is
/// written to the build folder, and every label must fit its rectangle, shrunk or wrapped.
class InterfacePictures : public UITest {
protected:
    void SetUp() override {
        window = std::make_unique<PictureWindow>();
        // Without a usable window the test is skipped, not failed. The skip leaves SetUp at once,
        // so locale stays null, while TearDown still runs.
        if (!window->failure().empty()) GTEST_SKIP() << window->failure();
        canvasSystem.setScreenSize(glm::vec2(testing::PictureSize()));
        engine::GameObject& app = world.createObject("Locale");
        // Keeps the locale service alive when a scene is loaded, since the fixture holds a plain
        // pointer to it.
        world.dontDestroyOnLoad(app);
        locale = &app.addComponent<LocaleService>();
        locale->initialize(&App::SharedNotificationDispatcher());
        locale->Run();
        // A ground to draw on, below every canvas.
        engine::GameObject& ground = world.createObject("Ground");
        // The negative order puts this canvas beneath those with a higher one.
        ground.addComponent<engine::Canvas>().setSortingOrder(-10);
        ground.addComponent<engine::Image>().setColor(engine::Color::FromHex("#121821"));
        container->getComponent<engine::CanvasGroup>()->setAlpha(1);
        mapView(ViewName::LeaderboardScreen, "UI/LoadingScreen");
    }
    void TearDown() override { window.reset(); }

    /// Hands the locale service to the translating labels of a tree made outside the application.
    void translate(engine::GameObject& root) {
        // The argument true takes in inactive objects, so labels that are hidden now are
        // translated as well.
        for (LocalizedItem* item : root.getComponentsInChildren<LocalizedItem>(true)) {
            for (InjectionPoint* point : item->injectionPoints()) point->assign(static_cast<ILocaleService*>(locale));
            // The item set its text, if at all, without a service, so it is applied again once it
            // has one.
            item->Apply();
        }
    }
    void picture(const std::string& name) {
        // A frame is run first so that the saved picture shows the changes made since the last
        // one.
        world.frame(1.0 / 30, true);
        window->save(testing::PictureFolder() / (name + ".png"));
    }
    // Resolves the ids in the current language and opens the alert. A null no means there is no
    // second button, and its text is left empty.
    AlertDialog& alert(AlertDialogType type, const char* title, const char* body, const char* yes, const char* no) {
        ShowAlertNotificationParams params;
        params.alertType = type;
        params.title = locale->GetString(title);
        params.body = locale->GetString(body);
        params.positiveButtonText = locale->GetString(yes);
        params.negativeButtonText = no ? locale->GetString(no) : "";
        params.titleAlignment = params.bodyAlignment = kAlignCentred;
        dispatch(NotificationType::ShowAlert, params);
        return *dynamic_cast<AlertDialog*>(dialogs->GetLastDialog());
    }

    std::unique_ptr<PictureWindow> window;
    LocaleService* locale = nullptr;
};

// The full set by default; PictureLanguages may return fewer. Texts differ much in length and
// script between these languages, which is what strains the labels.
const std::vector<std::string> kLanguages = testing::PictureLanguages(
    {"English", "Russian", "German", "Spanish", "French", "Spanish(LATAM)", "Portuguese", "Portuguese(BR)", "Turkish", "Thai"});

TEST_F(InterfacePictures, AlertsFitInEveryLanguage) {
    for (const std::string& language : kLanguages) {
        locale->SetLanguage(language);
        AlertDialog& confirm = alert(AlertDialogType::YesNo, "ids_are_you_sure", "ids_the_other_progress", "ids_yes", "ids_no");
        // Lets the opening animation end, so the alert is checked and drawn at its full size and
        // alpha.
        frames(10);
        ExpectFits(confirm.gameObject(), language + " yes-no");
        picture("alert-yesno-" + language);
        // Closed without animation, so the next alert is not drawn over one that is still fading
        // out.
        dispatch(NotificationType::CloseDialog, CloseDialogNotificationParams::Get(ViewName::Alert, true));

        AlertDialog& update = alert(AlertDialogType::Ok, "ids_connection_error_title", "ids_connection_error_message",
                                    "ids_update_button", nullptr);
        frames(10);
        ExpectFits(update.gameObject(), language + " ok");
        // The fit is checked in every language, but this picture is saved only for Thai and
        // German, or when a single language is being drawn.
        if (kLanguages.size() == 1 || language == "Thai" || language == "German") picture("alert-ok-" + language);
        dispatch(NotificationType::CloseDialog, CloseDialogNotificationParams::Get(ViewName::Alert, true));
        frames(1);
    }
    AlertDialog& busy = alert(AlertDialogType::None, "ids_loading", "ids_connection_error_text", "ids_ok", nullptr);
    frames(10);
    picture("alert-busy");
    EXPECT_TRUE(busy.gameObject().find("Panel/Buttons/Wheel")->activeInHierarchy());
}

TEST_F(InterfacePictures, TheLoadingLogoAndScreenFitEveryTipInEveryLanguage) {
    // Created straight from its template and not through the dialog service, so the test must
    // destroy it itself.
    engine::GameObject& logo = assets.load<engine::Template>("UI/LoadingLogo")->instantiate(world);
    logo.getComponent<LoadingLogo>()->SetLoadingProgress(0.62f);
    engine::Label& tip = *logo.find("Bottom/Tip")->getComponent<engine::Label>();
    const auto tips = assets.load<TipsSettings>("Settings/TipsSettings");
    for (const std::string& language : kLanguages) {
        locale->SetLanguage(language);
        // Every tip is tried in every language on one label. No frame passes between setting the
        // text and checking it, so the check has to work on the text just set.
        for (const Tip& t : tips->TipsList) {
            tip.setText(locale->GetString(t.Text));
            ExpectFits(logo, language + " " + t.Text);
        }
    }
    frames(40);
    // One picture of the logo is enough; the first language returned is used, Russian by default.
    const std::string logoLanguage = testing::PictureLanguages({"Russian"}).front();
    locale->SetLanguage(logoLanguage);
    tip.setText(locale->GetString("ids_tip_contested"));
    picture("logo-" + logoLanguage);
    logo.destroy();

    for (const std::string& language : testing::PictureLanguages({"English", "Thai", "Portuguese(BR)"})) {
        locale->SetLanguage(language);
        dispatch(NotificationType::ShowDialog, ShowDialogNotificationParams::Get(ViewName::LoadingScreen));
        BaseDialogController& screen = *dialogs->GetLastDialog();
        // The screen was created outside the application, so its labels have no locale service
        // until it is handed to them here; the frames after that draw the translated texts.
        translate(screen.gameObject());
        frames(12);
        EXPECT_TRUE(screen.gameObject().find("NoConnection")->activeSelf()) << "no relay here";
        ExpectFits(screen.gameObject(), "loading screen " + language);
        picture("loading-" + language);
        // Removes this language's screen at once, so that the next one is both the newest dialog
        // and the only loading screen.
        dispatch(NotificationType::CloseDialog, CloseDialogNotificationParams::Get(ViewName::LoadingScreen, true));
        frames(1);
    }
}

TEST_F(InterfacePictures, TheKitDrawsAsOneFamily) {
    engine::GameObject& bottom = *container->find("BottomLayer");
    // Made a child of the bottom layer so that it is drawn within the interface's own canvas, and
    // the kit's parts below become its children in turn.
    engine::GameObject& panel = assets.load<engine::Template>("Kit/Panel")->instantiate(world, &bottom);
    engine::RectOf(panel)->setSizeDelta({1200, 640});
    struct Placed {
        const char* path;
        engine::vec2 at;
        const char* text;
    };
    // A null text marks a part that is placed but keeps what its template holds. The caption mixes
    // Latin, Cyrillic and Thai, so one picture shows whether all three scripts are drawn.
    for (Placed p : {Placed{"Kit/Heading", {0, 270}, "Hangar upgrades"},
                     {"Kit/Caption", {0, 215}, "Capture all three points to win. Захватите все три точки. ยึดจุดทั้งสามเพื่อชนะ"},
                     {"Kit/ButtonPrimary", {-400, 130}, "To battle"},
                     {"Kit/ButtonSecondary", {-90, 130}, "Shop"},
                     {"Kit/ButtonQuiet", {180, 130}, "Later"},
                     {"Kit/Tab", {-470, 40}, "Tanks"},
                     {"Kit/Tab", {-300, 40}, "Chests"},
                     {"Kit/Bar", {40, 40}, nullptr},
                     {"Kit/Price", {380, 40}, "1 250"},
                     {"Kit/Counter", {-460, -50}, "<size=28>12</size><color=#93A3B6> / 20</color>"},
                     {"Kit/Slider", {-160, -50}, nullptr},
                     {"Kit/Toggle", {120, -50}, nullptr},
                     {"Kit/Dropdown", {-300, -140}, "English"},
                     {"Kit/TextField", {120, -140}, "Tanker_42"},
                     {"Kit/Card", {330, -180}, "Bulwark"},
                     {"Kit/Card", {490, -180}, "Тигр"}}) {
        engine::GameObject& o = assets.load<engine::Template>(p.path)->instantiate(world, &panel);
        engine::RectOf(o)->setAnchoredPosition(p.at);
        if (!p.text) continue;
        engine::Label* label = o.getComponent<engine::Label>();
        // Chooses the label to fill: the part's own, or else the first one below it. A child
        // called Name overrides that, and one called Amount overrides both, because a part with
        // several labels could otherwise get its text in the wrong one.
        if (!label) label = o.getComponentInChildren<engine::Label>();
        if (engine::GameObject* name = o.find("Name")) label = name->getComponent<engine::Label>();
        if (engine::GameObject* amount = o.find("Amount")) label = amount->getComponent<engine::Label>();
        label->setText(p.text);
    }
    // Two tabs share this name and the search returns one of them, so the picture shows a tab that
    // is on beside one that is off.
    panel.find("Tab")->getComponent<engine::Toggle>()->setIsOn(true);
    frames(2);
    ExpectFits(panel, "kit");
    picture("kit");
}

}  // namespace
}  // namespace framework
