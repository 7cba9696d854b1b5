#pragma once

#include "engine/core/Ref.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/Injection.h"
#include "platform/device/Files.h"
#include "ui/debug/DebugPanel.h"
#include "ui/debug/DeferredDrawBehaviour.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InputField;
class Label;
class Toggle;
}  // namespace engine

namespace ui {

class NumericStepper;

/// A tester's form for a problem: a description, the newest console lines, the system and optionally a screenshot,
/// gathered into one JSON report whose size it shows. One at a time, kept across scene loads until closed.
class BugReporter final : public DeferredDrawBehaviour, public framework::Injectable {
public:
    TL_OWN_FRAME_STEPS(BugReporter)

    void describe(engine::Fields& fields) override;

    /// Opens one from the template "UI/Debug/BugReporter" unless one is open.
    static void Show();
    static void Hide();
    static bool IsOpened();
    static BugReporter* Opened();

    void Close();
    void Submit();
    void CopyToClipboard();
    void OpenInBrowser();

    /// The report as it would be sent now.
    std::string BuildReport();
    const std::string& lastReport() const { return _lastReport; }
    /// The address of the written report; empty until one is written.
    const std::string& reportUrl() const { return _reportUrl; }
    /// The console part of the report: the newest entries, as many as the stepper's share of them.
    std::string ConsoleDump() const;

    engine::Ref<engine::GameObject> ButtonsContainer;
    engine::Ref<engine::Button> CopyToClipboardButton;
    engine::Ref<engine::InputField> DescriptionField;
    engine::Ref<NumericStepper> Stepper;
    engine::Ref<engine::Button> OpenInBrowserButton;
    engine::Ref<engine::GameObject> OptionsContainer;
    engine::Ref<engine::GameObject> ProgressBar;
    engine::Ref<engine::Label> ResultMessageText;
    engine::Ref<engine::Toggle> ScreenshotToggle;
    engine::Ref<engine::Toggle> StackTraceToggle;
    engine::Ref<engine::Button> SubmitButton;
    engine::Ref<engine::Button> CloseButton;

protected:
    void awake() override;
    void _Start() override;
    void _Draw() override;
    void _OnDestroy() override;

private:
    engine::Routine Send();
    void OnSent(const nlohmann::json& answer);
    void OnSendFailed();
    void setFormEnabled(bool enabled);

    /// Where the written reports go, in the player's folder.
    static constexpr const char* kReportFolder = "bug-reports";

    framework::Inject<framework::ApplicationSettings> _applicationSettings{this};
    framework::Inject<platform::DataFolders> _folders{this};
    std::vector<DebugConsole::Entry> _consoleEntries;
    std::string _reportUrl;
    std::string _lastReport;
    std::optional<std::string> _systemInformation;
    std::optional<std::string> _screenshot;
};

}  // namespace ui
