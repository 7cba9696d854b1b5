#pragma once

#include "data/userdb/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Template;
class World;
}  // namespace engine

namespace ui {

class DebugOptions;

/// The last log lines of the run, as the bug reporter sends them. Listens to the log from its first use on.
class DebugConsole final {
public:
    enum class LogType { Error, Assert, Warning, Log, Exception };
    struct Entry {
        LogType type = LogType::Log;
        std::string message;
        std::string stackTrace;
    };
    static constexpr std::size_t kCapacity = 500;

    static DebugConsole& Instance();
    std::vector<Entry> entries() const { return {_entries.begin(), _entries.end()}; }
    void add(Entry entry);
    void clear() { _entries.clear(); }

private:
    DebugConsole();
    std::deque<Entry> _entries;
};

constexpr auto EnumTable(DebugConsole::LogType) {
    using T = DebugConsole::LogType;
    return std::array{std::pair{T::Error, "Error"}, std::pair{T::Assert, "Assert"}, std::pair{T::Warning, "Warning"},
                      std::pair{T::Log, "Log"}, std::pair{T::Exception, "Exception"}};
}

/// The system as a bug report describes it: named sections of named values.
using SystemInformation = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;
SystemInformation GatherSystemInformation();

/// The testers' panel over the game: the debug options as number fields and buttons grouped by category, and a way
/// to the bug reporter. One persistent panel for the run, made from "UI/Debug/DebugPanel" when first wanted.
class DebugPanel final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(DebugPanel)

    void describe(engine::Fields& fields) override;

    /// The run's panel, made on first call.
    static DebugPanel& Instance(engine::World& world);
    static DebugPanel* Existing();

    void Show();
    void Hide();
    bool IsVisible() const;
    /// Raised with the new visibility whenever it changes.
    data::Event<bool> onVisibilityChanged;

    /// A picture of the game as it is now, as PNG bytes; none without a window.
    static std::optional<std::vector<std::uint8_t>> CaptureScreenshot();
    /// Whether there is a picture to capture: a window is open.
    static bool CanCaptureScreenshot();

protected:
    void awake() override;
    void onDestroy() override;

private:
    void build(DebugOptions& options);
    void refreshNumbers();

    engine::Ref<engine::GameObject> _window;
    engine::Ref<engine::GameObject> _content;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _reportButton;
    std::shared_ptr<engine::Template> _headerPrefab;
    std::shared_ptr<engine::Template> _numberPrefab;
    std::shared_ptr<engine::Template> _buttonPrefab;
    std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> _numbers;
    bool _built = false;
};

}  // namespace ui
