/*
 * Shows a bug report form, builds the report as JSON and writes it to a file in the player's data
 * folder. Show creates the form from its template, awake registers it in gOpened and wires the
 * controls, and _Start reads the console entries and sets the first look. Submit locks the form
 * and starts Send, which runs a build and then a write operation and ends in OnSent or
 * OnSendFailed. OnSent keeps the file's address for the copy and open buttons. Changes to the form
 * call Invalidate, and _Draw builds a full report to show its size.
 */
#include "ui/debug/BugReporter.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "framework/async/IAsyncOp.h"
#include "framework/async/OperationResult.h"
#include "framework/async/OperationsSequence.h"
#include "framework/core/App.h"
#include "framework/util/GameObjectUtils.h"
#include "framework/util/StringUtil.h"
#include "framework/util/TimeUtils.h"
#include "platform/device/Files.h"
#include "ui/debug/NumericStepper.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace ui {

TL_COMPONENT(BugReporter);

namespace {

// The form now open, or null. It is a plain pointer, so both Close and _OnDestroy have to clear
// it.
BugReporter* gOpened = nullptr;

// Standard Base64 with padding. Three bytes are packed into 24 bits and read out as four 6-bit
// digits; missing bytes count as zero and their digits become '='. The single byte 0x4D gives
// "TQ==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t(bytes[i + 2]) : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

/// Builds the report at the end of the frame, when the screenshot shows the finished picture.
class BuildReportOp final : public framework::AsyncOp {
public:
    explicit BuildReportOp(engine::Ref<BugReporter> reporter) : _reporter(std::move(reporter)) {}

protected:
    engine::Routine execute() override {
        co_await engine::endOfFrame();
        // The form may be destroyed during the wait, so the reference is checked only after it.
        if (!_reporter) throw std::runtime_error("the bug reporter closed");
        succeed(_reporter->BuildReport());
    }

private:
    engine::Ref<BugReporter> _reporter;
};

/// Writes the built report to a file of its own in the player's folder; its data is the file's address.
class WriteReportOp final : public framework::AsyncOp {
public:
    WriteReportOp(std::shared_ptr<framework::IAsyncOp> built, std::filesystem::path folder)
        : _built(std::move(built)), _folder(std::move(folder)) {}

protected:
    engine::Routine execute() override {
        // The data is fetched here and not in the constructor, because the build has no result
        // until it has run. The local copy must outlive `text`, which points into it.
        const std::any built = _built->Data();
        const auto* text = std::any_cast<std::string>(&built);
        if (!text) throw std::runtime_error("no report to write");
        // The folder has to exist before the file is written; a folder that is already there is no
        // error.
        std::filesystem::create_directories(_folder);
        const std::filesystem::path file = _folder / fmt::format("report-{}.json", framework::TimeUtils::GetTimestamp("ms"));
        platform::WriteFileAtomically(file, *text, true);
        succeed(nlohmann::json{{"url", "file://" + std::filesystem::absolute(file).string()}});
        // Nothing above awaits, so this co_return is what makes the function a coroutine.
        co_return;
    }

private:
    std::shared_ptr<framework::IAsyncOp> _built;
    std::filesystem::path _folder;
};

}  // namespace

void BugReporter::describe(engine::Fields& fields) {
    fields.add("ButtonsContainer", ButtonsContainer);
    fields.add("CopyToClipboardButton", CopyToClipboardButton);
    fields.add("DescriptionField", DescriptionField);
    fields.add("NumericStepper", Stepper);
    fields.add("OpenInBrowserButton", OpenInBrowserButton);
    fields.add("OptionsContainer", OptionsContainer);
    fields.add("ProgressBar", ProgressBar);
    fields.add("ResultMessageText", ResultMessageText);
    fields.add("ScreenshotToggle", ScreenshotToggle);
    fields.add("StackTraceToggle", StackTraceToggle);
    fields.add("SubmitButton", SubmitButton);
    fields.add("CloseButton", CloseButton);
}

void BugReporter::Show() {
    // A second call while a form is open does nothing. A missing world or asset system is passed
    // over quietly, but a missing template throws.
    if (gOpened) return;
    engine::World* world = engine::World::current();
    engine::Assets* assets = engine::Assets::current();
    if (!world || !assets) return;
    auto prefab = assets->load<engine::Template>("UI/Debug/BugReporter");
    if (!prefab) throw std::runtime_error("no template UI/Debug/BugReporter");
    engine::GameObject& object = framework::GameObjectUtils::CreateGameObject(*prefab, nullptr);
    // Keeps the form alive when another scene is loaded.
    world->dontDestroyOnLoad(object);
}

void BugReporter::Hide() {
    if (gOpened) gOpened->Close();
}

bool BugReporter::IsOpened() { return gOpened != nullptr; }
BugReporter* BugReporter::Opened() { return gOpened; }

