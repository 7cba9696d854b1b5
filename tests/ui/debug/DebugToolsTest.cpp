/*
 * Feeds keys, touches and console lines to the debug tools and checks which windows open, which
 * option values stick and what a bug report contains. The fixture creates the App with its
 * settings, lets it run, and then adds DebugTools, so a test that reads the panel calls tools()
 * first. Input goes in through static feed calls and takes effect when a frame is stepped. The
 * console and the options are singletons shared with whatever ran before, which is why set-up
 * empties the console.
 */
#include "framework/UIFixture.h"

#include "engine/canvas/Label.h"
#include "engine/canvas/Toggle.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "framework/core/ApplicationSettings.h"
#include "ui/debug/BugReporter.h"
#include "ui/debug/DebugOptions.h"
#include "ui/debug/DebugPanel.h"
#include "ui/debug/DebugTools.h"
#include "ui/debug/NumericStepper.h"

#include <nlohmann/json.hpp>

namespace ui {
namespace {

using engine::Input;
using engine::Key;

class Debug : public framework::UITest {
protected:
    void SetUp() override {
        Input::reset();
        DebugConsole::Instance().clear();
    }
    void TearDown() override {
        world.destroyAll();
        frames(1);
        Input::reset();
    }
    /// The tools in a scene; `production` as the shipped settings have it.
    DebugTools& tools(bool production = false) {
        // The flag is set before the App gets the settings, and the tools join three frames later,
        // so they start with the right value. The App receives a pointer to this fixture member,
        // which outlives the world that TearDown destroys.
        settingsAsset.Production = production;
        app = &framework::App::Create(world);
        app->provide(&settingsAsset);
        frames(3);
        DebugTools& tools = world.createObject("DebugTools").addComponent<DebugTools>();
        frames(1);
        return tools;
    }
    void frame() {
        frames(1);
        // The input frame ends after the world has stepped, so components still see what was fed
        // before this call.
        Input::endFrame(1.0 / 30);
    }
    // Press and release take a frame apiece, so the key is up again when the next pressV begins.
    void pressV() {
        Input::feedKey(Key::V, true);
        frame();
        Input::feedKey(Key::V, false);
        frame();
    }
    /// Two fingers spreading from 100 to `to` pixels apart in `steps` frames.
    void pinch(float to, int steps) {
        Input::feedTouch(1, {590, 360}, true);
        Input::feedTouch(2, {690, 360}, true);
        frame();
        for (int i = 1; i <= steps; ++i) {
            // Linear from 100 to `to`: 250 in 6 steps grows by 25 pixels a frame, in 1 step by 150
            // at once. The fingers stay centred on x = 640, so a spread of 250 puts them at 515
            // and 765.
            const float spread = 100 + (to - 100) * static_cast<float>(i) / static_cast<float>(steps);
            Input::feedTouchMove(1, {640 - spread / 2, 360});
            Input::feedTouchMove(2, {640 + spread / 2, 360});
            frame();
        }
        Input::feedTouch(1, {0, 0}, false);
        Input::feedTouch(2, {0, 0}, false);
        frame();
    }
    DebugPanel& panel() { return *DebugPanel::Existing(); }

