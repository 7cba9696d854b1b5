/*
 * Draws the rate-us dialog, the debug panel and the bug reporter in a real but hidden window,
 * measures their labels and saves pictures, then follows a submitted report to the file it ends up
 * in. Set-up opens the window first, since the canvas, the locale service and the ground behind
 * the views are of use only if drawing works. A test then opens a view, steps frames so that its
 * layout can follow, checks the fit and takes the picture. The locale service is handed to the
 * labels by translate(), not by the App.
 */
#include "framework/PictureOptions.h"
#include "framework/PictureWindow.h"
#include "framework/UIFixture.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "framework/locale/LocaleItem.h"
#include "framework/locale/LocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/NotificationParams.h"
#include "ui/debug/BugReporter.h"
#include "ui/debug/DebugPanel.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Toggle.h"
#include "framework/core/App.h"
#include "framework/core/ApplicationSettings.h"
#include "platform/device/Files.h"

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

namespace ui {
namespace {

/// The rate-us dialog in every language, the debug panel and the bug reporter, drawn in a hidden window into the
/// build folder; every label must fit.
class DiagnosticsPictures : public framework::UITest {
protected:
    void SetUp() override {
        window = std::make_unique<framework::PictureWindow>();
        // GTEST_SKIP returns from SetUp, so the test body does not run and locale stays null.
        // TearDown still runs.
        if (!window->failure().empty()) GTEST_SKIP() << window->failure();
        canvasSystem.setScreenSize(glm::vec2(framework::testing::PictureSize()));
        engine::GameObject& app = world.createObject("Locale");
        world.dontDestroyOnLoad(app);
        locale = &app.addComponent<framework::LocaleService>();
        locale->initialize(&framework::App::SharedNotificationDispatcher());
        locale->Run();
        engine::GameObject& ground = world.createObject("Ground");
        // A negative sorting order puts the ground behind canvases of a higher order, so it shows
        // as the backdrop.
        ground.addComponent<engine::Canvas>().setSortingOrder(-10);
        ground.addComponent<engine::Image>().setColor(engine::Color::FromHex("#2A3442"));
        // A CanvasGroup's alpha applies to everything below it, so the container must be opaque
        // for the dialogs to show at full strength.
        container->getComponent<engine::CanvasGroup>()->setAlpha(1);
    }
    void TearDown() override {
        // The world goes first, so none of its objects is left to draw when the window closes.
        world.destroyAll();
        window.reset();
    }
    // Gives the localized items under root the fixture's locale service, as the interface type,
    // and then applies the texts. Apply() comes after the assignments because it needs the service
    // to look the texts up.
    void translate(engine::GameObject& root) {
        for (framework::LocalizedItem* item : root.getComponentsInChildren<framework::LocalizedItem>(true)) {
            for (framework::InjectionPoint* point : item->injectionPoints())
                point->assign(static_cast<framework::ILocaleService*>(locale));
            item->Apply();
        }
    }
    void picture(const std::string& name) {
        // One more frame is stepped before saving, so a picture shows the view a frame later than
        // the last check.
        world.frame(1.0 / 30, true);
        window->save(framework::testing::PictureFolder() / (name + ".png"));
    }