void BugReporter::awake() {
    gOpened = this;
    framework::App::inject(*this);
    if (SubmitButton) SubmitButton->onClick.add(*this, [this] { Submit(); });
    if (CopyToClipboardButton) CopyToClipboardButton->onClick.add(*this, [this] { CopyToClipboard(); });
    if (OpenInBrowserButton) OpenInBrowserButton->onClick.add(*this, [this] { OpenInBrowser(); });
    if (CloseButton) CloseButton->onClick.add(*this, [this] { Close(); });
    // The size estimate follows the form.
    if (DescriptionField) DescriptionField->onValueChanged.add(*this, [this](const std::string&) { Invalidate(); });
    if (ScreenshotToggle) ScreenshotToggle->onValueChanged.add(*this, [this](bool) { Invalidate(); });
    if (StackTraceToggle) StackTraceToggle->onValueChanged.add(*this, [this](bool) { Invalidate(); });
    // This callback is added without an owner, unlike the ones above, so it holds a Ref and checks
    // it before use.
    if (Stepper)
        Stepper->OnValueChanged.Add([self = engine::Ref<BugReporter>(this)](int) {
            if (self) self->Invalidate();
        });
}

void BugReporter::_Start() {
    // Read once as the form starts: ConsoleDump works from this member, so lines logged later do
    // not enter the report.
    _consoleEntries = DebugConsole::Instance().entries();
    gameObject().setLayer(12);
    auto& catcher = gameObject().addComponent<engine::BoxCollider>();
    catcher.setCenter({0, 0, -10});
    catcher.setSize({10000, 10000, 1});
    if (ResultMessageText) ResultMessageText->setText("");
    if (ScreenshotToggle) {
        // Offered wherever a picture can be taken: a report could otherwise never carry one.
        ScreenshotToggle->setIsOnSilently(false);
        ScreenshotToggle->gameObject().setActive(DebugPanel::CanCaptureScreenshot());
    }
    // Set silently so that onValueChanged does not call Invalidate during setup.
    if (StackTraceToggle) StackTraceToggle->setIsOnSilently(false);
    if (SubmitButton) SubmitButton->gameObject().setActive(true);
    if (CopyToClipboardButton) CopyToClipboardButton->gameObject().setActive(false);
    if (OpenInBrowserButton) OpenInBrowserButton->gameObject().setActive(false);
    if (ProgressBar) ProgressBar->setActive(false);
    if (ButtonsContainer) ButtonsContainer->setActive(true);
}

void BugReporter::_OnDestroy() {
    // Another form may have been opened between Close and the delayed destruction; the comparison
    // keeps its registration.
    if (gOpened == this) gOpened = nullptr;
}

void BugReporter::Close() {
    // Cleared at once and not after the delay, so that Show can open a new form straight away.
    if (gOpened == this) gOpened = nullptr;
    // The object may be destroyed by other means within the 0.1 s, so the delayed call holds a
    // Ref.
    engine::Ref<engine::GameObject> object(&gameObject());
    invoke(0.1, [object] {
        if (object) object->destroy();
    });
}

std::string BugReporter::ConsoleDump() const {
    nlohmann::json rows = nlohmann::json::array();
    const int n = static_cast<int>(_consoleEntries.size());
    if (n > 0) {
        const int percent = Stepper ? Stepper->value() : 100;
        // Keeps the last `percent` of the entries: with 200 entries and 25 percent, first is 150
        // and entries 150 to 199 are written. At 0 percent the clamp still leaves the newest
        // entry.
        const int first = std::clamp(static_cast<int>((1 - percent * 0.01) * n), 0, n - 1);
        const bool stackTraces = StackTraceToggle && StackTraceToggle->isOn();
        for (int i = first; i < n; ++i) {
            const DebugConsole::Entry& e = _consoleEntries[static_cast<std::size_t>(i)];
            // Errors and exceptions keep their stack trace even when the toggle is off.
            const bool keep = stackTraces || e.type == DebugConsole::LogType::Error || e.type == DebugConsole::LogType::Exception;
            // Each row is an array of type name, message, stack trace and null. A dropped trace
            // becomes an empty string, so that the positions stay the same.
            rows.push_back({std::string(engine::EnumName(e.type)), e.message, keep ? e.stackTrace : std::string(), nullptr});
        }
    }
    // The result is text, so BuildReport stores it as a JSON string within the report, and a
    // reader has to parse it a second time.
    return rows.dump();
}

std::string BugReporter::BuildReport() {
    // Gathered for the first report and then reused as text. Without application settings the
    // version and number are empty and the build counts as a debug one.
    if (!_systemInformation) {
        nlohmann::ordered_json info;
        const framework::ApplicationSettings* settings = _applicationSettings.getOrNull();
        info["Build"] = {{"Version", settings ? settings->appVersion : std::string()},
                         {"Number", settings ? settings->appVersionCode : std::string()},
                         {"Debug", settings ? !settings->Production : true}};
        for (const auto& [section, values] : GatherSystemInformation()) {
            nlohmann::ordered_json part = nlohmann::ordered_json::object();
            for (const auto& [key, value] : values) part[key] = value;
            info[section] = part;
        }
        _systemInformation = info.dump();
    }
    nlohmann::ordered_json report;
    report["userDescription"] = DescriptionField ? DescriptionField->text() : std::string();
    report["console"] = ConsoleDump();
    report["systemInformation"] = *_systemInformation;
    if (ScreenshotToggle && ScreenshotToggle->isOn()) {
        // A picture already held is not taken again. When the capture yields nothing, the report
        // simply has no screenshot field.
        if (!_screenshot)
            if (auto png = DebugPanel::CaptureScreenshot()) _screenshot = Base64(*png);
        if (_screenshot) report["screenshot"] = *_screenshot;
    }
    std::string text = report.dump();
    // The captured picture goes with the report that was built from it.
    _screenshot.reset();
    return text;
}

