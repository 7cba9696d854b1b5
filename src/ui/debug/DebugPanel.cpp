#include "ui/debug/DebugPanel.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/Picture.h"
#include "ui/debug/BugReporter.h"
#include "ui/debug/DebugOptions.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <thread>

namespace ui {

TL_COMPONENT(DebugPanel);

namespace {
DebugPanel* gPanel = nullptr;

DebugConsole::LogType TypeOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error: return DebugConsole::LogType::Error;
        case engine::LogLevel::Exception: return DebugConsole::LogType::Exception;
        case engine::LogLevel::Warning: return DebugConsole::LogType::Warning;
        default: return DebugConsole::LogType::Log;
    }
}

int ParseNumber(const std::string& text, int fallback) {
    int value = fallback;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : fallback;
}
}  // namespace

DebugConsole& DebugConsole::Instance() {
    static DebugConsole console;
    return console;
}

DebugConsole::DebugConsole() {
    // The console lives for the process, so its listener is never removed.
    engine::Log::addListener([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Debug) return;
        Instance().add({TypeOf(level), std::string(line), {}});
    });
}

void DebugConsole::add(Entry entry) {
    _entries.push_back(std::move(entry));
    while (_entries.size() > kCapacity) _entries.pop_front();
}

SystemInformation GatherSystemInformation() {
    SystemInformation info;
    std::vector<std::pair<std::string, std::string>> device;
    utsname name{};
    if (uname(&name) == 0) {
        device.emplace_back("OperatingSystem", std::string(name.sysname) + " " + name.release);
        device.emplace_back("Architecture", name.machine);
    }
    device.emplace_back("ProcessorCount", std::to_string(std::thread::hardware_concurrency()));
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        device.emplace_back("SystemMemoryMiB", std::to_string(static_cast<long long>(pages) * pageSize / (1024 * 1024)));
    info.emplace_back("Device", std::move(device));
    std::vector<std::pair<std::string, std::string>> graphics;
    if (const engine::Display* display = engine::Display::current()) {
        graphics.emplace_back("Renderer", display->glRenderer());
        graphics.emplace_back("Version", display->glVersion());
        graphics.emplace_back("Software", display->softwareRenderer() ? "true" : "false");
    } else {
        graphics.emplace_back("Renderer", "none");
    }
    info.emplace_back("Graphics", std::move(graphics));
    return info;
}

void DebugPanel::describe(engine::Fields& fields) {
    fields.add("_window", _window);
    fields.add("_content", _content);
    fields.add("_closeButton", _closeButton);
    fields.add("_reportButton", _reportButton);
    fields.add("_headerPrefab", _headerPrefab);
    fields.add("_numberPrefab", _numberPrefab);
    fields.add("_buttonPrefab", _buttonPrefab);
}

DebugPanel& DebugPanel::Instance(engine::World& world) {
    if (gPanel) return *gPanel;
    engine::Assets* assets = engine::Assets::current();
    if (!assets) throw std::logic_error("the debug panel needs the game's assets");
    auto prefab = assets->load<engine::Template>("UI/Debug/DebugPanel");
    if (!prefab) throw std::runtime_error("no template UI/Debug/DebugPanel");
    engine::GameObject& object = prefab->instantiate(world);
    world.dontDestroyOnLoad(object);
    auto* panel = object.getComponent<DebugPanel>();
    if (!panel) throw std::runtime_error("UI/Debug/DebugPanel has no DebugPanel");
    return *panel;
}

DebugPanel* DebugPanel::Existing() { return gPanel; }

void DebugPanel::awake() {
    gPanel = this;
    DebugConsole::Instance();
    if (_window) _window->setActive(false);
    if (_closeButton) _closeButton->onClick.add(*this, [this] { Hide(); });
    if (_reportButton)
        _reportButton->onClick.add(*this, [this] {
            Hide();
            BugReporter::Show();
        });
}

void DebugPanel::onDestroy() {
    if (gPanel == this) gPanel = nullptr;
}

bool DebugPanel::IsVisible() const { return _window && _window->activeSelf(); }

void DebugPanel::Show() {
    if (IsVisible()) return;
    if (!_built) build(DebugOptions::Instance());
    if (_window) _window->setActive(true);
    // The list opens at its top, once the rows built while it was hidden have been laid out.
    auto top = [content = _content] {
        if (content)
            if (auto* rect = engine::RectOf(*content)) rect->setAnchoredPosition({0, 0});
    };
    top();
    invoke(0, top);
    onVisibilityChanged.Raise(true);
    refreshNumbers();
}

void DebugPanel::Hide() {
    if (!IsVisible()) return;
    _window->setActive(false);
    onVisibilityChanged.Raise(false);
}

void DebugPanel::build(DebugOptions& options) {
    _built = true;
    if (!_content) return;
    std::string category;
    for (const DebugEntry& entry : options.entries()) {
        if (entry.category != category && _headerPrefab) {
            category = entry.category;
            engine::GameObject& header = _headerPrefab->instantiate(world(), &*_content);
            if (auto* label = header.getComponentInChildren<engine::Label>(true)) label->setText(category);
        }
        if (entry.kind == DebugEntry::Kind::Button && _buttonPrefab) {
            engine::GameObject& row = _buttonPrefab->instantiate(world(), &*_content);
            row.setName(entry.name);
            if (auto* label = row.getComponentInChildren<engine::Label>(true)) label->setText(entry.name);
            if (auto* button = row.getComponentInChildren<engine::Button>(true)) {
                const std::string name = entry.name;
                button->onClick.add(*this, [&options, name, this] {
                    if (const DebugEntry* e = options.find(name)) e->press();
                    refreshNumbers();
                });
            }
        } else if (entry.kind == DebugEntry::Kind::Number && _numberPrefab) {
            engine::GameObject& row = _numberPrefab->instantiate(world(), &*_content);
            row.setName(entry.name);
            if (engine::GameObject* name = row.find("Name"))
                if (auto* label = name->getComponent<engine::Label>()) label->setText(entry.name);
            const DebugEntry* e = &entry;
            auto* field = row.getComponentInChildren<engine::InputField>(true);
            if (field)
                field->onEndEdit.add(*this, [this, e](const std::string& text) {
                    e->set(std::clamp(ParseNumber(text, e->get()), e->min, e->max));
                    refreshNumbers();
                });
            auto step = [this, e](int direction) {
                e->set(std::clamp(e->get() + direction * e->step, e->min, e->max));
                refreshNumbers();
            };
            if (engine::GameObject* minus = row.find("Minus"))
                if (auto* b = minus->getComponent<engine::Button>()) b->onClick.add(*this, [step] { step(-1); });
            if (engine::GameObject* plus = row.find("Plus"))
                if (auto* b = plus->getComponent<engine::Button>()) b->onClick.add(*this, [step] { step(1); });
            _numbers.emplace_back(entry.name, engine::Ref<engine::GameObject>(&row));
        }
    }
}

void DebugPanel::refreshNumbers() {
    DebugOptions& options = DebugOptions::Instance();
    for (auto& [name, row] : _numbers) {
        const DebugEntry* entry = options.find(name);
        if (!row || !entry) continue;
        if (auto* field = row->getComponentInChildren<engine::InputField>(true))
            if (!field->focused()) field->setText(std::to_string(entry->get()));
    }
}

bool DebugPanel::CanCaptureScreenshot() { return engine::Display::current() != nullptr; }

std::optional<std::vector<std::uint8_t>> DebugPanel::CaptureScreenshot() {
    const engine::Display* display = engine::Display::current();
    if (!display) return std::nullopt;
    return display->capture().encodePng();
}

}  // namespace ui