    std::unique_ptr<framework::PictureWindow> window;
    framework::LocaleService* locale = nullptr;
};

TEST_F(DiagnosticsPictures, TheRateUsDialogFitsInEveryLanguage) {
    const auto languages =
        framework::testing::PictureLanguages({"English", "Russian", "German", "Spanish", "French", "Spanish(LATAM)", "Portuguese",
                                              "Portuguese(BR)", "Turkish", "Thai"});
    for (const std::string& language : languages) {
        // The language is set before the dialog opens, and the dialog is closed again at the end
        // of each round, so GetLastDialog() returns the one opened for this language.
        locale->SetLanguage(language);
        dispatch(framework::NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(framework::ViewName::RateUsDialog));
        framework::BaseDialogController& dialog = *dialogs->GetLastDialog();
        translate(dialog.gameObject());
        // The frames run after the translation, so the layout has adapted to the new text lengths
        // before they are measured.
        frames(12);
        ExpectFits(dialog.gameObject(), "rate us " + language);
        // All the languages are measured, but a full run saves pictures for English and Thai
        // alone. A run narrowed to one language, say German, saves that one.
        if (languages.size() == 1 || language == "English" || language == "Thai") picture("rate-us-" + language);
        dispatch(framework::NotificationType::CloseDialog,
                 framework::CloseDialogNotificationParams::Get(framework::ViewName::RateUsDialog, true));
        frames(1);
    }
}

TEST_F(DiagnosticsPictures, TheDebugPanelAndTheBugReporterReadWell) {
    DebugConsole::Instance().add({DebugConsole::LogType::Warning, "a warning", ""});
    DebugPanel& panel = DebugPanel::Instance(world);
    panel.Show();
    frames(4);
    ExpectFits(panel.gameObject(), "debug panel");
    const engine::Rect list = engine::RectOf(*panel.gameObject().find("Window/Panel/List"))->screenRect();
    const engine::Rect first =
        engine::RectOf(*panel.gameObject().find("Window/Panel/List/Content")->children().front())->screenRect();
    // Compares the y + height edges: a list at y 100 with height 500 allows the first row to reach
    // 600 and no further.
    EXPECT_LE(first.y + first.height, list.y + list.height) << "the list opens at its top, its first row in view";
    picture("debug-panel");
    // Hidden first, so that the panel does not appear in the reporter's picture.
    panel.Hide();
    BugReporter::Show();
    frames(4);
    ExpectFits(BugReporter::Opened()->gameObject(), "bug reporter");
    picture("bug-reporter");
}

TEST_F(DiagnosticsPictures, ASubmittedReportIsWrittenWithItsScreenshotAndShowsItsAddress) {
    // The process id keeps test processes that run side by side out of each other's folder. What
    // an earlier run left under the same name is removed before use.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("treadline-bug-report-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The application keeps them until the world goes in the tear-down.
    static platform::DataFolders folders;
    // A static is initialised once per process, so the paths are assigned here on each run of the
    // test.
    folders = {folder, folder / "cache"};
    static framework::ApplicationSettings settings;
    framework::App& app = framework::App::Create(world);
    app.provide(&settings);
    app.provide(&folders);
    frames(3);
    BugReporter::Show();
    frames(3);
    BugReporter& reporter = *BugReporter::Opened();
    ASSERT_TRUE(reporter.ScreenshotToggle->gameObject().activeSelf()) << "offered where a picture can be taken";
    reporter.ScreenshotToggle->setIsOn(true);
    reporter.DescriptionField->setText("The turret stops turning after a respawn.");
    // The toggle and the description are set before this call because the report is made from
    // them. The frames after it give the writing time to finish before the address is read.
    reporter.Submit();
    frames(3);

    const std::string url = reporter.reportUrl();
    ASSERT_EQ(url.rfind("file://", 0), 0u) << url << " / " << reporter.ResultMessageText->text();
    const auto text = platform::ReadWholeFile(url.substr(7));
    ASSERT_TRUE(text) << url;
    const auto report = nlohmann::json::parse(*text);
    EXPECT_EQ(report["userDescription"], "The turret stops turning after a respawn.");
    ASSERT_TRUE(report.contains("screenshot"));
    // Only the start is compared, because the rest depends on the pixels.
    EXPECT_EQ(report["screenshot"].get<std::string>().rfind("iVBORw0KGgo", 0), 0u)
        << "a PNG in Base64: " << report["screenshot"].get<std::string>().substr(0, 16);
    // The address has replaced the size estimate in the same label, and the copy and open buttons
    // have taken over from the submit button.
    EXPECT_EQ(reporter.ResultMessageText->text(), url);
    EXPECT_TRUE(reporter.CopyToClipboardButton->gameObject().activeInHierarchy());
    EXPECT_TRUE(reporter.OpenInBrowserButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(reporter.SubmitButton->gameObject().activeInHierarchy());
    picture("bug-reporter-written");
    reporter.Close();
    frames(4);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ui