void BugReporter::_Draw() {
    // The estimate is the byte length of a real report, so each redraw costs as much as building
    // one.
    _lastReport = BuildReport();
    if (ResultMessageText)
        ResultMessageText->setText(fmt::format(
            "Estimated size: {0}", framework::StringUtil::BytesToShortString(static_cast<std::int64_t>(_lastReport.size()))));
}

void BugReporter::setFormEnabled(bool enabled) {
    if (SubmitButton) SubmitButton->setInteractable(enabled);
    if (DescriptionField) DescriptionField->setInteractable(enabled);
}

void BugReporter::Submit() {
    if (auto* canvas = world().system<engine::CanvasSystem>()) canvas->events().setFocus(nullptr);
    if (ResultMessageText) {
        ResultMessageText->setText("");
        ResultMessageText->gameObject().setActive(false);
    }
    if (ProgressBar) ProgressBar->setActive(true);
    if (ButtonsContainer) ButtonsContainer->setActive(false);
    // Locked before Send starts, because BuildReport reads the description only at the end of the
    // frame.
    setFormEnabled(false);
    if (OptionsContainer) OptionsContainer->setActive(false);
    startRoutine(Send(), "Send");
}

engine::Routine BugReporter::Send() {
    // A report goes to a file in the player's folder; the file's address is the report's address.
    const platform::DataFolders* folders = _folders.getOrNull();
    // Without data folders there is nowhere to write, so this ends on the same path as a failed
    // write.
    if (!folders) {
        OnSendFailed();
        co_return;
    }
    auto built = std::make_shared<BuildReportOp>(engine::Ref<BugReporter>(this));
    auto written = std::make_shared<WriteReportOp>(built, folders->data / kReportFolder);
    // The callbacks may run after the form is gone, so they hold a Ref; the warning is logged even
    // then.
    engine::Ref<BugReporter> self(this);
    framework::OperationsSequence sequence(built);
    sequence.then(written)
        .onError([self](std::exception_ptr error) {
            engine::Log::warn("The bug report was not written: {}", framework::ErrorMessage(error));
            if (self) self->OnSendFailed();
        })
        .onSequenceComplete([self, written] {
            // The cast relies on WriteReportOp succeeding with a JSON object; another type would
            // throw here.
            if (self) self->OnSent(std::any_cast<nlohmann::json>(written->Data()));
        });
    // Named before it is awaited: a temporary inside the await would not live through it.
    engine::Routine sending = sequence.start();
    co_await std::move(sending);
}

void BugReporter::OnSent(const nlohmann::json& answer) {
    // An answer without "url" leaves the address empty, and then the copy and open buttons do
    // nothing.
    _reportUrl = answer.value("url", std::string());
    if (ResultMessageText) {
        ResultMessageText->setText(_reportUrl);
        ResultMessageText->gameObject().setActive(true);
    }
    if (SubmitButton) SubmitButton->gameObject().setActive(false);
    if (CopyToClipboardButton) CopyToClipboardButton->gameObject().setActive(true);
    if (OpenInBrowserButton) OpenInBrowserButton->gameObject().setActive(true);
    if (ProgressBar) ProgressBar->setActive(false);
    if (ButtonsContainer) ButtonsContainer->setActive(true);
    // This enables the description field as well, so it has to come before the field is disabled
    // again below.
    setFormEnabled(true);
    // The description now belongs to the written report.
    if (DescriptionField) DescriptionField->setInteractable(false);
}

// Undoes what Submit hid or locked, options included, so that the player can change the form and
// submit again. OnSent differs: it hides the submit button and leaves the options hidden.
void BugReporter::OnSendFailed() {
    if (ResultMessageText) {
        ResultMessageText->setText("Error sending bug report");
        ResultMessageText->gameObject().setActive(true);
    }
    if (ProgressBar) ProgressBar->setActive(false);
    if (ButtonsContainer) ButtonsContainer->setActive(true);
    setFormEnabled(true);
    if (OptionsContainer) OptionsContainer->setActive(true);
}

void BugReporter::CopyToClipboard() {
    if (!_reportUrl.empty()) engine::SetClipboardText(_reportUrl);
}

void BugReporter::OpenInBrowser() {
    constexpr std::string_view kFile = "file://";
    if (_reportUrl.rfind(kFile, 0) == 0)
        platform::OpenFile(_reportUrl.substr(kFile.size()));
    else if (!_reportUrl.empty())
        platform::OpenAddress(_reportUrl);
}

}  // namespace ui