    framework::ApplicationSettings settingsAsset;
    framework::App* app = nullptr;
};

TEST_F(Debug, TheVKeyOpensAndClosesThePanelWhoseColliderCatchesTouchesOnlyWhileShown) {
    tools();
    EXPECT_FALSE(panel().IsVisible());
    auto* collider = panel().gameObject().getComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->enabled());
    pressV();
    EXPECT_TRUE(panel().IsVisible());
    EXPECT_TRUE(collider->enabled());
    EXPECT_NE(panel().gameObject().find("Window/Panel/List/Content/SetCoins"), nullptr) << "the options became rows";
    // The panel is still open here, so the next V has something to close and the one after it
    // meets the reporter alone.
    BugReporter::Show();
    frames(2);
    pressV();
    EXPECT_FALSE(panel().IsVisible()) << "V closes the panel even with the bug reporter open";
    pressV();
    EXPECT_FALSE(panel().IsVisible()) << "but does not open it over the bug reporter";
}

TEST_F(Debug, OnlyAQuickPinchOpensThePanelAndAQuickSqueezeClosesIt) {
    tools();
    pinch(250, 6);
    EXPECT_FALSE(panel().IsVisible()) << "a slow spread of the same size";
    // Same distance as before, but 150 pixels in one frame instead of 25. The squeeze below, 100
    // down to 40, needs the panel this one opened.
    pinch(250, 1);
    EXPECT_TRUE(panel().IsVisible());
    pinch(40, 1);
    EXPECT_FALSE(panel().IsVisible()) << "a quick squeeze closes it";
}

TEST_F(Debug, AProductionBuildOpensNothing) {
    EXPECT_FALSE(tools(true).toolsOn());
    pressV();
    pinch(300, 1);
    EXPECT_FALSE(panel().IsVisible());
}

TEST_F(Debug, OptionsKeepTheirFloorsRaiseTheirNamesAndListByCategory) {
    DebugOptions& options = DebugOptions::Instance();
    std::vector<std::string> raised;
    // The handler writes to a local vector while the options outlive the test, so it has to be
    // removed before the test returns.
    const int handle = options.onPropertyChanged.Add([&](const std::string& name) { raised.push_back(name); });
    // The floors are 0 for coins and 1 for cards, so -5 becomes 0 and 0 becomes 1, while 7 keys
    // pass unchanged.
    options.find("Coins")->set(-5);
    options.find("CardCount")->set(0);
    options.find("Keys")->set(7);
    options.onPropertyChanged.Remove(handle);
    EXPECT_EQ(options.Coins, 0);
    EXPECT_EQ(options.CardCount, 1);
    EXPECT_EQ(options.Keys, 7);
    EXPECT_EQ(raised, (std::vector<std::string>{"Coins", "Keys"})) << "the card fields raise nothing";
    const auto& entries = options.entries();
    EXPECT_EQ(entries.front().name, "Coins");
    EXPECT_EQ(entries[1].name, "SetCoins");
    EXPECT_EQ(entries.back().name, "ClearCaseOpenSpeedUpCount");
    EXPECT_EQ(options.find("Rating")->step, 20);
}

TEST_F(Debug, TheBugReportSendsTheStepperShareOfTheConsoleAndKeepsOnlyErrorStackTraces) {
    for (int i = 0; i < 10; ++i)
        DebugConsole::Instance().add({i == 9 ? DebugConsole::LogType::Exception : DebugConsole::LogType::Warning,
                                      "line " + std::to_string(i), "trace " + std::to_string(i)});
    BugReporter::Show();
    BugReporter::Show();
    frames(2);
    ASSERT_TRUE(BugReporter::IsOpened());
    BugReporter& reporter = *BugReporter::Opened();
    int reporters = 0;
    for (engine::GameObject* root : world.roots()) reporters += root->getComponent<BugReporter>() != nullptr;
    EXPECT_EQ(reporters, 1) << "a second Show makes no second one";
    reporter.Stepper->setValue(50);
    auto rows = nlohmann::json::parse(reporter.ConsoleDump());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][1], "line 5");
    EXPECT_EQ(rows[0][0], "Warning");
    EXPECT_EQ(rows[0][2], "") << "a warning's trace only with the toggle on";
    EXPECT_EQ(rows[4][2], "trace 9") << "an exception keeps its trace";
    EXPECT_TRUE(rows[4][3].is_null());
    // ConsoleDump reads the toggle and the stepper when called, so a new value counts without a
    // frame in between.
    reporter.StackTraceToggle->setIsOn(true);
    EXPECT_EQ(nlohmann::json::parse(reporter.ConsoleDump())[0][2], "trace 5");
    reporter.Stepper->setValue(0);
    EXPECT_EQ(nlohmann::json::parse(reporter.ConsoleDump()).size(), 1u) << "0 sends only the newest line";

    frames(2);
    const auto report = nlohmann::json::parse(reporter.lastReport());
    EXPECT_TRUE(report.contains("userDescription"));
    // The system information is JSON packed in a string, hence the second parse. nlohmann::json
    // sorts object keys by default, so begin() is the alphabetically first key, not the first one
    // written.
    EXPECT_EQ(nlohmann::json::parse(report["systemInformation"].get<std::string>()).begin().key(), "Build");
    EXPECT_FALSE(report.contains("screenshot"));
    // rfind from position 0 can match at the very start alone, which makes it a prefix test; the
    // size itself may vary.
    EXPECT_EQ(reporter.ResultMessageText->text().rfind("Estimated size: ", 0), 0u) << reporter.ResultMessageText->text();
    reporter.Close();
    EXPECT_FALSE(BugReporter::IsOpened());
}

}  // namespace
}  // namespace ui
